/*
 * Draws the sex marks pixel by pixel from the patterns and sizes in the header, onto whichever
 * surface the caller passes. Nothing here checks whether the marks are switched on; callers decide
 * that.
 */
#include "render/marks.h"

#include "render/resources.h"
#include "world/world.h"

namespace sk {

void drawSexMark(Surface& target, int32_t left, int32_t top, int32_t sex) {
    const char* const* rows = sex == Male ? MALE_MARK : sex == Female ? FEMALE_MARK : nullptr;
    // Only the badge's own rows are tested against the band, not the whole sprite's.
    if (rows == nullptr || !meetsBand(target, top + MARK_OFFSET, MARK_SIZE)) {
        return;
    }
    for (int32_t y = 0; y < MARK_SIZE; ++y) {
        for (int32_t x = 0; x < MARK_SIZE; ++x) {
            const char c = rows[y][x];
            if (c != '.') {
                setPixel(target, left + MARK_OFFSET + x, top + MARK_OFFSET + y, c == 'W' ? COLOUR_WHITE : COLOUR_BLACK);
            }
        }
    }
}

void drawMarkedDot(Surface& map, int32_t x, int32_t y, int32_t sex, Colour unmarked) {
    // Only a female's second diagonal turns white; otherwise all four pixels match.
    const Colour second = sex == Female ? COLOUR_WHITE : unmarked;
    setPixel(map, x, y, unmarked);
    setPixel(map, x + 1, y, second);
    setPixel(map, x, y + 1, second);
    setPixel(map, x + 1, y + 1, unmarked);
}

void drawGaugeDivider(Surface& frame, int32_t left, int32_t right, int32_t boundary) {
    // The bottom is excluded, so boundary 200 fills rows 199 and 200.
    fillRect(frame, Rect{left, boundary - GAUGE_DIVIDER_ROWS + 1, right, boundary + 1}, WHITE_BRUSH);
}

}  // namespace sk
