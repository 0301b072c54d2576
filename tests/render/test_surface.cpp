// The raster operations on small surfaces, pixel by pixel.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "render/surface.h"

namespace sk {
namespace {

using test::BLACK_PIXEL;
using test::blockCopied;
using test::codedPixel;
using test::codedSurface;
using test::samePicture;
using test::WHITE_PIXEL;

constexpr uint32_t BACKDROP = pixelOf(0x00336699);

// Inside `drawn` the target shows the coded source's (sx, sy) moved to
// (dx, dy); everywhere else its backdrop is untouched. The offsets are only
// worked out inside, where they are small.
void expectCopiedInto(const Surface& target, Rect drawn, int32_t dx, int32_t dy, int32_t sx, int32_t sy) {
    for (int32_t y = 0; y < target.height; ++y) {
        for (int32_t x = 0; x < target.width; ++x) {
            const bool inside = x >= drawn.left && x < drawn.right && y >= drawn.top && y < drawn.bottom;
            const uint32_t want = inside ? codedPixel(x - dx + sx, y - dy + sy) : BACKDROP;
            ASSERT_EQ(pixelAt(target, x, y), want) << "at " << x << "," << y;
        }
    }
}

TEST(Colours, GameColoursTurnIntoPixelWords) {
    EXPECT_EQ(pixelOf(0x00FF0000), 0xff0000ffu);  // blue
    EXPECT_EQ(pixelOf(0x000000FF), 0xffff0000u);  // red
    EXPECT_EQ(pixelOf(0x0000FF00), 0xff00ff00u);  // green
    EXPECT_EQ(pixelOf(0x00C4C4C4), 0xffc4c4c4u);
}

TEST(MaskedDraw, WhiteMaskKeepsTheBackgroundAndBlackMaskShowsTheSprite) {
    const Surface sheet = test::objectsFixture();
    Surface target = codedSurface(50, 50);  // a background unlike any sprite
    const Surface before = target;
    maskedDraw(target, 7, 11, sheet, 180, 20, 180, 0);
    int32_t kept = 0;
    int32_t shown = 0;
    for (int32_t j = 0; j < SPRITE_SIZE; ++j) {
        for (int32_t i = 0; i < SPRITE_SIZE; ++i) {
            const uint32_t got = pixelAt(target, 7 + i, 11 + j);
            if (pixelAt(sheet, 180 + i, 20 + j) == WHITE_PIXEL) {
                EXPECT_EQ(got, pixelAt(before, 7 + i, 11 + j)) << i << "," << j;
                ++kept;
            } else {
                EXPECT_EQ(got, pixelAt(sheet, 180 + i, j)) << i << "," << j;
                ++shown;
            }
        }
    }
    EXPECT_GT(kept, 0);
    EXPECT_GT(shown, 0);
    // Nothing outside the sprite's square changes.
    Surface outside = target;
    copyBlock(outside, 7, 11, SPRITE_SIZE, SPRITE_SIZE, before, 7, 11, RasterOp::Copy);
    EXPECT_TRUE(samePicture(outside, before));
}

// Drawing in one pass must give what the mask's AND and then the sprite's OR
// give, wherever the target's edges cut the sprite or leave nothing of it.
TEST(MaskedDraw, OnePassAgreesWithAndThenOrWhereverItIsCut) {
    const Surface sheet = test::objectsFixture();
    const int32_t places[][2] = {{7, 11}, {-6, 11}, {40, 11}, {7, -13}, {7, 42}, {-15, -15}, {45, 45},
                                 {7, -20}, {7, 50}, {-20, 11}, {50, 11}, {7, -400}, {-400, -400}};
    for (const auto& place : places) {
        SCOPED_TRACE(testing::Message() << place[0] << "," << place[1]);
        Surface target = codedSurface(50, 50);
        Surface expected = target;
        maskedDraw(target, place[0], place[1], sheet, 180, 20, 180, 0);
        copyBlock(expected, place[0], place[1], SPRITE_SIZE, SPRITE_SIZE, sheet, 180, 20, RasterOp::And);
        copyBlock(expected, place[0], place[1], SPRITE_SIZE, SPRITE_SIZE, sheet, 180, 0, RasterOp::Or);
        EXPECT_TRUE(samePicture(target, expected));
    }
}

// A 6 x 5 block from a coded 8 x 6 source into a 10 x 7 target, placed so
// that one edge of one surface cuts it each time.
TEST(CopyBlock, ClipsToEveryEdgeOfBothSurfaces) {
    struct Case {
        const char* name;
        int32_t dx, dy, sx, sy;
        Rect drawn;  // target pixels that must come from the source
    };
    const Case cases[] = {
        {"inside both", 2, 1, 1, 1, {2, 1, 8, 6}},
        {"target left", -2, 1, 1, 1, {0, 1, 4, 6}},
        {"target right", 7, 1, 1, 1, {7, 1, 10, 6}},
        {"target top", 2, -3, 1, 1, {2, 0, 8, 2}},
        {"target bottom", 2, 4, 1, 0, {2, 4, 8, 7}},
        {"source left", 2, 1, -4, 1, {6, 1, 8, 6}},
        {"source right", 2, 1, 5, 1, {2, 1, 5, 6}},
        {"source top", 2, 1, 1, -2, {2, 3, 8, 6}},
        {"source bottom", 2, 1, 1, 3, {2, 1, 8, 4}},
        {"both corners", -1, -1, -2, -2, {1, 1, 5, 4}},
        {"wholly outside the target", 10, 0, 0, 0, {0, 0, 0, 0}},
        {"wholly outside the source", 0, 0, 0, 6, {0, 0, 0, 0}},
        {"far beyond any size", INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX, {0, 0, 0, 0}},
    };
    const Surface source = codedSurface(8, 6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface target = makeSurface(10, 7, 0x00336699);
        copyBlock(target, c.dx, c.dy, 6, 5, source, c.sx, c.sy, RasterOp::Copy);
        expectCopiedInto(target, c.drawn, c.dx, c.dy, c.sx, c.sy);
    }
}

// Rows that span two surfaces of one width are moved as one block; the rows
// around them and every clipped edge must stay as a row-by-row copy leaves them.
TEST(CopyBlock, WholeRowsBetweenSurfacesOfOneWidth) {
    struct Case {
        const char* name;
        int32_t dx, dy, width, height, sx, sy;
        Rect drawn;
    };
    const Case cases[] = {
        {"rows moved down", 0, 2, 8, 3, 0, 0, {0, 2, 8, 5}},
        {"rows moved up", 0, 0, 8, 4, 0, 2, {0, 0, 8, 4}},
        {"wider than both, clipped to the rows", 0, 1, 50, 50, 0, 0, {0, 1, 8, 7}},
        {"source bottom cuts the rows", 0, 0, 8, 9, 0, 3, {0, 0, 8, 3}},
        {"target top cuts the rows", 0, -2, 8, 4, 0, 0, {0, 0, 8, 2}},
        {"one column short", 1, 1, 8, 3, 0, 0, {1, 1, 8, 4}},
    };
    const Surface source = codedSurface(8, 6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface target = makeSurface(8, 7, 0x00336699);
        copyBlock(target, c.dx, c.dy, c.width, c.height, source, c.sx, c.sy, RasterOp::Copy);
        expectCopiedInto(target, c.drawn, c.dx, c.dy, c.sx, c.sy);
    }
}

TEST(CopyBlock, AndAndOrCombineBitwise) {
    Surface target = makeSurface(2, 1);
    target.pixels = {0xff0f0f0fu, 0xff0f0f0fu};
    Surface source = makeSurface(2, 1);
    source.pixels = {0xff00ff33u, 0xff00ff33u};
    copyBlock(target, 0, 0, 1, 1, source, 0, 0, RasterOp::And);
    copyBlock(target, 1, 0, 1, 1, source, 1, 0, RasterOp::Or);
    EXPECT_EQ(target.pixels[0], 0xff000f03u);
    EXPECT_EQ(target.pixels[1], 0xff0fff3fu);
}

TEST(CopyBlock, AnEmptySourceLeavesTheTargetAsItWas) {
    Surface target = codedSurface(30, 30);
    const Surface before = target;
    const Surface missing;
    copyBlock(target, 0, 0, 20, 20, missing, 0, 0, RasterOp::Copy);
    maskedDraw(target, 5, 5, missing, 0, 20, 0, 0);
    stretchBlock(target, 0, 0, 30, 30, missing, 0, 0, 240, 26);
    EXPECT_TRUE(samePicture(target, before));
}

TEST(StretchBlock, ScalesByNearestNeighbourAndClips) {
    const Surface source = codedSurface(4, 2);
    Surface doubled = makeSurface(8, 4);
    stretchBlock(doubled, 0, 0, 8, 4, source, 0, 0, 4, 2);
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 8; ++x) {
            ASSERT_EQ(pixelAt(doubled, x, y), codedPixel(x / 2, y / 2)) << x << "," << y;
        }
    }
    Surface same = makeSurface(4, 2);
    stretchBlock(same, 0, 0, 4, 2, source, 0, 0, 4, 2);
    EXPECT_TRUE(samePicture(same, source));

