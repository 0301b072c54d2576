// What must hold of the world records after every step of play, whatever
// the player does: the soak checks these after every input, tick and step
// of the game flow.
#pragma once

#include <cstdint>
#include <string>

#include "world/tick.h"
#include "world/world.h"

namespace sk::soak {

// The records themselves: rats, objects, popups, stock, the occupancy grid
// and the view. Returns an empty string, or the first broken rule with the
// slot or cell it concerns.
std::string checkWorld(const World& world);

// The census a tick reported against a count of the rat table.
std::string checkCensus(const World& world, const Census& census);

// A score may only stay, rise by whole awards (each a multiple of ten times
// the set's multiplier), or start again from 0 with a new game.
std::string checkScoreChange(int32_t before, int32_t after, int32_t multiplier, bool newGame);

}  // namespace sk::soak
