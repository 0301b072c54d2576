#include "render/surface.h"

#include <algorithm>
#include <cstring>

#include "platform/startup.h"
#include "render/pixel_rows.h"

namespace sk {

using raster::clipRect;
using raster::endRow;
using raster::fillClipped;
using raster::firstRow;
using raster::rowOf;

namespace raster {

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

}  // namespace raster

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

// The columns and the rows of a block at (d, s) that drawing may write.
Span clipColumns(const Surface& dst, int64_t d, const Surface& src, int64_t s, int64_t length) {
    return clipSpan(d, s, length, 0, dst.width, src.width);
}

Span clipRows(const Surface& dst, int64_t d, const Surface& src, int64_t s, int64_t length) {
    return clipSpan(d, s, length, firstRow(dst), endRow(dst), src.height);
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
    prefaultPages(surface.pixels.data(), count * sizeof(uint32_t));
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

}  // namespace sk