    // Half of the block lies left of the target: the rest lands where an
    // unclipped copy would have put it.
    Surface clipped = makeSurface(4, 4, 0x00336699);
    stretchBlock(clipped, -4, 0, 8, 4, source, 0, 0, 4, 2);
    EXPECT_EQ(pixelAt(clipped, 0, 0), codedPixel(2, 0));
    EXPECT_EQ(pixelAt(clipped, 3, 3), codedPixel(3, 1));
}

TEST(OutlineRect, OnePixelOutlineOfAThreeByThreeSquare) {
    Surface target = makeSurface(5, 5, 0x00336699);
    outlineRect(target, Rect{0, 0, 3, 3}, WHITE_PEN, NULL_BRUSH);
    for (int32_t y = 0; y < 5; ++y) {
        for (int32_t x = 0; x < 5; ++x) {
            const bool border = x < 3 && y < 3 && !(x == 1 && y == 1);
            EXPECT_EQ(pixelAt(target, x, y), border ? WHITE_PIXEL : BACKDROP) << x << "," << y;
        }
    }
    outlineRect(target, Rect{0, 0, 3, 3}, BLACK_PEN, WHITE_BRUSH);
    EXPECT_EQ(pixelAt(target, 1, 1), WHITE_PIXEL);
    EXPECT_EQ(pixelAt(target, 0, 1), BLACK_PIXEL);
}

