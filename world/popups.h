// Score popups: the small value pictures left where a rat died for points.
// They live beside the rat rules because those rules award them.
#pragma once

#include "world/world.h"

namespace sk {

// Popup values and the picture column each one shows.
constexpr int32_t POPUP_VALUES[] = {5, 10, 20, 40, 80, 160};
constexpr int32_t POPUP_VALUE_COUNT = sizeof POPUP_VALUES / sizeof POPUP_VALUES[0];

// Points an ordinary rat is worth when poison, gas or a killer gets it,
// before the multiplier.
constexpr int32_t KILL_SCORE = 10;

// Starts a popup of `value` at world point (x, y) in the lowest free slot.
// A full table or a value without a picture shows nothing; the caller's
// points are awarded regardless.
void addPopup(World& world, int32_t value, int32_t x, int32_t y);

// One tick of popup life: every popup loses a tick and frees its slot when
// its time is up.
void agePopups(World& world);

}  // namespace sk
