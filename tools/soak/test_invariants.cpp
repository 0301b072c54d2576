// The soak's checker: a world that keeps the rules passes, and each kind of
// damage the soak watches for is caught and named.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tools/soak/invariants.h"

namespace sk::soak {
namespace {

// A small open room: floor inside the wall ring, one rat of each sex and a
// bomb, every other slot free.
World cleanWorld() {
    // The braces give each field its default first; the loops then overwrite the tables whose
    // default could be taken for a real entry.
    World world{};
    for (int32_t cy = 0; cy < GRID_SIZE; ++cy) {
        for (int32_t cx = 0; cx < GRID_SIZE; ++cx) {
            const bool ring = cx == 0 || cy == 0 || cx == GRID_SIZE - 1 || cy == GRID_SIZE - 1;
            world.grid.cells[cx + GRID_SIZE * cy] = ring ? Wall : Floor;
        }
    }
    // A slot without life is free, and the checker must ignore the rest of it: the "dead rat
    // anywhere" case puts nonsense in slot 5 and still expects no complaint.
    for (RatRecord& rat : world.rats.rats) {
        rat.life = 0;
    }
    // The values run x, y, direction, age, sex, life, litter. Rat 1 carries a litter of 4, which
    // is still allowed, so the "litter of five" case goes just one past the limit.
    world.rats.rats[0] = RatRecord{30, 30, Left, 10, Male, 20, 0, 0, 0, 0};
    world.rats.rats[1] = RatRecord{50, 70, Up, ADULT_AGE, Female, 3, 4, 0, 0, 0};
    // Kind 0 is a bomb, as the expected messages show, so a zeroed record would read as a bomb at
    // (0, 0), inside the wall.
    for (ObjectRecord& object : world.objects.objects) {
        object.kind = FREE_SLOT;
    }
    world.objects.objects[0] = ObjectRecord{40, 40, Bomb, 6, 0};
    for (BonusPopup& popup : world.popups.popups) {
        popup.kind = FREE_SLOT;
    }
    // NO_RAT is 70, since the case with NO_RAT + 1 reports slot 71. A zero here would name rat 0
    // instead of nobody.
    for (int32_t& cell : world.occupancy.cells) {
        cell = NO_RAT;
    }
    world.state.multiplier = 2;
    return world;
}

TEST(SoakInvariants, ACleanWorldPasses) {
    const World world = cleanWorld();
    EXPECT_EQ(checkWorld(world), "");
    EXPECT_EQ(checkCensus(world, Census{1, 1, 0}), "");
}

// Each case damages a fresh world and compares the whole message, so new wording in the checker
// must be matched here. An empty message marks a change that has to be accepted, such as a female
// of age 5000.
TEST(SoakInvariants, EachDamageIsCaughtAndNamed) {
    struct Case {
        const char* name;
        std::function<void(World&)> damage;
        const char* problem;
    };
    const Case cases[] = {
        {"rat in a wall", [](World& w) { w.rats.rats[0].x = 10; }, "rat 0: (10, 30) stands in a wall"},
        {"rat off the grid", [](World& w) { w.rats.rats[1].y = WORLD_SIZE; }, "rat 1: (50, 640) is off the grid"},
        {"rat of no sex", [](World& w) { w.rats.rats[0].sex = 3; }, "rat 0: (30, 30) has sex 3 and direction 0"},
        {"litter of five", [](World& w) { w.rats.rats[1].litter = 5; },
         "rat 1: (50, 70) of sex 1 has litter 5 and age 400"},
        {"negative age", [](World& w) { w.rats.rats[1].age = -1; }, "rat 1: (50, 70) of sex 1 has litter 4 and age -1"},
        {"old female, once a killer", [](World& w) { w.rats.rats[1].age = 5000; }, ""},
        {"old killer", [](World& w) { w.rats.rats[1] = RatRecord{50, 70, Up, 5000, Killer, 5, 0, 0, 60, 0}; }, ""},
        {"dead rat anywhere", [](World& w) { w.rats.rats[5] = RatRecord{-5, 9999, 9, -1, 7, 0, 9, 0, 0, 0}; }, ""},
        {"object in a wall", [](World& w) { w.objects.objects[0].x = 0; },
         "object 0: kind 0 at (0, 40) lies in a wall"},
        {"object between cells", [](World& w) { w.objects.objects[0].y = 45; },
         "object 0: kind 0 at (40, 45) is not on a cell of the grid"},
        {"killer rat in the object table",
         [](World& w) {
             w.objects.objects[3] = ObjectRecord{40, 40, KillerRat, 0, 0};
         },
         "object 3: kind 7 at (40, 40) is no kind that lies in the maze"},
        {"bomb past its fuse", [](World& w) { w.objects.objects[0].count = 7; },
         "object 0: kind 0 at (40, 40) has count 7"},
        {"stop sign below zero",
         [](World& w) {
             w.objects.objects[1] = ObjectRecord{60, 60, StopSign, -1, 0};
         },
         "object 1: kind 6 at (60, 60) has count -1"},
        {"popup of no value",
         [](World& w) {
             w.popups.popups[2] = BonusPopup{30, 30, 6, 10};
         },
         "popup 2: kind 6 timer 10 at (30, 30)"},
        {"stock of five", [](World& w) { w.stock.counts[Gas] = 5; }, "stock of kind 1: 5"},
        {"stock below zero", [](World& w) { w.stock.counts[KillerRat] = -1; }, "stock of kind 7: -1"},
        {"occupancy past the table", [](World& w) { w.occupancy.cells[33] = NO_RAT + 1; },
         "occupancy cell 33: names slot 71"},
        {"multiplier of three", [](World& w) { w.state.multiplier = 3; }, "multiplier 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world = cleanWorld();
        c.damage(world);
        EXPECT_EQ(checkWorld(world), c.problem);
    }
}

TEST(SoakInvariants, CensusMustMatchTheTable) {
    const World world = cleanWorld();
    // Both sides add up to 2, so comparing totals would miss this; each count has to match by
    // itself.
    EXPECT_EQ(checkCensus(world, Census{2, 0, 0}), "census 2/0/0 but the table holds 1/1/0");
}

TEST(SoakInvariants, ScoreMovesOnlyByWholeAwards) {
    struct Case {
        int32_t before;
        int32_t after;
        int32_t multiplier;
        bool newGame;
        bool allowed;
    };
    // At multiplier 8 the smallest award is 80, so 560 is seven of them and 40 is refused.
    // Multiplier 3 is refused although 30 would divide evenly. In the last case 10 more than
    // 2147483640 wraps to -2147483646, which must not pass as an award.
    const Case cases[] = {
        {100, 100, 1, false, true},
        {100, 110, 1, false, true},
        {100, 105, 1, false, false},
        {100, 90, 1, false, false},
        {0, 560, 8, false, true},
        {0, 40, 8, false, false},
        {500, 0, 2, true, true},
        {500, 0, 2, false, false},
        {500, 20, 2, true, false},
        {0, 30, 3, false, false},
        {2147483640, -2147483646, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " -> " + std::to_string(c.after) + " x" + std::to_string(c.multiplier));
        EXPECT_EQ(checkScoreChange(c.before, c.after, c.multiplier, c.newGame).empty(), c.allowed);
    }
}

}  // namespace
}  // namespace sk::soak
