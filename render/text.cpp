#include "render/text.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "render/pixel_rows.h"

namespace sk {

using raster::clipRect;
using raster::fillClipped;
using raster::rowOf;

namespace {

// Text is our own pixel loop over glyphs rendered once: no painter, no
// string and no allocation per call.
constexpr char FALLBACK_GLYPH = '?';

// Each glyph lands on the whole pixel at or left of its exact position, as
// the painter puts it.
constexpr int32_t SUBPIXELS = GLYPH_SUBPIXELS;

struct Glyph {
    int32_t advance;  // 64ths of a pixel
    Rect ink;  // inside the glyph's cell; empty for a space
};

struct GlyphAtlas {
    bool ready = false;
    int32_t lineHeight = 0;
    int32_t cellWidth = 0;
    int32_t overhang = 0;  // cell columns left of the pen position
    Glyph glyphs[GLYPH_COUNT]{};
    Surface cells;  // white ink on black, one cell per glyph side by side
};

GlyphAtlas& glyphAtlas() {
    static GlyphAtlas atlas;
    return atlas;
}

const Glyph& glyphOf(const GlyphAtlas& atlas, char c) {
    const int32_t code = static_cast<unsigned char>(c);
    const int32_t index = code >= FIRST_GLYPH && code <= LAST_GLYPH ? code - FIRST_GLYPH : FALLBACK_GLYPH - FIRST_GLYPH;
    return atlas.glyphs[index];
}

int32_t cellLeft(const GlyphAtlas& atlas, char c) {
    return static_cast<int32_t>(&glyphOf(atlas, c) - atlas.glyphs) * atlas.cellWidth;
}

// In 64ths of a pixel.
int64_t textWidth(const GlyphAtlas& atlas, const char* text) {
    int64_t width = 0;
    for (const char* c = text; *c != 0; ++c) {
        width += glyphOf(atlas, *c).advance;
    }
    return width;
}

// Where each glyph's ink lies in its cell: what drawing reads, and all it
// reads, of the cells.
void findInk(GlyphAtlas& atlas) {
    const int32_t cellHeight = atlas.cells.height;
    for (int32_t i = 0; i < GLYPH_COUNT; ++i) {
        Rect ink{atlas.cellWidth, cellHeight, 0, 0};
        for (int32_t y = 0; y < cellHeight; ++y) {
            for (int32_t x = 0; x < atlas.cellWidth; ++x) {
                if (pixelAt(atlas.cells, i * atlas.cellWidth + x, y) != pixelOf(COLOUR_BLACK)) {
                    ink = Rect{std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1),
                               std::max(ink.bottom, y + 1)};
                }
            }
        }
        atlas.glyphs[i].ink = ink.right > ink.left ? ink : Rect{0, 0, 0, 0};
    }
}

// The atlas, once a front end has given one.
const GlyphAtlas* readyAtlas() {
    const GlyphAtlas& atlas = glyphAtlas();
    return atlas.ready ? &atlas : nullptr;
}

// The baked form: a header, the glyphs, then the cells as one bit a pixel
// (ink or not), rows top to bottom, packed from the low bit. Drawing only
// asks whether a cell pixel is ink, so nothing of what it draws is lost.
constexpr char ATLAS_MAGIC[4] = {'S', 'K', 'G', 'A'};
constexpr int32_t ATLAS_VERSION = 1;
constexpr int32_t ATLAS_HEADER_WORDS = 6;  // magic, version, line height, overhang, cell width, cell height
constexpr int32_t GLYPH_WORDS = 5;         // advance, ink left, top, right, bottom
// Far beyond any font the game would use, and small enough that the cell
// arithmetic below cannot overflow.
constexpr int32_t ATLAS_CELL_LIMIT = 512;

void putWord(std::vector<uint8_t>& bytes, int32_t value) {
    const auto word = static_cast<uint32_t>(value);
    for (int32_t shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<uint8_t>(word >> shift));
    }
}

int32_t wordAt(const uint8_t* bytes, size_t index) {
    const uint8_t* at = bytes + index * 4;
    return static_cast<int32_t>(uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 |
                                uint32_t{at[3]} << 24);
}

size_t cellBitBytes(int32_t width, int32_t height) {
    return (static_cast<size_t>(width) * static_cast<size_t>(height) + 7) / 8;
}

// Text placed further out than this lies wholly off any surface; refusing
// it keeps the position arithmetic far from overflow.
constexpr int64_t TEXT_POSITION_LIMIT = int64_t{1} << 24;

// The whole pixel at or left of a position in 64ths.
int64_t pixelFloor(int64_t subpixels) {
    return subpixels >> 6;
}

