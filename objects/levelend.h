// The rule of a cleared level's time bonus. The level end itself (the box,
// the count-up, the hold) is a sequence of the game flow.
#pragma once

#include <cstdint>

namespace sk {

// Points of one count-up step, before the multiplier: the bonus is paid in
// tens, the last ten in full.
constexpr int32_t BONUS_STEP = 10;

// The time bonus of a level cleared after `elapsedSeconds` object ticks; a
// multiple of 6, zero or negative on a slow clear.
int32_t levelBonus(int32_t levelIndex, int32_t elapsedSeconds);

}  // namespace sk
