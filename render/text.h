// Text in the application's default font, drawn from glyphs rendered once.
// Only text.cpp talks to Qt's fonts; callers see plain surfaces. A build
// without Qt draws from an atlas the desktop build baked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/surface.h"

namespace sk {

// Text alignment values inside a rectangle.
enum TextAlign : int32_t { ALIGN_LEFT = 0, ALIGN_RIGHT = 2, ALIGN_CENTRE = 5 };

enum class TextBackground { Transparent, Opaque };

// Renders the printable ASCII glyphs of the application's default font
// once, for the text calls below; start-up calls it so that no text drawn
// during play builds anything. Needs the GUI application; without one, text
// draws nothing.
void prepareTextGlyphs();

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
