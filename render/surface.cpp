#include "render/surface.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace sk {

namespace {

// The offsets i in [0, length) for which d + i falls in [dFirst, dLimit)
// and s + i in [0, sLimit). Worked in 64 bits so that no coordinate can
// overflow.
struct Span {
    int32_t begin;
    int32_t end;
};

Span clipSpan(int64_t d, int64_t s, int64_t length, int64_t dFirst, int64_t dLimit, int64_t sLimit) {
    const int64_t begin = std::max({int64_t{0}, dFirst - d, -s});
    const int64_t end = std::min({length, dLimit - d, sLimit - s});
    if (end <= begin) {
        return Span{0, 0};
    }
    return Span{static_cast<int32_t>(begin), static_cast<int32_t>(end)};
}

// The rows drawing may write: the surface's, within its band.
int32_t firstRow(const Surface& surface) {
    return std::max(surface.bandTop, 0);
}

int32_t endRow(const Surface& surface) {
    return std::min(surface.bandBottom, surface.height);
}

// The columns and the rows of a block at (d, s) that drawing may write.
Span clipColumns(const Surface& dst, int64_t d, const Surface& src, int64_t s, int64_t length) {
    return clipSpan(d, s, length, 0, dst.width, src.width);
}

Span clipRows(const Surface& dst, int64_t d, const Surface& src, int64_t s, int64_t length) {
    return clipSpan(d, s, length, firstRow(dst), endRow(dst), src.height);
}

// A rectangle clipped to the rows and columns drawing may write; empty when
// nothing of it is inside.
Rect clipRect(const Surface& surface, Rect rect) {
    Rect clipped{std::max(rect.left, 0), std::max(rect.top, firstRow(surface)), std::min(rect.right, surface.width),
                 std::min(rect.bottom, endRow(surface))};
    if (clipped.right <= clipped.left || clipped.bottom <= clipped.top) {
        return Rect{0, 0, 0, 0};
    }
    return clipped;
}

uint32_t* rowOf(Surface& surface, int32_t y) {
    return surface.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(surface.width);
}

const uint32_t* rowOf(const Surface& surface, int32_t y) {
    return surface.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(surface.width);
}

// The pixel loops are also built for AVX2, and the loader picks that build on
// processors that have it: their rows are wide enough to gain from twice the
// pixels per instruction, and other processors run the plain build.
#if defined(__GNUC__) && defined(__x86_64__) && defined(__linux__)
#define PIXEL_LOOPS __attribute__((target_clones("avx2", "default")))
#else
#define PIXEL_LOOPS
#endif

// Eight pixels written as one block, so that a row of any length from eight
// up takes whole blocks and one last block that overlaps the one before it,
// with no pixel-by-pixel tail to mispredict.
#if defined(__GNUC__)
typedef uint32_t EightPixels __attribute__((vector_size(32)));
#endif

inline void fillRow(uint32_t* row, int32_t count, uint32_t pixel) {
#if defined(__GNUC__)
    if (count >= 8) {
        EightPixels block = {};
        block += pixel;
        int32_t i = 0;
        for (; i < count - 16; i += 16) {
            std::memcpy(row + i, &block, sizeof block);
            std::memcpy(row + i + 8, &block, sizeof block);
        }
        if (i < count - 8) {
            std::memcpy(row + i, &block, sizeof block);
        }
        std::memcpy(row + count - 8, &block, sizeof block);
        return;
    }
#endif
    for (int32_t i = 0; i < count; ++i) {
        row[i] = pixel;
    }
}

PIXEL_LOOPS void fillClipped(Surface& dst, Rect rect, uint32_t pixel) {
    const Rect r = clipRect(dst, rect);
    if (r.right - r.left == 1) {
        // An upright line, as the gauge's borders are: one store per row.
        for (int32_t y = r.top; y < r.bottom; ++y) {
            rowOf(dst, y)[r.left] = pixel;
        }
        return;
    }
    for (int32_t y = r.top; y < r.bottom; ++y) {
        uint32_t* row = rowOf(dst, y);
        fillRow(row + r.left, r.right - r.left, pixel);
    }
}

// Rows of two different surfaces never overlap, which lets the compiler
// work on several pixels at once.
void andRow(uint32_t* __restrict out, const uint32_t* __restrict in, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        out[i] &= in[i];
    }
}

void orRow(uint32_t* __restrict out, const uint32_t* __restrict in, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        out[i] |= in[i];
    }
}

