// The level-end box over the window's last frame: "Well Done!", the time the
// level took and the bonus as it is counted up.
#pragma once

#include <cstdint>

#include "render/surface.h"

namespace sk {

// The box with its shadow, centred on the whole client area (menu bar
// included), and its first two lines.
void drawLevelEndBox(Surface& target, int32_t elapsedSeconds);

// The count-up's line, showing `points` so far.
void drawBonusCount(Surface& target, int32_t points);

// The line of a level cleared too slowly for a bonus; it starts at the
// centre line rather than being centred.
void drawNoBonus(Surface& target);

}  // namespace sk
