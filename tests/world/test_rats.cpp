/*
 * Checks the rat rules by placing records in chosen slots, scripting the random draws, running one
 * call and comparing rats, objects, score, popups and sounds afterwards. centreStep covers one rat
 * at a cell centre, where it first meets the objects of its cell and, if it survives, chooses a
 * way; giveBirth covers one mother; ratStep runs a whole pass over the table. Within a pass the
 * rats take their turns in slot order, then killers eat, then the remaining adults mate. Slot
 * numbers are therefore part of many expected results, and so is the order of the scripted draws.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/fake_services.h"
#include "support/mazes.h"
#include "world/rats.h"
#include "world/sound.h"

namespace sk {
namespace {

using Sounds = std::vector<std::string>;

// The middle of a cell in pixels, on either axis. Steering and meeting objects happen only when a
// rat stands exactly here, so tests place rats with it.
constexpr int32_t centreOf(int32_t cell) {
    return cell * CELL_SIZE + CELL_SIZE / 2;
}

// A world with nothing in it, the whole maze in view and sound on; every
// random draw a test causes must be scripted, and all of them must be used.
class RatsTest : public ::testing::Test {
protected:
    // With multiplier 1 a kill is worth 10 points, and a view as large as the world lets sounds
    // that depend on visibility be heard. Tests that call resetWorld again inside a loop set up
    // once more whichever of these values they rely on.
    void SetUp() override {
        resetWorld(world, services);
        world.options.soundOn = 1;
        world.state.multiplier = 1;
        world.state.viewWidth = WORLD_SIZE;
        world.state.viewHeight = WORLD_SIZE;
    }
    // A draw left over means that a choice the test expected was never made, so this check guards
    // the number of draws even in tests that do not look at it.
    void TearDown() override { EXPECT_TRUE(services.draws.empty()) << services.draws.size() << " draws unused"; }

    // Overwrites the whole record, so nothing remains of an earlier rat in the slot. A killer
    // starts with 5 lives and other rats with 20; the defaults give a free adult heading Left. The
    // returned reference points into the world's own table and shows later changes without another
    // lookup.
    RatRecord& putRat(int32_t slot, int32_t cx, int32_t cy, int32_t sex, int32_t dir = Left, int32_t age = ADULT_AGE,
                      int32_t wait = 0) {
        RatRecord& rat = world.rats.rats[slot];
        rat = RatRecord{centreOf(cx), centreOf(cy), dir, age, sex, sex == Killer ? 5 : 20, 0, 0, wait, 0};
        return rat;
    }
    // Objects are stored by the top left corner of their cell, whereas rats are stored by their
    // centre point.
    ObjectRecord& putObject(int32_t slot, int32_t cx, int32_t cy, int32_t kind, int32_t count) {
        ObjectRecord& object = world.objects.objects[slot];
        object = ObjectRecord{cx * CELL_SIZE, cy * CELL_SIZE, kind, count, 0};
        return object;
    }
    RatRecord& rat(int32_t slot) { return world.rats.rats[slot]; }
    ObjectRecord& object(int32_t slot) { return world.objects.objects[slot]; }
    BonusPopup& popup(int32_t slot) { return world.popups.popups[slot]; }

    // Life can fall below zero, for example 5 - 8 = -3 after a gas cloud, so a dead rat is any
    // with life of 0 or less.
    int32_t liveRats() const {
        int32_t live = 0;
        for (const RatRecord& r : world.rats.rats) {
            live += r.life > 0 ? 1 : 0;
        }
        return live;
    }
    int32_t usedPopups() const {
        int32_t used = 0;
        for (const BonusPopup& p : world.popups.popups) {
            used += p.kind != FREE_SLOT ? 1 : 0;
        }
        return used;
    }

    // A closed single cell at (1, 1): rats there turn back at every centre
    // without a draw and never leave it.
    void drawPocket() { test::drawMaze(world.grid, {"###", "#.#", "###"}); }

    test::FakeServices services;
    World world;
};

// ---------------------------------------------------------------- steering

// Mazes live for the whole program: a braced list inside a test case would
// not outlive the case's construction.
using Maze = std::initializer_list<std::string_view>;

// A crossing at (2, 2) with arms one cell long.
const Maze CROSS = {
    "#####",
    "##.##",
    "#...#",
    "##.##",
    "#####",
};
// At the middle cell only the way ahead and the way back are open, and the way back is not
// offered, so no draw is needed. At either end the rat can only turn round.
const Maze CORRIDOR = {"#####", "#...#", "#####"};
const Maze TOP_ROW_WITHOUT_RING = {"..."};
const Maze TUNNEL_END = {"####", "#=.#", "####"};

// A stop sign for one steering case: its cell, its uses before the step and its uses after it.
struct SignSpec {
    int32_t cx;
    int32_t cy;
    int32_t count;
    int32_t countAfter;  // FREE_SLOT-kind check when 0
};

// One steering decision of a male rat standing at a cell centre. The expected number of draws is
// simply the size of draws: one when several ways are open, none when a single way or only the way
// back is left.
struct SteerCase {
    // Becomes part of the generated test name, so it must be unique in its suite and made of
    // letters, digits and underscores.
    const char* name;
    // Copying an initializer_list does not copy its elements; the case only refers to an array
    // that has to stay alive elsewhere.
    Maze maze;
    int32_t cx;
    int32_t cy;
    int32_t dir;
    std::vector<SignSpec> signs;  // object slots 0, 1, ... in order
    std::vector<int32_t> draws;
    int32_t dirAfter;
};

// GoogleTest finds this by argument type when it prints a parameter; it has to stay in the same
// namespace as the struct, or failures would show the raw bytes instead of the name.
void PrintTo(const SteerCase& c, std::ostream* os) {
    *os << c.name;
}

class Steering : public RatsTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(Steering, ChoosesAmongOpenWaysAndWearsTheSignsItMeets) {
    const SteerCase& c = GetParam();
    test::drawMaze(world.grid, c.maze);
    putRat(0, c.cx, c.cy, Male, c.dir);
    for (size_t s = 0; s < c.signs.size(); ++s) {
        putObject(static_cast<int32_t>(s), c.signs[s].cx, c.signs[s].cy, StopSign, c.signs[s].count);
    }
    services.script(c.draws);

    // Called directly rather than through ratStep, so the rat steers without moving, ageing or
    // taking part in the eating and mating passes.
    centreStep(world, 0);

    EXPECT_EQ(rat(0).dir, c.dirAfter);
    // A count taken after the step shows that a forced choice used no random number.
    EXPECT_EQ(services.drawsTaken, static_cast<int32_t>(c.draws.size()));
    for (size_t s = 0; s < c.signs.size(); ++s) {
        SCOPED_TRACE("sign in object slot " + std::to_string(s));
        // A sign on its last use blocks the way once more and then frees its slot, so there is no
        // count left to compare.
        if (c.signs[s].countAfter == 0) {
            EXPECT_EQ(object(static_cast<int32_t>(s)).kind, FREE_SLOT);
        } else {
            EXPECT_EQ(object(static_cast<int32_t>(s)).kind, StopSign);
            EXPECT_EQ(object(static_cast<int32_t>(s)).count, c.signs[s].countAfter);
        }
    }
}

// Ways are listed as Left, Down, Right, Up, without the way back and without those behind walls or
// signs; the draw modulo the number left picks one. At the crossing, heading Right, the list is
// Down, Right, Up: draw 7 gives 7 % 3 = 1, Right, and 17 gives 2, Up. With a sign below only Right
// and Up remain, so draw 3 gives 3 % 2 = 1, Up. When nothing remains the rat turns back, and a
// sign behind it is not worn.
INSTANTIATE_TEST_SUITE_P(
    Rats, Steering,
    ::testing::Values(
        SteerCase{"DeadEndTurnsBackWithoutTestingTheWayBack",
                  CORRIDOR, 1, 1, Left, {{2, 1, 4, 4}}, {}, Right},
        SteerCase{"GridEdgeReadsAsWall", TOP_ROW_WITHOUT_RING, 0, 0, Left, {}, {}, Right},
        SteerCase{"TunnelIsOpen", TUNNEL_END, 2, 1, Left, {}, {}, Left},
        SteerCase{"CorridorKeepsItsHeadingWithoutADraw", CORRIDOR, 2, 1, Left, {}, {}, Left},
        SteerCase{"ThreeOpenWaysDrawModuloThree", CROSS, 2, 2, Right, {}, {7}, Right},
        SteerCase{"OpenWaysAreListedInDirectionOrder", CROSS, 2, 2, Right, {}, {3 * 5 + 2}, Up},
        SteerCase{"TwoSignsAtAJunctionBothWearAndLeaveOneWay",
                  CROSS, 2, 2, Right, {{2, 3, 4, 3}, {2, 1, 4, 3}}, {}, Right},
        SteerCase{"LastUseOfASignStillBlocksAndRemovesIt", CROSS, 2, 2, Right, {{2, 3, 1, 0}}, {3}, Up},
        SteerCase{"OnlyTheFirstOfSeveralSignsInACellWears",
                  CROSS, 2, 2, Right, {{2, 3, 2, 1}, {2, 3, 4, 4}}, {4}, Right},
        SteerCase{"SignBehindTheRatNeitherStopsNorWears",
                  CROSS, 2, 2, Right, {{1, 2, 4, 4}, {2, 3, 4, 3}, {2, 1, 4, 3}, {3, 2, 4, 3}}, {}, Left}),
    [](const ::testing::TestParamInfo<SteerCase>& info) { return std::string(info.param.name); });

TEST_F(RatsTest, RatBetweenCentresNeitherSteersNorMeetsObjects) {
    test::drawMaze(world.grid, CROSS);
    RatRecord& r = putRat(0, 2, 2, Male, Right);
    // One pixel off the centre is enough to switch off both the poison in the cell and the choice
    // at the crossing.
    r.x += 1;
    putObject(0, 2, 2, Poison, 0);

    centreStep(world, 0);

    EXPECT_EQ(r.life, 20);
    EXPECT_EQ(r.dir, Right);
    EXPECT_EQ(object(0).kind, Poison);
}

TEST_F(RatsTest, WaitingRatSteersAtEveryStepExcludingItsLastChoice) {
    test::drawMaze(world.grid, CROSS);
    // A wait of 3 gives three steps on the spot, and the fourth is the first that moves.
    RatRecord& r = putRat(0, 2, 2, Male, Right, ADULT_AGE, 3);
    // Open ways in direction order, the reverse of the last choice left out:
    // heading Right: {Down, Right, Up}; then Down: {Left, Down, Right};
    // then Left: {Left, Down, Up}; then Up: {Left, Right, Up}.
    services.script({0, 0, 2, 1});
    const int32_t expected[] = {Down, Left, Up};
    for (int32_t dir : expected) {
        ratStep(world);
        EXPECT_EQ(r.dir, dir);
        EXPECT_EQ(r.x, centreOf(2));
        EXPECT_EQ(r.y, centreOf(2));
        EXPECT_EQ(r.age, ADULT_AGE);
    }
    EXPECT_EQ(r.wait, 0);

    // The wait has run out, but the rat is still at the centre, so it draws once more before it
    // moves in the same step.
    ratStep(world);
    EXPECT_EQ(r.dir, Right);
    EXPECT_EQ(r.x, centreOf(2) + ADULT_SPEED) << "leaves along the last heading chosen";
}

// ---------------------------------------------------------------- movement

TEST_F(RatsTest, SpeedAndAgeingFollowAgeAndSex) {
    struct Case {
        const char* name;
        int32_t sex;
        int32_t age;
        int32_t wait;
        int32_t moved;
        int32_t ageAfter;
    };
    // Speed goes by the age before the step: a rat at ADULT_AGE - 1 still moves 2 pixels while it
    // reaches ADULT_AGE. Other rats then stop ageing and slow to 1, but a killer keeps its speed
    // of 2 and goes on ageing. A waiting rat neither moves nor ages.
    const Case cases[] = {
        {"newborn", Male, 0, 0, 2, 1},
        {"last young step", Female, ADULT_AGE - 1, 0, 2, ADULT_AGE},
        {"adult", Male, ADULT_AGE, 0, 1, ADULT_AGE},
        {"killer keeps ageing", Killer, ADULT_AGE + 7, 0, 2, ADULT_AGE + 8},
        {"waiting", Male, 10, 1, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetWorld(world, services);
        test::drawMaze(world.grid, {"######", "#....#", "######"});
        // The corridor is straight, so the rat keeps its heading at the centre without a draw and
        // the distance moved depends on speed alone.
        RatRecord& r = putRat(0, 2, 1, c.sex, Right, c.age, c.wait);

        ratStep(world);

        EXPECT_EQ(r.x, centreOf(2) + c.moved);
        EXPECT_EQ(r.y, centreOf(1));
        EXPECT_EQ(r.age, c.ageAfter);
    }
}

// ---------------------------------------------------------------- encounters

struct ObjectSpec {
    int32_t kind;
    int32_t count;
    int32_t countAfter;  // 0: removed
};

// One meeting between a rat and the objects of its cell, which act one after another in slot order
// until the rat dies or the objects run out.
struct EncounterCase {
    const char* name;
    int32_t sex;
    // Chosen against a gas cloud's cost of 8 per contact: 20 survives two clouds with 4, 16 ends
    // at exactly 0 and dies, and a killer's 5 ends at -3.
    int32_t life;
    int32_t litter;
    int32_t soundOn;
    std::vector<ObjectSpec> objects;  // all in the rat's cell, slots in order
    // A rat that dies here does not steer, so a fatal case scripts nothing and TearDown would
    // report a draw scripted in error.
    std::vector<int32_t> draws;       // scripted only when the rat goes on to steer
    int32_t lifeAfter;
    int32_t sexAfter;
    int32_t litterAfter;
    // Also gives the expected score, because a scored kill adds one popup and 10 points times the
    // multiplier. A killer's death gives neither.
    int32_t popups;  // value-10 popups at the rat
    Sounds sounds;
};

void PrintTo(const EncounterCase& c, std::ostream* os) {
    *os << c.name;
}

class Encounters : public RatsTest, public ::testing::WithParamInterface<EncounterCase> {};

TEST_P(Encounters, ObjectsActInSlotOrderAndKillsScoreByTheSexAtDeath) {
    const EncounterCase& c = GetParam();
    test::drawMaze(world.grid, CROSS);
    world.options.soundOn = c.soundOn;
    // A multiplier other than 1 shows that it raises the score, 10 * 4 = 40, but not the picture,
    // which stays the one for 10.
    world.state.multiplier = 4;
    RatRecord& r = putRat(0, 2, 2, c.sex, Right);
    r.life = c.life;
    r.litter = c.litter;
    r.gestation = 50;
    for (size_t s = 0; s < c.objects.size(); ++s) {
        putObject(static_cast<int32_t>(s), 2, 2, c.objects[s].kind, c.objects[s].count);
    }
    putObject(static_cast<int32_t>(c.objects.size()), 3, 2, Poison, 0);  // a neighbour's cell: never met
    services.script(c.draws);

    centreStep(world, 0);

    EXPECT_EQ(r.life, c.lifeAfter);
    EXPECT_EQ(r.sex, c.sexAfter);
    EXPECT_EQ(r.litter, c.litterAfter);
    EXPECT_EQ(world.state.score, c.popups * 10 * 4);
    // Stops the test here on a wrong count, because the checks below read popup slot 0 as the one
    // this kill filled.
    ASSERT_EQ(usedPopups(), c.popups);
    if (c.popups > 0) {
        EXPECT_EQ(popup(0).kind, 1);
        EXPECT_EQ(popup(0).x, r.x);
        EXPECT_EQ(popup(0).y, r.y);
    }
    EXPECT_EQ(services.sounds, c.sounds);
    for (size_t s = 0; s < c.objects.size(); ++s) {
        SCOPED_TRACE("object slot " + std::to_string(s));
        const ObjectRecord& o = object(static_cast<int32_t>(s));
        if (c.objects[s].countAfter == 0) {
            EXPECT_EQ(o.kind, FREE_SLOT);
        } else {
            EXPECT_EQ(o.kind, c.objects[s].kind);
            EXPECT_EQ(o.count, c.objects[s].countAfter);
        }
    }
    EXPECT_EQ(object(static_cast<int32_t>(c.objects.size())).kind, Poison);
}

// The order of slots decides the outcome. A killer that meets MakeMale before gas dies as a male
// and scores; with gas first it dies as a killer, scores nothing and leaves the changer unused.
// Poison is used up by one rat, a changer loses one use even if the sex stays the same, and gas
// keeps its count whoever walks through it. Surviving rats draw among Down, Right and Up.
INSTANTIATE_TEST_SUITE_P(
    Rats, Encounters,
    ::testing::Values(
        EncounterCase{"PoisonKillsAndScores", Male, 20, 0, 1, {{Poison, 0, 0}}, {}, 0, Male, 0, 1, {SOUND_POISON}},
        EncounterCase{"PoisonKillsAKillerWithoutScore", Killer, 5, 0, 1, {{Poison, 0, 0}}, {}, 0, Killer, 0, 0,
                      {SOUND_POISON}},
        EncounterCase{"PoisonIsSilentWithSoundOff", Female, 20, 0, 0, {{Poison, 0, 0}}, {}, 0, Female, 0, 1, {}},
        EncounterCase{"TwoCloudsCostSixteenAndTheRatSteersOn", Male, 20, 0, 1, {{Gas, 9, 9}, {Gas, 3, 3}}, {0}, 4,
                      Male, 0, 0, {}},
        EncounterCase{"GasToExactlyZeroKills", Female, 16, 0, 1, {{Gas, 9, 9}, {Gas, 9, 9}}, {}, 0, Female, 0, 1,
                      {SOUND_CHOKE}},
        EncounterCase{"DeathByTheFirstCloudSkipsTheRest", Male, 8, 0, 1, {{Gas, 9, 9}, {MakeFemale, 1, 1}}, {}, 0,
                      Male, 0, 1, {SOUND_CHOKE}},
        EncounterCase{"ChangerBeforeGasMakesTheKillerScore", Killer, 5, 0, 1, {{MakeMale, 1, 0}, {Gas, 9, 9}}, {},
                      -3, Male, 0, 1, {SOUND_NEW_SEX, SOUND_CHOKE}},
        EncounterCase{"GasBeforeChangerKillsTheKillerUnscored", Killer, 5, 0, 1, {{Gas, 9, 9}, {MakeMale, 1, 1}},
                      {}, -3, Killer, 0, 0, {SOUND_CHOKE}},
        EncounterCase{"PregnantFemaleMadeMaleLosesHerLitter", Female, 20, 3, 1, {{MakeMale, 2, 1}}, {1}, 20, Male, 0,
                      0, {SOUND_NEW_SEX}},
        EncounterCase{"MakeFemaleKeepsTheLitter", Female, 20, 3, 1, {{MakeFemale, 1, 0}}, {1}, 20, Female, 3, 0,
                      {SOUND_NEW_SEX}},
        EncounterCase{"ChangersAreUsedUpEvenWithoutAChange", Male, 20, 0, 1, {{MakeMale, 1, 0}, {MakeFemale, 2, 1}},
                      {1}, 20, Female, 0, 0, {SOUND_NEW_SEX, SOUND_NEW_SEX}},
        EncounterCase{"BombsWasteAndSignsDoNothingHere", Male, 20, 0, 1,
                      {{Bomb, 6, 6}, {Nuclear, 4, 4}, {StopSign, 4, 4}}, {1}, 20, Male, 0, 0, {}}),
    [](const ::testing::TestParamInfo<EncounterCase>& info) { return std::string(info.param.name); });

// Waiting does not protect a rat from its cell: 20 lives fall to 12, 4 and -4 in three steps. The
// single closed cell leaves no choice of way, so no draws are scripted, and the choke sounds only
// at the death.
TEST_F(RatsTest, WaitingRatMeetsItsCloudEveryStepAndDiesAtTheThirdContact) {
    test::drawMaze(world.grid, {"###", "#.#", "###"});
    RatRecord& r = putRat(0, 1, 1, Male, Left, ADULT_AGE, 10);
    putObject(0, 1, 1, Gas, 16);

    ratStep(world);
    EXPECT_EQ(r.life, 12);
    ratStep(world);
    EXPECT_EQ(r.life, 4);
    EXPECT_TRUE(services.sounds.empty());
    ratStep(world);
    EXPECT_EQ(r.life, -4);
    EXPECT_EQ(world.state.score, 10);
    EXPECT_EQ(services.sounds, Sounds{SOUND_CHOKE});
    EXPECT_EQ(object(0).kind, Gas);
    EXPECT_EQ(object(0).count, 16);
}

TEST_F(RatsTest, KillWithAFullPopupTableStillScores) {
    test::drawMaze(world.grid, CROSS);
    for (int32_t i = 0; i < POPUP_SLOTS; ++i) {
        // Fills the slots with a kind that a kill does not produce, so a slot taken over by the
        // new popup would show.
        world.popups.popups[i] = BonusPopup{0, 0, 3, 40};
    }
    putRat(0, 2, 2, Female, Right);
    putObject(0, 2, 2, Poison, 0);

    centreStep(world, 0);

    EXPECT_EQ(world.state.score, 10);
    for (int32_t i = 0; i < POPUP_SLOTS; ++i) {
        EXPECT_EQ(popup(i).kind, 3);
    }
}

TEST_F(RatsTest, KillsStopAddingAtTheLargestScore) {
    // The last level repeats for ever: the score must stop, never wrap below 0.
    struct Case {
        int32_t before;
        int32_t after;
    };
    // A kill is worth 10 * 4 = 40 here, so the first case ends one below the limit, the second
    // exactly on it, and the others are held at it.
    const Case cases[] = {
        {MOST_SCORE - 41, MOST_SCORE - 1},  // just below: counted as ever
        {MOST_SCORE - 40, MOST_SCORE},      // lands on it
        {MOST_SCORE - 39, MOST_SCORE},      // would pass it
        {MOST_SCORE, MOST_SCORE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        resetWorld(world, services);
        test::drawMaze(world.grid, CROSS);
        world.state.multiplier = 4;
        world.state.score = c.before;
        putRat(0, 2, 2, Female, Right);
        putObject(0, 2, 2, Poison, 0);

        centreStep(world, 0);

        // The rat must still die at the limit; only the score stops growing.
        EXPECT_LE(rat(0).life, 0);
        EXPECT_EQ(world.state.score, c.after);
    }
}

// ---------------------------------------------------------------- births

TEST_F(RatsTest, BabyStartsOnTheLatticeBelowItsMotherHeadingBack) {
    struct Case {
        int32_t x;
        int32_t y;
        int32_t dir;
        int32_t babyX;
        int32_t babyY;
        int32_t babyDir;
    };
    // Both coordinates are rounded down to the form 4k + 10: for 33, (33 - 10) / 4 is 5 in whole
    // numbers and 5 * 4 + 10 = 30, while 35 gives 6 and 34. A place already of that form, such as
    // 310, stays as it is.
    const Case cases[] = {
        {33, 35, Left, 30, 34, Right},
        {35, 33, Right, 34, 30, Left},
        {310, 170, Down, 310, 170, Up},
        {301, 10, Up, 298, 10, Down},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        resetWorld(world, services);
        putRat(0, 5, 5, Male);
        // Slot 1 is left free between the male and the mother, so the baby must land there, below
        // its mother's slot.
        RatRecord& mother = putRat(2, 1, 1, Female, c.dir);
        mother.x = c.x;
        mother.y = c.y;

        giveBirth(world, 2);

        const RatRecord& baby = rat(1);
        EXPECT_EQ(baby.x, c.babyX);
        EXPECT_EQ(baby.y, c.babyY);
        EXPECT_EQ(baby.dir, c.babyDir);
        EXPECT_EQ(baby.life, NEWBORN_LIFE);
        EXPECT_EQ(baby.wait, NEWBORN_WAIT);
        EXPECT_EQ(baby.age, 0);
        EXPECT_EQ(baby.litter, 0);
        EXPECT_EQ(baby.sterile, 0);
        EXPECT_EQ(liveRats(), 3);
    }
}

TEST_F(RatsTest, NewbornEvensOutTheSexesByTheLiveCensus) {
    struct Case {
        int32_t males;
        int32_t females;  // the mother included
        int32_t killers;
        int32_t deadMales;
        int32_t babySex;
    };
    // The baby is female only when live males outnumber live females; a tie gives a male. The rows
    // with 4 killers or 3 dead males are ties at 9 and 9 that would turn female if those rats were
    // counted as males.
    const Case cases[] = {
        {10, 9, 0, 0, Female},
        {9, 9, 0, 0, Male},
        {9, 10, 0, 0, Male},
        {9, 9, 4, 0, Male},
        {9, 9, 0, 3, Male},
        {0, 1, 0, 0, Male},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.males << " males, " << c.females << " females, " << c.killers
                                        << " killers, " << c.deadMales << " dead males");
        resetWorld(world, services);
        int32_t slot = 0;
        // Dead males first: the baby takes the lowest of their slots.
        for (int32_t i = 0; i < c.deadMales; ++i) {
            putRat(slot++, 1, 1, Male).life = 0;
        }
        // The mother is the first female placed, right behind any dead males.
        const int32_t mother = slot;
        for (int32_t i = 0; i < c.females; ++i) {
            putRat(slot++, 1, 1, Female);
        }
        for (int32_t i = 0; i < c.males; ++i) {
            putRat(slot++, 1, 1, Male);
        }
        for (int32_t i = 0; i < c.killers; ++i) {
            putRat(slot++, 1, 1, Killer);
        }

        giveBirth(world, mother);

        // Without dead males the slots are filled without a gap, so slot now holds the number of
        // the first free one.
        const int32_t babySlot = c.deadMales > 0 ? 0 : slot;
        EXPECT_GT(rat(babySlot).life, 0);
        EXPECT_EQ(rat(babySlot).sex, c.babySex);
    }
}

TEST_F(RatsTest, BirthSoundNeedsSoundOnAndTheBabyInView) {
    struct Case {
        const char* name;
        int32_t soundOn;
        int32_t viewX;  // the view is 300 wide
        int32_t motherX;
        bool heard;
    };
    // Babies start at 4k + 10: a mother at 401 or 398 has her baby at 398.
    const Case cases[] = {
        {"inside", 1, 100, 110, true},
        {"on the left edge", 1, 110, 110, true},
        {"left of the view", 1, 111, 110, false},
        {"baby rounded back into view", 1, 100, 401, true},
        {"one pixel inside the right edge", 1, 99, 398, true},
        {"on the right edge", 1, 98, 398, false},
        {"sound off", 0, 100, 110, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetWorld(world, services);
        world.options.soundOn = c.soundOn;
        world.state.viewX = c.viewX;
        world.state.viewWidth = 300;
        world.state.viewY = 0;
        world.state.viewHeight = 200;
        putRat(0, 1, 1, Female).x = c.motherX;
        // The comparison below is with the complete list, which may hold only what this birth
        // adds.
        services.sounds.clear();

        giveBirth(world, 0);

        EXPECT_EQ(services.sounds, c.heard ? Sounds{SOUND_BIRTH} : Sounds{});
        EXPECT_GT(rat(1).life, 0) << "born whether heard or not";
    }
}

TEST_F(RatsTest, ViewIncludesItsLeftAndTopEdgesOnly) {
    world.state.viewX = -40;
    world.state.viewY = 200;
    world.state.viewWidth = 300;
    world.state.viewHeight = 150;
    struct Case {
        int32_t x;
        int32_t y;
        bool visible;
    };
    // The view covers x from -40 to 259 and y from 200 to 349: the far edges -40 + 300 = 260 and
    // 200 + 150 = 350 are already outside. A negative view origin is valid.
    const Case cases[] = {
        {-40, 200, true}, {259, 349, true}, {-41, 250, false}, {260, 250, false},
        {100, 199, false}, {100, 350, false}, {0, 300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        rat(0).x = c.x;
        rat(0).y = c.y;
        EXPECT_EQ(isRatVisible(world, 0), c.visible);
    }
}

TEST_F(RatsTest, BabyAfterItsMotherTakesItsTurnInTheSamePass) {
    struct Case {
        int32_t motherSlot;
        int32_t babySlot;
        int32_t babyWait;
    };
    // The pass goes through the slots upwards. A baby placed after its mother is reached later in
    // the same pass and loses one step of its wait; one placed before her has been passed already
    // and keeps the full wait.
    const Case cases[] = {{0, 1, NEWBORN_WAIT - 1}, {1, 0, NEWBORN_WAIT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.motherSlot);
        resetWorld(world, services);
        drawPocket();
        RatRecord& mother = putRat(c.motherSlot, 1, 1, Female, Left, ADULT_AGE, 30);
        mother.litter = 1;
        // A gestation of 1 runs out in this very step. The mother's own wait of 30 does not delay
        // the birth, and her gestation is set to BIRTH_INTERVAL even though the litter is
        // finished.
        mother.gestation = 1;

        ratStep(world);

        EXPECT_EQ(mother.litter, 0);
        EXPECT_EQ(mother.gestation, BIRTH_INTERVAL);
        EXPECT_EQ(rat(c.babySlot).life, NEWBORN_LIFE);
        EXPECT_EQ(rat(c.babySlot).wait, c.babyWait);
    }
}

TEST_F(RatsTest, BirthsWithAFullTableAreLostWhileTheLitterCountsDown) {
    drawPocket();
    RatRecord& mother = putRat(0, 1, 1, Female, Left, ADULT_AGE, 1000);
    mother.litter = 2;
    mother.gestation = 1;
    for (int32_t slot = 1; slot < RAT_SLOTS; ++slot) {
        // Slot parity alternates two sexes to fill the table. Age 0 with a wait of 1000 keeps
        // these rats standing still, too young to mate, for the whole test.
        putRat(slot, 1, 1, slot % 2, Left, 0, 1000);
    }

    ratStep(world);
    EXPECT_EQ(mother.litter, 1) << "the lost baby still counts";
    EXPECT_EQ(mother.gestation, BIRTH_INTERVAL);
    EXPECT_EQ(liveRats(), RAT_SLOTS);
    EXPECT_TRUE(services.sounds.empty());

    // Frees a slot only after the first baby was lost. It must stay empty until the next birth is
    // due, since a lost baby is not made up for early.
    rat(5).life = 0;
    for (int32_t step = 1; step < BIRTH_INTERVAL; ++step) {
        ratStep(world);
    }
    EXPECT_EQ(rat(5).life, 0);
    // This is step BIRTH_INTERVAL after the lost birth, so the second and last baby is born into
    // the freed slot.
    ratStep(world);
    EXPECT_EQ(mother.litter, 0);
    EXPECT_EQ(rat(5).life, NEWBORN_LIFE);
    EXPECT_EQ(rat(5).age, 0);
    EXPECT_EQ(services.sounds, Sounds{SOUND_BIRTH});
}

// Mating in step 1 with a litter of 3 and gestation 130: the mother stands
// still in steps 2..101, births fall in steps 131, 151 and 171, and she
// stands still in the ten steps that end with each birth.
TEST_F(RatsTest, LitterFollowsItsTimelineFromMatingToTheLastBirth) {
    test::drawMaze(world.grid, {"################################", "#..............................#"});
    // The corridor is long enough that the mother, moving 1 pixel a step from cell 15, never
    // reaches its end and keeps heading Left. That is why babies are expected to head Right and
    // why no draws beyond the two at mating are scripted.
    RatRecord& mother = putRat(0, 15, 1, Female, Left);
    RatRecord& father = putRat(1, 15, 1, Male, Right);
    services.script({4, 30});  // litter 4 % 3 + 2 = 3, gestation 30 % 30 + 130 = 130

    ratStep(world);
    ASSERT_EQ(mother.litter, 3);
    ASSERT_EQ(mother.gestation, 130);
    EXPECT_EQ(mother.wait, FEMALE_MATING_WAIT);
    EXPECT_EQ(father.wait, MALE_MATING_WAIT);
    EXPECT_EQ(services.sounds, Sounds{SOUND_SEX});

    // Expected from the step numbers alone: steps 2 to 101 are the wait after mating, and 122 to
    // 131, 142 to 151 and 162 to 171 are the stops before each birth, both ends included.
    const auto standsStill = [](int32_t step) {
        if (step >= 2 && step <= 101) {
            return true;
        }
        for (int32_t birth : {131, 151, 171}) {
            if (step > birth - BIRTH_STOP && step <= birth) {
                return true;
            }
        }
        return false;
    };
    std::vector<int32_t> births;
    int32_t fatherFirstMove = 0;
    for (int32_t step = 2; step <= 171; ++step) {
        // Positions and the census are saved before each step, because movement and births are
        // recognised only by the difference the step makes.
        const int32_t x = mother.x;
        const int32_t fatherX = father.x;
        const int32_t live = liveRats();
        ratStep(world);
        EXPECT_EQ(mother.x == x, standsStill(step)) << "step " << step;
        if (liveRats() > live) {
            births.push_back(step);
            // Nobody dies in this test, so the used slots have no gaps and the number of live rats
            // before the birth is the slot of the newborn.
            const RatRecord& baby = rat(live);
            EXPECT_EQ(baby.dir, Right) << "step " << step;
            EXPECT_EQ(baby.x, (mother.x - 10) / 4 * 4 + 10) << "step " << step;
        }
        if (fatherFirstMove == 0 && father.x != fatherX) {
            fatherFirstMove = step;
        }
    }
    EXPECT_EQ(births, (std::vector<int32_t>{131, 151, 171}));
    // The male waits through steps 2 to 1 + MALE_MATING_WAIT and moves in the step after.
    EXPECT_EQ(fatherFirstMove, 2 + MALE_MATING_WAIT);
    EXPECT_EQ(mother.litter, 0);
    // Census at each birth: 1 and 1 gives a male, 2 and 1 a female, 2 and 2 a male.
    EXPECT_EQ(rat(2).sex, Male);
    EXPECT_EQ(rat(3).sex, Female);
    EXPECT_EQ(rat(4).sex, Male);
    EXPECT_EQ(services.sounds, (Sounds{SOUND_SEX, SOUND_BIRTH, SOUND_BIRTH, SOUND_BIRTH}));
}

// ---------------------------------------------------------------- killers

TEST_F(RatsTest, OnlyTheHigherOfTwoKillersInACellEats) {
    drawPocket();
    world.state.multiplier = 2;
    putRat(0, 1, 1, Killer);
    putRat(1, 1, 1, Male, Left, 10, 5);
    putRat(2, 1, 1, Killer);
    putRat(3, 1, 1, Female, Left, ADULT_AGE, 5);

    ratStep(world);

    EXPECT_EQ(rat(0).life, 5) << "killers never eat killers";
    EXPECT_EQ(rat(2).life, 3);
    EXPECT_LE(rat(1).life, 0);
    EXPECT_LE(rat(3).life, 0);
    // Two meals at 10 points each, doubled by the multiplier, make 40. The points are the same as
    // for poison, although the popup picture is another one.
    EXPECT_EQ(world.state.score, 2 * 10 * 2);
    ASSERT_EQ(usedPopups(), 2);
    EXPECT_EQ(popup(0).kind, 0) << "a meal shows the 5 picture";
    EXPECT_EQ(popup(0).x, rat(1).x);
    EXPECT_EQ(popup(0).y, rat(1).y);
    EXPECT_EQ(services.sounds, (Sounds{SOUND_DEATH, SOUND_DEATH}));
}

TEST_F(RatsTest, KillerWithOneLifeFinishesItsWholeCell) {
    drawPocket();
    putRat(0, 1, 1, Male, Left, 0, 9);
    putRat(1, 1, 1, Female, Left, 50, 0);
    // One life does not limit the killer to one meal: it eats all three rats of the cell and ends
    // at 1 - 3 = -2, which leaves nobody alive.
    putRat(2, 1, 1, Killer).life = 1;
    putRat(3, 1, 1, Male, Left, ADULT_AGE, 0);

    ratStep(world);

    EXPECT_EQ(rat(2).life, -2);
    EXPECT_EQ(liveRats(), 0);
    EXPECT_EQ(world.state.score, 30);
    EXPECT_EQ(usedPopups(), 3);
}

TEST_F(RatsTest, KillersThatMayNotHuntEatNothing) {
    struct Case {
        const char* name;
        int32_t age;
        int32_t wait;
        int32_t preyCx;
    };
    // The age is raised before the hunt, so ADULT_AGE - 2 becomes ADULT_AGE - 1 and is still one
    // short. In the last case the killer moves only 2 pixels from its centre and so stays out of
    // the prey's cell.
    const Case cases[] = {
        {"still waiting where it was put", ADULT_AGE, 60, 1},
        {"too young", ADULT_AGE - 2, 0, 1},
        {"prey in the next cell", ADULT_AGE, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetWorld(world, services);
        test::drawMaze(world.grid, {"####", "#..#", "####"});
        putRat(0, 1, 1, Killer, Left, c.age, c.wait);
        putRat(1, c.preyCx, 1, Female, Left, 10, 5);

        ratStep(world);

        EXPECT_EQ(rat(1).life, 20);
        EXPECT_EQ(rat(0).life, 5);
        EXPECT_EQ(world.state.score, 0);
    }
}

TEST_F(RatsTest, MealOutsideTheViewIsSilent) {
    drawPocket();
    // Puts the left edge of the view one pixel to the right of the waiting prey. The killer turns
    // back and steps 2 pixels right, into view, so the silence shows that the prey's place counts.
    world.state.viewX = centreOf(1) + 1;
    putRat(0, 1, 1, Killer);
    putRat(1, 1, 1, Male, Left, 10, 5);

    ratStep(world);

    EXPECT_LE(rat(1).life, 0);
    EXPECT_EQ(world.state.score, 10);
    EXPECT_TRUE(services.sounds.empty());
}

// ---------------------------------------------------------------- mating

struct Partner {
    int32_t age;
    int32_t wait;
    int32_t sterile;
    int32_t litter;
};

struct MatingCase {
    const char* name;
    Partner male;
    Partner female;
    bool mates;
};
// Ages are as they stand before the step; a free young rat grows by one
// before the mating pass, so 398 is the oldest that cannot mate yet.

void PrintTo(const MatingCase& c, std::ostream* os) {
    *os << c.name;
}

class Mating : public RatsTest, public ::testing::WithParamInterface<MatingCase> {};

// The male has the lower slot here. Both stay in the closed cell, whether waiting or moving, so
// only the values in the case decide about mating.
TEST_P(Mating, AdultsOfOppositeSexInOneCellMate) {
    const MatingCase& c = GetParam();
    drawPocket();
    RatRecord& male = putRat(0, 1, 1, Male, Left, c.male.age, c.male.wait);
    male.sterile = c.male.sterile;
    RatRecord& female = putRat(1, 1, 1, Female, Left, c.female.age, c.female.wait);
    female.sterile = c.female.sterile;
    female.litter = c.female.litter;
    // High enough that a female who is already pregnant cannot give birth during the step, which
    // would change her litter.
    female.gestation = 500;
    // Copies of the records, since male and female refer to the slots that the step changes.
    const RatRecord maleBefore = male;
    const RatRecord femaleBefore = female;
    if (c.mates) {
        // Draws of 0 give the smallest litter and the shortest gestation, so the results are the
        // two base constants. Pairs that do not mate must draw nothing.
        services.script({0, 0});
    }

    ratStep(world);

    if (c.mates) {
        EXPECT_EQ(female.wait, FEMALE_MATING_WAIT);
        EXPECT_EQ(female.litter, LITTER_BASE);
        EXPECT_EQ(female.gestation, GESTATION_BASE);
        EXPECT_EQ(male.wait, MALE_MATING_WAIT);
        EXPECT_EQ(services.sounds, Sounds{SOUND_SEX});
    } else {
        EXPECT_EQ(female.litter, femaleBefore.litter);
        // Without mating a wait only counts down by one as usual and stops at 0.
        EXPECT_EQ(female.wait, femaleBefore.wait > 0 ? femaleBefore.wait - 1 : 0);
        EXPECT_EQ(male.wait, maleBefore.wait > 0 ? maleBefore.wait - 1 : 0);
        EXPECT_TRUE(services.sounds.empty());
    }
}

// The two sexes differ in one rule: a waiting female can conceive, but a waiting male does not
// mate. Youth or sterility on either side prevents mating, and so does a litter the female already
// carries.
INSTANTIATE_TEST_SUITE_P(
    Rats, Mating,
    ::testing::Values(MatingCase{"FreeAdults", {ADULT_AGE, 0, 0, 0}, {ADULT_AGE, 0, 0, 0}, true},
                      MatingCase{"WaitingFemaleConceives", {ADULT_AGE, 0, 0, 0}, {ADULT_AGE, 30, 0, 0}, true},
                      MatingCase{"WaitingMaleDoesNotMate", {ADULT_AGE, 2, 0, 0}, {ADULT_AGE, 0, 0, 0}, false},
                      MatingCase{"YoungMaleDoesNotMate", {ADULT_AGE - 2, 0, 0, 0}, {ADULT_AGE, 0, 0, 0}, false},
                      MatingCase{"YoungFemaleDoesNotMate", {ADULT_AGE, 0, 0, 0}, {ADULT_AGE - 2, 0, 0, 0}, false},
                      MatingCase{"SterileMaleDoesNotMate", {ADULT_AGE, 0, 1, 0}, {ADULT_AGE, 0, 0, 0}, false},
                      MatingCase{"SterileFemaleDoesNotMate", {ADULT_AGE, 0, 0, 0}, {ADULT_AGE, 0, 1, 0}, false},
                      MatingCase{"PregnantFemaleDoesNotConceiveAgain", {ADULT_AGE, 0, 0, 0}, {ADULT_AGE, 5, 0, 2},
                                 false}),
    [](const ::testing::TestParamInfo<MatingCase>& info) { return std::string(info.param.name); });

TEST_F(RatsTest, OneMaleServesEveryFemaleOfHisCellInSlotOrder) {
    drawPocket();
    RatRecord& first = putRat(0, 1, 1, Female);
    RatRecord& lower = putRat(1, 1, 1, Male);
    RatRecord& second = putRat(2, 1, 1, Female, Left, ADULT_AGE, 7);
    RatRecord& male = putRat(3, 1, 1, Male);
    // Litter then gestation, first female then second.
    services.script({2, 29, 1, 35});

    ratStep(world);

    EXPECT_EQ(first.litter, 4);
    EXPECT_EQ(first.gestation, 159);
    EXPECT_EQ(second.litter, 3);
    EXPECT_EQ(second.gestation, 135);
    EXPECT_EQ(male.wait, MALE_MATING_WAIT);
    EXPECT_EQ(lower.wait, 0) << "the higher slot's mark wins the cell";
    EXPECT_EQ(services.sounds, (Sounds{SOUND_SEX, SOUND_SEX}));
}

// Both rats are free adults and would mate if the killer left them alone. No draws are scripted,
// because eating comes first and dead rats are left out of the mating pass.
TEST_F(RatsTest, KillersEatBeforeAnyoneMates) {
    drawPocket();
    putRat(0, 1, 1, Male);
    putRat(1, 1, 1, Female);
    putRat(2, 1, 1, Killer);

    ratStep(world);

    EXPECT_EQ(liveRats(), 1);
    EXPECT_EQ(rat(1).litter, 0);
}

TEST_F(RatsTest, MaleMadeFemaleConceivesAtTheNextMatingCheck) {
    drawPocket();
    RatRecord& changed = putRat(0, 1, 1, Male);
    putRat(1, 1, 1, Male);
    // With a single use, the changer is spent by slot 0, which moves first, so the rat in slot 1
    // stays male and can be the father.
    putObject(0, 1, 1, MakeFemale, 1);
    // The change happens during the movement pass and the mating check follows in the same step,
    // so the two draws are needed at once: 1 % 3 + 2 gives a litter of 3.
    services.script({1, 0});

    ratStep(world);

    EXPECT_EQ(changed.sex, Female);
    EXPECT_EQ(changed.litter, 3);
    EXPECT_EQ(changed.wait, FEMALE_MATING_WAIT);
}

}  // namespace
}  // namespace sk
