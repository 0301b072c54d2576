/*
 * Builds the per-cell slot lists for objects and rats: one shared template clears and relinks them
 * in a pass over the table, asking a small callback whether a slot counts and on which list.
 */
#include "world/cells.h"

#include <algorithm>
#include <iterator>

namespace sk {

namespace {

// Linking from the last slot down leaves every list in ascending slot order.
template <int32_t SLOTS, typename Used>
void listSlots(CellLists<SLOTS>& cells, const Used& used) {
    std::fill(std::begin(cells.first), std::end(cells.first), END_OF_LIST);
    for (int32_t slot = SLOTS - 1; slot >= 0; --slot) {
        int32_t list = 0;
        if (!used(slot, list)) {
            continue;
        }
        // Each slot goes in front of those already linked, so slots 5 and then 3 of one cell read
        // 3, 5. An unused slot's `next` keeps its old value.
        cells.next[slot] = cells.first[list];
        cells.first[list] = static_cast<int16_t>(slot);
    }
}

}  // namespace

void listObjects(const ObjectTable& objects, ObjectCells& cells) {
    listSlots(cells, [&objects](int32_t slot, int32_t& list) {
        const ObjectRecord& object = objects.objects[slot];
        list = cellListOfPoint(object.x, object.y);
        return object.kind != FREE_SLOT;
    });
}

void listRats(const RatTable& rats, RatCells& cells) {
    listSlots(cells, [&rats](int32_t slot, int32_t& list) {
        const RatRecord& rat = rats.rats[slot];
        list = cellListOfPoint(rat.x, rat.y);
        return rat.life > 0;
    });
}

}  // namespace sk