inline void maskRow(uint32_t* __restrict out, const uint32_t* __restrict mask, const uint32_t* __restrict sprite,
                    int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        out[i] = (out[i] & mask[i]) | sprite[i];
    }
}

// Rows of a sprite and its mask, both from one sheet, onto rows of another
// surface.
PIXEL_LOOPS void maskBlock(uint32_t* out, size_t outStride, const uint32_t* mask, const uint32_t* sprite,
                          size_t sheetStride, int32_t count, int32_t rows) {
    if (count == SPRITE_SIZE) {
        // A whole row, the common case: a fixed width the compiler unrolls.
        for (int32_t j = 0; j < rows; ++j) {
            maskRow(out + j * outStride, mask + j * sheetStride, sprite + j * sheetStride, SPRITE_SIZE);
        }
        return;
    }
    for (int32_t j = 0; j < rows; ++j) {
        maskRow(out + j * outStride, mask + j * sheetStride, sprite + j * sheetStride, count);
    }
}

constexpr int64_t MAX_ELLIPSE_SIZE = 16384;

// Half-width, in doubled pixel units, of an ellipse row: the pixel centres
// (2x + 1) of row y lie inside when |2x + 1 - (left + right)| <= the result.
// Returns -1 for a row the ellipse does not reach.
int64_t ellipseHalfSpan(const Rect& r, int32_t y) {
    const int64_t a = int64_t{r.right} - r.left;  // doubled radius across
    const int64_t b = int64_t{r.bottom} - r.top;  // doubled radius down
    const int64_t dy = 2 * int64_t{y} + 1 - (int64_t{r.top} + r.bottom);
    // Inside when dx^2 * b^2 + dy^2 * a^2 <= a^2 * b^2.
    const int64_t rest = a * a * (b * b - dy * dy);
    if (rest < 0) {
        return -1;
    }
    int64_t dx = static_cast<int64_t>(std::sqrt(static_cast<double>(rest) / static_cast<double>(b * b)));
    while (dx > 0 && dx * dx * b * b > rest) {
        --dx;
    }
    while ((dx + 1) * (dx + 1) * b * b <= rest) {
        ++dx;
    }
    return dx;
}

// The pixel columns [first, last] of a row whose half-width (as from
// ellipseHalfSpan) is `half`, or an empty range (first > last).
void spanColumns(const Rect& r, int64_t half, int32_t& first, int32_t& last) {
    first = 1;
    last = 0;
    if (half < 0) {
        return;
    }
    const int64_t centre = int64_t{r.left} + r.right;  // doubled
    // 2x + 1 >= centre - half  and  2x + 1 <= centre + half
    const int64_t lo = centre - half - 1;
    const int64_t hi = centre + half - 1;
    // Shifting right halves rounding down, negative or not.
    const int64_t x0 = (lo + 1) >> 1;  // lo / 2 rounded up
    const int64_t x1 = hi >> 1;        // hi / 2 rounded down
    if (x1 < x0) {
        return;
    }
    first = static_cast<int32_t>(std::max<int64_t>(x0, r.left));
    last = static_cast<int32_t>(std::min<int64_t>(x1, int64_t{r.right} - 1));
}

// The pixel columns [first, last] of row y inside the ellipse, or an empty
// range (first > last).
void ellipseRow(const Rect& r, int32_t y, int32_t& first, int32_t& last) {
    first = 1;
    last = 0;
    if (y < r.top || y >= r.bottom) {
        return;
    }
    spanColumns(r, ellipseHalfSpan(r, y), first, last);
}

