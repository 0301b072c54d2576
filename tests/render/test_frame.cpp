// The play field: what each drawing step puts into the frame, and how the
// frame, minimap, panel and display reach the window.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "fixtures.h"
#include "render/frame.h"
#include "render/hud.h"
#include "support/fake_services.h"
#include "support/mazes.h"

namespace sk {
namespace {

using test::blockCopied;
using test::samePicture;

constexpr int32_t W = 240;
constexpr int32_t H = 294;
// H counts the bar's rows, so the frame gets H - BAR = 268 rows of the window. The panel's 26 rows
// at its foot therefore begin at frame row 268 - 26 = 242.
constexpr int32_t BAR = 26;

// Each test draws into a frame full of coded pixels and compares the result with `before`, the
// same frame as it was at the end of SetUp. A test that loops over cases has to put `before` back
// first, or the sprites of earlier cases would still be in the picture.
struct FrameTest : testing::Test {
    void SetUp() override {
        resetWorld(*world, services);
        test::makeFixtureResources(resources, W);
        World& w = *world;
        w.state.viewWidth = W;
        w.state.viewHeight = H;
        w.state.idle = 0;
        w.state.halted = 0;
        // With the view at (100, 40), a world position lands in the frame 100 further left and 40
        // further up: world (160, 100) shows at frame (60, 60). The expected positions in the
        // tests below rest on this unless they set a view of their own.
        w.state.viewX = 100;
        w.state.viewY = 40;
        // Floor everywhere inside the ring unless a test draws its own maze.
        test::drawMaze(w.grid, {});
        // An empty maze is wall throughout, so cells 1 to 30 in both directions are opened here
        // and the outer ring stays wall. Without the floor, tests that place rats at arbitrary
        // spots would also depend on the rules for tunnels and cover.
        for (int32_t cy = 1; cy < 31; ++cy) {
            for (int32_t cx = 1; cx < 31; ++cx) {
                w.grid.cells[cx + 32 * cy] = Floor;
            }
        }
        resources.frameBuffer = test::codedSurface(640, 666);
        // This snapshot has to follow the coded fill, because withSprite builds its expected
        // pictures on it and the "not drawn" cases compare with it directly.
        before = resources.frameBuffer;
    }

    // The frame as it was, with one masked sprite drawn over it.
    Surface withSprite(const Surface& sheet, int32_t dx, int32_t dy, int32_t maskX, int32_t maskY, int32_t spriteX,
                       int32_t spriteY) const {
        // Starting from the untouched frame makes the comparison cover the whole picture: a test
        // fails if the sprite is wrong and also if a drawing step changes a pixel anywhere else.
        Surface expected = before;
        maskedDraw(expected, dx, dy, sheet, maskX, maskY, spriteX, spriteY);
        return expected;
    }

    const Surface& sheet(Sheet s) const { return sheetOf(resources, s); }