TEST(OutlineRect, EmptyAndClippedRectangles) {
    Surface target = makeSurface(6, 6, 0x00336699);
    const Surface before = target;
    outlineRect(target, Rect{2, 4, 5, 4}, WHITE_PEN, WHITE_BRUSH);  // no height
    outlineRect(target, Rect{4, 1, 2, 5}, WHITE_PEN, WHITE_BRUSH);  // left of its own left
    EXPECT_TRUE(samePicture(target, before));
    outlineRect(target, Rect{-3, -3, 3, 9}, WHITE_PEN, BLACK_BRUSH);
    EXPECT_EQ(pixelAt(target, 2, 0), WHITE_PIXEL);  // right edge, column 2
    EXPECT_EQ(pixelAt(target, 1, 3), BLACK_PIXEL);  // inside
    EXPECT_EQ(pixelAt(target, 3, 3), BACKDROP);
}

TEST(FillRect, FillsOnlyTheClippedRectangle) {
    Surface target = makeSurface(4, 3, 0x00336699);
    fillRect(target, Rect{-5, 1, 2, 100}, GREY_BRUSH);
    fillRect(target, Rect{0, 0, 4, 3}, NULL_BRUSH);
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 4; ++x) {
            EXPECT_EQ(pixelAt(target, x, y), x < 2 && y >= 1 ? pixelOf(COLOUR_GREY) : BACKDROP) << x << "," << y;
        }
    }
}