// Draws the text with its cell's top-left corner at (x64 / 64, y), every
// pixel clipped to `clip` (already inside the surface).
void drawGlyphs(Surface& dst, const GlyphAtlas& atlas, const char* text, int64_t x64, int64_t y64, Rect clip,
                uint32_t ink, TextBackground background, uint32_t backgroundPixel) {
    if (x64 < -TEXT_POSITION_LIMIT * SUBPIXELS || x64 > TEXT_POSITION_LIMIT * SUBPIXELS ||
        y64 < -TEXT_POSITION_LIMIT || y64 > TEXT_POSITION_LIMIT) {
        return;
    }
    const int32_t y = static_cast<int32_t>(y64);
    const int64_t width = textWidth(atlas, text);
    if (background == TextBackground::Opaque) {
        const int64_t left = pixelFloor(x64);
        const int64_t right = pixelFloor(x64 + width + SUBPIXELS - 1);
        const Rect cell{static_cast<int32_t>(std::max<int64_t>(left, clip.left)), std::max(y, clip.top),
                        static_cast<int32_t>(std::min<int64_t>(right, clip.right)),
                        std::min(y + atlas.lineHeight, clip.bottom)};
        if (cell.right > cell.left && cell.bottom > cell.top) {
            fillClipped(dst, cell, backgroundPixel);
        }
    }
    const uint32_t blank = pixelOf(COLOUR_BLACK);
    // Cell coordinates (u, v) land on (pen - overhang + u, y - overhang + v).
    const int32_t top = y - atlas.overhang;
    int64_t pen64 = x64;
    for (const char* c = text; *c != 0; ++c) {
        const Glyph& glyph = glyphOf(atlas, *c);
        const int32_t originX = static_cast<int32_t>(pixelFloor(pen64)) - atlas.overhang;
        if (originX >= clip.right) {
            break;  // this glyph and the rest lie right of the clip
        }
        const int32_t uFrom = std::max(glyph.ink.left, clip.left - originX);
        const int32_t uTo = std::min(glyph.ink.right, clip.right - originX);
        const int32_t vFrom = std::max(glyph.ink.top, clip.top - top);
        const int32_t vTo = std::min(glyph.ink.bottom, clip.bottom - top);
        const int32_t cellX = cellLeft(atlas, *c);
        for (int32_t v = vFrom; v < vTo; ++v) {
            const uint32_t* from = rowOf(atlas.cells, v) + cellX;
            uint32_t* to = rowOf(dst, top + v);
            for (int32_t u = uFrom; u < uTo; ++u) {
                if (from[u] != blank) {
                    to[originX + u] = ink;
                }
            }
        }
        pen64 += glyph.advance;
    }
}

}  // namespace

void useRenderedGlyphs(RenderedGlyphs glyphs) {
    GlyphAtlas made;
    made.lineHeight = glyphs.lineHeight;
    made.overhang = glyphs.overhang;
    made.cellWidth = glyphs.cellWidth;
    for (int32_t i = 0; i < GLYPH_COUNT; ++i) {
        made.glyphs[i].advance = glyphs.advances[i];
    }
    made.cells = std::move(glyphs.cells);
    findInk(made);
    made.ready = true;
    glyphAtlas() = std::move(made);
}

std::vector<uint8_t> bakedGlyphAtlas() {
    const GlyphAtlas* atlas = readyAtlas();
    if (atlas == nullptr) {
        return {};
    }
    std::vector<uint8_t> bytes(ATLAS_MAGIC, ATLAS_MAGIC + 4);
    putWord(bytes, ATLAS_VERSION);
    putWord(bytes, atlas->lineHeight);
    putWord(bytes, atlas->overhang);
    putWord(bytes, atlas->cellWidth);
    putWord(bytes, atlas->cells.height);
    for (const Glyph& glyph : atlas->glyphs) {
        putWord(bytes, glyph.advance);
        putWord(bytes, glyph.ink.left);
        putWord(bytes, glyph.ink.top);
        putWord(bytes, glyph.ink.right);
        putWord(bytes, glyph.ink.bottom);
    }
    const size_t bitsAt = bytes.size();
    bytes.resize(bitsAt + cellBitBytes(atlas->cells.width, atlas->cells.height), 0);
    const uint32_t blank = pixelOf(COLOUR_BLACK);
    for (size_t i = 0; i < atlas->cells.pixels.size(); ++i) {
        if (atlas->cells.pixels[i] != blank) {
            bytes[bitsAt + i / 8] |= static_cast<uint8_t>(1u << (i % 8));
        }
    }
    return bytes;
}

