/*
 * Looks for states that a running game should not reach and describes the first one found, with an
 * empty string for no problem. The world check goes through the rat, object, popup, stock and
 * occupancy tables in turn and then the game state. The census and score checks stand apart,
 * because they compare numbers handed in by the caller. Nothing here changes the world.
 */
#include "tools/soak/invariants.h"

namespace sk::soak {

namespace {

// The most each kind's count can hold: what it is put down with, or for gas
// what a placed cloud starts with (a spread cloud starts with less).
constexpr int32_t MOST_COUNT[OBJECT_KINDS - 1] = {6, 16, 4, 0, 1, 1, 4};
constexpr int32_t POPUP_KINDS = 6;
constexpr int32_t MOST_LITTER = 4;

std::string at(const char* what, int32_t slot) {
    return std::string(what) + " " + std::to_string(slot) + ": ";
}

// WORLD_SIZE itself is already outside. The callers test this before they look up a cell from the
// same point.
bool onGrid(int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < WORLD_SIZE && y < WORLD_SIZE;
}

std::string checkRats(const World& world) {
    for (int32_t i = 0; i < RAT_SLOTS; ++i) {
        const RatRecord& rat = world.rats.rats[i];
        // Slots without life are skipped, so whatever their other fields still hold is not judged.
        if (rat.life <= 0) {
            continue;
        }
        const std::string where = at("rat", i) + "(" + std::to_string(rat.x) + ", " + std::to_string(rat.y) + ") ";
        if (!onGrid(rat.x, rat.y)) {
            return where + "is off the grid";
        }
        if (cellAtPoint(world.grid, rat.x, rat.y) == Wall) {
            return where + "stands in a wall";
        }
        // Range tests like this count on the order of the enums: a new sex or direction must lie
        // between the two ends named here.
        if (rat.sex < Male || rat.sex > Killer || rat.dir < Left || rat.dir > Up) {
            return where + "has sex " + std::to_string(rat.sex) + " and direction " + std::to_string(rat.dir);
        }
        // No upper bound on age: killers age without limit, and a killer
        // met by a changer keeps its age as an ordinary rat.
        if (rat.litter < 0 || rat.litter > MOST_LITTER || rat.age < 0) {
            return where + "of sex " + std::to_string(rat.sex) + " has litter " + std::to_string(rat.litter) +
                   " and age " + std::to_string(rat.age);
        }
        // Slots at zero or below were skipped above, so the accepted range is 1 to 20.
        if (rat.life > 20) {
            return where + "has life " + std::to_string(rat.life);
        }
    }
    return {};
}

std::string checkObjects(const World& world) {
    for (int32_t i = 0; i < OBJECT_SLOTS; ++i) {
        const ObjectRecord& object = world.objects.objects[i];
        if (object.kind == FREE_SLOT) {
            continue;
        }
        const std::string where = at("object", i) + "kind " + std::to_string(object.kind) + " at (" +
                                  std::to_string(object.x) + ", " + std::to_string(object.y) + ") ";
        // Must come before the count test: MOST_COUNT has one entry fewer than there are kinds,
        // and the kind is its index.
        if (object.kind < Bomb || object.kind >= KillerRat) {
            return where + "is no kind that lies in the maze";
        }
        // Unlike rats, which may stand between cells, objects need both coordinates to be
        // multiples of CELL_SIZE.
        if (!onGrid(object.x, object.y) || object.x % CELL_SIZE != 0 || object.y % CELL_SIZE != 0) {
            return where + "is not on a cell of the grid";
        }
        if (cellAtPoint(world.grid, object.x, object.y) == Wall) {
            return where + "lies in a wall";
        }
        // Zero is accepted for every kind. Kind 0 may hold 0 to 6, while kind 3, with a limit of
        // 0, must hold exactly 0.
        if (object.count < 0 || object.count > MOST_COUNT[object.kind]) {
            return where + "has count " + std::to_string(object.count);
        }
    }
    return {};
}

std::string checkPopupsAndStock(const World& world) {
    for (int32_t i = 0; i < POPUP_SLOTS; ++i) {
        const BonusPopup& popup = world.popups.popups[i];
        if (popup.kind == FREE_SLOT) {
            continue;
        }
        if (popup.kind < 0 || popup.kind >= POPUP_KINDS || popup.timer < 0 || popup.timer > POPUP_TICKS ||
            !onGrid(popup.x, popup.y)) {
            return at("popup", i) + "kind " + std::to_string(popup.kind) + " timer " + std::to_string(popup.timer) +
                   " at (" + std::to_string(popup.x) + ", " + std::to_string(popup.y) + ")";
        }
    }
    // Covers all the kinds, including the one that MOST_COUNT leaves out.
    for (int32_t kind = 0; kind < OBJECT_KINDS; ++kind) {
        const int32_t count = world.stock.counts[kind];
        if (count < 0 || count > STOCK_CAP) {
            return at("stock of kind", kind) + std::to_string(count);
        }
    }
    return {};
}

// The occupancy grid is scratch of the rat step, but every entry must name a
// rat slot or none, or the next step's lookups would leave the table.
std::string checkOccupancy(const World& world) {
    for (int32_t cell = 0; cell < CELL_COUNT; ++cell) {
        const int32_t slot = world.occupancy.cells[cell];
        // NO_RAT passes as the mark of an empty cell. The test is only as tight as the numbering:
        // NO_RAT has to follow directly after the last rat slot.
        if (slot < 0 || slot > NO_RAT) {
            return at("occupancy cell", cell) + "names slot " + std::to_string(slot);
        }
    }
    return {};
}

}  // namespace

std::string checkWorld(const World& world) {
    // The first failing table ends the check, so a later problem shows only once the earlier ones
    // are gone.
    for (auto check : {checkRats, checkObjects, checkPopupsAndStock, checkOccupancy}) {
        std::string problem = check(world);
        if (!problem.empty()) {
            return problem;
        }
    }
    const GameState& state = world.state;
    if (state.levelIndex < 0 || state.levelIndex > LAST_LEVEL) {
        return "level " + std::to_string(state.levelIndex);
    }
    // Accepts -1 besides the kinds from 0 to OBJECT_KINDS - 1.
    if (state.selectedKind < -1 || state.selectedKind >= OBJECT_KINDS) {
        return "selected kind " + std::to_string(state.selectedKind);
    }
    // The multiplier is set with a game's first level; on the title screen
    // it means nothing yet.
    if (state.idle == 0 && state.multiplier != 1 && state.multiplier != 2 && state.multiplier != 4 &&
        state.multiplier != 8) {
        return "multiplier " + std::to_string(state.multiplier);
    }
    return {};
}

// Recounts the living rats and compares them with the census given. A sex that is neither Male nor
// Female is counted as a killer, so a bad sex value is for checkWorld to find.
std::string checkCensus(const World& world, const Census& census) {
    Census counted{0, 0, 0};
    for (const RatRecord& rat : world.rats.rats) {
        if (rat.life > 0) {
            (rat.sex == Male ? counted.males : rat.sex == Female ? counted.females : counted.killers) += 1;
        }
    }
    // The three counts are compared one by one, so a rat booked under the wrong sex shows even
    // when the totals agree.
    if (counted.males != census.males || counted.females != census.females || counted.killers != census.killers) {
        return "census " + std::to_string(census.males) + "/" + std::to_string(census.females) + "/" +
               std::to_string(census.killers) + " but the table holds " + std::to_string(counted.males) + "/" +
               std::to_string(counted.females) + "/" + std::to_string(counted.killers);
    }
    return {};
}

std::string checkScoreChange(int32_t before, int32_t after, int32_t multiplier, bool newGame) {
    // A new game may drop the score to zero from any value. If the score is not zero, the ordinary
    // rules below still apply.
    if (newGame && after == 0) {
        return {};
    }
    // Widened to 64 bits because the difference of two 32-bit scores may not fit in 32.
    const int64_t gained = static_cast<int64_t>(after) - before;
    // An unchanged score passes before the multiplier is looked at, so its value doesn't matter
    // then.
    if (gained == 0) {
        return {};
    }
    // Gains must be whole multiples of ten times the multiplier: at 4 the step is 40, so 120
    // passes and 100, which leaves 20, does not.
    const int64_t award = 10 * static_cast<int64_t>(multiplier);
    // The multiplier is tested before the remainder is taken: a multiplier of 0 would make award
    // 0, and the short circuit avoids dividing by it.
    if (gained < 0 || (multiplier != 1 && multiplier != 2 && multiplier != 4 && multiplier != 8) ||
        gained % award != 0) {
        return "score went from " + std::to_string(before) + " to " + std::to_string(after) + " with multiplier " +
               std::to_string(multiplier);
    }
    return {};
}

}  // namespace sk::soak
