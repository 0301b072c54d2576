// The level library and the set-up of one level.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "world/world.h"

namespace sk {

constexpr const char* LEVEL_FILE = "level.lvl";

// Takes the library from the first bytes of a file image of `size` bytes:
// true when it holds all forty levels and every one can be played (only
// floor, wall and tunnel bytes, and an open cell inside the ring). The
// library holds what was read either way.
bool takeLevelLibrary(const uint8_t* bytes, size_t size, LevelLibrary& library);

// Builds the world of level state.levelIndex from the library: grid, view,
// starting rats, and empty object, popup and stock tables.
void setupLevel(World& world);

}  // namespace sk
