// The lines a headless run prints: one census a tick, and one when a level
// is cleared or lost. Runs are compared word for word on them (the desktop
// with its earlier builds, the browser with the desktop), so every front
// end writes them here.
//
//   tick=<n> level=<n> males=<n> females=<n> killers=<n> score=<n> objects=<n>
//   cleared tick=<n> level=<n> seconds=<n> score=<n>
//   lost tick=<n> level=<n> score=<n>
#pragma once

#include <cstdint>

#include "world/tick.h"

namespace sk {

// A line with its newline; room for every number at its widest, so that
// printing one a tick allocates nothing.
struct CensusLine {
    char text[160];
};

CensusLine tickCensusLine(int32_t tick, int32_t level, const Census& census, int32_t score, int32_t objects);
CensusLine clearedLine(int32_t tick, int32_t level, int32_t seconds, int32_t score);
CensusLine lostLine(int32_t tick, int32_t level, int32_t score);

}  // namespace sk
