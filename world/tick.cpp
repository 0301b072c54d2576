/*
 * Guards the timer tick, counts the live rats and turns that count into the level's outcome; of
 * the three steps only decideOutcome changes the world, through noRatsTicks.
 */
#include "world/tick.h"

namespace sk {

bool tickMayRun(const World& world) {
    return world.state.idle == 0 && world.state.halted == 0 && world.counters.dialogOpen == 0;
}

Census takeCensus(const RatTable& rats) {
    Census census{0, 0, 0};
    for (const RatRecord& rat : rats.rats) {
        if (rat.life <= 0) {
            continue;
        }
        if (rat.sex == Male) {
            ++census.males;
        } else if (rat.sex == Female) {
            ++census.females;
        } else {
            ++census.killers;
        }
    }
    return census;
}

Outcome decideOutcome(World& world, const Census& census) {
    // Killers are left out of every test here, so a level holding only killers still counts as
    // empty.
    if (census.males + census.females >= LOSE_POPULATION) {
        return Outcome::Lost;
    }
    if (census.males > 0 && census.females > 0) {
        return Outcome::Continue;
    }
    if (census.males > 0 || census.females > 0) {
        return Outcome::OneSexLeft;
    }
    // Raised before the test: from 0, seven empty ticks give Waiting and the eighth, 8 > 7, gives
    // Cleared.
    world.counters.noRatsTicks += 1;
    return world.counters.noRatsTicks > LEVEL_CLEAR_COUNT ? Outcome::Cleared : Outcome::Waiting;
}

}  // namespace sk
