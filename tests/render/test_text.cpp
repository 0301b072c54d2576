// Text drawn from the glyph atlas on small surfaces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "fixtures.h"
#include "render/surface.h"
#include "render/text.h"

namespace sk {
namespace {

using test::BLACK_PIXEL;
using test::WHITE_PIXEL;

// Rows and columns of a surface that hold a given pixel.
Rect extentOf(const Surface& surface, uint32_t pixel) {
    // Starts inside out, so the first match sets all four sides. With no match right stays -1,
    // below left, which is how the tests recognise that nothing was drawn. Right and bottom end
    // one past the last match, as in the other rectangles.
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
            // Counts pixels that are neither the grey ground nor the text's red; a blended edge
            // between the two would be counted.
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
        // The box is 100 pixels wide, so a gap over 40 on the far side means the four digits take
        // less than 60. The near side may keep up to 3 empty pixels, since a glyph's ink need not
        // begin at the edge of its cell.
        if (c.align == ALIGN_LEFT) {
            EXPECT_LT(slackLeft, 4);
            EXPECT_GT(slackRight, 40);
        } else if (c.align == ALIGN_RIGHT) {
            EXPECT_LT(slackRight, 4);
            EXPECT_GT(slackLeft, 40);
        } else {
            // The two gaps may differ a little, as an odd remainder cannot be halved and the
            // glyphs may have uneven space at their sides.
            EXPECT_LE(std::abs(slackLeft - slackRight), 3);
        }
    }
}

TEST(DrawText, ClipsToItsRectangleAndFillsTheCellWhenOpaque) {
    Surface target = makeSurface(100, 40, COLOUR_GREY);
    // The text is far too long for a box 20 pixels wide, so its end has to be cut off at column
    // 30.
    drawText(target, "Paused Paused Paused", Rect{10, 10, 30, 30}, ALIGN_LEFT, COLOUR_BLACK, TextBackground::Opaque,
             0x0000FF00);
    const Rect black = extentOf(target, BLACK_PIXEL);
    const Rect green = extentOf(target, pixelOf(0x0000FF00));
    // Without these two checks a colour that was never drawn would pass: its extent of {100, 40,
    // -1, -1} satisfies all four limits in the loop below.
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
    // The opaque background marks where the cell begins, so its corner must be exactly the point
    // given. The ink can start further in, which is why it is only held to not lying left of or
    // above the point.
    const Rect cell = extentOf(target, BLACK_PIXEL);
    EXPECT_EQ(cell.left, 30);
    EXPECT_EQ(cell.top, 12);
    const Rect ink = extentOf(target, WHITE_PIXEL);
    ASSERT_LT(ink.left, ink.right);
    EXPECT_GE(ink.left, 30);
    EXPECT_GE(ink.top, 12);
}

TEST(DrawText, EmptySurfaceAndNoTextAreHarmless) {
    // This surface has no size and no pixels, so both calls must return without writing; there is
    // nothing to compare afterwards.
    Surface empty;
    drawText(empty, "1", Rect{0, 0, 10, 10}, ALIGN_CENTRE, COLOUR_WHITE, TextBackground::Opaque, COLOUR_BLACK);
    drawTextAt(empty, 0, 0, "1", COLOUR_WHITE, TextBackground::Opaque, COLOUR_BLACK);
    Surface target = makeSurface(10, 10, COLOUR_GREY);
    drawText(target, nullptr, Rect{0, 0, 10, 10}, ALIGN_CENTRE, COLOUR_WHITE, TextBackground::Opaque, COLOUR_BLACK);
    // A right side of -1 is what extentOf leaves when no pixel matched, so no white text was drawn
    // for the null string.
    EXPECT_EQ(extentOf(target, WHITE_PIXEL).right, -1);
}

}  // namespace
}  // namespace sk