// The ellipse inscribed in `rect` filled without a border: the nuclear zone,
// whose many long rows are worth a loop of their own.
PIXEL_LOOPS void fillDisc(Surface& dst, Rect rect, uint32_t pixel) {
    // Row y and its mirror about the centre line span the same columns.
    // Going down to the centre line the half-width only grows, so after
    // the first row it is found by stepping up from the row before.
    const int32_t middle = rect.top + (rect.bottom - rect.top + 1) / 2;
    const int64_t a = int64_t{rect.right} - rect.left;
    const int64_t b = int64_t{rect.bottom} - rect.top;
    const int64_t aa = a * a;
    const int64_t bb = b * b;
    int64_t half = -1;
    int64_t nextSquare = 0;  // (half + 1)^2 b^2
    const int32_t rowsFrom = firstRow(dst);
    const int32_t rowsTo = endRow(dst);
    // Only the rows whose own row or mirror lies among those drawing may
    // write: few of them, when the disc crosses a band.
    const int64_t sum = int64_t{rect.top} + rect.bottom;
    const int32_t from = static_cast<int32_t>(std::max<int64_t>(rect.top, std::min<int64_t>(rowsFrom, sum - rowsTo)));
    const int32_t to = static_cast<int32_t>(std::min<int64_t>(middle, std::max<int64_t>(rowsTo, sum - rowsFrom)));
    for (int32_t y = from; y < to; ++y) {
        const int32_t mirror = rect.top + rect.bottom - 1 - y;
        const bool rowInside = y >= rowsFrom && y < rowsTo;
        const bool mirrorInside = mirror != y && mirror >= rowsFrom && mirror < rowsTo;
        if (!rowInside && !mirrorInside) {
            continue;
        }
        if (half < 0) {
            half = ellipseHalfSpan(rect, y);
            nextSquare = (half + 1) * (half + 1) * bb;
        } else {
            const int64_t dy = 2 * int64_t{y} + 1 - (int64_t{rect.top} + rect.bottom);
            const int64_t rest = aa * (bb - dy * dy);
            while (nextSquare <= rest) {
                ++half;
                nextSquare += (2 * half + 1) * bb;
            }
        }
        int32_t first = 0;
        int32_t last = 0;
        spanColumns(rect, half, first, last);
        const int32_t left = std::max(first, 0);
        const int32_t right = std::min(last + 1, dst.width);
        if (right <= left) {
            continue;
        }
        if (rowInside) {
            fillRow(rowOf(dst, y) + left, right - left, pixel);
        }
        if (mirrorInside) {
            fillRow(rowOf(dst, mirror) + left, right - left, pixel);
        }
    }
}

PIXEL_LOOPS void fillDiscClipped(Surface& dst, int32_t left, int32_t top, const DiscRows& rows, uint32_t pixel) {
    const int64_t from = std::max<int64_t>(0, int64_t{firstRow(dst)} - top);
    const int64_t to = std::min<int64_t>(rows.height, int64_t{endRow(dst)} - top);
    for (int64_t k = from; k < to; ++k) {
        const int64_t first = int64_t{left} + rows.first[k];
        const int32_t x0 = static_cast<int32_t>(std::max<int64_t>(first, 0));
        const int32_t x1 = static_cast<int32_t>(std::min<int64_t>(first + rows.count[k], dst.width));
        if (x1 > x0) {
            fillRow(rowOf(dst, static_cast<int32_t>(top + k)) + x0, x1 - x0, pixel);
        }
    }
}

bool guiAvailable() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && app->inherits("QGuiApplication");
}

// The printable ASCII glyphs of the default font, rendered once without
// smoothing, so that text is our own pixel loop: no painter, no string and
// no allocation per call. Each glyph sits in a cell of the atlas with room
// around its pen position for ink that overhangs its advance.
constexpr int32_t FIRST_GLYPH = 32;
constexpr int32_t LAST_GLYPH = 126;
constexpr int32_t GLYPH_COUNT = LAST_GLYPH - FIRST_GLYPH + 1;
constexpr char FALLBACK_GLYPH = '?';

// Advances are kept in 64ths of a pixel, as the font gives them, so that a
// string spaces its glyphs as the painter would; each glyph lands on the
// whole pixel at or left of its exact position, as the painter puts it.
constexpr int32_t SUBPIXELS = 64;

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