TEST(FillEllipse, CircleStaysInsideItsSquareAndIsSymmetric) {
    constexpr uint32_t MAGENTA = pixelOf(0x00FF00FF);
    Surface target = makeSurface(40, 40, 0x00336699);
    fillEllipse(target, Rect{10, 10, 30, 30}, NULL_PEN, solidBrush(0x00FF00FF));
    int32_t filled = 0;
    for (int32_t y = 0; y < 40; ++y) {
        for (int32_t x = 0; x < 40; ++x) {
            const bool in = pixelAt(target, x, y) == MAGENTA;
            filled += in ? 1 : 0;
            if (x < 10 || x >= 30 || y < 10 || y >= 30) {
                ASSERT_FALSE(in) << x << "," << y;
            }
            ASSERT_EQ(in, pixelAt(target, 39 - x, y) == MAGENTA) << x << "," << y;
            ASSERT_EQ(in, pixelAt(target, y, x) == MAGENTA) << x << "," << y;
        }
    }
    // Touches the middle of each side, not the corners; about pi r^2.
    EXPECT_EQ(pixelAt(target, 10, 20), MAGENTA);
    EXPECT_EQ(pixelAt(target, 20, 29), MAGENTA);
    EXPECT_EQ(pixelAt(target, 10, 10), BACKDROP);
    EXPECT_NEAR(filled, 314, 20);

    // A pen draws the border and leaves the middle to the brush.
    fillEllipse(target, Rect{10, 10, 30, 30}, WHITE_PEN, BLACK_BRUSH);
    EXPECT_EQ(pixelAt(target, 10, 20), WHITE_PIXEL);
    EXPECT_EQ(pixelAt(target, 20, 10), WHITE_PIXEL);
    EXPECT_EQ(pixelAt(target, 20, 20), BLACK_PIXEL);
}

TEST(FillEllipse, ClippedAtTheSurfaceEdge) {
    Surface target = makeSurface(10, 10, 0x00336699);
    fillEllipse(target, Rect{-54 + 3, -54 + 3, 54 + 3, 54 + 3}, NULL_PEN, WHITE_BRUSH);
    EXPECT_EQ(pixelAt(target, 0, 0), WHITE_PIXEL);
    EXPECT_EQ(pixelAt(target, 9, 9), WHITE_PIXEL);
}

// Without a pen every pixel whose centre lies inside the ellipse is filled
// and no other, wherever the surface cuts it: the rows are found by stepping
// and mirroring, checked here against the plain inequality per pixel.
TEST(FillEllipse, BrushFillsExactlyThePixelCentresInside) {
    const Rect rects[] = {
        {3, 4, 27, 22},     // wider than tall, even sizes
        {5, 2, 14, 29},     // taller than wide, odd width
        {-9, -7, 15, 12},   // cut at the left and top
        {12, 14, 41, 45},   // cut at the right and bottom
        {-20, 5, 50, 18},   // wider than the surface
        {8, 8, 9, 9},       // a single pixel
        {10, 1, 12, 30},    // two columns
        {-40, -40, -2, -2}, // wholly outside
    };
    constexpr uint32_t INK = pixelOf(0x00FF00FF);
    for (const Rect& r : rects) {
        SCOPED_TRACE(testing::Message() << r.left << "," << r.top << "," << r.right << "," << r.bottom);
        Surface target = makeSurface(30, 32, 0x00336699);
        fillEllipse(target, r, NULL_PEN, solidBrush(0x00FF00FF));
        const int64_t a = r.right - r.left;
        const int64_t b = r.bottom - r.top;
        for (int32_t y = 0; y < target.height; ++y) {
            for (int32_t x = 0; x < target.width; ++x) {
                const int64_t dx = 2 * x + 1 - (r.left + r.right);
                const int64_t dy = 2 * y + 1 - (r.top + r.bottom);
                const bool inside = dx * dx * b * b + dy * dy * a * a <= a * a * b * b;
                ASSERT_EQ(pixelAt(target, x, y) == INK, inside) << "at " << x << "," << y;
            }
        }
    }
}

