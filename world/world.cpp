/*
 * Zeroes the whole world first, then sets the fields whose start-up value is not zero.
 */
#include "world/world.h"

#include <cstring>

namespace sk {

void resetWorld(World& world, Services& services) {
    std::memset(&world, 0, sizeof world);
    world.services = &services;
    world.state.idle = 1;
    world.state.halted = 1;
    world.state.selectedKind = Bomb;
    for (BonusPopup& popup : world.popups.popups) {
        popup.kind = FREE_SLOT;
    }
    // Zero is Bomb, so a zeroed slot would pass for a used one.
    for (ObjectRecord& object : world.objects.objects) {
        object.kind = FREE_SLOT;
    }
}

}  // namespace sk
