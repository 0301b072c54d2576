// The raster operations on small surfaces, pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "fixtures.h"
#include "platform/startup.h"
#include "render/shapes.h"
#include "render/surface.h"
#include "render/text.h"

namespace sk {
namespace {

using test::BLACK_PIXEL;
using test::blockCopied;
using test::codedPixel;
using test::codedSurface;
using test::samePicture;
using test::WHITE_PIXEL;

// Draws on surfaces of a few dozen pixels and compares the result with a picture found another
// way: coordinates put through codedPixel, the same drawing done in separate steps, or rectangles
// worked out by hand. Coded sources give a pixel that depends on its place, so a shifted copy
// shows up, while targets filled with this backdrop show what was left alone. The closing test
// repeats the drawing operations under setBand and holds each banded result against an unbanded
// one.
constexpr uint32_t BACKDROP = pixelOf(0x00336699);

// Inside `drawn` the target shows the coded source's (sx, sy) moved to
// (dx, dy); everywhere else its backdrop is untouched. The offsets are only
// worked out inside, where they are small.
void expectCopiedInto(const Surface& target, Rect drawn, int32_t dx, int32_t dy, int32_t sx, int32_t sy) {
    // Right and bottom are exclusive, so a drawn rectangle of {0, 0, 0, 0} means that the whole
    // target must still be backdrop. With dx = -2 and sx = 1, target column 0 must show source
    // column 0 + 2 + 1 = 3.
    for (int32_t y = 0; y < target.height; ++y) {
        for (int32_t x = 0; x < target.width; ++x) {
            const bool inside = x >= drawn.left && x < drawn.right && y >= drawn.top && y < drawn.bottom;
            const uint32_t want = inside ? codedPixel(x - dx + sx, y - dy + sy) : BACKDROP;
            // A failed ASSERT leaves this helper only; the caller's loop goes on to its next case.
            ASSERT_EQ(pixelAt(target, x, y), want) << "at " << x << "," << y;
        }
    }
}

// A game colour holds red in its lowest byte and blue in its third, a pixel word the reverse, with
// 0xff on top. Blue 0x00FF0000 thus becomes 0xff0000ff, while a grey such as C4C4C4 reads the same
// both ways.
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
    // The mask is read from (180, 20) on the sheet and the sprite from (180, 0), straight above
    // it.
    maskedDraw(target, 7, 11, sheet, 180, 20, 180, 0);
    int32_t kept = 0;
    int32_t shown = 0;
    for (int32_t j = 0; j < SPRITE_SIZE; ++j) {
        for (int32_t i = 0; i < SPRITE_SIZE; ++i) {
            const uint32_t got = pixelAt(target, 7 + i, 11 + j);
            // A white mask pixel leaves the background as it is under AND, and a black one clears
            // it so that the OR puts in the sprite's own colour.
            if (pixelAt(sheet, 180 + i, 20 + j) == WHITE_PIXEL) {
                EXPECT_EQ(got, pixelAt(before, 7 + i, 11 + j)) << i << "," << j;
                ++kept;
            } else {
                EXPECT_EQ(got, pixelAt(sheet, 180 + i, j)) << i << "," << j;
                ++shown;
            }
        }
    }
    // Both kinds of pixel must have turned up, or one branch above would have passed without
    // checking anything.
    EXPECT_GT(kept, 0);
    EXPECT_GT(shown, 0);
    // Nothing outside the sprite's square changes.
    Surface outside = target;
    // Putting the old square back over the sprite undoes the drawing, so any difference that
    // remains lies outside the square.
    copyBlock(outside, 7, 11, SPRITE_SIZE, SPRITE_SIZE, before, 7, 11, RasterOp::Copy);
    EXPECT_TRUE(samePicture(outside, before));
}

// Drawing in one pass must give what the mask's AND and then the sprite's OR
// give, wherever the target's edges cut the sprite or leave nothing of it.
TEST(MaskedDraw, OnePassAgreesWithAndThenOrWhereverItIsCut) {
    const Surface sheet = test::objectsFixture();
    // The target is 50 x 50, so a place at 50 starts on the first row or column past the edge and
    // nothing may be drawn; 45 leaves a corner of five by five pixels.
    const int32_t places[][2] = {{7, 11}, {-6, 11}, {40, 11}, {7, -13}, {7, 42}, {-15, -15}, {45, 45},
                                 {7, -20}, {7, 50}, {-20, 11}, {50, 11}, {7, -400}, {-400, -400}};
    for (const auto& place : places) {
        SCOPED_TRACE(testing::Message() << place[0] << "," << place[1]);
        Surface target = codedSurface(50, 50);
        Surface expected = target;
        maskedDraw(target, place[0], place[1], sheet, 180, 20, 180, 0);
        // The AND has to come first: done after the OR, the black parts of the mask would wipe out
        // the sprite just drawn.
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
    // Each drawn rectangle is the block cut to both surfaces. For "both corners" the block covers
    // target columns -1 to 4, but source column 0 falls on target column -1 + 2 = 1, so columns 1
    // to 4 remain, and rows 1 to 3 in the same way. In the last case INT32_MAX + 6 does not fit an
    // int32_t, so clipping must not rely on a plain 32-bit sum.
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
    // The source has 6 rows and the target 7. In "wider than both" the 50 rows asked for shrink to
    // the source's 6, landing on rows 1 to 6. In "one column short" a block 8 wide starts at
    // column 1, so 7 columns are left and column 0 must keep its backdrop: whole rows may not be
    // moved there although the widths agree.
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
    // Each call covers a single pixel, so pixel 0 sees only the AND and pixel 1 only the OR. In
    // the lowest byte, 0x0f and 0x33 give 0x03 under AND and 0x3f under OR.
    copyBlock(target, 0, 0, 1, 1, source, 0, 0, RasterOp::And);
    copyBlock(target, 1, 0, 1, 1, source, 1, 0, RasterOp::Or);
    EXPECT_EQ(target.pixels[0], 0xff000f03u);
    EXPECT_EQ(target.pixels[1], 0xff0fff3fu);
}

TEST(CopyBlock, AnEmptySourceLeavesTheTargetAsItWas) {
    Surface target = codedSurface(30, 30);
    const Surface before = target;
    // A default surface has no pixels, like the one loadPicture returns on failure, so a missing
    // picture must make drawing do nothing rather than read from an empty buffer.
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
            // At twice the size each source pixel covers a 2 x 2 square: target columns 0 and 1
            // both show source column 0, columns 2 and 3 show column 1.
            ASSERT_EQ(pixelAt(doubled, x, y), codedPixel(x / 2, y / 2)) << x << "," << y;
        }
    }
    Surface same = makeSurface(4, 2);
    // With equal sizes the stretch must come down to a plain copy.
    stretchBlock(same, 0, 0, 4, 2, source, 0, 0, 4, 2);
    EXPECT_TRUE(samePicture(same, source));

