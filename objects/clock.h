// The slow clock of the objects: every ninth tick fuses burn, waste pulses
// and gas ages and spreads. The cells a blast burns and the zones that pulse
// are recorded for the tick's picture, which shows each for one frame.
#pragma once

#include "objects/events.h"
#include "world/world.h"

namespace sk {

constexpr int32_t NUCLEAR_REACH_BASE = 30;
constexpr int32_t NUCLEAR_REACH_STEP = 8;
constexpr int32_t TOP_CHAIN_VALUE = 160;

// Once per game tick: popups age, and every ninth call runs an object tick.
void advanceObjectClock(World& world, ClockEvents& events);

// The work of an object tick: time, refill, then every object slot in order.
void objectTick(World& world, ClockEvents& events);

// The sterilising disc of a nuclear waste at its current count.
void irradiate(World& world, ClockEvents& events, int32_t slot);

}  // namespace sk