TEST(SetPixel, SetsOnePixelAndIgnoresPointsOutside) {
    Surface target = makeSurface(3, 3, 0x00336699);
    setPixel(target, 1, 2, 0x00FF0000);
    setPixel(target, -1, 0, 0x00FF0000);
    setPixel(target, 3, 0, 0x00FF0000);
    setPixel(target, 0, 3, 0x00FF0000);
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 3; ++x) {
            EXPECT_EQ(pixelAt(target, x, y), x == 1 && y == 2 ? 0xff0000ffu : BACKDROP);
        }
    }
}

// Rows and columns of a surface that hold a given pixel.
Rect extentOf(const Surface& surface, uint32_t pixel) {
    Rect extent{surface.width, surface.height, -1, -1};
    for (int32_t y = 0; y < surface.height; ++y) {
        for (int32_t x = 0; x < surface.width; ++x) {
            if (pixelAt(surface, x, y) == pixel) {
                extent.left = std::min(extent.left, x);
                extent.top = std::min(extent.top, y);
                extent.right = std::max(extent.right, x + 1);
                extent.bottom = std::max(extent.bottom, y + 1);
            }
        }
    }
    return extent;
}

TEST(DrawText, GlyphsInTheExactColourInsideTheRectangle) {
    struct Case {
        const char* name;
        int32_t align;
    };
    const Case cases[] = {{"left", ALIGN_LEFT}, {"right", ALIGN_RIGHT}, {"centre", ALIGN_CENTRE}};
    const Rect box{20, 10, 120, 28};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface target = makeSurface(140, 40, COLOUR_GREY);
        drawText(target, "1234", box, c.align, 0x000000FF, TextBackground::Transparent, COLOUR_BLACK);
        int32_t other = 0;
        for (uint32_t pixel : target.pixels) {
            other += pixel != pixelOf(COLOUR_GREY) && pixel != 0xffff0000u ? 1 : 0;
        }
        EXPECT_EQ(other, 0) << "no smoothing: every drawn pixel is the text colour";
        const Rect ink = extentOf(target, 0xffff0000u);
        ASSERT_LT(ink.left, ink.right) << "something was drawn";
        EXPECT_GE(ink.left, box.left);
        EXPECT_LE(ink.right, box.right);
        EXPECT_GE(ink.top, box.top);
        EXPECT_LE(ink.bottom, box.bottom);
        const int32_t slackLeft = ink.left - box.left;
        const int32_t slackRight = box.right - ink.right;
        if (c.align == ALIGN_LEFT) {
            EXPECT_LT(slackLeft, 4);
            EXPECT_GT(slackRight, 40);
        } else if (c.align == ALIGN_RIGHT) {
            EXPECT_LT(slackRight, 4);
            EXPECT_GT(slackLeft, 40);
        } else {
            EXPECT_LE(std::abs(slackLeft - slackRight), 3);
        }
    }
}

TEST(DrawText, ClipsToItsRectangleAndFillsTheCellWhenOpaque) {
    Surface target = makeSurface(100, 40, COLOUR_GREY);
    drawText(target, "Paused Paused Paused", Rect{10, 10, 30, 30}, ALIGN_LEFT, COLOUR_BLACK, TextBackground::Opaque,
             0x0000FF00);
    const Rect black = extentOf(target, BLACK_PIXEL);
    const Rect green = extentOf(target, pixelOf(0x0000FF00));
    ASSERT_LT(black.left, black.right);
    ASSERT_LT(green.left, green.right);
    for (const Rect& r : {black, green}) {
        EXPECT_GE(r.left, 10);
        EXPECT_LE(r.right, 30);
        EXPECT_GE(r.top, 10);
        EXPECT_LE(r.bottom, 30);
    }
    EXPECT_EQ(green.left, 10) << "the text's cell starts at the rectangle's left";
}

