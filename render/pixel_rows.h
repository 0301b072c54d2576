// The rows of a surface that drawing may write, and the loops that fill
// them: shared by the raster operations, the shapes and the text, and by
// nothing outside render/.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "render/surface.h"

// The pixel loops are also built for AVX2, and the loader picks that build on
// processors that have it: their rows are wide enough to gain from twice the
// pixels per instruction, and other processors run the plain build.
#if defined(__GNUC__) && defined(__x86_64__) && defined(__linux__)
#define PIXEL_LOOPS __attribute__((target_clones("avx2", "default")))
#else
#define PIXEL_LOOPS
#endif

namespace sk::raster {

// The rows drawing may write: the surface's, within its band.
inline int32_t firstRow(const Surface& surface) {
    return std::max(surface.bandTop, 0);
}

inline int32_t endRow(const Surface& surface) {
    return std::min(surface.bandBottom, surface.height);
}

// A rectangle clipped to the rows and columns drawing may write; empty when
// nothing of it is inside.
inline Rect clipRect(const Surface& surface, Rect rect) {
    Rect clipped{std::max(rect.left, 0), std::max(rect.top, firstRow(surface)), std::min(rect.right, surface.width),
                 std::min(rect.bottom, endRow(surface))};
    if (clipped.right <= clipped.left || clipped.bottom <= clipped.top) {
        return Rect{0, 0, 0, 0};
    }
    return clipped;
}

inline uint32_t* rowOf(Surface& surface, int32_t y) {
    return surface.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(surface.width);
}

inline const uint32_t* rowOf(const Surface& surface, int32_t y) {
    return surface.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(surface.width);
}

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

// Every pixel of the rectangle that drawing may write. Built once, in
// surface.cpp, with the pixel loops.
void fillClipped(Surface& dst, Rect rect, uint32_t pixel);

}  // namespace sk::raster
