// The player's supply of objects.
#pragma once

#include "world/world.h"

namespace sk {

// Tops every kind up to the cap: the remaining rats are all of one sex.
void fillStockOneSex(World& world);

}  // namespace sk
