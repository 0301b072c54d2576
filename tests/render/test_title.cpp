// The title screen and the set highlight on a 240 x 320 client.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "fixtures.h"
#include "render/text.h"
#include "render/title.h"
#include "support/fake_services.h"

namespace sk {
namespace {

using test::anyPixel;
using test::blockCopied;

// These colours hold red in the lowest byte, so 0x0000FFFF is red and green together. Surface
// pixels use another order, hence pixelOf in the comparisons.
constexpr Colour GREEN = 0x0000FF00;
constexpr Colour YELLOW = 0x0000FFFF;
constexpr Colour ICE = 0x00C4C4C4;
constexpr Colour RED = 0x000000FF;

bool inside(const Rect& r, int32_t x, int32_t y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

struct TitleTest : testing::Test {
    void SetUp() override {
        test::makeFixtureResources(resources, 240);
        const int16_t levels[10] = {9, 10, 24, 30, 39, 0, 0, 0, 0, 0};
        // The last five entries have the higher score, so a screen that sorted the table itself
        // would show the levels in the wrong rows.
        for (int32_t i = 0; i < 10; ++i) {
            scores.entries[i].level = levels[i];
            scores.entries[i].score = i < 5 ? 5 : 7;  // equal scores still get their rows
        }
        drawTitleScreen(resources, scores, target);
    }

    // Ten entries share the client's height less 130 rows: 190 / 10 puts them 19 apart.
    static int32_t rowTop(int32_t i) { return i * (320 - 130) / 10; }

    DrawingResources resources;
    HighScoreTable scores{};
    // The first fill is not the title's grey, so a background left unpainted would show.
    Surface target = makeSurface(240, 320, 0x00336699);
};

TEST_F(TitleTest, LogoAndSetIconsInPlace) {
    // Only 36 rows of the logo are compared, y 30 to 65, because the first entry's texts may start
    // at y 67.
    EXPECT_TRUE(blockCopied(target, 70, 30, 100, 36, sheetOf(resources, Sheet::TITLE), 0, 0));
    const int32_t iconX[4] = {10, 70, 130, 190};
    for (int32_t s = 0; s < 4; ++s) {
        SCOPED_TRACE(s);
        EXPECT_TRUE(blockCopied(target, iconX[s], 270, 40, 40, sheetOf(resources, Sheet::START), 40 * s, 0));
    }
    EXPECT_EQ(pixelAt(target, 0, 0), pixelOf(COLOUR_GREY));
    EXPECT_EQ(pixelAt(target, 239, 319), pixelOf(COLOUR_GREY));
    EXPECT_EQ(pixelAt(target, 69, 30), pixelOf(COLOUR_GREY));
    EXPECT_EQ(pixelAt(target, 170, 30), pixelOf(COLOUR_GREY));
}

// The prompt sits between the board's last row and the icons where there is
// room for it, and is left out on the device's screens.
TEST_F(TitleTest, PromptBetweenTheBoardAndTheIconsOnlyWhereItFits) {
    struct Case {
        int32_t w;
        int32_t h;
        bool shown;
    };
    for (const Case c : {Case{240, 320, false}, Case{240, 294, false}, Case{640, 640, true}, Case{320, 400, false},
                         Case{320, 480, true}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        Surface screen = makeSurface(c.w, c.h, COLOUR_BLACK);
        drawTitleScreen(resources, scores, screen);
        // Where the tenth entry's rank text ends. On a 320-high client that is 171 + 86 = 257,
        // which leaves 13 rows above the icons at 270, too few for the prompt.
        const int32_t boardBottom = 9 * (c.h - 130) / 10 + 86;
        const Rect prompt = titlePromptRect(c.w, c.h);
        EXPECT_EQ(prompt.bottom > prompt.top, c.shown);
        // Nothing white between the board and the icons but the prompt.
        bool white = false;
        for (int32_t y = boardBottom; y < setIconTop(c.h); ++y) {
            for (int32_t x = 0; x < c.w; ++x) {
                if (pixelAt(screen, x, y) == pixelOf(COLOUR_WHITE)) {
                    white = true;
                    // Where no prompt fits its rectangle is empty and contains no point, so a
                    // single white pixel fails here.
                    ASSERT_TRUE(inside(prompt, x, y)) << x << "," << y;
                }
            }
        }
        EXPECT_EQ(white, c.shown);
        if (c.shown) {
            EXPECT_GT(prompt.top, boardBottom);
            EXPECT_LT(prompt.bottom, setIconTop(c.h));
        }
    }
}

TEST_F(TitleTest, EveryTextLiesInItsRowRectangles) {
    const Rect logo{70, 30, 170, 70};
    const Rect icons{10, 270, 230, 310};
    int32_t rowsWithRank = 0;
    for (int32_t i = 0; i < 10; ++i) {
        const int32_t e = rowTop(i);
        // The black pass of the rank text, then its coloured copy one pixel up and left.
        const Rect rankBlack{15, e + 70, 65, e + 86};
        rowsWithRank += anyPixel(target, rankBlack, COLOUR_BLACK) ? 1 : 0;
        // The scan stops before x 94, where the level text starts, so that text's black is not
        // taken for the rank's. It covers 18 rows and entries are 19 apart, so no neighbour's scan
        // overlaps it.
        for (int32_t y = e + 69; y < e + 87; ++y) {
            for (int32_t x = 0; x < 94; ++x) {
                if (pixelAt(target, x, y) == pixelOf(COLOUR_BLACK)) {
                    ASSERT_TRUE(inside(rankBlack, x, y)) << "row " << i << " at " << x << "," << y;
                }
            }
        }
    }
    EXPECT_EQ(rowsWithRank, 10);
    EXPECT_EQ(rowTop(9), 171);

    for (int32_t y = 0; y < 320; ++y) {
        for (int32_t x = 0; x < 240; ++x) {
            if (pixelAt(target, x, y) == pixelOf(COLOUR_GREY) || inside(logo, x, y) || inside(icons, x, y)) {
                continue;
            }
            bool allowed = false;
            for (int32_t i = 0; i < 10 && !allowed; ++i) {
                const int32_t e = rowTop(i);
                // Each rectangle joins a black text's with that of its copy one pixel up and left:
                // {15, e + 70, 65, e + 86} and {14, e + 69, 64, e + 85} give the first.
                allowed = inside(Rect{14, e + 69, 65, e + 86}, x, y) || inside(Rect{94, e + 68, 145, e + 85}, x, y) ||
                          inside(Rect{139, e + 67, 195, e + 84}, x, y);
            }
            ASSERT_TRUE(allowed) << "stray pixel at " << x << "," << y;
        }
    }
}

TEST_F(TitleTest, RowColoursByLevelAndLevelsCountFromOne) {
    struct Case {
        int32_t row;
        Colour colour;
        const char* levelText;
    };
    const Case cases[] = {
        {0, GREEN, "Level 10"}, {1, YELLOW, "Level 11"}, {2, ICE, "Level 25"}, {3, RED, "Level 31"}, {4, RED, "Level 40"},
    };
    const Colour all[] = {GREEN, YELLOW, ICE, RED};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelText);
        const int32_t e = rowTop(c.row);
        const Rect rankRaised{14, e + 69, 64, e + 85};
        EXPECT_TRUE(anyPixel(target, rankRaised, c.colour));
        for (Colour other : all) {
            if (other != c.colour) {
                // The band is 19 rows high, the distance between entries. Its last row is e + 85
                // and the next entry's band starts at e + 86, so a neighbour's colour cannot fail
                // this row.
                EXPECT_FALSE(anyPixel(target, Rect{0, e + 67, 240, e + 86}, other));
            }
        }
        Surface expected = makeSurface(240, 320, COLOUR_GREY);
        // Black goes first: drawn second, it would cover parts of the coloured letters.
        drawText(expected, c.levelText, Rect{95, e + 69, 145, e + 85}, ALIGN_LEFT, COLOUR_BLACK,
                 TextBackground::Transparent, COLOUR_BLACK);
        drawText(expected, c.levelText, Rect{94, e + 68, 144, e + 84}, ALIGN_LEFT, c.colour,
                 TextBackground::Transparent, COLOUR_BLACK);
        // Below the logo, which the first row's texts overlap by a few rows.
        const int32_t top = std::max(e + 68, 70);
        // A width of 45 ends at x 138, just before the next column at 139, which the expected
        // surface lacks. The first row compares 15 rows from y 70, the others 17.
        EXPECT_TRUE(blockCopied(target, 94, top, 45, e + 85 - top, expected, 94, top));
    }
}

// Checks the levels on both sides of each change of colour: 9 and 10, 19 and 20, 29 and 30.
TEST_F(TitleTest, BoardRowColourBoundaries) {
    EXPECT_EQ(boardRowColour(9), GREEN);
    EXPECT_EQ(boardRowColour(10), YELLOW);
    EXPECT_EQ(boardRowColour(19), YELLOW);
    EXPECT_EQ(boardRowColour(20), ICE);
    EXPECT_EQ(boardRowColour(29), ICE);
    EXPECT_EQ(boardRowColour(30), RED);
    EXPECT_EQ(boardRowColour(39), RED);
}

TEST_F(TitleTest, SetHighlightOnTheSpotOfItsIcon) {
    test::FakeServices services;
    auto world = std::make_unique<World>();
    resetWorld(*world, services);
    world->state.levelIndex = 20;
    drawSetHighlight(resources, *world, target, 2);
    // Set 2 lies at 10 + 2 * 60 = 130, and its highlighted icon is in the sheet's second row, at y
    // 40.
    EXPECT_TRUE(blockCopied(target, 130, 270, 40, 40, sheetOf(resources, Sheet::START), 80, 40));
    // The neighbour must still show the plain icon drawn in SetUp.
    EXPECT_TRUE(blockCopied(target, 70, 270, 40, 40, sheetOf(resources, Sheet::START), 40, 0));
}

}  // namespace
}  // namespace sk
