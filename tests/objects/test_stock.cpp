/*
 * Exercises the stock of objects: putting a unit down in the maze, choosing its kind on the panel
 * and refilling the counts by random draws. The placement tests share a fixture whose small maze
 * and stock SetUp rebuilds, and the table-driven ones call SetUp again for each case. A tap goes
 * through placeObject, and the tests then read the object and rat tables, the stock and the sounds
 * that the fake services recorded. The selection and refill tests build their own world, and the
 * draws of a refill are scripted in advance.
 */
#include <gtest/gtest.h>

#include <memory>

#include "objects/stock.h"
#include "support/fake_services.h"
#include "support/mazes.h"
#include "world/sound.h"

namespace sk {
namespace {

using test::FakeServices;


// Cells: (1,1) floor, (2,1) floor, (3,1) tunnel, (4,1) wall, (1,2) floor.
struct PlacementTest : testing::Test {
    void SetUp() override {
        resetWorld(*world, services);
        test::drawMaze(world->grid, {"######", "#..=##", "#.####", "######"});
        world->state.viewX = 0;
        world->state.viewY = 0;
        world->options.soundOn = 1;
        // With every rat slot free, a test that needs an occupied one fills it itself and knows
        // where a new rat must land.
        for (RatRecord& rat : world->rats.rats) {
            rat.life = 0;
        }
        // Starting from two, a spent unit leaves 1, which differs both from an untouched count and
        // from an empty stock.
        for (int32_t& count : world->stock.counts) {
            count = 2;
        }
    }

    // Puts the selected kind down at the centre of cell (cx, cy).
    bool tapCell(int32_t cx, int32_t cy) { return placeObject(*world, cx * 20 + 10, cy * 20 + 10); }

    // Counts by kind alone, so a slot with leftover coordinates but kind FREE_SLOT is not counted.
    int32_t usedSlots() const {
        int32_t used = 0;
        for (const ObjectRecord& object : world->objects.objects) {
            used += object.kind != FREE_SLOT ? 1 : 0;
        }
        return used;
    }