    test::FakeServices services;
    std::unique_ptr<World> world = std::make_unique<World>();
    DrawingResources resources;
    Surface before;
};

TEST_F(FrameTest, ViewCopyTakesTheViewRectangleOfTheLevelPicture) {
    resources.worldBackground = test::codedSurface(640, 666);
    // The level picture is coded and the frame plain black, so a copied pixel can be told from an
    // untouched one. The pixel at (W, 0), the first one right of the view, must still be black,
    // which shows that the copy stops at the view's width.
    resources.frameBuffer = makeSurface(640, 666);
    copyViewToFrame(resources, *world);
    EXPECT_TRUE(blockCopied(resources.frameBuffer, 0, 0, W, H, resources.worldBackground, 100, 40));
    EXPECT_EQ(pixelAt(resources.frameBuffer, W, 0), pixelOf(COLOUR_BLACK));
}

TEST_F(FrameTest, ObjectsShowTheirColumn) {
    struct Case {
        const char* name;
        int32_t kind, count, column;  // column -1: not drawn here
    };
    // A bomb's column equals its remaining fuse. A stop sign runs the other way, as 16 - count: 4
    // gives column 12 and 1 gives column 15. Gas is in the table to show that drawObjects leaves
    // it to drawGasClouds, which runs after the rats.
    const Case cases[] = {
        {"bomb with fuse 6", Bomb, 6, 6},   {"bomb with fuse 1", Bomb, 1, 1},
        {"whole stop sign", StopSign, 4, 12}, {"most worn stop sign", StopSign, 1, 15},
        {"nuclear waste", Nuclear, 3, 7},   {"poison", Poison, 0, 8},
        {"male changer", MakeMale, 1, 10},  {"female changer", MakeFemale, 1, 11},
        {"gas is drawn later", Gas, 16, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resources.frameBuffer = before;
        // An object's position is its top-left corner, so (160, 100) less the view's (100, 40)
        // gives (60, 60) with no further shift.
        world->objects.objects[3] = ObjectRecord{160, 100, c.kind, c.count, 0};
        drawObjects(resources, *world);
        if (c.column < 0) {
            EXPECT_TRUE(samePicture(resources.frameBuffer, before));
        } else {
            // The picture lies in the sheet's top row and its mask 20 pixels below it, in the same
            // column.
            EXPECT_TRUE(samePicture(resources.frameBuffer, withSprite(sheet(Sheet::OBJECTS), 60, 60, 20 * c.column,
                                                                      20, 20 * c.column, 0)));
        }
    }
}

TEST_F(FrameTest, RatsAreDrawnByLookAndHeading) {
    struct Case {
        const char* name;
        int32_t dir, age, sex;
        int32_t columnX, row;  // columnX -1: not drawn
    };
    // The heading picks the column, 20 pixels apart in the order up, down, left, right. The row is
    // 0 for adult males, 1 for adult females, 2 for the young of both sexes and 3 for killers.
    // Ages 399 and 400 sit on either side of the change from young to adult. A heading of 4 has no
    // column, so nothing may be drawn for it.
    const Case cases[] = {
        {"young male heading up", Up, 399, Male, 0, 2},
        {"young female heading down", Down, 0, Female, 20, 2},
        {"adult male heading left", Left, 400, Male, 40, 0},
        {"adult female heading right", Right, 400, Female, 60, 1},
        {"killer heading up", Up, 900, Killer, 0, 3},
        {"a heading that is none of the four", 4, 400, Male, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resources.frameBuffer = before;
        // A rat's position is its centre, unlike an object's: (170, 110) less the view gives (70,
        // 70), and the 20 x 20 sprite starts 10 pixels up and left of that, at (60, 60).
        world->rats.rats[5] = RatRecord{170, 110, c.dir, c.age, c.sex, 20, 0, 0, 0, 0};
        drawRats(resources, *world);
        if (c.columnX < 0) {
            EXPECT_TRUE(samePicture(resources.frameBuffer, before));
        } else {
            // The masks repeat the layout of the pictures 80 pixels further down, below the four
            // picture rows.
            EXPECT_TRUE(samePicture(resources.frameBuffer, withSprite(sheet(Sheet::RATS), 60, 60, c.columnX,
                                                                      20 * c.row + 80, c.columnX, 20 * c.row)));
        }
    }
}

TEST_F(FrameTest, ThingsJustOutsideTheViewMarginAreNotDrawn) {
    struct Case {
        const char* name;
        int32_t sx, sy;
        bool drawn;
    };
    // The margin is 10 pixels, half a sprite, and both ends are exclusive: sx passes from -9 to W
    // + 9, and sy from -9 to H + 9. A sprite centred 10 or more pixels outside has no pixel left
    // in the view.
    const Case cases[] = {
        {"x -10", -10, 50, false}, {"x -9", -9, 50, true},    {"y -10", 50, -10, false},
        {"y -9", 50, -9, true},    {"x W + 9", W + 9, 50, true}, {"x W + 10", W + 10, 50, false},
        {"y H + 9", 50, H + 9, true}, {"y H + 10", 50, H + 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(insideViewMargin(world->state, c.sx, c.sy), c.drawn);
    }
    // A rat at view (-9, 50) shows only its rightmost column; at -10 nothing.
    world->rats.rats[0] = RatRecord{100 - 9, 40 + 50, Left, 0, Male, 20, 0, 0, 0, 0};
    drawRats(resources, *world);
    // The centre at view (-9, 50) puts the sprite at (-19, 40), so it covers columns -19 to 0 and
    // just its last column is visible. One step further left, at -10, it would cover -20 to -1.
    const Surface expected = withSprite(sheet(Sheet::RATS), -19, 40, 40, 120, 40, 40);
    EXPECT_TRUE(samePicture(resources.frameBuffer, expected));
    // Without this check the comparison above could pass with nothing drawn on either side, for
    // instance if both draws dropped a sprite that starts at a negative x.
    EXPECT_NE(pixelAt(resources.frameBuffer, 0, 40), pixelAt(before, 0, 40)) << "the column shows";

    resources.frameBuffer = before;
    world->rats.rats[0].x = 100 - 10;
    drawRats(resources, *world);
    EXPECT_TRUE(samePicture(resources.frameBuffer, before));
}

TEST_F(FrameTest, RatsInsideATunnelAreHidden) {
    // Tunnels at (5, 5) and its neighbours; floor where each case puts it.
    struct Case {
        const char* name;
        int32_t floorX, floorY;  // -1: no floor near
        int32_t x, y;
        bool drawn;
    };
    // Cell (5, 5) spans 100 to 119 both ways, so 110 is its centre line. Up to 109 the neighbour
    // above or to the left is tested, and from 110 on the one below or to the right. A rat at
    // (110, 110) therefore shows for floor below or right, but not for floor above or left.
    const Case cases[] = {
        {"centre, walls and tunnels all round", -1, -1, 110, 110, false},
        {"centre, floor below", 5, 6, 110, 110, true},
        {"centre, floor right", 6, 5, 110, 110, true},
        {"centre, floor above only: the centre line tests below", 5, 4, 110, 110, false},
        {"centre, floor left only: the centre line tests right", 4, 5, 110, 110, false},
        {"upper half, floor above", 5, 4, 110, 105, true},
        {"left half, floor left", 4, 5, 105, 110, true},
        {"lower half, floor above", 5, 4, 110, 115, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The maze is drawn anew for each case because the floor cell set below replaces one of
        // the tunnels around (5, 5) and would otherwise carry over into the next case.
        test::drawMaze(world->grid, {"", "", "", "", "#####=", "####===", "#####="});
        if (c.floorX >= 0) {
            world->grid.cells[c.floorX + 32 * c.floorY] = Floor;
        }
        EXPECT_EQ(ratOutsideTunnel(world->grid, c.x, c.y), c.drawn);
        resources.frameBuffer = before;
        world->rats.rats[0] = RatRecord{c.x, c.y, Up, 0, Female, 20, 0, 0, 0, 0};
        drawRats(resources, *world);
        // The rule is tested twice, once directly and once through drawRats, so a drawing step
        // that stopped asking ratOutsideTunnel would be noticed. Any changed pixel counts as drawn
        // here; which sprite it is belongs to the test of looks and headings.
        EXPECT_EQ(!samePicture(resources.frameBuffer, before), c.drawn);
    }
}

TEST_F(FrameTest, GasCloudsShowWhereFloorIsNear) {
    struct Case {
        const char* name;
        std::initializer_list<std::string_view> maze;
        int32_t count;
        int32_t column;  // -1: not drawn
    };
    // The frame of the cloud is count % 4, and remainders 0, 1, 2 and 3 take columns 9, 17, 18 and
    // 19: 13 leaves 1 and gives 17, 7 leaves 3 and gives 19. The first two cases share count 4 and
    // differ just in the floor below the tunnel, which decides whether the cloud shows.
    const Case cases[] = {
        {"deep in a tunnel", {"", "", "", "", "#####=", "####===", "#####="}, 4, -1},
        {"in a tunnel mouth", {"", "", "", "", "#####=", "####===", "#####."}, 4, 9},
        {"on floor, frame 1", {"", "", "", "", "", "#####."}, 13, 17},
        {"on floor, frame 2", {"", "", "", "", "", "#####."}, 2, 18},
        {"on floor, frame 3", {"", "", "", "", "", "#####."}, 7, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::drawMaze(world->grid, c.maze);
        resources.frameBuffer = before;
        world->objects.objects[7] = ObjectRecord{100, 100, Gas, c.count, 0};
        drawGasClouds(resources, *world);
        if (c.column < 0) {
            EXPECT_TRUE(samePicture(resources.frameBuffer, before));
        } else {
            EXPECT_TRUE(samePicture(resources.frameBuffer, withSprite(sheet(Sheet::OBJECTS), 0, 60, 20 * c.column,
                                                                      20, 20 * c.column, 0)));
        }
    }
}

TEST_F(FrameTest, TunnelMouthsOpenTowardTheirFirstFloorNeighbour) {
    struct Case {
        const char* name;
        std::initializer_list<std::string_view> maze;
        int32_t mouthX;  // -1: no mouth
    };
    // The mouths lie 21 pixels apart in the tileset, in the order up, down, left, right: 1, 22,
    // 43, 64. Where two neighbours are floor the earlier direction is taken, so up wins over right
    // and down over left.
    const Case cases[] = {
        {"floor above and right: up wins", {"", "", "", "", "#####.", "#####=.", ""}, 1},
        {"floor below and left", {"", "", "", "", "", "####.=", "#####."}, 22},
        {"floor left", {"", "", "", "", "", "####.="}, 43},
        {"floor right", {"", "", "", "", "", "#####=."}, 64},
        {"no floor", {"", "", "", "", "", "####==="}, -1},
    };
    world->state.levelIndex = 35;  // the Hell tileset
    resources.tilesets[3] = test::tilesetFixture();
    // Level index 35 draws from tileset 3. Emptying tileset 0 means that a step which ignored the
    // level and used the first tileset would draw no mouth and fail.
    resources.tilesets[0] = Surface{};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::drawMaze(world->grid, c.maze);
        resources.frameBuffer = before;
        drawTunnelOverlay(resources, *world);
        if (c.mouthX < 0) {
            EXPECT_TRUE(samePicture(resources.frameBuffer, before));
        } else {
            EXPECT_TRUE(samePicture(resources.frameBuffer,
                                    withSprite(resources.tilesets[3], 0, 60, c.mouthX, 85, c.mouthX, 64)));
        }
    }
}

TEST_F(FrameTest, PopupsCycleTheirColourRows) {
    struct Case {
        int32_t kind, timer, rowY;
    };
    // The colour row is 10 * (timer % 3), so a falling timer moves through the rows: 80 gives 20,
    // 79 gives 10, 78 gives 0, and 77 would start again at 20. The kind picks a column 15 pixels
    // wide.
    const Case cases[] = {{0, 80, 20}, {5, 79, 10}, {3, 78, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timer);
        resources.frameBuffer = before;
        world->popups.popups[9] = BonusPopup{150, 90, c.kind, c.timer};
        drawPopups(resources, *world);
        Surface expected = before;
        // A popup's position is its centre: (150, 90) shows at (50, 50), and the 15 x 10 picture
        // starts 7 left and 5 up, at (43, 45). It is copied as a solid block, without a mask.
        copyBlock(expected, 43, 45, 15, 10, sheet(Sheet::BONUSES), 15 * c.kind, c.rowY, RasterOp::Copy);
        EXPECT_TRUE(samePicture(resources.frameBuffer, expected));
    }
}

// The view box on the minimap: its rectangle and pen by level and offset.
TEST_F(FrameTest, ViewBoxFollowsTheViewOnTheMinimap) {
    struct Case {
        const char* name;
        int32_t levelIndex, viewX, viewY;
        Rect box;
        Colour pen;
    };
    // The box starts at (W - 71, 4) = (169, 4) plus a tenth of the view offset, and is 26 x 31.
    // View (200, 173) gives 169 + 20 = 189 and 4 + 17 = 21, while -15 / 10 is -1 and gives 168 and
    // 3. For viewY 398 the top would be 43 and the bottom 74, so the box moves up until its bottom
    // is at 71. The pen is white at 30 and 39 and black at 0 and 29.
    const Case cases[] = {
        {"centred view", 0, 200, 173, {189, 21, 215, 52}, COLOUR_BLACK},
        {"Hell is white", 30, 200, 173, {189, 21, 215, 52}, COLOUR_WHITE},
        {"level 39 is white", 39, 0, 0, {169, 4, 195, 35}, COLOUR_WHITE},
        {"level 29 is black", 29, 0, 0, {169, 4, 195, 35}, COLOUR_BLACK},
        {"negative offsets divide toward zero", 0, -15, -15, {168, 3, 194, 34}, COLOUR_BLACK},
        {"pushed up at the bottom, same height", 0, 0, 398, {169, 40, 195, 71}, COLOUR_BLACK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world->state.levelIndex = c.levelIndex;
        world->state.viewX = c.viewX;
        world->state.viewY = c.viewY;
        // One flat colour stands in the minimap, so each pixel of the pen, and the minimap showing
        // through inside the box, can be recognised without knowing the maze.
        resources.minimapFrame = makeSurface(65, 65, 0x00336699);
        Surface target = makeSurface(W, H);
        drawPlayFrame(resources, *world, *world, ClockEvents{}, target, BAR);
        const Surface& frame = resources.frameBuffer;
        const uint32_t pen = pixelOf(c.pen);
        // The rectangle's right and bottom are exclusive, so the last pen column is right - 1 and
        // the last pen row bottom - 1.
        for (int32_t x = c.box.left; x < c.box.right; ++x) {
            EXPECT_EQ(pixelAt(frame, x, c.box.top), pen) << "top at " << x;
            EXPECT_EQ(pixelAt(frame, x, c.box.bottom - 1), pen) << "bottom at " << x;
        }
        for (int32_t y = c.box.top; y < c.box.bottom; ++y) {
            EXPECT_EQ(pixelAt(frame, c.box.left, y), pen) << "left at " << y;
            EXPECT_EQ(pixelAt(frame, c.box.right - 1, y), pen) << "right at " << y;
        }
        // Inside the box the minimap shows through.
        EXPECT_EQ(pixelAt(frame, c.box.left + 2, c.box.top + 2), pixelOf(0x00336699));
    }
}

TEST_F(FrameTest, ComposeLaysOutTheFrameBelowTheCommandBar) {
    resources.minimapFrame = test::codedSurface(65, 65);
    resources.panelBuffer = test::codedSurface(W, 26);
    world->state.viewX = 0;
    world->state.viewY = 0;
    Surface target = makeSurface(W, H, 0x00336699);
    drawPlayFrame(resources, *world, *world, ClockEvents{}, target, BAR);
    const Surface& frame = resources.frameBuffer;
    // Minimap frame, minimap, panel.
    EXPECT_EQ(pixelAt(frame, W - 71, 4), pixelOf(COLOUR_BLACK));
    EXPECT_EQ(pixelAt(frame, W - 5, 70), pixelOf(COLOUR_BLACK));
    // The minimap starts at (W - 70, 5), but just its lower right part is compared. With the view
    // at (0, 0) the view box covers frame columns 169 to 194 and rows 4 to 34, and its pen would
    // spoil a comparison of the whole map.
    EXPECT_TRUE(blockCopied(frame, W - 70 + 30, 5 + 40, 35, 25, resources.minimapFrame, 30, 40));
    EXPECT_TRUE(blockCopied(frame, 0, H - BAR - 26, W, 26, resources.panelBuffer, 0, 0));
    // Score box, gauge.
    EXPECT_EQ(pixelAt(frame, 4, 5), pixelOf(COLOUR_BLACK));
    EXPECT_EQ(pixelAt(frame, W - 16, 100), pixelOf(COLOUR_GREY));
    // The window: the bar's rows untouched, then the frame down to the bottom.
    for (int32_t x = 0; x < W; ++x) {
        ASSERT_EQ(pixelAt(target, x, BAR - 1), pixelOf(0x00336699));
    }
    EXPECT_TRUE(blockCopied(target, 0, BAR, W, H - BAR, frame, 0, 0));
}

TEST_F(FrameTest, TheViewBoxAndGaugeFollowTheRecordsNowTheRestTheTick) {
    // What the tick showed: an empty maze seen from the top-left corner,
    // score 70. Since then the view moved, two males came and the score rose.
    world->state.viewX = 0;
    world->state.viewY = 0;
    world->state.score = 70;
    resources.minimapFrame = makeSurface(65, 65, 0x00336699);
    // The copy is taken after the view and score are set, so the two worlds differ in nothing but
    // the changes made to `live` below.
    auto live = std::make_unique<World>(*world);
    live->state.viewX = 200;
    live->state.viewY = 160;
    live->state.score = 90;
    live->rats.rats[0] = RatRecord{110, 110, Up, ADULT_AGE, Male, 20, 0, 0, 0, 0};
    live->rats.rats[1] = RatRecord{150, 110, Up, ADULT_AGE, Male, 20, 0, 0, 0, 0};
    Surface target = makeSurface(W, H);
    drawPlayFrame(resources, *world, *live, ClockEvents{}, target, BAR);
    auto expected = std::make_unique<DrawingResources>(resources);
    Surface wanted = makeSurface(W, H);
    drawPlayFrame(*expected, *world, *world, ClockEvents{}, wanted, BAR);
    // The view box now frames (200, 160); the gauge holds two males.
    EXPECT_EQ(pixelAt(resources.frameBuffer, W - 71 + 20, 20), pixelOf(COLOUR_BLACK));
    EXPECT_NE(pixelAt(expected->frameBuffer, W - 71 + 20, 20), pixelOf(COLOUR_BLACK));
    const int32_t gaugeBottom = H - BAR - GAUGE_BOTTOM_GAP;
    EXPECT_EQ(pixelAt(resources.frameBuffer, W - 15, gaugeBottom - 2), pixelOf(MALE_COLOUR));
    // The maze and the score are the tick's.
    EXPECT_TRUE(blockCopied(resources.frameBuffer, 0, 30, 150, 100, expected->frameBuffer, 0, 30));
    EXPECT_TRUE(blockCopied(resources.frameBuffer, 0, 0, 70, 25, expected->frameBuffer, 0, 0)) << "the score";
}

// A busy world: rats of every look and heading, objects of every kind,
// popups and the object clock's fire and zones, strewn anywhere in the world
// (not only on cell corners) so that many lie across the edges of the bands
// the tick's frame is drawn in, and a maze with tunnel mouths on every row.
void strewBusyWorld(World& world, ClockEvents& events, uint32_t seed) {
    // The same seed gives the same world on any platform: the sequence of mt19937 is fixed by the
    // C++ standard, and the plain remainder avoids the library's distributions, whose results are
    // not. The draws inside the braced lists below run left to right, an order that parentheses
    // would not guarantee.
    std::mt19937 random(seed);
    const auto below = [&random](int32_t n) { return static_cast<int32_t>(random() % static_cast<uint32_t>(n)); };
    for (int32_t cy = 1; cy < GRID_SIZE - 1; ++cy) {
        for (int32_t cx = 1; cx < GRID_SIZE - 1; ++cx) {
            // The tunnel test comes first, so a tunnel may interrupt the wall columns at 4, 13 and
            // 22. Tunnels stand seven cells apart in a row and shift by two from one row to the
            // next: row 1 has them at 5, 12, 19 and 26.
            world.grid.cells[cx + GRID_SIZE * cy] = (cx + 2 * cy) % 7 == 0 ? Tunnel : cx % 9 == 4 ? Wall : Floor;
        }
    }
    for (RatRecord& rat : world.rats.rats) {
        rat = RatRecord{below(WORLD_SIZE), below(WORLD_SIZE), below(4), below(2) == 0 ? 10 : ADULT_AGE,
                        below(3) == 0 ? Killer : below(2) == 0 ? Male : Female, 20, 0, 0, 0, 0};
    }
    const int32_t kinds[] = {Bomb, Gas, Nuclear, Poison, MakeMale, MakeFemale, StopSign};
    for (ObjectRecord& object : world.objects.objects) {
        object = ObjectRecord{below(WORLD_SIZE), below(WORLD_SIZE), kinds[below(7)], 1 + below(5), 0};
    }
    for (BonusPopup& popup : world.popups.popups) {
        popup = BonusPopup{below(WORLD_SIZE), below(WORLD_SIZE), below(6), below(POPUP_TICKS)};
    }
    events.count = 0;
    for (int32_t i = 0; i < 60; ++i) {
        const bool zone = below(4) == 0;
        // Positions run from -30 to 669, so some events start above or left of the world and some
        // lie past its far edges. Zones reach 30 to 62 in steps of 8, and fire has no reach.
        recordEvent(events, ClockEvent{zone ? ClockEventKind::Zone : ClockEventKind::Fire, below(700) - 30,
                                       below(700) - 30, zone ? 30 + 8 * below(5) : 0});
    }
    for (int32_t& count : world.stock.counts) {
        count = below(STOCK_CAP + 1);
    }
    world.state.score = 12345;
}

// The tick's frame, drawn a band at a time, must be exactly what the drawing
// steps give one after the other: the frame and the window alike, on large
// and small clients, at the world's edges and in its middle.
TEST_F(FrameTest, TickFrameIsTheDrawingStepsOneAfterAnother) {
    struct Case {
        const char* name;
        int32_t width, height, viewX, viewY, bar, frameCount;
        int32_t idle, halted;
        int32_t frameHeight = 666;
    };
    // The views of the third and fourth cases end exactly at the world's far corner: 307 + 333 and
    // 239 + 401 are both 640, as are 440 + 200 and 510 + 130. In the last case the view starts 250
    // rows above the world.
    const Case cases[] = {
        {"largest client", 640, 640, 0, 0, 20, 6, 0, 0},
        {"small client in the middle", W, H, 100, 40, BAR, 7, 0, 0},
        {"odd height at the far corner", 333, 401, 307, 239, 13, 12, 0, 0},
        {"no command bar", 200, 130, 440, 510, 0, 5, 0, 0},
        {"paused", 300, 300, 17, 3, 9, 1, 0, 1},
        {"a frame taller than the game's own", 640, 900, 0, -250, 20, 6, 0, 0, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto stepwise = std::make_unique<DrawingResources>();
        test::makeFixtureResources(*stepwise, c.width);
        stepwise->worldBackground = test::codedSurface(640, 666);
        stepwise->frameBuffer = test::codedSurface(640, c.frameHeight);
        World& w = *world;
        w.state.viewWidth = c.width;
        w.state.viewHeight = c.height;
        w.state.viewX = c.viewX;
        w.state.viewY = c.viewY;
        w.state.idle = c.idle;
        w.state.halted = c.halted;
        w.counters.frameCount = c.frameCount;
        auto events = std::make_unique<ClockEvents>();
        strewBusyWorld(w, *events, static_cast<uint32_t>(c.width * 7 + c.viewX));
        // The second set of resources is copied once the first is complete, so both ways of
        // drawing start from identical pixels, including those that no step touches.
        auto banded = std::make_unique<DrawingResources>(*stepwise);
        Surface stepwiseTarget = test::codedSurface(c.width, c.height);
        Surface bandedTarget = stepwiseTarget;

        MinimapShown map;
        takeMinimapDots(w, 1, 0, map);
        // The panel and minimap are prepared before either frame is composed, since composing lays
        // these finished pictures into the frame. Both sets get the same `map`, so a difference
        // found later comes from the composing.
        for (DrawingResources* both : {stepwise.get(), banded.get()}) {
            drawControlPanel(*both, w);
            refreshMinimap(*both, map);
        }
        // The order of these calls is the expected result, as each step paints over the ones
        // before: fire and zones lie under objects and rats, gas covers the rats, tunnel mouths
        // cover whatever is inside them, and popups come on top.
        copyViewToFrame(*stepwise, w);
        drawClockEvents(*stepwise, w, *events);
        drawObjects(*stepwise, w);
        drawRats(*stepwise, w);
        drawGasClouds(*stepwise, w);
        drawTunnelOverlay(*stepwise, w);
        drawPopups(*stepwise, w);
        layDisplay(*stepwise, w, w, c.bar);
        // The frame's row 0 goes to window row c.bar, and the rows above keep their coded pixels,
        // so the comparison of the windows also covers the bar's rows.
        copyBlock(stepwiseTarget, 0, c.bar, c.width, c.height - c.bar, stepwise->frameBuffer, 0, 0, RasterOp::Copy);

        drawPlayFrame(*banded, w, w, *events, bandedTarget, c.bar);
        EXPECT_TRUE(samePicture(banded->frameBuffer, stepwise->frameBuffer)) << "the frame";
        EXPECT_TRUE(samePicture(bandedTarget, stepwiseTarget)) << "the window";
        EXPECT_TRUE(samePicture(banded->minimapFrame, stepwise->minimapFrame)) << "the minimap";
        EXPECT_TRUE(samePicture(banded->panelBuffer, stepwise->panelBuffer)) << "the panel";
        // Later drawing is not held to the last band.
        setPixel(banded->frameBuffer, 0, 0, COLOUR_WHITE);
        EXPECT_EQ(pixelAt(banded->frameBuffer, 0, 0), pixelOf(COLOUR_WHITE));
    }
}

TEST_F(FrameTest, EmptyResourcesDrawNothingAndNeverFail) {
    DrawingResources empty;
    Surface target;
    // The records give each step something in view to draw, so the steps get as far as the empty
    // sheets. The client size in the state is still W x H, while the surfaces hold no pixels.
    world->rats.rats[0] = RatRecord{110, 110, Up, 0, Male, 20, 0, 0, 0, 0};
    world->objects.objects[0] = ObjectRecord{100, 100, Gas, 3, 0};
    world->popups.popups[0] = BonusPopup{100, 100, 2, 5};
    copyViewToFrame(empty, *world);
    drawObjects(empty, *world);
    drawRats(empty, *world);
    drawGasClouds(empty, *world);
    drawTunnelOverlay(empty, *world);
    drawPopups(empty, *world);
    drawControlPanel(empty, *world);
    refreshMinimap(empty, MinimapShown{});
    layDisplay(empty, *world, *world, BAR);
    auto events = std::make_unique<ClockEvents>();
    recordEvent(*events, ClockEvent{ClockEventKind::Zone, 50, 50, 30});
    recordEvent(*events, ClockEvent{ClockEventKind::Fire, 40, 40, 0});
    drawPlayFrame(empty, *world, *world, *events, target, BAR);
    EXPECT_EQ(target.width, 0);
}

// The object clock records fire and zones where they are in the world; the
// frame shows them where the view puts them, and fire only where the level
// picture shows the cell: deep tunnel cells keep their cover.
TEST_F(FrameTest, ClockEventsShowWhereTheViewPutsThemAndFireOnlyOnCellsThatShow) {
    constexpr Colour FIRE = 0x000000FF;
    constexpr Colour ZONE = 0x00FF00FF;
    // Fire and zones each get one flat colour of their own, so a single pixel tells which of them
    // was drawn, or neither.
    sheetOf(resources, Sheet::EXPLOSION) = makeSurface(20, 20, FIRE);
    resources.femaleBrush = solidBrush(ZONE);
    // Row 3: floor at 5 and 9, tunnels 6..8 (7 deep under cover).
    World& w = *world;
    test::drawMaze(w.grid, {"", "", "", "#####.===.#"});
    struct Case {
        const char* name;
        ClockEvent event;
        int32_t viewX, viewY;  // where the pixel looked at lies in the frame
        // The pixel is given in frame coordinates. Fire at (100, 60) under view (100, 40) covers
        // the frame from (0, 20), and (5, 25) lies 5 pixels inside it; with the view at (0, 0) the
        // same spot is (105, 65).
        int32_t atX, atY;
        Colour colour;  // or 0: the frame keeps what it held
    };
    // The three fires on row 3 fall on cells 5, 6 and 7. Cell 6 has floor beside it and shows its
    // fire, while 7 has tunnels on both sides and stays covered. The zone is centred at frame
    // (200, 160) with reach 30, so 29 pixels left of the centre is painted and 31 is not.
    const Case cases[] = {
        {"fire on floor", {ClockEventKind::Fire, 100, 60, 0}, 100, 40, 5, 25, FIRE},
        {"fire on a tunnel mouth", {ClockEventKind::Fire, 120, 60, 0}, 100, 40, 25, 25, FIRE},
        {"fire in a deep tunnel", {ClockEventKind::Fire, 140, 60, 0}, 100, 40, 45, 25, 0},
        {"fire follows the view", {ClockEventKind::Fire, 100, 60, 0}, 0, 0, 105, 65, FIRE},
        {"zone centre in view", {ClockEventKind::Zone, 300, 200, 30}, 100, 40, 200, 160, ZONE},
        {"zone edge inside its reach", {ClockEventKind::Zone, 300, 200, 30}, 100, 40, 200 - 29, 160, ZONE},
        {"zone edge outside its reach", {ClockEventKind::Zone, 300, 200, 30}, 100, 40, 200 - 31, 160, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resources.frameBuffer = test::codedSurface(640, 666);
        // The held value has to be read after the frame is refilled and before the event is drawn,
        // as it is what the cases with colour 0 expect to find.
        const uint32_t held = pixelAt(resources.frameBuffer, c.atX, c.atY);
        w.state.viewX = c.viewX;
        w.state.viewY = c.viewY;
        auto events = std::make_unique<ClockEvents>();
        recordEvent(*events, c.event);
        drawClockEvents(resources, w, *events);
        EXPECT_EQ(pixelAt(resources.frameBuffer, c.atX, c.atY), c.colour == 0 ? held : pixelOf(c.colour));
    }
}

}  // namespace
}  // namespace sk