TEST(DrawTextAt, TopLeftCornerAtThePoint) {
    Surface target = makeSurface(120, 40, COLOUR_GREY);
    drawTextAt(target, 30, 12, "No bonus...", COLOUR_WHITE, TextBackground::Opaque, COLOUR_BLACK);
    const Rect cell = extentOf(target, BLACK_PIXEL);
    EXPECT_EQ(cell.left, 30);
    EXPECT_EQ(cell.top, 12);
    const Rect ink = extentOf(target, WHITE_PIXEL);
    ASSERT_LT(ink.left, ink.right);
    EXPECT_GE(ink.left, 30);
    EXPECT_GE(ink.top, 12);
}

TEST(DrawText, EmptySurfaceAndNoTextAreHarmless) {
    Surface empty;
    drawText(empty, "1", Rect{0, 0, 10, 10}, ALIGN_CENTRE, COLOUR_WHITE, TextBackground::Opaque, COLOUR_BLACK);
    drawTextAt(empty, 0, 0, "1", COLOUR_WHITE, TextBackground::Opaque, COLOUR_BLACK);
    Surface target = makeSurface(10, 10, COLOUR_GREY);
    drawText(target, nullptr, Rect{0, 0, 10, 10}, ALIGN_CENTRE, COLOUR_WHITE, TextBackground::Opaque, COLOUR_BLACK);
    EXPECT_EQ(extentOf(target, WHITE_PIXEL).right, -1);
}

// Rows worked out once must fill the very pixels the ellipse fill gives,
// for boxes of every shape and wherever the target or a band cuts them;
// boxes too large to keep get no rows and draw nothing.
TEST(DiscRows, FillWhatTheEllipseFillGives) {
    const int32_t sizes[][2] = {{1, 1}, {2, 2}, {3, 8}, {7, 2}, {60, 60}, {61, 45}, {124, 124}, {256, 255}};
    const int32_t places[][2] = {{5, 4}, {-30, -20}, {40, 50}, {-200, 10}, {10, 300}};
    const int32_t bands[][2] = {{0, 1 << 30}, {37, 101}, {-5, 3}, {120, 121}};
    for (const auto& size : sizes) {
        DiscRows rows;
        makeDiscRows(rows, size[0], size[1]);
        ASSERT_EQ(rows.height, size[1]);
        for (const auto& place : places) {
            for (const auto& band : bands) {
                SCOPED_TRACE(testing::Message() << size[0] << "x" << size[1] << " at " << place[0] << ","
                                                << place[1] << ", band " << band[0] << ".." << band[1]);
                Surface want = codedSurface(150, 130);
                Surface got = want;
                setBand(want, band[0], band[1]);
                setBand(got, band[0], band[1]);
                fillEllipse(want, Rect{place[0], place[1], place[0] + size[0], place[1] + size[1]}, NULL_PEN,
                            WHITE_BRUSH);
                fillDiscRows(got, place[0], place[1], rows, WHITE_BRUSH);
                EXPECT_TRUE(samePicture(got, want));
            }
        }
    }
    struct Refused {
        int32_t width, height;
    };
    for (const Refused refused : {Refused{0, 5}, Refused{5, 0}, Refused{-3, 4}, Refused{257, 10}, Refused{10, 257}}) {
        DiscRows rows;
        makeDiscRows(rows, 8, 8);
        makeDiscRows(rows, refused.width, refused.height);
        EXPECT_EQ(rows.height, 0) << refused.width << "x" << refused.height;
        Surface target = codedSurface(20, 20);
        fillDiscRows(target, 0, 0, rows, WHITE_BRUSH);
        EXPECT_TRUE(samePicture(target, codedSurface(20, 20)));
    }
}

