// The marks that tell males from females by shape as well as colour, for
// players who cannot rely on blue against magenta: a badge on each adult's
// sprite (a bar for a male, a ring for a female), minimap dots of their own
// shapes and a divider between the gauge's two bars. Drawn only while the
// player has them switched on; off, the picture is exactly as without them.
#pragma once

#include <cstdint>

#include "render/surface.h"

namespace sk {

// The badge is a square of this many pixels, centred on the sprite so that
// it stays on the body whichever way the rat heads.
constexpr int32_t MARK_SIZE = 6;
constexpr int32_t MARK_OFFSET = (SPRITE_SIZE - MARK_SIZE) / 2;  // from the sprite's top-left corner

// The badge's rows: 'W' white, 'K' black, '.' the sprite shows through.
// White inside a black rim reads on either coat and on any floor.
constexpr const char* MALE_MARK[MARK_SIZE] = {
    ".KKKK.", ".KWWK.", ".KWWK.", ".KWWK.", ".KWWK.", ".KKKK.",
};
constexpr const char* FEMALE_MARK[MARK_SIZE] = {
    "KKKKKK", "KWWWWK", "KWKKWK", "KWKKWK", "KWWWWK", "KKKKKK",
};

// The badge of sex `sex` (Male or Female; any other draws nothing) on a
// sprite whose top-left corner is at (left, top).
void drawSexMark(Surface& target, int32_t left, int32_t top, int32_t sex);

// A minimap dot of two by two pixels at (x, y): a male's is solid in his
// colour, a female's a checker of her colour and white. A sex with no mark
// of its own draws its dot as the unmarked map does.
void drawMarkedDot(Surface& map, int32_t x, int32_t y, int32_t sex, Colour unmarked);

// The rows of the line between the gauge's male and female bars.
constexpr int32_t GAUGE_DIVIDER_ROWS = 2;

// A white line of GAUGE_DIVIDER_ROWS rows across the gauge's inside from
// `left` to `right` (excluded), its lower row on `boundary`: the row where
// the females' bar begins below the males'.
void drawGaugeDivider(Surface& frame, int32_t left, int32_t right, int32_t boundary);

}  // namespace sk