void buildGlyphAtlas(GlyphAtlas& atlas) {
    // The default font without smoothing: glyph pixels are exactly the text
    // colour, as on the small screens the game was made for.
    QFont font = QGuiApplication::font();
    font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics metrics(font);
    const QFontMetricsF exact(font);
    atlas.lineHeight = metrics.height();
    atlas.overhang = std::max(2, atlas.lineHeight / 2);
    int32_t widest = 0;
    for (int32_t code = FIRST_GLYPH; code <= LAST_GLYPH; ++code) {
        const QChar ch(static_cast<char16_t>(code));
        atlas.glyphs[code - FIRST_GLYPH].advance = qRound(exact.horizontalAdvance(ch) * SUBPIXELS);
        widest = std::max({widest, metrics.horizontalAdvance(ch), metrics.boundingRect(ch).width()});
    }
    atlas.cellWidth = widest + 2 * atlas.overhang;
    const int32_t cellHeight = atlas.lineHeight + 2 * atlas.overhang;
    atlas.cells = makeSurface(atlas.cellWidth * GLYPH_COUNT, cellHeight, COLOUR_BLACK);
    {
        QImage image(reinterpret_cast<uchar*>(atlas.cells.pixels.data()), atlas.cells.width, atlas.cells.height,
                     static_cast<qsizetype>(atlas.cells.width) * 4, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setPen(QColor::fromRgb(pixelOf(COLOUR_WHITE)));
        for (int32_t i = 0; i < GLYPH_COUNT; ++i) {
            const int32_t left = i * atlas.cellWidth;
            painter.setClipRect(QRect(left, 0, atlas.cellWidth, cellHeight));
            painter.drawText(QPoint(left + atlas.overhang, atlas.overhang + metrics.ascent()),
                             QString(QChar(static_cast<char16_t>(FIRST_GLYPH + i))));
        }
    }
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
    atlas.ready = true;
}

// The atlas, built on first need when start-up has not built it already.
const GlyphAtlas* readyAtlas() {
    GlyphAtlas& atlas = glyphAtlas();
    if (!atlas.ready && guiAvailable()) {
        buildGlyphAtlas(atlas);
    }
    return atlas.ready ? &atlas : nullptr;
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

// Asks the kernel to map a large new buffer in one go: filling it page by
// page instead takes a fault per page, which is most of what making the
// world-sized surfaces costs at start-up. Where the request is not known
// the fill maps the pages as before.
void prefault(void* buffer, size_t bytes) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    constexpr size_t LARGE = size_t{256} * 1024;
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    if (bytes < LARGE || page == 0) {
        return;
    }
    const uintptr_t first = (reinterpret_cast<uintptr_t>(buffer) + page - 1) / page * page;
    const uintptr_t end = (reinterpret_cast<uintptr_t>(buffer) + bytes) / page * page;
    if (end > first) {
        madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
    }
#else
    (void)buffer;
    (void)bytes;
#endif
}

}  // namespace

Surface makeSurface(int32_t width, int32_t height, Colour fill) {
    Surface surface;
    if (width < 1 || height < 1) {
        return surface;
    }
    surface.width = width;
    surface.height = height;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    surface.pixels.reserve(count);
    prefault(surface.pixels.data(), count * sizeof(uint32_t));
    surface.pixels.assign(count, pixelOf(fill));
    return surface;
}

uint32_t pixelAt(const Surface& surface, int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= surface.width || y >= surface.height) {
        return 0;
    }
    return rowOf(surface, y)[x];
}

void copyBlock(Surface& dst, int32_t dx, int32_t dy, int32_t width, int32_t height, const Surface& src,
               int32_t sx, int32_t sy, RasterOp op) {
    const Span cols = clipColumns(dst, dx, src, sx, width);
    const Span rows = clipRows(dst, dy, src, sy, height);
    const int32_t count = cols.end - cols.begin;
    if (count <= 0 || rows.end <= rows.begin) {
        return;
    }
    // A copy within one surface may overlap itself; only then do the rows
    // need the careful loops.
    const bool sameSurface = &dst == &src;
    // Whole rows of two surfaces of one width lie end to end in both: one
    // copy moves them all, as the view's two copies of every tick do.
    if (op == RasterOp::Copy && !sameSurface && count == dst.width && count == src.width) {
        std::memmove(rowOf(dst, dy + rows.begin), rowOf(src, sy + rows.begin),
                     static_cast<size_t>(count) * static_cast<size_t>(rows.end - rows.begin) * sizeof(uint32_t));
        return;
    }
    for (int32_t j = rows.begin; j < rows.end; ++j) {
        uint32_t* out = rowOf(dst, dy + j) + dx + cols.begin;
        const uint32_t* in = rowOf(src, sy + j) + sx + cols.begin;
        switch (op) {
        case RasterOp::Copy:
            std::memmove(out, in, static_cast<size_t>(count) * sizeof(uint32_t));
            break;
        case RasterOp::And:
            if (sameSurface) {
                for (int32_t i = 0; i < count; ++i) {
                    out[i] &= in[i];
                }
            } else {
                andRow(out, in, count);
            }
            break;
        case RasterOp::Or:
            if (sameSurface) {
                for (int32_t i = 0; i < count; ++i) {
                    out[i] |= in[i];
                }
            } else {
                orRow(out, in, count);
            }
            break;
        }
    }
}

