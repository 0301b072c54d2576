// Off-screen pictures and the raster operations the game draws with. Pixels
// are 32-bit words laid out as QImage::Format_RGB32 (0xffRRGGBB), so a frame
// reaches the screen without conversion. Every operation clips to the target
// and, for copies, to the source: nothing is ever read or written outside a
// surface, whatever the coordinates.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

namespace sk {

// The game's name for a colour: 0x00BBGGRR, red in the low byte.
using Colour = uint32_t;

constexpr Colour COLOUR_BLACK = 0x00000000;
constexpr Colour COLOUR_WHITE = 0x00FFFFFF;
constexpr Colour COLOUR_GREY = 0x00808080;
constexpr Colour COLOUR_LIGHT_GREY = 0x00C0C0C0;

// The pixel word of a colour: the one place where the byte order turns.
constexpr uint32_t pixelOf(Colour colour) {
    return 0xff000000u | (colour & 0xffu) << 16 | (colour & 0xff00u) | (colour >> 16 & 0xffu);
}

// Left, top, right, bottom; right and bottom excluded.
struct Rect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// A 1-pixel pen or a solid brush; `visible` 0 is the null pen or brush.
// The colour is kept as a ready pixel word.
struct Pen {
    int32_t visible;
    uint32_t pixel;
};

struct Brush {
    int32_t visible;
    uint32_t pixel;
};

constexpr Pen solidPen(Colour colour) {
    return Pen{1, pixelOf(colour)};
}
constexpr Brush solidBrush(Colour colour) {
    return Brush{1, pixelOf(colour)};
}

// The platform's stock pens and brushes.
constexpr Pen NULL_PEN{0, 0};
constexpr Pen WHITE_PEN = solidPen(COLOUR_WHITE);
constexpr Pen BLACK_PEN = solidPen(COLOUR_BLACK);
constexpr Brush NULL_BRUSH{0, 0};
constexpr Brush WHITE_BRUSH = solidBrush(COLOUR_WHITE);
constexpr Brush LIGHT_GREY_BRUSH = solidBrush(COLOUR_LIGHT_GREY);
constexpr Brush GREY_BRUSH = solidBrush(COLOUR_GREY);
constexpr Brush BLACK_BRUSH = solidBrush(COLOUR_BLACK);

// A picture of fixed size. The pixel buffer is made once, when the surface
// is created; an empty surface (0 x 0) is a valid source that yields nothing.
//
// Drawing writes only the rows of the band [bandTop, bandBottom), every row
// unless a band is set. A large picture drawn a band at a time keeps the
// band in the processor's cache while everything over it is drawn; each
// operation draws in a band exactly the pixels of that band it would draw
// without one. Reading is never limited, so a copy within one surface whose
// source rows an earlier band has drawn reads them as drawn.
struct Surface {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;  // row-major, width words per row
    int32_t bandTop = 0;
    int32_t bandBottom = std::numeric_limits<int32_t>::max();
};

// Limits drawing to rows [top, bottom), or lifts the limit.
inline void setBand(Surface& surface, int32_t top, int32_t bottom) {
    surface.bandTop = top;
    surface.bandBottom = bottom;
}
inline void clearBand(Surface& surface) {
    setBand(surface, 0, std::numeric_limits<int32_t>::max());
}

// True when rows [top, top + rows) meet the rows drawing may write: a
// quick test for the many things that lie wholly outside a band.
inline bool meetsBand(const Surface& surface, int64_t top, int64_t rows) {
    return top < surface.bandBottom && top + rows > surface.bandTop;
}

// A surface of the given size, every pixel `fill`. Sizes below 1 give an
// empty surface.
Surface makeSurface(int32_t width, int32_t height, Colour fill = COLOUR_BLACK);

// The pixel word at (x, y), or 0 (which no drawn pixel ever is) outside.
uint32_t pixelAt(const Surface& surface, int32_t x, int32_t y);

enum class RasterOp { Copy, And, Or };

// Combines the source block at (sx, sy) into the destination block at
// (dx, dy); only the pixels that lie inside both surfaces take part.
void copyBlock(Surface& dst, int32_t dx, int32_t dy, int32_t width, int32_t height, const Surface& src,
               int32_t sx, int32_t sy, RasterOp op);

// Copies the source block (sw x sh) scaled to the destination block (dw x dh),
// nearest neighbour.
void stretchBlock(Surface& dst, int32_t dx, int32_t dy, int32_t dw, int32_t dh, const Surface& src, int32_t sx,
                  int32_t sy, int32_t sw, int32_t sh);

void fillRect(Surface& dst, Rect rect, Brush brush);

// The pen's 1-pixel outline on the rectangle's own border (columns left and
// right - 1, rows top and bottom - 1) and the brush inside it.
void outlineRect(Surface& dst, Rect rect, Pen pen, Brush brush);

void setPixel(Surface& dst, int32_t x, int32_t y, Colour colour);

constexpr int32_t SPRITE_SIZE = 20;

// A 20 x 20 sprite through its mask: AND with the mask block, then OR with the
// sprite block. White mask pixels leave the destination as it was.
void maskedDraw(Surface& dst, int32_t dx, int32_t dy, const Surface& sheet, int32_t maskX, int32_t maskY,
                int32_t spriteX, int32_t spriteY);

}  // namespace sk