// Drawn with a band set, an operation must draw inside the band what it
// draws there without one, and leave every row outside the band as it was:
// each operation below is drawn both ways, in bands that cut it and that
// cross the surface's own edges.
TEST(Bands, EveryOperationDrawsBandByBandWhatItDrawsWhole) {
    const Surface sheet = test::objectsFixture();
    const Surface coded = codedSurface(90, 70);
    struct Case {
        const char* name;
        void (*draw)(Surface& target, const Surface& sheet, const Surface& coded);
    };
    const Case cases[] = {
        {"copy", [](Surface& t, const Surface&, const Surface& c) { copyBlock(t, -5, 9, 60, 50, c, 3, 4, RasterOp::Copy); }},
        {"copy of whole rows", [](Surface& t, const Surface&, const Surface& c) { copyBlock(t, 0, -8, 90, 70, c, 0, 0, RasterOp::Copy); }},
        {"and", [](Surface& t, const Surface&, const Surface& c) { copyBlock(t, 10, 20, 30, 35, c, 0, 0, RasterOp::And); }},
        {"or", [](Surface& t, const Surface&, const Surface& c) { copyBlock(t, 10, -3, 30, 35, c, 0, 0, RasterOp::Or); }},
        {"copy within the surface",
         [](Surface& t, const Surface&, const Surface&) { copyBlock(t, 4, 30, 40, 20, t, 0, 0, RasterOp::Copy); }},
        {"stretch", [](Surface& t, const Surface&, const Surface& c) { stretchBlock(t, 3, 5, 70, 55, c, 0, 0, 30, 20); }},
        {"fill", [](Surface& t, const Surface&, const Surface&) { fillRect(t, Rect{-4, 7, 61, 49}, GREY_BRUSH); }},
        {"upright line", [](Surface& t, const Surface&, const Surface&) { fillRect(t, Rect{33, -2, 34, 44}, WHITE_BRUSH); }},
        {"outline",
         [](Surface& t, const Surface&, const Surface&) { outlineRect(t, Rect{5, 6, 55, 47}, WHITE_PEN, BLACK_BRUSH); }},
        {"disc", [](Surface& t, const Surface&, const Surface&) { fillEllipse(t, Rect{-9, 3, 41, 53}, NULL_PEN, WHITE_BRUSH); }},
        {"disc over the top", [](Surface& t, const Surface&, const Surface&) { fillEllipse(t, Rect{20, -30, 60, 22}, NULL_PEN, GREY_BRUSH); }},
        {"ellipse with a border",
         [](Surface& t, const Surface&, const Surface&) { fillEllipse(t, Rect{2, 4, 57, 41}, BLACK_PEN, WHITE_BRUSH); }},
        {"pixels",
         [](Surface& t, const Surface&, const Surface&) {
             for (int32_t i = 0; i < 60; ++i) {
                 setPixel(t, i, i - 3, COLOUR_WHITE);
             }
         }},
        {"sprites",
         [](Surface& t, const Surface& sh, const Surface&) {
             maskedDraw(t, 7, 11, sh, 180, 20, 180, 0);
             maskedDraw(t, 30, -6, sh, 40, 20, 40, 0);
             maskedDraw(t, 45, 38, sh, 0, 20, 0, 0);
         }},
        {"text",
         [](Surface& t, const Surface&, const Surface&) {
             drawText(t, "4096", Rect{2, 14, 58, 32}, ALIGN_CENTRE, COLOUR_WHITE, TextBackground::Opaque, COLOUR_BLACK);
         }},
        {"text at a point",
         [](Surface& t, const Surface&, const Surface&) {
             drawTextAt(t, 5, 29, "No bonus", COLOUR_BLACK, TextBackground::Opaque, COLOUR_WHITE);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface whole = codedSurface(60, 45);
        c.draw(whole, sheet, coded);
        ASSERT_FALSE(samePicture(whole, codedSurface(60, 45))) << "the case draws something";
        const Surface untouched = codedSurface(60, 45);
        for (const int32_t rows : {1, 7, 16, 45}) {
            for (int32_t top = -10; top < untouched.height + 10; top += rows) {
                SCOPED_TRACE(testing::Message() << "band " << top << ".." << top + rows);
                Surface banded = untouched;
                setBand(banded, top, top + rows);
                c.draw(banded, sheet, coded);
                for (int32_t y = 0; y < banded.height; ++y) {
                    const Surface& want = y >= top && y < top + rows ? whole : untouched;
                    for (int32_t x = 0; x < banded.width; ++x) {
                        ASSERT_EQ(pixelAt(banded, x, y), pixelAt(want, x, y)) << "at " << x << "," << y;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace sk
