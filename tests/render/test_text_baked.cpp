// The glyph atlas baked for the browser build draws the desktop's pixels, and
// bytes that are not such an atlas are refused without touching the one in
// use.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "render/surface.h"
#include "render/text.h"
#include "render_qt/glyphs.h"

namespace sk {
namespace {

// Every printable glyph, a byte outside them, the three alignments, both
// backgrounds and clipping at every edge: the screens' text and its corners.
Surface drawnSamples() {
    Surface surface = makeSurface(260, 120, 0x00204060);
    const char* all = " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
    drawTextAt(surface, 0, 0, all, COLOUR_WHITE, TextBackground::Transparent, COLOUR_BLACK);
    drawTextAt(surface, -3, 18, all + 40, 0x0000FFFF, TextBackground::Opaque, COLOUR_GREY);
    drawText(surface, "Score: 1234567", Rect{10, 36, 250, 54}, ALIGN_RIGHT, COLOUR_BLACK, TextBackground::Opaque,
             COLOUR_LIGHT_GREY);
    drawText(surface, "We win!", Rect{0, 56, 260, 80}, ALIGN_CENTRE, 0x000000FF, TextBackground::Transparent,
             COLOUR_BLACK);
    drawText(surface, "Level 12 \x7f\xe9", Rect{200, 84, 230, 96}, ALIGN_LEFT, COLOUR_WHITE,
             TextBackground::Opaque, COLOUR_BLACK);
    drawTextAt(surface, 240, 110, "clipped", COLOUR_WHITE, TextBackground::Opaque, COLOUR_BLACK);
    return surface;
}

class BakedGlyphAtlas : public testing::Test {
protected:
    void SetUp() override {
        prepareTextGlyphs();
        baked = bakedGlyphAtlas();
        ASSERT_FALSE(baked.empty());
        desktop = drawnSamples();
    }
    // The atlas in use stays equal to the desktop's whatever a test did.
    void TearDown() override { ASSERT_TRUE(useBakedGlyphAtlas(baked.data(), baked.size())); }

    std::vector<uint8_t> baked;
    Surface desktop;
};

TEST_F(BakedGlyphAtlas, DrawsTheDesktopsPixels) {
    ASSERT_TRUE(useBakedGlyphAtlas(baked.data(), baked.size()));
    const Surface browser = drawnSamples();
    EXPECT_EQ(browser.pixels, desktop.pixels);
    // And the samples do show text: an empty atlas would match itself.
    EXPECT_NE(desktop.pixels, makeSurface(260, 120, 0x00204060).pixels);
    EXPECT_EQ(bakedGlyphAtlas(), baked);
}

TEST_F(BakedGlyphAtlas, RefusesWhatIsNotAnAtlas) {
    // Offsets in the baked form: the header's words, then five words a glyph.
    constexpr size_t CELL_WIDTH_AT = 16;
    constexpr size_t FIRST_INK_RIGHT_AT = 24 + 12;
    const auto withWord = [this](size_t at, uint32_t value) {
        std::vector<uint8_t> bytes = baked;
        for (size_t i = 0; i < 4; ++i) {
            bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
        }
        return bytes;
    };
    std::vector<uint8_t> longer = baked;
    longer.push_back(0);
    std::vector<uint8_t> otherMagic = baked;
    otherMagic[0] = 'X';
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"header only", std::vector<uint8_t>(baked.begin(), baked.begin() + 24)},
        {"one byte short", std::vector<uint8_t>(baked.begin(), baked.end() - 1)},
        {"one byte long", longer},
        {"another magic", otherMagic},
        {"another version", withWord(4, 2)},
        {"a cell width the bits do not fill", withWord(CELL_WIDTH_AT, 1)},
        {"a huge cell", withWord(CELL_WIDTH_AT, 0x7fffffff)},
        {"ink past its cell", withWord(FIRST_INK_RIGHT_AT, 100000)},
        {"a negative advance", withWord(24, 0xffffffff)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(useBakedGlyphAtlas(c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(drawnSamples().pixels, desktop.pixels);
    }
    EXPECT_FALSE(useBakedGlyphAtlas(nullptr, baked.size()));
}

}  // namespace
}  // namespace sk
