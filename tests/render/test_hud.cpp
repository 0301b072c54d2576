// The display around the play field: panel, gauge, score, minimap dots and
// the pause box.
#include <gtest/gtest.h>

#include <memory>

#include "fixtures.h"
#include "render/background.h"
#include "render/hud.h"
#include "render/text.h"
#include "support/fake_services.h"

namespace sk {
namespace {

using test::anyPixel;
using test::blockCopied;
using test::samePicture;

// Each test gets a newly built fixture, so it starts with its own world, resources and fake
// services. The state fields are set after resetWorld so that they override whatever it left
// there. The pixel positions in the tests are worked out from this 240 by 294 view; a test that
// needs another height sets viewHeight itself.
struct HudTest : testing::Test {
    void SetUp() override {
        resetWorld(*world, services);
        test::makeFixtureResources(resources, 240);
        world->state.idle = 0;
        world->state.halted = 0;
        world->state.viewWidth = 240;
        world->state.viewHeight = 294;
    }

    // Each new rat takes the lowest slot whose life is not positive, so on an empty table
    // successive calls fill slots 0, 1, 2 and so on; the minimap test relies on that order. A dead
    // rat's slot is used again, and when no slot is free the rat is silently left out.
    void addRats(int32_t count, int32_t sex, int32_t x = 30, int32_t y = 50) {
        for (int32_t n = 0; n < count; ++n) {
            for (RatRecord& rat : world->rats.rats) {
                if (rat.life <= 0) {
                    rat = RatRecord{x, y, Left, 400, sex, 20, 0, 0, 0, 0};
                    break;
                }
            }
        }
    }

    const Surface& objects() const { return sheetOf(resources, Sheet::OBJECTS); }

