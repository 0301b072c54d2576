// Text in the application's default font, drawn from glyphs rendered once.
// The font is rendered by the front end (render_qt/glyphs.h on the desktop);
// the browser draws from an atlas the desktop build baked. Until either is
// given, text draws nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/surface.h"

namespace sk {

// Text alignment values inside a rectangle.
enum TextAlign : int32_t { ALIGN_LEFT = 0, ALIGN_RIGHT = 2, ALIGN_CENTRE = 5 };

enum class TextBackground { Transparent, Opaque };

// Text draws the printable ASCII characters; any other shows as '?'.
constexpr int32_t FIRST_GLYPH = 32;
constexpr int32_t LAST_GLYPH = 126;
constexpr int32_t GLYPH_COUNT = LAST_GLYPH - FIRST_GLYPH + 1;
// Advances are kept in 64ths of a pixel, as the font gives them, so that a
// string spaces its glyphs as the font's own painter would.
constexpr int32_t GLYPH_SUBPIXELS = 64;

// A font as rendered once by the front end: every glyph in a cell of its
// own, side by side in `cells` (cellWidth * GLYPH_COUNT wide), ink any
// colour but black on black, its pen position `overhang` pixels in from the
// cell's left and top so that ink overhanging its advance has room.
struct RenderedGlyphs {
    int32_t lineHeight = 0;
    int32_t overhang = 0;
    int32_t cellWidth = 0;
    int32_t advances[GLYPH_COUNT] = {};  // 64ths of a pixel
    Surface cells;
};

// Draws from now on with these glyphs; start-up gives them so that no text
// drawn during play builds anything.
void useRenderedGlyphs(RenderedGlyphs glyphs);

// The atlas as bytes, for a build without Qt's fonts (the browser) to draw
// the same pixels; empty when there is no atlas.
std::vector<uint8_t> bakedGlyphAtlas();

// Draws from now on with an atlas in the form bakedGlyphAtlas gives. Bytes
// that are not such an atlas are refused, keeping the atlas there was.
bool useBakedGlyphAtlas(const uint8_t* bytes, size_t size);

// One line of text in the application's default font, clipped to the
// rectangle. An opaque background fills the text's own cell first. Bytes
// outside printable ASCII show as '?'.
void drawText(Surface& dst, const char* text, Rect rect, int32_t align, Colour textColour,
              TextBackground background, Colour backgroundColour);

// One line of text with its top-left corner at (x, y).
void drawTextAt(Surface& dst, int32_t x, int32_t y, const char* text, Colour textColour,
                TextBackground background, Colour backgroundColour);

}  // namespace sk
