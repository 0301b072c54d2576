#include "world/levels.h"

#include <cstring>

#include "world/services.h"

namespace sk {

namespace {

constexpr int32_t STARTING_RATS_BASE = 16;
constexpr int32_t STARTING_AGE_SPREAD = 50;
constexpr int32_t AGE_PER_LEVEL = 9;
constexpr int32_t STARTING_WAIT_BASE = 40;
constexpr int32_t STARTING_WAIT_SPREAD = 10;
constexpr int32_t NEW_RAT_LIFE = 20;

// Starting rats are drawn again until they land off the walls, so a level
// needs at least one open cell inside its ring or set-up would never end.
bool hasOpenInterior(const uint8_t* level) {
    for (int32_t cy = 1; cy <= GRID_SIZE - 2; ++cy) {
        for (int32_t cx = 1; cx <= GRID_SIZE - 2; ++cx) {
            if (level[cx + GRID_SIZE * cy] != Wall) {
                return true;
            }
        }
    }
    return false;
}

// A byte that is no kind of cell is neither floor, wall nor tunnel to the
// rules and draws as nothing: a maze with one cannot be played as drawn.
bool knowsEveryCell(const uint8_t* level) {
    for (int32_t i = 0; i < LEVEL_BYTES; ++i) {
        if (level[i] > Tunnel) {
            return false;
        }
    }
    return true;
}

bool isPlayable(const LevelLibrary& library) {
    for (int32_t level = 0; level < LEVEL_COUNT; ++level) {
        const uint8_t* cells = library.bytes + level * LEVEL_BYTES;
        if (!knowsEveryCell(cells) || !hasOpenInterior(cells)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool takeLevelLibrary(const uint8_t* bytes, size_t size, LevelLibrary& library) {
    const size_t taken = size < static_cast<size_t>(LIBRARY_BYTES) ? size : static_cast<size_t>(LIBRARY_BYTES);
    if (taken > 0) {
        std::memmove(library.bytes, bytes, taken);
    }
    // A short library would leave levels without their wall ring, a level
    // walled up inside would hang its set-up, and a byte that is no cell
    // would make a maze nobody can see or win.
    return taken == static_cast<size_t>(LIBRARY_BYTES) && isPlayable(library);
}

void setupLevel(World& world) {
    GameState& state = world.state;
    const int32_t level = state.levelIndex % LEVEL_COUNT;
    const uint8_t* source = world.library.bytes + level * LEVEL_BYTES;
    for (int32_t i = 0; i < CELL_COUNT; ++i) {
        world.grid.cells[i] = source[i];
    }

    state.viewX = (WORLD_SIZE - state.viewWidth) / 2;
    state.viewY = (WORLD_SIZE - state.viewHeight) / 2;
    state.selectedKind = Bomb;
    world.counters.noRatsTicks = 0;

    for (RatRecord& rat : world.rats.rats) {
        rat.life = 0;
    }
    const int32_t ratCount = state.levelIndex / 4 + STARTING_RATS_BASE;
    for (int32_t i = 0; i < ratCount && i < RAT_SLOTS; ++i) {
        RatRecord& rat = world.rats.rats[i];
        do {
            rat.x = randomBelow(*world.services, 30) * CELL_SIZE + 30;
            rat.y = randomBelow(*world.services, 30) * CELL_SIZE + 30;
        } while (cellAtPoint(world.grid, rat.x, rat.y) == Wall);
        rat.age = randomBelow(*world.services, STARTING_AGE_SPREAD) + AGE_PER_LEVEL * state.levelIndex;
        if (rat.age > ADULT_AGE) {
            rat.age = ADULT_AGE;
        }
        rat.dir = Left;
        rat.sex = i % 2;
        rat.litter = 0;
        rat.wait = randomBelow(*world.services, STARTING_WAIT_SPREAD) + STARTING_WAIT_BASE;
        rat.life = NEW_RAT_LIFE;
        rat.sterile = 0;
    }

    for (BonusPopup& popup : world.popups.popups) {
        popup.kind = FREE_SLOT;
    }
    for (int32_t& count : world.stock.counts) {
        count = 0;
    }
    for (ObjectRecord& object : world.objects.objects) {
        object.kind = FREE_SLOT;
    }
}

}  // namespace sk
