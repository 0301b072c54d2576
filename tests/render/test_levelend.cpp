/*
 * Compares each level end drawing, pixel for pixel, with a picture built from basic fill and text
 * calls at fixed coordinates. Each case pairs a draw function with an expect function, and both
 * start from the same grey surface. The glyphs must be prepared before the first case runs.
 */
#include <gtest/gtest.h>

#include "render/levelend.h"
#include "render/text.h"
#include "render_qt/glyphs.h"

namespace sk {
namespace {

// The level end's lines, with their exact words, where they stand: centred
// across the whole client area in bands around its middle, "No bonus..."
// starting at the centre line.
TEST(LevelEndBox, LinesAndTheirPlaces) {
    prepareTextGlyphs();
    // Being constexpr, W can be used in the lambdas without a capture, which lets them convert to
    // plain function pointers.
    constexpr int32_t W = 240;
    constexpr int32_t H = 294;  // cx = 120, cy = 147
    struct Case {
        const char* name;
        void (*draw)(Surface&);
        void (*expect)(Surface&);
    };
    const Case cases[] = {
        {"box",
         [](Surface& s) { drawLevelEndBox(s, 12); },
         [](Surface& s) {
             // The shadow goes first, so the white box, 4 pixels up and left, covers all but its
             // right and bottom strips.
             fillRect(s, Rect{24, 91, 224, 211}, BLACK_BRUSH);
             fillRect(s, Rect{20, 87, 220, 207}, WHITE_BRUSH);
             drawText(s, "Well Done!", Rect{0, 107, W, 127}, ALIGN_CENTRE, COLOUR_BLACK, TextBackground::Opaque,
                      COLOUR_WHITE);
             drawText(s, "That took 12 seconds", Rect{0, 137, W, 157}, ALIGN_CENTRE, COLOUR_BLACK,
                      TextBackground::Opaque, COLOUR_WHITE);
         }},
        {"count",
         [](Surface& s) { drawBonusCount(s, 290); },
         [](Surface& s) {
             drawText(s, "290 bonus points", Rect{0, 167, W, 187}, ALIGN_CENTRE, COLOUR_BLACK,
                      TextBackground::Opaque, COLOUR_WHITE);
         }},
        {"no bonus",
         [](Surface& s) { drawNoBonus(s); },
         [](Surface& s) {
             drawTextAt(s, 120, 167, "No bonus...", COLOUR_BLACK, TextBackground::Opaque, COLOUR_WHITE);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface drawn = makeSurface(W, H, COLOUR_GREY);
        Surface expected = drawn;
        c.draw(drawn);
        c.expect(expected);
        EXPECT_EQ(drawn.pixels, expected.pixels);
        // Without this check, two untouched surfaces would compare equal and the case would pass.
        EXPECT_NE(drawn.pixels, makeSurface(W, H, COLOUR_GREY).pixels) << "nothing was drawn";
    }
}

}  // namespace
}  // namespace sk