void stretchBlock(Surface& dst, int32_t dx, int32_t dy, int32_t dw, int32_t dh, const Surface& src, int32_t sx,
                  int32_t sy, int32_t sw, int32_t sh) {
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) {
        return;
    }
    const Rect target = clipRect(dst, Rect{dx, dy, static_cast<int32_t>(std::min<int64_t>(int64_t{dx} + dw, INT32_MAX)),
                                           static_cast<int32_t>(std::min<int64_t>(int64_t{dy} + dh, INT32_MAX))});
    if (target.right <= target.left) {
        return;
    }
    // Each destination pixel takes the source pixel under its centre:
    // sx + (2 (x - dx) + 1) sw / 2 dw. The source columns are worked out for
    // a chunk of destination columns at a time, stepping the quotient rather
    // than dividing for every pixel; a target no wider than one chunk (every
    // one the game draws) works them out once for all its rows.
    constexpr int32_t CHUNK = 1024;
    constexpr int32_t OUTSIDE = -1;
    int32_t columns[CHUNK];
    const int64_t denominator = 2 * int64_t{dw};
    const int64_t stepWhole = 2 * int64_t{sw} / denominator;
    const int64_t stepRest = 2 * int64_t{sw} % denominator;
    bool allInside = true;
    const auto mapColumns = [&](int32_t from, int32_t to) {
        const int64_t numerator = (2 * (int64_t{from} - dx) + 1) * sw;
        int64_t srcX = sx + numerator / denominator;
        int64_t rest = numerator % denominator;
        allInside = true;
        for (int32_t x = from; x < to; ++x) {
            const bool inside = srcX >= 0 && srcX < src.width;
            allInside = allInside && inside;
            columns[x - from] = inside ? static_cast<int32_t>(srcX) : OUTSIDE;
            srcX += stepWhole;
            rest += stepRest;
            if (rest >= denominator) {
                rest -= denominator;
                ++srcX;
            }
        }
    };
    const bool oneChunk = int64_t{target.right} - target.left <= CHUNK;
    if (oneChunk) {
        mapColumns(target.left, target.right);
    }
    for (int32_t y = target.top; y < target.bottom; ++y) {
        const int64_t srcY = sy + (2 * (int64_t{y} - dy) + 1) * sh / (2 * int64_t{dh});
        if (srcY < 0 || srcY >= src.height) {
            continue;
        }
        const uint32_t* in = rowOf(src, static_cast<int32_t>(srcY));
        for (int32_t chunk = target.left; chunk < target.right; chunk += CHUNK) {
            const int32_t chunkEnd = static_cast<int32_t>(std::min<int64_t>(int64_t{chunk} + CHUNK, target.right));
            if (!oneChunk) {
                mapColumns(chunk, chunkEnd);
            }
            uint32_t* out = rowOf(dst, y) + chunk;
            const int32_t count = chunkEnd - chunk;
            if (allInside) {
                for (int32_t i = 0; i < count; ++i) {
                    out[i] = in[columns[i]];
                }
                continue;
            }
            for (int32_t i = 0; i < count; ++i) {
                if (columns[i] != OUTSIDE) {
                    out[i] = in[columns[i]];
                }
            }
        }
    }
}

void fillRect(Surface& dst, Rect rect, Brush brush) {
    if (brush.visible != 0) {
        fillClipped(dst, rect, brush.pixel);
    }
}

void outlineRect(Surface& dst, Rect rect, Pen pen, Brush brush) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) {
        return;
    }
    if (pen.visible == 0) {
        fillRect(dst, rect, brush);
        return;
    }
    fillRect(dst, Rect{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}, brush);
    fillClipped(dst, Rect{rect.left, rect.top, rect.right, rect.top + 1}, pen.pixel);
    fillClipped(dst, Rect{rect.left, rect.bottom - 1, rect.right, rect.bottom}, pen.pixel);
    fillClipped(dst, Rect{rect.left, rect.top, rect.left + 1, rect.bottom}, pen.pixel);
    fillClipped(dst, Rect{rect.right - 1, rect.top, rect.right, rect.bottom}, pen.pixel);
}