bool useBakedGlyphAtlas(const uint8_t* bytes, size_t size) {
    constexpr size_t GLYPHS_AT = ATLAS_HEADER_WORDS * 4;
    constexpr size_t BITS_AT = GLYPHS_AT + size_t{GLYPH_COUNT} * GLYPH_WORDS * 4;
    if (bytes == nullptr || size < BITS_AT || std::memcmp(bytes, ATLAS_MAGIC, 4) != 0 ||
        wordAt(bytes, 1) != ATLAS_VERSION) {
        return false;
    }
    const int32_t lineHeight = wordAt(bytes, 2);
    const int32_t overhang = wordAt(bytes, 3);
    const int32_t cellWidth = wordAt(bytes, 4);
    const int32_t cellHeight = wordAt(bytes, 5);
    const auto inside = [](int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; };
    if (!inside(cellWidth, 1, ATLAS_CELL_LIMIT) || !inside(cellHeight, 1, ATLAS_CELL_LIMIT) ||
        !inside(overhang, 0, cellWidth) || !inside(lineHeight, 0, cellHeight)) {
        return false;
    }
    const int32_t width = cellWidth * GLYPH_COUNT;
    if (size != BITS_AT + cellBitBytes(width, cellHeight)) {
        return false;
    }
    GlyphAtlas loaded;
    for (int32_t i = 0; i < GLYPH_COUNT; ++i) {
        const size_t at = ATLAS_HEADER_WORDS + static_cast<size_t>(i) * GLYPH_WORDS;
        Glyph& glyph = loaded.glyphs[i];
        glyph.advance = wordAt(bytes, at);
        glyph.ink = Rect{wordAt(bytes, at + 1), wordAt(bytes, at + 2), wordAt(bytes, at + 3), wordAt(bytes, at + 4)};
        // Ink outside its cell would be read from the neighbouring glyph or
        // past the atlas; an advance this large would carry the pen off any
        // surface at once.
        const bool empty = glyph.ink.left == 0 && glyph.ink.top == 0 && glyph.ink.right == 0 && glyph.ink.bottom == 0;
        const bool inCell = inside(glyph.ink.left, 0, cellWidth - 1) && inside(glyph.ink.right, glyph.ink.left + 1, cellWidth) &&
                            inside(glyph.ink.top, 0, cellHeight - 1) && inside(glyph.ink.bottom, glyph.ink.top + 1, cellHeight);
        if ((!empty && !inCell) || !inside(glyph.advance, 0, ATLAS_CELL_LIMIT * SUBPIXELS)) {
            return false;
        }
    }
    loaded.lineHeight = lineHeight;
    loaded.overhang = overhang;
    loaded.cellWidth = cellWidth;
    loaded.cells = makeSurface(width, cellHeight, COLOUR_BLACK);
    const uint32_t ink = pixelOf(COLOUR_WHITE);
    for (size_t i = 0; i < loaded.cells.pixels.size(); ++i) {
        if ((bytes[BITS_AT + i / 8] >> (i % 8) & 1u) != 0) {
            loaded.cells.pixels[i] = ink;
        }
    }
    loaded.ready = true;
    glyphAtlas() = std::move(loaded);
    return true;
}

void drawText(Surface& dst, const char* text, Rect rect, int32_t align, Colour textColour,
              TextBackground background, Colour backgroundColour) {
    if (dst.width == 0 || text == nullptr) {
        return;
    }
    const GlyphAtlas* atlas = readyAtlas();
    if (atlas == nullptr) {
        return;
    }
    const Rect clip = clipRect(dst, rect);
    if (clip.right <= clip.left) {
        return;
    }
    const int64_t width = textWidth(*atlas, text);
    int64_t x = int64_t{rect.left} * SUBPIXELS;
    int64_t y = rect.top;
    if (align == ALIGN_RIGHT) {
        x = int64_t{rect.right} * SUBPIXELS - width;
    } else if (align == ALIGN_CENTRE) {
        x += ((int64_t{rect.right} - rect.left) * SUBPIXELS - width) / 2;
        y = rect.top + (int64_t{rect.bottom} - rect.top - atlas->lineHeight) / 2;
    }
    drawGlyphs(dst, *atlas, text, x, y, clip, pixelOf(textColour), background, pixelOf(backgroundColour));
}

void drawTextAt(Surface& dst, int32_t x, int32_t y, const char* text, Colour textColour,
                TextBackground background, Colour backgroundColour) {
    if (dst.width == 0 || text == nullptr) {
        return;
    }
    const GlyphAtlas* atlas = readyAtlas();
    if (atlas == nullptr) {
        return;
    }
    const Rect clip = clipRect(dst, Rect{0, 0, dst.width, dst.height});
    if (clip.right <= clip.left) {
        return;
    }
    drawGlyphs(dst, *atlas, text, int64_t{x} * SUBPIXELS, y, clip, pixelOf(textColour), background,
               pixelOf(backgroundColour));
}

}  // namespace sk
