// What the object clock did in one tick, for whoever shows it: the cells a
// blast burned and the nuclear zones that pulsed, in world coordinates and in
// the order they happened. The rules only record; the pictures follow.
#pragma once

#include <cstdint>

#include "world/world.h"

namespace sk {

enum class ClockEventKind : int32_t { Fire, Zone };

struct ClockEvent {
    ClockEventKind kind;
    int32_t x;      // a burned cell's top-left corner, or a zone's centre
    int32_t y;
    int32_t reach;  // a zone's half-width; 0 for fire
};

// Room for the most one object tick can make: every slot a bomb going off,
// each of its four arms crossing the whole grid.
constexpr int32_t CLOCK_EVENT_SLOTS = OBJECT_SLOTS * 4 * GRID_SIZE;

struct ClockEvents {
    int32_t count = 0;
    ClockEvent events[CLOCK_EVENT_SLOTS];
};

// Records an event; one past the room (which no tick reaches) is not kept.
inline void recordEvent(ClockEvents& events, ClockEvent event) {
    if (events.count < CLOCK_EVENT_SLOTS) {
        events.events[events.count] = event;
        events.count += 1;
    }
}

}  // namespace sk
