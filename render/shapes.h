// Ellipses and discs: the zones' discs and every round thing the game draws.
// The same clipping and bands as the raster operations in surface.h.
#pragma once

#include <cstdint>

#include "render/surface.h"

namespace sk {

// The ellipse inscribed in the rectangle: the pen on its border pixels, the
// brush inside.
void fillEllipse(Surface& dst, Rect rect, Pen pen, Brush brush);

// The rows of the ellipse inscribed in a width x height box, worked out once
// so that a disc drawn again and again (a nuclear zone, in every band of
// the frame it crosses) is only filled: for each row of the box, the first
// column inside and the number of columns, from the box's left edge.
constexpr int32_t MAX_DISC_ROWS = 256;

struct DiscRows {
    int32_t width = 0;
    int32_t height = 0;  // 0: no rows
    int16_t first[MAX_DISC_ROWS] = {};
    int16_t count[MAX_DISC_ROWS] = {};
};

// The rows of a box; one wider or taller than MAX_DISC_ROWS, or empty,
// gets none.
void makeDiscRows(DiscRows& rows, int32_t width, int32_t height);

// The disc with its box's top-left corner at (left, top): the pixels that
// fillEllipse with the null pen gives for that box.
void fillDiscRows(Surface& dst, int32_t left, int32_t top, const DiscRows& rows, Brush brush);

}  // namespace sk
