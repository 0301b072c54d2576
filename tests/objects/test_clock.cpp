#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>

#include "objects/clock.h"
#include "objects/stock.h"
#include "support/fake_services.h"
#include "support/mazes.h"
#include "world/sound.h"

namespace sk {
namespace {

using test::FakeServices;

// A world with every stock full (no refill draws), no rats, no objects and
// the view at the origin; the checks read the events the clock records.
struct ClockTest : testing::Test {
    void SetUp() override {
        resetWorld(*world, services);
        world->options.soundOn = 1;
        world->state.multiplier = 1;
        world->state.viewWidth = 240;
        world->state.viewHeight = 200;
        fillStockOneSex(*world);
        for (RatRecord& rat : world->rats.rats) {
            rat.life = 0;
        }
    }

    int32_t addRat(int32_t cx, int32_t cy, int32_t sex = Male) {
        for (int32_t i = 0; i < RAT_SLOTS; ++i) {
            RatRecord& rat = world->rats.rats[i];
            if (rat.life <= 0) {
                rat = RatRecord{cx * 20 + 10, cy * 20 + 10, Left, 0, sex, 20, 0, 0, 0, 0};
                return i;
            }
        }
        return -1;
    }

    void put(int32_t slot, int32_t cx, int32_t cy, int32_t kind, int32_t count, int32_t phase = 0) {
        world->objects.objects[slot] = ObjectRecord{cx * 20, cy * 20, kind, count, phase};
    }

    bool fireAt(int32_t cx, int32_t cy) const {
        for (int32_t i = 0; i < events->count; ++i) {
            const ClockEvent& event = events->events[i];
            if (event.kind == ClockEventKind::Fire && event.x == cx * 20 && event.y == cy * 20) {
                return true;
            }
        }
        return false;
    }

    // The reach of the last zone recorded with its centre at (x, y), or 0.
    int32_t zoneReachAt(int32_t x, int32_t y) const {
        int32_t reach = 0;
        for (int32_t i = 0; i < events->count; ++i) {
            const ClockEvent& event = events->events[i];
            if (event.kind == ClockEventKind::Zone && event.x == x && event.y == y) {
                reach = event.reach;
            }
        }
        return reach;
    }

    int32_t countSounds(const char* name) const {
        return static_cast<int32_t>(std::count(services.sounds.begin(), services.sounds.end(), name));
    }