    // Half of the block lies left of the target: the rest lands where an
    // unclipped copy would have put it.
    Surface clipped = makeSurface(4, 4, 0x00336699);
    // Target column 0 is column 4 of the 8-wide block, which scales to source column 4 * 4 / 8 =
    // 2. Scaling must start from the unclipped block; starting at the target's edge would give
    // column 0 instead.
    stretchBlock(clipped, -4, 0, 8, 4, source, 0, 0, 4, 2);
    EXPECT_EQ(pixelAt(clipped, 0, 0), codedPixel(2, 0));
    EXPECT_EQ(pixelAt(clipped, 3, 3), codedPixel(3, 1));
}

TEST(OutlineRect, OnePixelOutlineOfAThreeByThreeSquare) {
    Surface target = makeSurface(5, 5, 0x00336699);
    outlineRect(target, Rect{0, 0, 3, 3}, WHITE_PEN, NULL_BRUSH);
    for (int32_t y = 0; y < 5; ++y) {
        for (int32_t x = 0; x < 5; ++x) {
            // The rectangle excludes its right and bottom, so the border runs along rows and
            // columns 0 and 2, and (1, 1) is the one pixel inside. The null brush must leave that
            // pixel as backdrop.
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
    // The border belongs to the rectangle as given, not to its visible part: column -3 and rows -3
    // and 8 lie off the 6 x 6 surface, so the right edge in column 2 is the only side to be seen.
    outlineRect(target, Rect{-3, -3, 3, 9}, WHITE_PEN, BLACK_BRUSH);
    EXPECT_EQ(pixelAt(target, 2, 0), WHITE_PIXEL);  // right edge, column 2
    EXPECT_EQ(pixelAt(target, 1, 3), BLACK_PIXEL);  // inside
    EXPECT_EQ(pixelAt(target, 3, 3), BACKDROP);
}

TEST(FillRect, FillsOnlyTheClippedRectangle) {
    Surface target = makeSurface(4, 3, 0x00336699);
    // Clipped to the 4 x 3 surface this leaves columns 0 and 1 of rows 1 and 2.
    fillRect(target, Rect{-5, 1, 2, 100}, GREY_BRUSH);
    // The null brush covers the whole surface after the grey fill and must change neither the grey
    // nor the backdrop.
    fillRect(target, Rect{0, 0, 4, 3}, NULL_BRUSH);
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 4; ++x) {
            EXPECT_EQ(pixelAt(target, x, y), x < 2 && y >= 1 ? pixelOf(COLOUR_GREY) : BACKDROP) << x << "," << y;
        }
    }
}