    test::FakeServices services;
    std::unique_ptr<World> world = std::make_unique<World>();
    DrawingResources resources;
};

TEST_F(HudTest, PanelFansTheStockOfEachKindInItsSlot) {
    world->state.selectedKind = Bomb;
    drawControlPanel(resources, *world);
    // This has to be a copy, because the second drawing writes over panelBuffer. The expected
    // picture is built on it and relies on it holding no icons.
    const Surface bare = resources.panelBuffer;

    world->stock.counts[Gas] = 4;
    world->stock.counts[KillerRat] = 2;
    world->state.selectedKind = Nuclear;
    drawControlPanel(resources, *world);

    // Expected: the bare panel, the icons 3 pixels apart, each over the one
    // before, and the selection box on slot 2 moved from slot 0.
    Surface expected = bare;
    // Slot 2 was neither selected nor stocked in the first drawing, so its columns, from 60 on,
    // serve as a plain slot.
    copyBlock(expected, 0, 0, 30, 26, bare, 30 * 2, 0, RasterOp::Copy);  // slot 0 without its box
    // Gas is slot 1, starting at x 30. Its four icons land at 30, 33, 36 and 39, and the last one
    // ends at 58, still inside the slot. The mask is read from the sheet 20 rows below the
    // picture.
    for (int32_t j = 0; j < 4; ++j) {
        maskedDraw(expected, 30 + 3 * j, 3, objects(), 180, 20, 180, 0);
    }
    for (int32_t j = 0; j < 2; ++j) {
        maskedDraw(expected, 210 + 3 * j, 3, objects(), 320, 20, 320, 0);
    }
    // The block copied from slot 2 lacks the strip's left end, so the first 10 columns come back
    // from the sheet.
    copyBlock(expected, 0, 0, 10, 26, sheetOf(resources, Sheet::CONTROL_PANEL), 0, 0, RasterOp::Copy);
    // Right and bottom are exclusive: the outline covers columns 60 to 88 and rows 2 to 23.
    // NULL_BRUSH leaves the inside as it was.
    outlineRect(expected, Rect{60, 2, 89, 24}, WHITE_PEN, NULL_BRUSH);
    // Slot 0 had only its left end and the box; compare it apart.
    EXPECT_TRUE(blockCopied(resources.panelBuffer, 30, 0, 210, 26, expected, 30, 0));
    EXPECT_EQ(pixelAt(resources.panelBuffer, 0, 2), pixelAt(sheetOf(resources, Sheet::CONTROL_PANEL), 0, 2))
        << "slot 0 lost its box";
}

TEST_F(HudTest, SelectionBoxOfTheKillerRatSlot) {
    world->state.selectedKind = KillerRat;
    drawControlPanel(resources, *world);
    const Surface& panel = resources.panelBuffer;
    const uint32_t white = pixelOf(COLOUR_WHITE);
    // The slot starts at 30 * 7 = 210 and its box is 29 pixels wide, so the sides are columns 210
    // and 238. The columns just outside, 209 and 239, must stay clear, which catches a box that is
    // shifted or too wide.
    for (int32_t y = 2; y < 24; ++y) {
        EXPECT_EQ(pixelAt(panel, 210, y), white) << y;
        EXPECT_EQ(pixelAt(panel, 238, y), white) << y;
        EXPECT_NE(pixelAt(panel, 209, y), white) << y;
        EXPECT_NE(pixelAt(panel, 239, y), white) << y;
    }
    for (int32_t x = 210; x < 239; ++x) {
        EXPECT_EQ(pixelAt(panel, x, 2), white) << x;
        EXPECT_EQ(pixelAt(panel, x, 23), white) << x;
        EXPECT_NE(pixelAt(panel, x, 24), white) << x;
        // Between the two sides, row 12 must not be white: the box is an outline and not a filled
        // block.
        if (x > 210 && x < 238) {
            EXPECT_NE(pixelAt(panel, x, 12), white) << x;
        }
    }
}

// On any width the eight boxes, the icons in them, the selection and the
// slot a tap finds are the same columns; the strip's two ends stay whole.
TEST_F(HudTest, PanelSlotsShareTheWidthAndTapsFindTheDrawnSlot) {
    const Surface& sheet = sheetOf(resources, Sheet::CONTROL_PANEL);
    // 240 is the device width, 320 divides evenly into eight slots of 40, and 643 leaves a
    // remainder of 3, so there the slots cannot all be equally wide.
    for (const int32_t width : {240, 320, 643}) {
        resources.panelBuffer = makeSurface(width, 26, COLOUR_GREY);
        // One unit of each kind puts an icon in each slot. The counts are cleared further down for
        // the bevel check, so they must be filled again for each width.
        for (int32_t& count : world->stock.counts) {
            count = 1;
        }
        for (int32_t selected = 0; selected < OBJECT_KINDS; ++selected) {
            SCOPED_TRACE(testing::Message() << "width " << width << ", slot " << selected);
            world->state.selectedKind = selected;
            drawControlPanel(resources, *world);
            const Surface& panel = resources.panelBuffer;
            // The selection box's columns along its top row, above the icons.
            int32_t first = -1;
            int32_t last = -1;
            // The box's position is read back from the picture instead of being calculated, so the
            // tap lookup is compared with what was really drawn. Icons start at row 3, which keeps
            // them out of this scan of row 2.
            for (int32_t x = 0; x < width; ++x) {
                if (pixelAt(panel, x, 2) == pixelOf(COLOUR_WHITE)) {
                    first = first < 0 ? x : first;
                    last = x;
                }
            }
            // Without a white pixel first stays -1 and the column checks below would mean nothing,
            // so the test stops here.
            ASSERT_GE(first, 0);
            // The box's right edge is exclusive: the slot runs to last + 1.
            for (int32_t x = first; x <= last + 1; ++x) {
                EXPECT_EQ(panelSlotAt(x, width), selected) << "column " << x;
            }
            // The columns on either side must belong to another slot or to none. For the last slot
            // at width 240, last is 238, so last + 2 is 240, already outside the strip.
            EXPECT_NE(panelSlotAt(first - 1, width), selected);
            EXPECT_NE(panelSlotAt(last + 2, width), selected);
            // The icon of the kind lies inside its box.
            const int32_t icon = panelIconLeft(selected, width);
            EXPECT_GE(icon, first);
            EXPECT_LE(icon + SPRITE_SIZE, last + 1);
            // One sample identifies the kind: icons are drawn from row 3, so panel row 4 shows row
            // 1 of the sheet, at the column PANEL_ICON_COLUMNS gives for this kind.
            EXPECT_EQ(pixelAt(panel, icon + 2, 4),
                      pixelAt(objects(), SPRITE_SIZE * PANEL_ICON_COLUMNS[selected] + 2, 1));
        }
        // Every box begins and ends with the bevels of its slot's box in the
        // sheet, between the strip's ends.
        world->state.selectedKind = -1;
        // With no icons and no selection, nothing covers the bevels that are compared next.
        for (int32_t& count : world->stock.counts) {
            count = 0;
        }
        drawControlPanel(resources, *world);
        // The first and last slots are left out because they contain the strip's ends, which are
        // compared separately after this loop.
        for (int32_t slot = 1; slot < OBJECT_KINDS - 1; ++slot) {
            SCOPED_TRACE(testing::Message() << "width " << width << ", bevels of slot " << slot);
            const int32_t source = PANEL_SLOT_WIDTH * slot;
            EXPECT_TRUE(blockCopied(resources.panelBuffer, panelSlotLeft(slot, width), 0, 2, 26, sheet, source, 0));
            // The right bevel is the two columns just before the next slot's left edge, so a gap
            // or overlap between neighbouring slots would show here.
            EXPECT_TRUE(blockCopied(resources.panelBuffer, panelSlotLeft(slot + 1, width) - 2, 0, 2, 26, sheet,
                                    source + PANEL_SLOT_WIDTH - 2, 0));
        }
        EXPECT_TRUE(blockCopied(resources.panelBuffer, 0, 0, 10, 26, sheet, 0, 0));
        EXPECT_TRUE(blockCopied(resources.panelBuffer, width - 10, 0, 10, 26, sheet, 229, 0));
    }
}

TEST_F(HudTest, AtTheDeviceWidthThePanelIsTheSheetItself) {
    for (int32_t& count : world->stock.counts) {
        count = 0;
    }
    world->state.selectedKind = -1;  // no selection box inside the strip
    drawControlPanel(resources, *world);
    const Surface& sheet = sheetOf(resources, Sheet::CONTROL_PANEL);
    EXPECT_TRUE(blockCopied(resources.panelBuffer, 0, 0, 230, 26, sheet, 0, 0));
    // The sheet's right end starts at column 229 but is drawn at 230, so sheet column 229 appears
    // twice, at panel columns 229 and 230.
    EXPECT_TRUE(blockCopied(resources.panelBuffer, 230, 0, 10, 26, sheet, 229, 0));
}

// The strip is kept from one tick to the next while nothing it shows changes;
// after every change it must be what a first drawing gives.
TEST_F(HudTest, PanelKeptAcrossTicksNeverShowsAStaleStock) {
    struct Step {
        const char* name;
        void (*change)(World&, DrawingResources&);
    };
    // The steps run in order on the same world and resources, each starting from what the one
    // before left. Reordering them changes what is tested: "nothing changed", for example, only
    // means something after a first drawing.
    const Step steps[] = {
        {"first drawing", [](World&, DrawingResources&) {}},
        {"nothing changed", [](World&, DrawingResources&) {}},
        {"a unit refilled", [](World& w, DrawingResources&) { w.stock.counts[Poison] += 1; }},
        {"a unit spent", [](World& w, DrawingResources&) { w.stock.counts[Poison] -= 1; }},
        {"two kinds swap counts",
         [](World& w, DrawingResources&) {
             // Bomb goes from 1 to 2 and Gas from 2 to 1, so the total stays 3. A check that
             // compared only the sum of the counts would miss this change.
             w.stock.counts[Bomb] = 2;
             w.stock.counts[Gas] = 1;
         }},
        {"counts swapped back",
         [](World& w, DrawingResources&) {
             w.stock.counts[Bomb] = 1;
             w.stock.counts[Gas] = 2;
         }},
        {"another selection", [](World& w, DrawingResources&) { w.state.selectedKind = StopSign; }},
        {"topped up for one sex",
         [](World& w, DrawingResources&) {
             for (int32_t& count : w.stock.counts) {
                 count = STOCK_CAP;
             }
         }},
        {"a wider strip", [](World&, DrawingResources& r) { r.panelBuffer = makeSurface(320, 26, COLOUR_GREY); }},
        {"surfaces made again", [](World&, DrawingResources& r) { createSurfaces(r, 320); }},
        {"another icon sheet",
         [](World&, DrawingResources& r) {
             Surface icons = sheetOf(r, Sheet::OBJECTS);
             // The sheet keeps its size and only its colours flip, so the change can be noticed
             // only through the sheet's contents or identity. The masks flip too, which does no
             // harm because the fresh drawing uses the same sheet.
             for (uint32_t& pixel : icons.pixels) {
                 pixel ^= 0x00ffffffu;
             }
             sheetOf(r, Sheet::OBJECTS) = std::move(icons);
         }},
    };
    world->stock.counts[Bomb] = 1;
    world->stock.counts[Gas] = 2;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(*world, resources);
        drawControlPanel(resources, *world);

        // New resources have no earlier strip to reuse, so this drawing is the reference. It takes
        // the current sheets and the current panel width, which some steps change.
        DrawingResources fresh;
        for (int32_t sheet = 0; sheet < SHEET_COUNT; ++sheet) {
            fresh.sheets[sheet] = resources.sheets[sheet];
        }
        createSurfaces(fresh, resources.panelBuffer.width);
        drawControlPanel(fresh, *world);
        ASSERT_TRUE(samePicture(resources.panelBuffer, fresh.panelBuffer));
    }
}

TEST_F(HudTest, GaugeBarsForTwentyFiveOfEachSex) {
    // H - h = 205 gives G = 100 and the gauge's bottom B = 174.
    world->state.viewHeight = 231;
    // 25 rats fill 50 of the 100 rows. The female bar stands on the bottom, rows 124 to 173, and
    // the male bar sits on top of it, rows 74 to 123; each has a grey edge row at both ends and 48
    // coloured rows between.
    addRats(25, Male);
    addRats(25, Female);
    addRats(10, Killer);  // never counted
    drawPopulationGauge(resources, *world, 26);
    const Surface& frame = resources.frameBuffer;
    const uint32_t grey = pixelOf(COLOUR_GREY);
    struct Row {
        int32_t y;
        uint32_t inside;  // the colour at x 230
    };
    const Row rows[] = {
        {74, grey},                 // gauge top = top of the male bar
        {75, pixelOf(0x00FF0000)},  // blue
        {122, pixelOf(0x00FF0000)},
        {123, grey},  // male bar's bottom edge
        {124, grey},  // female bar's top edge
        {125, pixelOf(0x00FF00FF)},
        {172, pixelOf(0x00FF00FF)},
        {173, grey},  // the gauge's bottom
    };
    // The gauge spans columns 224 to 235: both are grey sides, 230 is inside and 236 is already
    // outside.
    for (const Row& row : rows) {
        EXPECT_EQ(pixelAt(frame, 230, row.y), row.inside) << row.y;
        EXPECT_EQ(pixelAt(frame, 224, row.y), grey) << row.y;
        EXPECT_EQ(pixelAt(frame, 235, row.y), grey) << row.y;
        EXPECT_NE(pixelAt(frame, 236, row.y), grey) << row.y;
    }
    EXPECT_NE(pixelAt(frame, 230, 73), grey);
    EXPECT_NE(pixelAt(frame, 230, 174), grey);
}

TEST_F(HudTest, EmptyGaugeIsBlackInsideItsGreyFrame) {
    addRats(3, Killer);
    drawPopulationGauge(resources, *world, 26);
    // The bottom is exclusive: 294 - 26 - 31 = 237, so row 236 is the grey edge and row 235 the
    // last black one.
    const int32_t bottom = 294 - 26 - 31;
    EXPECT_EQ(pixelAt(resources.frameBuffer, 230, 100), pixelOf(COLOUR_BLACK));
    EXPECT_EQ(pixelAt(resources.frameBuffer, 230, bottom - 2), pixelOf(COLOUR_BLACK));
    EXPECT_EQ(pixelAt(resources.frameBuffer, 230, bottom - 1), pixelOf(COLOUR_GREY));
}

TEST_F(HudTest, ScoreIsCentredInItsBox) {
    drawScore(resources, 0);
    Surface zero = makeSurface(640, 666);
    drawText(zero, "0", Rect{4, 5, 64, 23}, ALIGN_CENTRE, COLOUR_WHITE, TextBackground::Transparent, COLOUR_BLACK);
    EXPECT_TRUE(blockCopied(resources.frameBuffer, 4, 5, 60, 18, zero, 4, 5));
    EXPECT_TRUE(anyPixel(resources.frameBuffer, Rect{4, 5, 64, 23}, COLOUR_WHITE));

    // This draws over the frame that already shows "0". Comparing with a text drawn on a new
    // surface proves that nothing of the old score remains.
    drawScore(resources, 1234560);
    Surface digits = makeSurface(640, 666);
    drawText(digits, "1234560", Rect{4, 5, 64, 23}, ALIGN_CENTRE, COLOUR_WHITE, TextBackground::Transparent,
             COLOUR_BLACK);
    EXPECT_TRUE(blockCopied(resources.frameBuffer, 4, 5, 60, 18, digits, 4, 5));
    EXPECT_EQ(pixelAt(resources.frameBuffer, 3, 5), pixelOf(COLOUR_BLACK)) << "fresh frame, outside the box";
}

TEST_F(HudTest, MinimapDotsForEveryLiveRat) {
    for (int32_t cell = 0; cell < CELL_COUNT; cell += 3) {
        world->grid.cells[cell] = static_cast<uint8_t>(cell % 7 == 0 ? Tunnel : Floor);
    }
    Surface background = makeSurface(65, 65);
    drawMinimapBackground(resources, background, world->grid, world->state.levelIndex);
    addRats(1, Male, 30, 50);       // cell (1, 2): pixels (3..4, 4..5)
    addRats(1, Female, 630, 630);   // cell (31, 31): pixels (63..64, 62..63)
    addRats(1, Killer, 110, 110);   // cell (5, 5)
    addRats(1, Female, 115, 105);   // same cell, later slot: paints over
    addRats(1, Male, 250, 250);
    // The fifth rat added is in slot 4. Its cell is (12, 12), so its dot would cover columns 25 to
    // 26 and rows 24 to 25, and the block compared below would show it in row 25.
    world->rats.rats[4].life = 0;   // dead: no dot
    MinimapShown shown;
    // The dots are first taken from the world into shown, and refreshMinimap then draws from shown
    // without seeing the world.
    takeMinimapDots(*world, 1, 0, shown);
    refreshMinimap(resources, shown);
    const Surface& map = resources.minimapFrame;
    struct Dot {
        int32_t x, y;
        Colour colour;
    };
    // These are the top left and bottom right pixels of each 2 by 2 dot. A cell (cx, cy) starts at
    // pixel (2 * cx + 1, 2 * cy), so (5, 5) gives (11, 10); it shows the female's colour because
    // her slot comes after the killer's.
    const Dot dots[] = {{3, 4, 0x00FF0000}, {4, 5, 0x00FF0000}, {63, 62, 0x00FF00FF},
                        {64, 63, 0x00FF00FF}, {11, 10, 0x00FF00FF}, {12, 11, 0x00FF00FF}};
    for (const Dot& dot : dots) {
        EXPECT_EQ(pixelAt(map, dot.x, dot.y), pixelOf(dot.colour)) << dot.x << "," << dot.y;
    }
    EXPECT_TRUE(blockCopied(map, 0, 0, 3, 65, background, 0, 0));
    EXPECT_TRUE(blockCopied(map, 25, 25, 2, 2, background, 25, 25)) << "dead rat";
    EXPECT_TRUE(blockCopied(map, 3, 6, 2, 1, background, 3, 6));

    // The map keeps the maze it was taken over, whatever the level is now.
    const MinimapShown kept = shown;
    world->grid = LevelGrid{};
    refreshMinimap(resources, kept);
    EXPECT_TRUE(blockCopied(map, 0, 0, 3, 65, background, 0, 0));

    world->state.idle = 1;
    takeMinimapDots(*world, 2, 0, shown);
    EXPECT_EQ(shown.dotCount, 0) << "no dots on the title screen";
}

TEST_F(HudTest, MinimapIsBlackUntilItsFirstRefreshAndKillerDotsAreBlack) {
    refreshMinimap(resources, MinimapShown{});
    EXPECT_TRUE(samePicture(resources.minimapFrame, makeSurface(65, 65)));
    addRats(1, Killer, 110, 110);
    MinimapShown shown;
    takeMinimapDots(*world, 1, 0, shown);
    refreshMinimap(resources, shown);
    EXPECT_EQ(pixelAt(resources.minimapFrame, 11, 10), pixelOf(COLOUR_BLACK));
}

TEST_F(HudTest, PauseBoxOnASmallClient) {
    Surface target = makeSurface(240, 320, 0x00336699);
    drawPauseOverlay(target);
    const uint32_t backdrop = pixelOf(0x00336699);
    for (int32_t y = 0; y < 320; ++y) {
        for (int32_t x = 0; x < 240; ++x) {
            // Box and shadow together measure 180 by 100 and are centred as one: (240 - 180) / 2 =
            // 30 and (320 - 100) / 2 = 110. The shadow is the box moved by 4 pixels both ways,
            // visible only to the right and below.
            const bool box = x >= 30 && x < 206 && y >= 110 && y < 206;
            const bool shadow = !box && x >= 34 && x < 210 && y >= 114 && y < 210;
            const uint32_t got = pixelAt(target, x, y);
            if (shadow) {
                ASSERT_EQ(got, pixelOf(COLOUR_BLACK)) << x << "," << y;
            } else if (!box) {
                ASSERT_EQ(got, backdrop) << x << "," << y;
            } else {
                ASSERT_TRUE(got == pixelOf(COLOUR_WHITE) || got == pixelOf(COLOUR_BLACK)) << x << "," << y;
            }
        }
    }
    EXPECT_TRUE(anyPixel(target, Rect{30, 110, 206, 206}, COLOUR_BLACK)) << "the word Paused";
    EXPECT_EQ(pixelAt(target, 31, 111), pixelOf(COLOUR_WHITE));
}

}  // namespace
}  // namespace sk
