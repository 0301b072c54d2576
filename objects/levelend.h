// The end of a cleared level: the "Well Done!" box, the time bonus counted
// into the score step by step, a short hold, then the next level.
#pragma once

#include "render/resources.h"
#include "world/world.h"

namespace sk {

constexpr int32_t BONUS_STEP_MS = 40;
constexpr int32_t LEVEL_END_HOLD_MS = 2000;

// The time bonus of a level cleared after `elapsedSeconds` object ticks; a
// multiple of 6, zero or negative on a slow clear.
int32_t levelBonus(int32_t levelIndex, int32_t elapsedSeconds);

// Shows the level-end box on the window surface, counts the bonus while the
// game is held, and sets up the next level with its background.
void completeLevel(World& world, DrawingResources& resources, Surface& window);

}  // namespace sk