TEST(SetPixel, SetsOnePixelAndIgnoresPointsOutside) {
    Surface target = makeSurface(3, 3, 0x00336699);
    setPixel(target, 1, 2, 0x00FF0000);
    setPixel(target, -1, 0, 0x00FF0000);
    // Both coordinates need their own check: in a buffer held row by row, (3, 0) would otherwise
    // land on (0, 1), a valid pixel of the next row.
    setPixel(target, 3, 0, 0x00FF0000);
    setPixel(target, 0, 3, 0x00FF0000);
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 3; ++x) {
            EXPECT_EQ(pixelAt(target, x, y), x == 1 && y == 2 ? 0xff0000ffu : BACKDROP);
        }
    }
}

// Surfaces large enough to have their pages mapped ahead are made like any
// other, and asking for pages never changes what a buffer holds: not for a
// buffer too small to ask for, nor one that starts and ends inside a page.
TEST(Prefault, BuffersKeepTheirBytesAndLargeSurfacesTheirFill) {
    // At four bytes a pixel this takes 1,228,800 bytes, well above the 256 KiB that the cases
    // below treat as the size from which pages are asked for.
    const Surface large = makeSurface(1024, 300, 0x00336699);
    ASSERT_EQ(large.pixels.size(), size_t{1024} * 300);
    EXPECT_EQ(std::count(large.pixels.begin(), large.pixels.end(), BACKDROP), 1024 * 300);

    // A null pointer with no bytes must be accepted.
    prefaultPages(nullptr, 0);
    std::vector<uint32_t> buffer(size_t{1} << 20);
    for (size_t i = 0; i < buffer.size(); ++i) {
        // Multiplying by an odd number modulo 2^32 gives a different word for each index here, so
        // a page that was cleared or swapped with another would show in the comparison.
        buffer[i] = static_cast<uint32_t>(i * 2654435761u);
    }
    const std::vector<uint32_t> before = buffer;
    struct Case {
        const char* name;
        size_t offset;  // in bytes
        size_t bytes;
    };
    // The buffer holds 2^20 words, or 4 MiB. The last case ends at byte 4093 + 3,146,245 =
    // 3,150,338, still inside it, and its start is not even aligned to a word.
    const Case cases[] = {
        {"empty", 0, 0},
        {"small", 12, 4096},
        {"just below the size asked for", 0, 256 * 1024 - 4},
        {"large and whole", 0, buffer.size() * sizeof(uint32_t)},
        {"large, cut inside its first and last pages", 4093, 3 * 1024 * 1024 + 517},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The offsets count bytes, hence the cast; stepping a uint32_t pointer would move four
        // times as far.
        prefaultPages(reinterpret_cast<char*>(buffer.data()) + c.offset, c.bytes);
        // The whole buffer is compared, not just the range passed in, so a change to neighbouring
        // bytes on the same pages is caught too.
        EXPECT_EQ(std::memcmp(buffer.data(), before.data(), buffer.size() * sizeof(uint32_t)), 0);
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
        // A plain function pointer takes only lambdas without captures, so the sheet and the coded
        // surface come in as arguments.
        void (*draw)(Surface& target, const Surface& sheet, const Surface& coded);
    };
    // Positions are chosen for a target of 60 x 45. The copy within the surface reads rows 0 to 19
    // and writes from row 30 down, so it never reads a row it has already written, whatever the
    // band.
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
                 // Rows run from -3 to 56, so the first three points fall above the surface and
                 // the last twelve below its final row, 44.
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
             // The opaque background makes the band cut the filled cell as well as the glyphs.
             drawText(t, "4096", Rect{2, 14, 58, 32}, ALIGN_CENTRE, COLOUR_WHITE, TextBackground::Opaque, COLOUR_BLACK);
         }},
        {"text at a point",
         [](Surface& t, const Surface&, const Surface&) {
             drawTextAt(t, 5, 29, "No bonus", COLOUR_BLACK, TextBackground::Opaque, COLOUR_WHITE);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No band is set here, so this is the reference for what each row inside a band must show.
        Surface whole = codedSurface(60, 45);
        c.draw(whole, sheet, coded);
        ASSERT_FALSE(samePicture(whole, codedSurface(60, 45))) << "the case draws something";
        const Surface untouched = codedSurface(60, 45);
        // Height 1 tests each row by itself, and 45 equals the surface's own height.
        for (const int32_t rows : {1, 7, 16, 45}) {
            // Starting at -10 puts bands above the surface and across its top edge: with 7 rows
            // they are -10..-3, then -3..4. The last ones cross or pass the bottom in the same
            // way.
            for (int32_t top = -10; top < untouched.height + 10; top += rows) {
                SCOPED_TRACE(testing::Message() << "band " << top << ".." << top + rows);
                // Each band starts from a fresh copy, so rows drawn for an earlier band cannot
                // hide a row that this one missed or drew by mistake.
                Surface banded = untouched;
                setBand(banded, top, top + rows);
                c.draw(banded, sheet, coded);
                for (int32_t y = 0; y < banded.height; ++y) {
                    // The band's lower limit is exclusive: row top + rows must already be
                    // untouched.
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
