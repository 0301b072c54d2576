/*
 * Keeps score popups in a fixed table where a kind of FREE_SLOT marks an unused slot: addPopup
 * claims one and agePopups counts it down until it is free again.
 */
#include "world/popups.h"

namespace sk {

namespace {

int32_t pictureOf(int32_t value) {
    for (int32_t kind = 0; kind < POPUP_VALUE_COUNT; ++kind) {
        // The index is the picture: 40 gives 3.
        if (POPUP_VALUES[kind] == value) {
            return kind;
        }
    }
    return FREE_SLOT;
}

}  // namespace

void addPopup(World& world, int32_t value, int32_t x, int32_t y) {
    const int32_t kind = pictureOf(value);
    if (kind == FREE_SLOT) {
        return;
    }
    for (BonusPopup& popup : world.popups.popups) {
        if (popup.kind == FREE_SLOT) {
            popup.x = x;
            popup.y = y;
            popup.kind = kind;
            popup.timer = POPUP_TICKS;
            return;
        }
    }
}

void agePopups(World& world) {
    for (BonusPopup& popup : world.popups.popups) {
        if (popup.kind == FREE_SLOT) {
            continue;
        }
        popup.timer -= 1;
        // Freed on the same call that brings the timer to zero.
        if (popup.timer <= 0) {
            popup.kind = FREE_SLOT;
        }
    }
}

}  // namespace sk
