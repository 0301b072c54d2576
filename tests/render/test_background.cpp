// The level background: minimap pixels, auto-tiled quarters and the order of
// the random draws, on hand-drawn mazes and a coded tileset.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fixtures.h"
#include "render/background.h"
#include "support/fake_services.h"
#include "support/mazes.h"

namespace sk {
namespace {

using test::blockCopied;

struct BackgroundTest : testing::Test {
    void SetUp() override {
        resetWorld(*world, services);
        test::makeFixtureResources(resources, 240);
    }

    // Every draw returns `value`: R4 = value % 4, R6 = value % 6, R10 = value % 10.
    void scriptConstant(int32_t value) { services.script(std::vector<int32_t>(4000, value)); }

    const Surface& tiles() const { return resources.tilesets[0]; }

    // The 10 x 10 quarter (qx, qy in 0..1) of cell (cx, cy) comes from (sx, sy).
    testing::AssertionResult quarterFrom(int32_t cx, int32_t cy, int32_t qx, int32_t qy, int32_t sx, int32_t sy) {
        return blockCopied(resources.worldBackground, 20 * cx + 10 * qx, 20 * cy + 10 * qy, 10, 10, tiles(), sx, sy);
    }

    test::FakeServices services;
    std::unique_ptr<World> world = std::make_unique<World>();
    DrawingResources resources;
};

// A wall at (5, 5) with floor where the case says; the draw value 7 makes
// every wall tile variant 3 (x 64), stops decorations and slides every edge
// piece by 7.
TEST_F(BackgroundTest, WallQuartersFollowTheirFloorNeighbours) {
    struct Case {
        const char* name;
        std::initializer_list<std::string_view> maze;
        int32_t sources[4][2];  // top-left, top-right, bottom-left, bottom-right
    };
    const Case cases[] = {
        {"floor on all eight sides",
         {"", "", "", "", "####...", "####.#.", "####..."},
         {{43, 106}, {53, 106}, {43, 116}, {53, 116}}},
        {"only UL floor", {"", "", "", "", "####.", "", ""}, {{64, 106}, {74, 22}, {64, 32}, {74, 32}}},
        {"U and L floor, UL wall", {"", "", "", "", "#####.", "####.#"}, {{1 + 7, 106}, {11 - 7, 106}, {22, 116 - 7}, {74, 32}}},
        {"R and D floor, DR wall", {"", "", "", "", "", "######.", "#####.#"},
         {{64, 22}, {32, 106 + 7}, {1 + 7, 116}, {32, 116 - 7}}},
        {"only DR floor", {"", "", "", "", "", "", "######.", ""}, {{64, 22}, {74, 22}, {64, 32}, {74, 116}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::drawMaze(world->grid, c.maze);
        ASSERT_EQ(cellAt(world->grid, 5, 5), Wall);
        scriptConstant(7);
        buildLevelBackground(resources, *world);
        for (int32_t q = 0; q < 4; ++q) {
            SCOPED_TRACE(q);
            EXPECT_TRUE(quarterFrom(5, 5, q % 2, q / 2, c.sources[q][0], c.sources[q][1]));
        }
    }
}

TEST_F(BackgroundTest, EdgeCellsNeverTakeQuartersFromOutsideTheGrid) {
    // (5, 0) on the top row and (0, 5) in column 0, each with floor all round
    // inside the grid.
    test::drawMaze(world->grid, {"####.#.", "####...", "", "", "..", "#.", ".."});
    scriptConstant(7);
    buildLevelBackground(resources, *world);
    // Top row: the top half keeps the wall tile, the bottom half bevels.
    EXPECT_TRUE(quarterFrom(5, 0, 0, 0, 64, 22));
    EXPECT_TRUE(quarterFrom(5, 0, 1, 0, 74, 22));
    EXPECT_TRUE(quarterFrom(5, 0, 0, 1, 43, 116));
    EXPECT_TRUE(quarterFrom(5, 0, 1, 1, 53, 116));
    // Column 0: the left half keeps the wall tile.
    EXPECT_TRUE(quarterFrom(0, 5, 0, 0, 64, 22));
    EXPECT_TRUE(quarterFrom(0, 5, 0, 1, 64, 32));
    EXPECT_TRUE(quarterFrom(0, 5, 1, 0, 53, 106));
    EXPECT_TRUE(quarterFrom(0, 5, 1, 1, 53, 116));
}

TEST_F(BackgroundTest, TunnelsAreRidgesBevelledWhereThePassageEnds) {
    struct Case {
        const char* name;
        std::initializer_list<std::string_view> maze;
        int32_t sources[4][2];
    };
    const Case cases[] = {
        {"lone tunnel", {"", "", "", "", "", "#####="}, {{43, 106}, {53, 106}, {43, 116}, {53, 116}}},
        {"tunnels all round", {"", "", "", "", "#####=", "####===", "#####="}, {{64, 106}, {74, 106}, {64, 116}, {74, 116}}},
        {"tunnel goes on to the left", {"", "", "", "", "", "####=="}, {{1 + 7, 106}, {53, 106}, {1 + 7, 116}, {53, 116}}},
        {"tunnel goes on downwards", {"", "", "", "", "", "#####=", "#####="}, {{43, 106}, {53, 106}, {22, 116 - 7}, {32, 116 - 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::drawMaze(world->grid, c.maze);
        scriptConstant(7);
        buildLevelBackground(resources, *world);
        for (int32_t q = 0; q < 4; ++q) {
            SCOPED_TRACE(q);
            EXPECT_TRUE(quarterFrom(5, 5, q % 2, q / 2, c.sources[q][0], c.sources[q][1]));
        }
    }
}

// The picture is drawn from the level alone: what an earlier level left in
// the surface never shows through the cells this one leaves undrawn.
TEST_F(BackgroundTest, TunnelBesideFloorOrOnTheRingShowsNothingOfAnEarlierPicture) {
    test::drawMaze(world->grid, {"", "", "", "", "", "#####=", "#####."});
    world->grid.cells[10] = Tunnel;  // (10, 0), on the ring
    fillRect(resources.worldBackground, Rect{0, 0, 640, 666}, solidBrush(0x00123456));
    scriptConstant(7);
    buildLevelBackground(resources, *world);
    for (int32_t y = 0; y < 20; ++y) {
        for (int32_t x = 0; x < 20; ++x) {
            ASSERT_EQ(pixelAt(resources.worldBackground, 100 + x, 100 + y), pixelOf(COLOUR_GREY));
            ASSERT_EQ(pixelAt(resources.worldBackground, 200 + x, y), pixelOf(COLOUR_BLACK));
        }
    }
}

TEST_F(BackgroundTest, AllWallLevelDrawsTilesAndDecorationsWithoutQuarters) {
    struct Case {
        int32_t draw;
        int32_t ringX;      // wall tile of the ring
        int32_t innerX;     // tile of an inner wall
        int32_t innerY;     // 22 wall, 43 decorated
        int32_t drawsUsed;  // one R4 per cell, R6 per inner wall, R4 per decoration
    };
    const Case cases[] = {
        {0, 1, 1, 43, 1024 + 900 + 900},
        {1, 22, 22, 22, 1024 + 900},
        {6, 43, 43, 43, 1024 + 900 + 900},
    };
    test::drawMaze(world->grid, {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        services.draws.clear();
        services.drawsTaken = 0;
        scriptConstant(c.draw);
        buildLevelBackground(resources, *world);
        EXPECT_EQ(services.drawsTaken, c.drawsUsed);
        for (int32_t i = 0; i < 32; ++i) {
            EXPECT_TRUE(blockCopied(resources.worldBackground, 20 * i, 0, 20, 20, tiles(), c.ringX, 22));
            EXPECT_TRUE(blockCopied(resources.worldBackground, 0, 20 * i, 20, 20, tiles(), c.ringX, 22));
        }
        EXPECT_TRUE(blockCopied(resources.worldBackground, 20 * 1, 20 * 1, 20, 20, tiles(), c.innerX, c.innerY));
        EXPECT_TRUE(blockCopied(resources.worldBackground, 20 * 30, 20 * 17, 20, 20, tiles(), c.innerX, c.innerY));
        for (int32_t y = 0; y < 65; ++y) {
            for (int32_t x = 0; x < 65; ++x) {
                ASSERT_EQ(pixelAt(resources.minimapBackground, x, y), pixelOf(0x0000FF00)) << x << "," << y;
            }
        }
    }
}

TEST_F(BackgroundTest, DrawsRunColumnByColumn) {
    test::drawMaze(world->grid, {});
    std::vector<int32_t> sequence;
    for (int32_t i = 0; i < 4000; ++i) {
        sequence.push_back(i);
    }
    services.script(sequence);
    buildLevelBackground(resources, *world);
    // Column 0 takes draws 0..31, one each; (1, 0) takes draw 32.
    EXPECT_TRUE(blockCopied(resources.worldBackground, 0, 20, 20, 20, tiles(), 22, 22));        // draw 1
    EXPECT_TRUE(blockCopied(resources.worldBackground, 0, 40, 20, 20, tiles(), 43, 22));        // draw 2
    EXPECT_TRUE(blockCopied(resources.worldBackground, 20, 0, 20, 20, tiles(), 1, 22));         // draw 32
    // (1, 1): tile draw 33, decoration draw 34 % 6 = 4, none.
    EXPECT_TRUE(blockCopied(resources.worldBackground, 20, 20, 20, 20, tiles(), 22, 22));
    // (1, 2): tile draw 35, decoration draw 36 % 6 = 0, decorated tile draw 37.
    EXPECT_TRUE(blockCopied(resources.worldBackground, 20, 40, 20, 20, tiles(), 22, 43));
}

TEST_F(BackgroundTest, FloorTilesTakeOneDrawEach) {
    test::drawMaze(world->grid, {"", ".", "."});  // (0, 1) and (0, 2)
    // (0, 0): wall tile, then its bottom-right edge piece; then the floors.
    services.script({2, 5, 3, 1});
    services.script(std::vector<int32_t>(4000, 1));
    buildLevelBackground(resources, *world);
    EXPECT_TRUE(blockCopied(resources.worldBackground, 0, 0, 20, 10, tiles(), 43, 22));
    EXPECT_TRUE(quarterFrom(0, 0, 1, 1, 11 - 5, 116));
    EXPECT_TRUE(blockCopied(resources.worldBackground, 0, 20, 20, 20, tiles(), 64, 1));
    EXPECT_TRUE(blockCopied(resources.worldBackground, 0, 40, 20, 20, tiles(), 22, 1));
}

TEST_F(BackgroundTest, MinimapShowsFloorBarsAndTunnelDots) {
    struct Case {
        int32_t levelIndex;
        Colour wall;
        Colour tunnel;
    };
    const Case cases[] = {
        {0, 0x0000FF00, COLOUR_BLACK},  {10, 0x0000FFFF, COLOUR_BLACK}, {20, 0x00FFFFFF, COLOUR_BLACK},
        {24, 0x00FFFFFF, COLOUR_WHITE}, {31, 0x00000080, COLOUR_WHITE}, {32, 0x00000080, COLOUR_BLACK},
    };
    test::drawMaze(world->grid, {".", "", "", "", "", "#####="});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelIndex);
        world->state.levelIndex = c.levelIndex;
        scriptConstant(7);
        buildLevelBackground(resources, *world);
        const Surface& map = resources.minimapBackground;
        EXPECT_EQ(pixelAt(map, 1, 0), pixelOf(COLOUR_LIGHT_GREY));
        EXPECT_EQ(pixelAt(map, 1, 1), pixelOf(COLOUR_LIGHT_GREY));
        EXPECT_EQ(pixelAt(map, 2, 0), pixelOf(c.wall));
        EXPECT_EQ(pixelAt(map, 2, 1), pixelOf(c.wall));
        EXPECT_EQ(pixelAt(map, 0, 0), pixelOf(c.wall));
        EXPECT_EQ(pixelAt(map, 11, 11), pixelOf(c.tunnel));
        EXPECT_EQ(pixelAt(map, 11, 10), pixelOf(c.wall));
        EXPECT_EQ(pixelAt(map, 64, 64), pixelOf(c.wall));
    }
}

TEST_F(BackgroundTest, MissingTilesetLeavesTheGreyFillAndStillDraws) {
    resources.tilesets[0] = Surface{};
    test::drawMaze(world->grid, {"", ".."});
    scriptConstant(7);
    buildLevelBackground(resources, *world);
    EXPECT_EQ(pixelAt(resources.worldBackground, 30, 30), pixelOf(COLOUR_GREY));
    EXPECT_EQ(pixelAt(resources.minimapBackground, 1, 2), pixelOf(COLOUR_LIGHT_GREY));
}

}  // namespace
}  // namespace sk
