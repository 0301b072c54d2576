// The rats and objects of each cell, so that a rule asking "what stands in
// this cell?" walks a few slots instead of a whole table. A list is made from
// its table and then only trusted while nothing moves and nothing is added
// except through linkSlot: the rules that use it (a rat step's meetings and
// stop signs, an object tick's blasts and spreading gas) otherwise only take
// things away. Each list keeps slot order, and a rule still checks every
// slot it is given, so the answers and their order are those of a pass over
// the whole table.
#pragma once

#include <cstdint>

#include "world/world.h"

namespace sk {

// Slots whose cell lies off the grid share one extra list, so that even a
// position no rule makes is found where a pass over the table would find it.
constexpr int32_t OFF_GRID_LIST = CELL_COUNT;
constexpr int16_t END_OF_LIST = -1;

template <int32_t SLOTS>
struct CellLists {
    int16_t first[CELL_COUNT + 1];
    int16_t next[SLOTS];
};

using ObjectCells = CellLists<OBJECT_SLOTS>;
using RatCells = CellLists<RAT_SLOTS>;

// The list of the cell (cx, cy), found by truncating division as the rules
// find a cell from a position.
inline int32_t cellListOf(int32_t cx, int32_t cy) {
    if (cx < 0 || cy < 0 || cx >= GRID_SIZE || cy >= GRID_SIZE) {
        return OFF_GRID_LIST;
    }
    return cx + GRID_SIZE * cy;
}

inline int32_t cellListOfPoint(int32_t x, int32_t y) {
    return cellListOf(x / CELL_SIZE, y / CELL_SIZE);
}

// Takes `slot` off `list` when it is there.
template <int32_t SLOTS>
void unlinkSlot(CellLists<SLOTS>& cells, int32_t list, int32_t slot) {
    int16_t* link = &cells.first[list];
    while (*link != END_OF_LIST) {
        if (*link == slot) {
            *link = cells.next[slot];
            return;
        }
        link = &cells.next[*link];
    }
}

// Puts `slot`, on no list yet, on `list` in its place by slot order.
template <int32_t SLOTS>
void linkSlot(CellLists<SLOTS>& cells, int32_t list, int32_t slot) {
    int16_t* link = &cells.first[list];
    while (*link != END_OF_LIST && *link < slot) {
        link = &cells.next[*link];
    }
    cells.next[slot] = *link;
    *link = static_cast<int16_t>(slot);
}

// Every used object slot.
void listObjects(const ObjectTable& objects, ObjectCells& cells);
// Every live rat.
void listRats(const RatTable& rats, RatCells& cells);

}  // namespace sk