void fillEllipse(Surface& dst, Rect rect, Pen pen, Brush brush) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) {
        return;
    }
    // The row arithmetic squares the doubled radii; far larger ellipses than
    // any the game draws are refused rather than overflowed.
    if (int64_t{rect.right} - rect.left > MAX_ELLIPSE_SIZE || int64_t{rect.bottom} - rect.top > MAX_ELLIPSE_SIZE) {
        return;
    }
    if (rect.bottom <= firstRow(dst) || rect.top >= endRow(dst)) {
        return;
    }
    if (pen.visible == 0) {
        if (brush.visible == 0) {
            return;
        }
        fillDisc(dst, rect, brush.pixel);
        return;
    }
    const int32_t top = std::max(rect.top, firstRow(dst));
    const int32_t bottom = std::min(rect.bottom, endRow(dst));
    for (int32_t y = top; y < bottom; ++y) {
        int32_t first = 0;
        int32_t last = 0;
        ellipseRow(rect, y, first, last);
        if (first > last) {
            continue;
        }
        if (brush.visible != 0) {
            fillClipped(dst, Rect{first, y, last + 1, y + 1}, brush.pixel);
        }
        if (pen.visible == 0) {
            continue;
        }
        // The border: the row's ends, and every pixel of the row that the
        // row above or below does not cover.
        int32_t aboveFirst = 0;
        int32_t aboveLast = 0;
        int32_t belowFirst = 0;
        int32_t belowLast = 0;
        ellipseRow(rect, y - 1, aboveFirst, aboveLast);
        ellipseRow(rect, y + 1, belowFirst, belowLast);
        const int32_t innerFirst = std::max(aboveFirst, belowFirst);
        const int32_t innerLast = std::min(aboveLast, belowLast);
        for (int32_t x = first; x <= last; ++x) {
            const bool border = x == first || x == last || x < innerFirst || x > innerLast;
            if (border && x >= 0 && x < dst.width) {
                rowOf(dst, y)[x] = pen.pixel;
            }
        }
    }
}

void makeDiscRows(DiscRows& rows, int32_t width, int32_t height) {
    rows.width = 0;
    rows.height = 0;
    if (width < 1 || height < 1 || width > MAX_DISC_ROWS || height > MAX_DISC_ROWS) {
        return;
    }
    rows.width = width;
    rows.height = height;
    const Rect box{0, 0, width, height};
    for (int32_t k = 0; k < height; ++k) {
        int32_t first = 0;
        int32_t last = 0;
        ellipseRow(box, k, first, last);
        rows.first[k] = static_cast<int16_t>(first);
        rows.count[k] = static_cast<int16_t>(last >= first ? last - first + 1 : 0);
    }
}

void fillDiscRows(Surface& dst, int32_t left, int32_t top, const DiscRows& rows, Brush brush) {
    if (brush.visible != 0 && rows.height > 0) {
        fillDiscClipped(dst, left, top, rows, brush.pixel);
    }
}

void setPixel(Surface& dst, int32_t x, int32_t y, Colour colour) {
    if (x < 0 || y < firstRow(dst) || x >= dst.width || y >= endRow(dst)) {
        return;
    }
    rowOf(dst, y)[x] = pixelOf(colour);
}

void maskedDraw(Surface& dst, int32_t dx, int32_t dy, const Surface& sheet, int32_t maskX, int32_t maskY,
                int32_t spriteX, int32_t spriteY) {
    if (!meetsBand(dst, dy, SPRITE_SIZE)) {
        return;  // most sprites, while a frame is drawn a band at a time
    }
    const Span maskCols = clipColumns(dst, dx, sheet, maskX, SPRITE_SIZE);
    const Span maskRows = clipRows(dst, dy, sheet, maskY, SPRITE_SIZE);
    const Span spriteCols = clipColumns(dst, dx, sheet, spriteX, SPRITE_SIZE);
    const Span spriteRows = clipRows(dst, dy, sheet, spriteY, SPRITE_SIZE);
    const bool sameBlock = maskCols.begin == spriteCols.begin && maskCols.end == spriteCols.end &&
                           maskRows.begin == spriteRows.begin && maskRows.end == spriteRows.end;
    if (&dst == &sheet || !sameBlock) {
        // The two passes would touch different pixels: keep them apart.
        copyBlock(dst, dx, dy, SPRITE_SIZE, SPRITE_SIZE, sheet, maskX, maskY, RasterOp::And);
        copyBlock(dst, dx, dy, SPRITE_SIZE, SPRITE_SIZE, sheet, spriteX, spriteY, RasterOp::Or);
        return;
    }
    // Both passes in one: each destination pixel is read and written once.
    const int32_t count = maskCols.end - maskCols.begin;
    if (count <= 0 || maskRows.end <= maskRows.begin) {
        return;
    }
    const int32_t first = maskRows.begin;
    maskBlock(rowOf(dst, dy + first) + dx + maskCols.begin, static_cast<size_t>(dst.width),
             rowOf(sheet, maskY + first) + maskX + maskCols.begin, rowOf(sheet, spriteY + first) + spriteX + maskCols.begin,
             static_cast<size_t>(sheet.width), count, maskRows.end - first);
}

void prepareTextGlyphs() {
    readyAtlas();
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
