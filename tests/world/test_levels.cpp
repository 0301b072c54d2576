/*
 * Tests how setupLevel turns a library level and a run of random draws into a fresh world: grid,
 * starting rats, emptied tables and centred view. A fixture test puts a maze into world->library,
 * sets levelIndex where it matters, queues draws on the fake services and then calls setupLevel.
 * Draws are taken strictly in order, so a script must hold just what each rat uses. The last test
 * checks the cell accessors at and past the grid's edge, without a world.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/fake_services.h"
#include "support/mazes.h"
#include "world/levels.h"

namespace sk {
namespace {

using test::FakeServices;

// setupLevel gets only the world, so its draws come from the services given to resetWorld.
// services stands before world, and members are destroyed in reverse order, so the world goes
// first.
struct LevelsTest : testing::Test {
    void SetUp() override {
        resetWorld(*world, services);
        world->state.viewWidth = 240;
        world->state.viewHeight = 294;
    }

    // Scripts the four draws of one starting rat landing at once on cell (cx, cy).
    void scriptRat(int32_t cx, int32_t cy, int32_t ageDraw, int32_t waitDraw) {
        // The position draws count from 0 inside the ring, so cell 5 needs a draw of 4. The cell
        // must be open, or setupLevel draws a new position and takes the age and wait as
        // coordinates.
        services.script({cx - 1, cy - 1, ageDraw, waitDraw});
    }

    FakeServices services;
    std::unique_ptr<World> world = std::make_unique<World>();
};

// An open 30 x 30 room: every starting position is accepted at once.
void openRoomLevel(LevelLibrary& library, int32_t level) {
    std::vector<std::string> rows(GRID_SIZE, std::string(GRID_SIZE, '.'));
    for (int32_t i = 0; i < GRID_SIZE; ++i) {
        rows[0][i] = rows[GRID_SIZE - 1][i] = rows[i][0] = rows[i][GRID_SIZE - 1] = '#';
    }
    LevelGrid grid;
    std::memset(grid.cells, Wall, sizeof grid.cells);
    for (int32_t cy = 0; cy < GRID_SIZE; ++cy) {
        for (int32_t cx = 0; cx < GRID_SIZE; ++cx) {
            grid.cells[cx + GRID_SIZE * cy] = rows[cy][cx] == '.' ? Floor : Wall;
        }
    }
    std::memcpy(library.bytes + level * LEVEL_BYTES, grid.cells, LEVEL_BYTES);
}

TEST_F(LevelsTest, StartingRatsFollowTheirDrawsInOrder) {
    // Cell (1, 1) is wall, (2, 1) a tunnel, (3, 1) floor.
    test::drawLibraryLevel(world->library, 0,
                           {"################################", "##=.#############################"});
    world->state.levelIndex = 0;
    // Rat 0: lands on the wall, draws again (x then y), lands in the tunnel.
    services.script({0, 0, 1, 0, 7, 3});
    // Rat 1: straight onto floor.
    services.script({2, 0, 49, 9});
    // Rats 2..15: all in the tunnel.
    for (int32_t i = 2; i < 16; ++i) {
        services.script({1, 0, i, i % 10});
    }
    setupLevel(*world);
    EXPECT_TRUE(services.draws.empty());

    // Rat 0 used six draws: 0, 0 gave the wall (1, 1), then 1, 0 the tunnel (2, 1), then age 7 and
    // wait 40 + 3. Cells are 20 units wide, so the centre of cell 2 is 2 * 20 + 10 = 50.
    const RatRecord& first = world->rats.rats[0];
    EXPECT_EQ(first.x, 50);  // cell 2, centre
    EXPECT_EQ(first.y, 30);
    EXPECT_EQ(first.age, 7);
    EXPECT_EQ(first.wait, 43);
    const RatRecord& second = world->rats.rats[1];
    EXPECT_EQ(second.x, 70);
    EXPECT_EQ(second.age, 49);
    EXPECT_EQ(second.wait, 49);
    for (int32_t i = 0; i < 16; ++i) {
        const RatRecord& rat = world->rats.rats[i];
        EXPECT_EQ(rat.sex, i % 2) << "slot " << i;
        EXPECT_EQ(rat.dir, Left);
        EXPECT_EQ(rat.life, 20);
        EXPECT_EQ(rat.litter, 0);
        EXPECT_EQ(rat.sterile, 0);
        EXPECT_GE(rat.wait, 40);
        EXPECT_LE(rat.wait, 49);
    }
    for (int32_t i = 16; i < RAT_SLOTS; ++i) {
        EXPECT_LE(world->rats.rats[i].life, 0) << "slot " << i;
    }
}

TEST_F(LevelsTest, RatCountAndAgeRiseWithTheLevel) {
    struct Case {
        int32_t level;
        int32_t rats;
        int32_t ageDraw;
        int32_t age;
    };
    // The figures follow 16 + level / 4 rats and an age of 9 * level + draw: level 39 has 16 + 9 =
    // 25 rats, and a draw of 48 makes 351 + 48 = 399.
    const Case cases[] = {
        {0, 16, 49, 49}, {4, 17, 0, 36}, {8, 18, 10, 82}, {39, 25, 48, 399}, {39, 25, 49, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        openRoomLevel(world->library, c.level);
        world->state.levelIndex = c.level;
        for (int32_t i = 0; i < c.rats; ++i) {
            scriptRat(5, 5, c.ageDraw, 0);
        }
        setupLevel(*world);
        EXPECT_TRUE(services.draws.empty()) << "every scripted draw is used, no more";
        int32_t alive = 0;
        for (const RatRecord& rat : world->rats.rats) {
            alive += rat.life > 0 ? 1 : 0;
        }
        EXPECT_EQ(alive, c.rats);
        EXPECT_EQ(world->rats.rats[0].age, c.age);
    }
}

// Fields and table slots are dirtied first, so that a reset left out would show. Score and frame
// count must come through unchanged.
TEST_F(LevelsTest, SetUpEmptiesTheTablesAndResetsTheSelection) {
    openRoomLevel(world->library, 0);
    world->state.selectedKind = StopSign;
    world->counters.noRatsTicks = 6;
    world->stock.counts[Gas] = 3;
    world->objects.objects[17].kind = Bomb;
    world->popups.popups[4].kind = 2;
    world->rats.rats[40].life = 20;
    world->state.score = 1234;
    world->counters.frameCount = 77;
    for (int32_t i = 0; i < 16; ++i) {
        scriptRat(3, 3, 0, 0);
    }
    setupLevel(*world);

    EXPECT_EQ(world->state.selectedKind, Bomb);
    EXPECT_EQ(world->counters.noRatsTicks, 0);
    for (int32_t count : world->stock.counts) {
        EXPECT_EQ(count, 0);
    }
    for (const ObjectRecord& object : world->objects.objects) {
        EXPECT_EQ(object.kind, FREE_SLOT);
    }
    for (const BonusPopup& popup : world->popups.popups) {
        EXPECT_EQ(popup.kind, FREE_SLOT);
    }
    EXPECT_LE(world->rats.rats[40].life, 0);
    EXPECT_EQ(world->state.score, 1234);
    EXPECT_EQ(world->counters.frameCount, 77);
}

TEST_F(LevelsTest, ViewIsCentredTruncatingTowardZero) {
    struct Case {
        int32_t width, height, viewX, viewY;
    };
    // The world is 32 * 20 = 640 units a side, and the view starts at half of what is left over:
    // (640 - 294) / 2 = 173. For 801 it is -161 / 2 = -80, where rounding down would give -81.
    const Case cases[] = {
        {240, 294, 200, 173},
        {640, 640, 0, 0},
        {801, 700, -80, -30},  // wider than the world: negative, halved toward zero
    };
    openRoomLevel(world->library, 0);
    for (const Case& c : cases) {
        world->state.viewWidth = c.width;
        world->state.viewHeight = c.height;
        for (int32_t i = 0; i < 16; ++i) {
            scriptRat(3, 3, 0, 0);
        }
        setupLevel(*world);
        EXPECT_EQ(world->state.viewX, c.viewX) << c.width;
        EXPECT_EQ(world->state.viewY, c.viewY) << c.height;
    }
}

TEST_F(LevelsTest, GridIsTheLevelOfTheIndexModuloForty) {
    openRoomLevel(world->library, 3);
    world->library.bytes[3 * LEVEL_BYTES + 5 + 32 * 7] = Tunnel;
    world->state.levelIndex = 43;  // wraps to level 3
    // The rat count uses the index before it wraps, 16 + 43 / 4 = 26; level 3 itself would have
    // 16.
    for (int32_t i = 0; i < 26; ++i) {
        scriptRat(3, 3, 0, 0);
    }
    setupLevel(*world);
    EXPECT_EQ(std::memcmp(world->grid.cells, world->library.bytes + 3 * LEVEL_BYTES, LEVEL_BYTES), 0);
    EXPECT_EQ(cellAt(world->grid, 5, 7), Tunnel);
}

TEST(CellAccessor, CellsOutsideTheGridAreWall) {
    LevelGrid grid;
    // Floor even at the edges, so a Wall below can only come from the bounds test.
    std::memset(grid.cells, Floor, sizeof grid.cells);
    EXPECT_EQ(cellAt(grid, 0, 0), Floor);
    EXPECT_EQ(cellAt(grid, 31, 31), Floor);
    for (auto [cx, cy] : {std::pair{-1, 0}, {0, -1}, {32, 0}, {0, 32}, {-5, 40}}) {
        EXPECT_EQ(cellAt(grid, cx, cy), Wall) << cx << "," << cy;
    }
    // World y 640 is cell row 32: outside.
    EXPECT_EQ(cellAtPoint(grid, 10, 640), Wall);
}

}  // namespace
}  // namespace sk