    FakeServices services;
    std::unique_ptr<World> world = std::make_unique<World>();
    std::unique_ptr<ClockEvents> events = std::make_unique<ClockEvents>();
};

TEST_F(ClockTest, EveryNinthTickIsAnObjectTickAndPopupsAgeEveryTick) {
    world->counters.objectTickPhase = 0;
    world->popups.popups[2] = BonusPopup{50, 50, 1, 5};
    for (int32_t tick = 1; tick <= 8; ++tick) {
        advanceObjectClock(*world, *events);
        EXPECT_EQ(world->counters.objectTickPhase, tick);
        EXPECT_EQ(world->counters.elapsedSeconds, 0);
    }
    EXPECT_EQ(world->popups.popups[2].kind, FREE_SLOT);  // 5 ticks were its last
    advanceObjectClock(*world, *events);
    EXPECT_EQ(world->counters.objectTickPhase, 0);
    EXPECT_EQ(world->counters.elapsedSeconds, 1);
}

TEST_F(ClockTest, BombExplodesOnTheSixthObjectTick) {
    test::drawMaze(world->grid, {"#####", "#...#", "#####"});
    put(0, 2, 1, Bomb, 6);
    for (int32_t tick = 1; tick <= 5; ++tick) {
        objectTick(*world, *events);
        EXPECT_EQ(world->objects.objects[0].kind, Bomb);
        EXPECT_EQ(world->objects.objects[0].count, 6 - tick);
    }
    EXPECT_TRUE(services.sounds.empty());
    objectTick(*world, *events);
    EXPECT_EQ(world->objects.objects[0].kind, FREE_SLOT);
    EXPECT_EQ(countSounds(SOUND_BOMB), 1);
    for (int32_t cx = 1; cx <= 3; ++cx) {
        EXPECT_TRUE(fireAt(cx, 1)) << cx;
    }
}

// The fire and the zones are recorded in world coordinates, wherever the view
// is, in the order the slots go off, so that the frame drawn after the rules
// matches a frame drawn as they happen.
TEST_F(ClockTest, EventsAreInWorldPlaceAndSlotOrder) {
    test::drawMaze(world->grid, {"#####", "#...#", "#.#.#", "#...#", "#####"});
    world->state.viewX = 13;
    world->state.viewY = 7;
    put(0, 3, 3, Nuclear, 2);
    put(1, 1, 1, Bomb, 1);
    objectTick(*world, *events);
    const ClockEvents& marks = *events;
    ASSERT_GE(marks.count, 2);
    EXPECT_EQ(marks.events[0].kind, ClockEventKind::Zone);
    EXPECT_EQ(marks.events[0].x, 3 * 20 + 10);
    EXPECT_EQ(marks.events[0].y, 3 * 20 + 10);
    EXPECT_EQ(marks.events[0].reach, 1 * NUCLEAR_REACH_STEP + NUCLEAR_REACH_BASE);
    // The bomb's arms: left to the wall, right, up, down, each from its cell.
    const int32_t fire[][2] = {{1, 1}, {1, 1}, {2, 1}, {3, 1}, {1, 1}, {1, 1}, {1, 2}, {1, 3}};
    ASSERT_EQ(marks.count, 1 + static_cast<int32_t>(std::size(fire)));
    for (size_t i = 0; i < std::size(fire); ++i) {
        const ClockEvent& mark = marks.events[i + 1];
        EXPECT_EQ(mark.kind, ClockEventKind::Fire) << i;
        EXPECT_EQ(mark.x, fire[i][0] * 20) << i;
        EXPECT_EQ(mark.y, fire[i][1] * 20) << i;
        EXPECT_EQ(mark.reach, 0) << i;
    }
}

TEST_F(ClockTest, ArmsStopBeforeWallsAndRunUnderTunnels) {
    // Row 1: floor 1..2, tunnels 3..5 (4 deep under cover), floor 6, wall 7.
    // Column 2 runs down to row 3.
    test::drawMaze(world->grid, {"########", "#..===.#", "##.#####", "##.#####", "########"});
    put(0, 2, 1, Bomb, 1);
    const int32_t deep = addRat(4, 1);
    const int32_t far = addRat(6, 1);
    const int32_t below = addRat(2, 3);
    const int32_t walled = addRat(1, 2);  // in a wall cell off the arms
    put(5, 6, 1, StopSign, 4);
    put(6, 2, 3, Gas, 9);
    objectTick(*world, *events);

    struct Cell {
        int32_t cx, cy;
        bool fire;
    };
    const Cell cells[] = {
        {1, 1, true}, {2, 1, true}, {3, 1, true},  {4, 1, true}, {5, 1, true},
        {6, 1, true}, {7, 1, false}, {0, 1, false}, {2, 2, true}, {2, 3, true}, {2, 4, false}, {2, 0, false},
    };
    for (const Cell& c : cells) {
        EXPECT_EQ(fireAt(c.cx, c.cy), c.fire) << c.cx << "," << c.cy;
    }
    EXPECT_EQ(world->rats.rats[deep].life, 0);
    EXPECT_EQ(world->rats.rats[far].life, 0);
    EXPECT_EQ(world->rats.rats[below].life, 0);
    EXPECT_EQ(world->rats.rats[walled].life, 20);
    EXPECT_EQ(world->objects.objects[5].kind, FREE_SLOT);
    EXPECT_EQ(world->objects.objects[6].kind, FREE_SLOT);
}

TEST_F(ClockTest, ChainDoublesPerOrdinaryRatInArmOrder) {
    // A cross of corridors around the bomb at (3, 3).
    test::drawMaze(world->grid,
                   {"#######", "###.###", "###.###", "#.....#", "###.###", "###.###", "#######"});
    world->state.multiplier = 8;
    put(0, 3, 3, Bomb, 1);
    // Arm order: left (incl. the bomb cell), right, up, down.
    addRat(5, 5);          // in the wall beside the down arm: never reached
    addRat(3, 1);          // up arm
    addRat(2, 3, Killer);  // left arm: no score, no chain step
    addRat(3, 3);          // bomb cell: first of the left arm
    addRat(1, 3);          // left arm
    addRat(4, 3);          // right arm
    addRat(5, 3);          // right arm
    addRat(3, 5);          // down arm
    objectTick(*world, *events);

    EXPECT_EQ(world->state.score, (10 + 20 + 40 + 80 + 160 + 160) * 8);
    // Popups in kill order, at the rats' positions; the table holds ten.
    const int32_t kinds[] = {1, 2, 3, 4, 5, 5};
    const int32_t xs[] = {70, 30, 90, 110, 70, 70};
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(world->popups.popups[i].kind, kinds[i]) << i;
        EXPECT_EQ(world->popups.popups[i].x, xs[i]) << i;
        EXPECT_EQ(world->popups.popups[i].timer, 80);
    }
    EXPECT_EQ(world->popups.popups[6].kind, FREE_SLOT);
}

TEST_F(ClockTest, ABlastStopsAddingAtTheLargestScore) {
    test::drawMaze(world->grid, {"#######", "#.....#", "#######"});
    world->state.multiplier = 8;
    world->state.score = MOST_SCORE - 10 * 8 - 1;
    put(0, 3, 1, Bomb, 1);
    addRat(2, 1);  // 10 x 8: one short of the largest
    addRat(4, 1);  // 20 x 8 more would pass it
    objectTick(*world, *events);

    EXPECT_EQ(world->rats.rats[0].life, 0);
    EXPECT_EQ(world->rats.rats[1].life, 0);
    EXPECT_EQ(world->state.score, MOST_SCORE);
    EXPECT_EQ(world->counters.bombChain, 20);
}

TEST_F(ClockTest, NoChainReactions) {
    test::drawMaze(world->grid, {"#######", "#.....#", "#######"});
    put(3, 1, 1, Bomb, 1);  // the lower slot explodes first
    put(7, 4, 1, Bomb, 1);
    put(9, 5, 1, Bomb, 4);  // a later fuse on the same line
    objectTick(*world, *events);
    for (int32_t slot : {3, 7, 9}) {
        EXPECT_EQ(world->objects.objects[slot].kind, FREE_SLOT) << slot;
    }
    EXPECT_EQ(countSounds(SOUND_BOMB), 1);
}

TEST_F(ClockTest, NuclearZoneShrinksOverFourTicksAndMarksEverySlot) {
    test::drawMaze(world->grid, {"##########", "#........#", "##########"});
    put(0, 4, 1, Nuclear, 4);  // centre (90, 30)
    struct Step {
        int32_t reach;  // R - 1: the farthest offset still inside
    };
    const int32_t reaches[] = {53, 45, 37, 29};
    for (int32_t step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        for (RatRecord& rat : world->rats.rats) {
            rat.sterile = 0;
        }
        RatRecord& inside = world->rats.rats[0];
        RatRecord& outside = world->rats.rats[1];
        RatRecord& deadInside = world->rats.rats[2];
        inside = RatRecord{90 + reaches[step], 30 - reaches[step], Left, 400, Female, 20, 3, 50, 0, 0};
        outside = RatRecord{90 - reaches[step] - 1, 30, Left, 400, Female, 20, 3, 50, 0, 0};
        deadInside = RatRecord{90, 30, Left, 0, Male, 0, 0, 0, 0, 0};
        objectTick(*world, *events);
        EXPECT_EQ(inside.sterile, 1);
        EXPECT_EQ(inside.litter, 0);
        EXPECT_EQ(outside.sterile, 0);
        EXPECT_EQ(outside.litter, 3);
        EXPECT_EQ(deadInside.sterile, 1);
        EXPECT_EQ(world->objects.objects[0].kind, step < 3 ? Nuclear : FREE_SLOT);
        // The zone as it pulses: its centre and its reach this time.
        EXPECT_EQ(zoneReachAt(90, 30), reaches[step] + 1);
    }
    EXPECT_EQ(countSounds(SOUND_NUCLEAR), 4);
    objectTick(*world, *events);
    EXPECT_EQ(countSounds(SOUND_NUCLEAR), 4);
}

TEST_F(ClockTest, GasIsBlockedByWallsAndEveryObject) {
    test::drawMaze(world->grid, {"#####", "#...#", "#.#.#", "#####"});
    put(0, 2, 1, Gas, 10);
    put(1, 1, 1, Poison, 0);
    put(2, 3, 1, Gas, 5, 1);
    // Attempts: down (wall), left (poison), right (gas).
    services.script({0, 1, 1, 0, 1, 1});
    objectTick(*world, *events);
    EXPECT_TRUE(services.draws.empty());
    int32_t clouds = 0;
    for (const ObjectRecord& object : world->objects.objects) {
        clouds += object.kind == Gas ? 1 : 0;
    }
    EXPECT_EQ(clouds, 2);
    EXPECT_EQ(world->objects.objects[0].count, 9);
    EXPECT_EQ(world->objects.objects[2].phase, 0);  // skipped its spread, phase cleared
}

TEST_F(ClockTest, EveryKindOfObjectKeepsGasOut) {
    for (int32_t kind : {Bomb, Gas, Nuclear, Poison, MakeMale, MakeFemale, StopSign}) {
        SCOPED_TRACE(kind);
        SetUp();
        test::drawMaze(world->grid, {"#####", "#...#", "#####"});
        put(0, 2, 1, Gas, 10);
        put(1, 3, 1, kind, kind == Gas ? 10 : 5, kind == Gas ? 1 : 0);
        services.script({1, 1, 1, 1, 1, 1});  // right, three times
        objectTick(*world, *events);
        EXPECT_TRUE(services.draws.empty());
        for (int32_t slot = 2; slot < OBJECT_SLOTS; ++slot) {
            EXPECT_EQ(world->objects.objects[slot].kind, FREE_SLOT) << slot;
        }
    }
}

TEST_F(ClockTest, GasEntersTunnelsAndItsChildWaitsInTheSamePass) {
    test::drawMaze(world->grid, {"#####", "#.=.#", "#####"});
    put(0, 1, 1, Gas, 7);
    // One attempt right into the tunnel; two up into walls.
    services.script({1, 1, 0, 0, 0, 0});
    objectTick(*world, *events);
    const ObjectRecord& child = world->objects.objects[1];
    EXPECT_EQ(child.kind, Gas);
    EXPECT_EQ(child.x, 40);
    EXPECT_EQ(child.y, 20);
    // Parent count 6 after this tick's drop: 6 / 2 + 2 = 5, then its own drop
    // in the same pass, and its phase cleared without spreading.
    EXPECT_EQ(child.count, 4);
    EXPECT_EQ(child.phase, 0);
    EXPECT_TRUE(services.draws.empty());
}

// One object tick frees a slot with a blast, refills it with a spreading
// cloud in another cell, then blasts that cell: the later blast must find
// the cloud where it now stands.
TEST_F(ClockTest, BlastLaterInTheTickTakesACloudBornInAFreedSlot) {
    test::drawMaze(world->grid, {"#######", "#.....#", "#.###.#", "#.....#", "#######"});
    put(0, 1, 1, Bomb, 1);    // goes off first, freeing the lowest slot
    put(1, 3, 1, Poison, 0);  // its right arm takes this too
    put(2, 5, 2, Gas, 10);    // spreads down into (5, 3), into slot 0
    put(3, 2, 3, Bomb, 1);    // its right arm runs along the bottom row
    // Attempts: down into (5, 3); right into the wall, twice.
    services.script({0, 1, 1, 1, 1, 1});
    objectTick(*world, *events);
    EXPECT_TRUE(services.draws.empty());
    const ObjectRecord& reused = world->objects.objects[0];
    EXPECT_EQ(reused.x, 100);
    EXPECT_EQ(reused.y, 60);
    EXPECT_EQ(reused.kind, FREE_SLOT) << "the cloud in the reused slot outlived the blast";
    EXPECT_EQ(world->objects.objects[1].kind, FREE_SLOT);
    EXPECT_EQ(world->objects.objects[2].kind, Gas);
    for (int32_t slot = 3; slot < OBJECT_SLOTS; ++slot) {
        EXPECT_EQ(world->objects.objects[slot].kind, FREE_SLOT) << slot;
    }
    EXPECT_TRUE(fireAt(5, 3));
    EXPECT_TRUE(fireAt(3, 1));
    EXPECT_EQ(countSounds(SOUND_BOMB), 2);
}

// A slot that leaves a cell for a new cloud must not take the cell's other
// objects out of reach of a later blast.
TEST_F(ClockTest, BlastFindsWhatSharedACellWithASlotThatMovedAway) {
    test::drawMaze(world->grid, {"#######", "#.....#", "#.###.#", "#.....#", "#######"});
    put(0, 3, 1, Nuclear, 1);  // runs out, freeing the lowest slot
    put(1, 3, 1, Gas, 10, 1);  // shares its cell and only ages
    put(2, 5, 2, Gas, 10);     // spreads down into (5, 3), into slot 0
    put(3, 1, 1, Bomb, 1);     // its right arm runs over (3, 1)
    services.script({0, 1, 1, 1, 1, 1});
    objectTick(*world, *events);
    EXPECT_TRUE(services.draws.empty());
    EXPECT_EQ(world->objects.objects[0].kind, Gas);
    EXPECT_EQ(world->objects.objects[0].y, 60);
    EXPECT_EQ(world->objects.objects[1].kind, FREE_SLOT) << "the blast missed an object of its arm";
    EXPECT_EQ(world->objects.objects[2].kind, Gas);
}

TEST_F(ClockTest, SmallChildrenFadeWithFewSpreads) {
    test::drawMaze(world->grid, {"#######", "#.....#", "#######"});
    // A child of 2 vanishes at its first tick without spreading.
    put(0, 1, 1, Gas, 2, 1);
    objectTick(*world, *events);
    EXPECT_EQ(world->objects.objects[0].kind, Gas);
    EXPECT_EQ(world->objects.objects[0].count, 1);
    objectTick(*world, *events);
    EXPECT_EQ(world->objects.objects[0].kind, FREE_SLOT);

    // A child of 3 spreads once, into children of 2.
    put(0, 3, 1, Gas, 3, 1);
    objectTick(*world, *events);  // 2, phase cleared
    services.script({1, 1, 0, 0, 0, 1});   // right; up into wall; down into wall
    objectTick(*world, *events);  // 1: spreads
    EXPECT_EQ(world->objects.objects[1].kind, Gas);
    EXPECT_EQ(world->objects.objects[1].x, 80);
    EXPECT_EQ(world->objects.objects[1].count, 1 / 2 + 2 - 1);  // made at 2, dropped once in the pass
    objectTick(*world, *events);
    EXPECT_EQ(world->objects.objects[0].kind, FREE_SLOT);
    EXPECT_TRUE(services.draws.empty());
}

}  // namespace
}  // namespace sk
