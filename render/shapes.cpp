#include "render/shapes.h"

#include <algorithm>
#include <cmath>

#include "render/pixel_rows.h"

namespace sk {

using raster::endRow;
using raster::fillClipped;
using raster::fillRow;
using raster::firstRow;
using raster::rowOf;

namespace {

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

}  // namespace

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

}  // namespace sk