    // placeObject takes no services argument, yet its sounds arrive here, so the world keeps hold
    // of this object. Members are destroyed in reverse order, so declaring it before the world
    // lets it outlive the world.
    FakeServices services;
    std::unique_ptr<World> world = std::make_unique<World>();
};

TEST_F(PlacementTest, EachKindIsPutDownWithItsCountAndSound) {
    struct Case {
        int32_t kind;
        int32_t count;
        const char* sound;
    };
    const Case cases[] = {
        {Bomb, 6, SOUND_PUT_DOWN},   {Gas, 16, SOUND_GAS},          {Nuclear, 4, SOUND_PUT_DOWN},
        {Poison, 0, SOUND_PUT_DOWN}, {MakeMale, 1, SOUND_PUT_DOWN}, {MakeFemale, 1, SOUND_PUT_DOWN},
        {StopSign, 4, SOUND_PUT_DOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Each case needs an empty object table again, because the checks below look at slot 0.
        SetUp();
        // The recorded sounds belong to the services and not to the world, so they are emptied
        // separately; otherwise the size check would count earlier cases.
        services.sounds.clear();
        // A leftover value in the free slot shows whether placing a kind writes the phase or
        // leaves it alone.
        world->objects.objects[0].phase = 7;
        world->state.selectedKind = c.kind;
        tapCell(2, 1);
        const ObjectRecord& object = world->objects.objects[0];
        EXPECT_EQ(object.kind, c.kind);
        // The tap lands at (50, 30), the centre of the cell, but an object is stored by the cell's
        // top left corner: 2 * 20 = 40 and 1 * 20 = 20.
        EXPECT_EQ(object.x, 40);
        EXPECT_EQ(object.y, 20);
        EXPECT_EQ(object.count, c.count);
        EXPECT_EQ(object.phase, c.kind == Gas ? 0 : 7);  // only gas sets its phase
        EXPECT_EQ(world->stock.counts[c.kind], 1);
        ASSERT_EQ(services.sounds.size(), 1u);
        EXPECT_EQ(services.sounds[0], c.sound);
    }
}

TEST_F(PlacementTest, KillerRatBecomesARatRecord) {
    world->state.selectedKind = KillerRat;
    // Slot 0 is alive and must be passed over, so the new rat belongs in slot 1.
    world->rats.rats[0].life = 20;
    world->rats.rats[1].life = -3;  // free: life below 1
    world->rats.rats[1].sterile = 1;
    // A gas cloud does not block the cell.
    world->objects.objects[5] = {20, 40, Gas, 9, 1};
    tapCell(1, 2);
    const RatRecord& killer = world->rats.rats[1];
    EXPECT_EQ(killer.life, 5);
    // Unlike an object, a rat is stored by the centre of its cell: 1 * 20 + 10 = 30 across and 2 *
    // 20 + 10 = 50 down.
    EXPECT_EQ(killer.x, 30);
    EXPECT_EQ(killer.y, 50);
    EXPECT_EQ(killer.sex, Killer);
    EXPECT_EQ(killer.dir, Up);
    EXPECT_EQ(killer.wait, 60);
    EXPECT_EQ(killer.age, 400);
    EXPECT_EQ(killer.litter, 0);
    EXPECT_EQ(killer.gestation, 0);
    EXPECT_EQ(killer.sterile, 1);  // the slot's old mark stays
    // The one used slot is the gas cloud set up above; a killer rat lives in the rat table and
    // takes no object slot.
    EXPECT_EQ(usedSlots(), 1);
    EXPECT_EQ(world->stock.counts[KillerRat], 1);
    ASSERT_EQ(services.sounds.size(), 1u);
    EXPECT_EQ(services.sounds[0], SOUND_PUT_DOWN);
}

TEST_F(PlacementTest, GasAloneDoesNotBlockACell) {
    world->objects.objects[0] = {40, 20, Gas, 12, 0};
    world->state.selectedKind = Bomb;
    tapCell(2, 1);
    EXPECT_EQ(world->objects.objects[0].kind, Gas);
    EXPECT_EQ(world->objects.objects[0].count, 12);
    EXPECT_EQ(world->objects.objects[1].kind, Bomb);
    EXPECT_EQ(world->objects.objects[1].x, 40);
}

TEST_F(PlacementTest, RefusalsChangeNothing) {
    struct Case {
        const char* name;
        int32_t cx, cy;
        int32_t blocker;  // kind already in (2, 1), or FREE_SLOT
        int32_t stock;
    };
    const Case cases[] = {
        {"same kind already there", 2, 1, Bomb, 2},
        {"stop sign there", 2, 1, StopSign, 2},
        {"poison there", 2, 1, Poison, 2},
        {"wall", 4, 1, FREE_SLOT, 2},
        {"tunnel", 3, 1, FREE_SLOT, 2},
        {"empty stock", 2, 1, FREE_SLOT, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // With FREE_SLOT as the blocker the record still has the cell's coordinates but holds
        // nothing, so the wall, tunnel and stock cases are refused for their own reason.
        world->objects.objects[3] = {40, 20, c.blocker, 1, 0};
        world->state.selectedKind = Bomb;
        world->stock.counts[Bomb] = c.stock;
        const auto before = std::make_unique<World>(*world);
        EXPECT_FALSE(tapCell(c.cx, c.cy));
        // The whole world is compared byte for byte, so a change to any table, count or state
        // fails the case, not just one to the fields a test thinks of naming.
        EXPECT_EQ(std::memcmp(before.get(), world.get(), sizeof(World)), 0);
        EXPECT_TRUE(services.sounds.empty());
        EXPECT_EQ(world->state.selectedKind, Bomb);
    }
}

TEST_F(PlacementTest, FullTablesSpendTheUnitAndPlaceNothing) {
    for (ObjectRecord& object : world->objects.objects) {
        // The position (600, 600) is cell (30, 30), far from the tapped cell, so it is the lack of
        // a free slot that stops the placing and not a blocked cell.
        object = {600, 600, Poison, 0, 0};
    }
    world->state.selectedKind = Nuclear;
    tapCell(2, 1);
    // The unit is gone although nothing was placed: a full table costs stock, unlike the refusals
    // in the test above.
    EXPECT_EQ(world->stock.counts[Nuclear], 1);
    for (const ObjectRecord& object : world->objects.objects) {
        EXPECT_EQ(object.x, 600);
    }
    EXPECT_TRUE(services.sounds.empty());

    // The killer rat looks for its slot among the rats, so that table has to be full too; a life
    // of 1 is the smallest that counts as occupied.
    for (RatRecord& rat : world->rats.rats) {
        rat.life = 1;
    }
    world->state.selectedKind = KillerRat;
    tapCell(2, 1);
    EXPECT_EQ(world->stock.counts[KillerRat], 1);
    for (const RatRecord& rat : world->rats.rats) {
        EXPECT_EQ(rat.life, 1);
    }
    EXPECT_TRUE(services.sounds.empty());
}

TEST_F(PlacementTest, SoundOffPlacesSilently) {
    world->options.soundOn = 0;
    world->state.selectedKind = Gas;
    tapCell(1, 1);
    EXPECT_EQ(world->objects.objects[0].kind, Gas);
    EXPECT_TRUE(services.sounds.empty());
}

TEST_F(PlacementTest, PointsOutsideTheMazePlaceNothing) {
    // A maze whose ring is open, so only the mapping can refuse.
    std::memset(world->grid.cells, Floor, sizeof world->grid.cells);
    world->state.selectedKind = Bomb;
    struct Case {
        int32_t x, y;
    };
    // Integer division rounds toward zero, so -10 / 20 and -1 / 20 both give cell 0, which is open
    // floor here. Points left of or above the maze must therefore be refused by something other
    // than the kind of that cell.
    const Case cases[] = {
        {100, 640},  // the panel's top row at the lowest scroll
        {-10, 36},   // left of a view wider than the world
        {645, 36},   // right of the world
        {100, -1},   // above it
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(placeObject(*world, c.x, c.y));
        EXPECT_EQ(world->stock.counts[Bomb], 2) << c.x << "," << c.y;
    }
    EXPECT_EQ(usedSlots(), 0);
}

TEST(PanelSelection, OnlyTheEightSlotsSelect) {
    FakeServices services;
    auto world = std::make_unique<World>();
    resetWorld(*world, services);
    for (int32_t slot = 0; slot < OBJECT_KINDS; ++slot) {
        // Starting three places on, modulo the number of kinds, the old selection always differs
        // from the slot, so a call that did nothing would be noticed.
        world->state.selectedKind = (slot + 3) % OBJECT_KINDS;
        selectKind(*world, slot);
        EXPECT_EQ(world->state.selectedKind, slot);
    }
    // These are the values just outside both ends, one further out and the most negative integer;
    // each must leave the earlier selection standing.
    for (int32_t slot : {-1, 8, 13, INT32_MIN}) {
        world->state.selectedKind = 2;
        selectKind(*world, slot);
        EXPECT_EQ(world->state.selectedKind, 2) << slot;
    }
}

TEST(Refill, DivisorsByKindAndLevel) {
    // Rows: level; columns: kinds in order.
    struct Case {
        int32_t level;
        int32_t divisors[OBJECT_KINDS];
    };
    // The levels sit on both sides of each step, such as 9 and 10 or 33 and 34, so a step that
    // comes one level early or late is caught.
    const Case cases[] = {
        {0, {1, 5, 10, 6, 12, 6, 1, 12}},   {9, {1, 5, 10, 6, 12, 6, 1, 12}},
        {10, {1, 6, 11, 7, 13, 7, 1, 13}},  {19, {1, 6, 11, 7, 13, 7, 1, 13}},
        {20, {1, 6, 11, 7, 14, 7, 1, 14}},  {21, {1, 6, 11, 7, 14, 7, 1, 14}},
        {22, {1, 6, 12, 7, 14, 7, 1, 14}},  {29, {1, 6, 12, 7, 14, 7, 1, 14}},
        {30, {1, 6, 12, 8, 15, 8, 1, 15}},  {33, {1, 6, 12, 8, 15, 8, 1, 15}},
        {34, {1, 7, 13, 8, 15, 8, 1, 15}},  {39, {1, 7, 13, 8, 15, 8, 1, 15}},
    };
    for (const Case& c : cases) {
        for (int32_t kind = 0; kind < OBJECT_KINDS; ++kind) {
            EXPECT_EQ(refillDivisor(kind, c.level), c.divisors[kind]) << "level " << c.level << " kind " << kind;
        }
    }
    // The float rule agrees with the integer one on every level.
    for (int32_t level = 0; level < LEVEL_COUNT; ++level) {
        for (int32_t kind = 0; kind < OBJECT_KINDS; ++kind) {
            // The product is taken before the truncating division. A rate of 30 gives 3300 / 600 +
            // 1 = 6 at level 0 and 3600 / 600 + 1 = 7 at level 10.
            EXPECT_EQ(refillDivisor(kind, level), REFILL_RATES[kind] * (level + 110) / 600 + 1);
        }
    }
}

TEST(Refill, OneDrawPerKindBelowTheCapInKindOrder) {
    FakeServices services;
    auto world = std::make_unique<World>();
    resetWorld(*world, services);
    world->state.levelIndex = 0;
    world->stock.counts[Bomb] = 4;      // full: no draw
    world->stock.counts[StopSign] = 4;  // full: no draw
    world->stock.counts[Gas] = 3;
    // Gas (N 5), Nuclear (10), Poison (6), MakeMale (12), MakeFemale (6), KillerRat (12).
    services.script({10, 11, 12, 13, 6, 24});
    // A draw that is a multiple of N adds one unit: Gas gets 10 for 5 and goes from 3 to 4, while
    // Nuclear gets 11 for 10 and stays at 0. A draw taken for a full kind would shift all the
    // later ones.
    refillStock(*world);
    EXPECT_TRUE(services.draws.empty());
    const int32_t expected[OBJECT_KINDS] = {4, 4, 0, 1, 0, 1, 4, 1};
    for (int32_t kind = 0; kind < OBJECT_KINDS; ++kind) {
        EXPECT_EQ(world->stock.counts[kind], expected[kind]) << kind;
    }
}

TEST(Refill, BombsAndStopSignsAlwaysComeBack) {
    FakeServices services;
    auto world = std::make_unique<World>();
    resetWorld(*world, services);
    world->state.levelIndex = 39;
    // Every number is a multiple of 1, so the first and seventh draws, for Bomb and StopSign,
    // succeed whatever they are. The other divisors exceed 1, so a draw of 1 adds nothing.
    services.script({12345, 1, 1, 1, 1, 1, 987, 1});
    refillStock(*world);
    EXPECT_EQ(world->stock.counts[Bomb], 1);
    EXPECT_EQ(world->stock.counts[StopSign], 1);
    EXPECT_EQ(world->stock.counts[Gas], 0);
}

}  // namespace
}  // namespace sk
