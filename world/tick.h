// The rules that frame every game tick: the guard, the census and the outcome.
#pragma once

#include "world/world.h"

namespace sk {

struct Census {
    int32_t males;
    int32_t females;
    int32_t killers;
};

enum class Outcome {
    Continue,    // both sexes alive
    Lost,        // 50 or more ordinary rats
    OneSexLeft,  // the stock is to be filled
    Waiting,     // no ordinary rat, but not for long enough yet
    Cleared,     // no ordinary rat for the eighth tick: the level is done
};

// True when a timer event may run a tick: a game is on, not halted, no dialog.
bool tickMayRun(const World& world);

// Counts the live rats of each sex.
Census takeCensus(const RatTable& rats);

// Applies the outcome rules to the census, first match wins, counting the
// empty ticks of the level.
Outcome decideOutcome(World& world, const Census& census);

}  // namespace sk
