/*
 * Draws a square cursor as two one-pixel rings, black outside white, testing every pixel against a
 * clip: one rectangle that allows drawing and up to three holes that forbid it. The two public
 * functions differ only in the clip they build, and the play one cuts the display's parts out of
 * it.
 */
#include "render/cursor.h"

#include "render/hud.h"
#include "render/layout.h"

namespace sk {

namespace {

constexpr int32_t MAX_HOLES = 3;

// Right and bottom are exclusive, so an all-zero rectangle holds no pixel and an unused hole
// blocks nothing.
bool inside(Rect rect, int32_t x, int32_t y) {
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

struct Clip {
    Rect area;
    Rect holes[MAX_HOLES];
};

bool drawable(const Clip& clip, int32_t x, int32_t y) {
    if (!inside(clip.area, x, y)) {
        return false;
    }
    for (const Rect& hole : clip.holes) {
        if (inside(hole, x, y)) {
            return false;
        }
    }
    return true;
}

// One ring of the frame, `inset` pixels inside the square.
void drawRing(Surface& dst, int32_t left, int32_t top, int32_t size, int32_t inset, Colour colour, const Clip& clip) {
    // With size 20 and inset 1 the ring spans offsets 1 to 18; a size too small for the inset
    // draws nothing.
    const int32_t first = inset;
    const int32_t last = size - 1 - inset;
    for (int32_t i = first; i <= last; ++i) {
        const int32_t points[4][2] = {
            {left + i, top + first}, {left + i, top + last}, {left + first, top + i}, {left + last, top + i}};
        for (const auto& point : points) {
            if (drawable(clip, point[0], point[1])) {
                setPixel(dst, point[0], point[1], colour);
            }
        }
    }
}

void drawFrame(Surface& dst, int32_t left, int32_t top, int32_t size, const Clip& clip) {
    drawRing(dst, left, top, size, 0, COLOUR_BLACK, clip);
    drawRing(dst, left, top, size, 1, COLOUR_WHITE, clip);
}

Rect shifted(Rect rect, int32_t down) {
    return Rect{rect.left, rect.top + down, rect.right, rect.bottom + down};
}

}  // namespace

void drawCursorFrame(Surface& client, int32_t left, int32_t top, int32_t size) {
    drawFrame(client, left, top, size, Clip{Rect{0, 0, client.width, client.height}, {}});
}

void drawPlayCursor(Surface& client, int32_t left, int32_t top, int32_t size, int32_t width, int32_t height,
                    int32_t commandBarHeight) {
    // Tops given in frame rows gain the bar's height to become client rows; edges measured up from
    // the client's bottom do not.
    const int32_t bar = commandBarHeight;
    const int32_t mapLeft = width - MINIMAP_RIGHT_INSET;
    // The minimap with its black frame, the gauge with its outline, the score.
    const Clip clip{
        Rect{0, bar, width, height - PANEL_HEIGHT},
        {Rect{mapLeft - 1, bar + MINIMAP_TOP - 1, mapLeft + MINIMAP_SIZE + 1, bar + MINIMAP_TOP + MINIMAP_SIZE + 1},
         Rect{width - GAUGE_LEFT_INSET, bar + GAUGE_TOP, width - GAUGE_RIGHT_INSET, height - GAUGE_BOTTOM_GAP},
         shifted(SCORE_BOX, bar)}};
    drawFrame(client, left, top, size, clip);
}

}  // namespace sk
