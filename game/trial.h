// A trial of one maze, as the maze editor plays it: the maze at the place
// of a level of the library, played with that level's settings, and over
// when the maze is cleared, the rats win or the player leaves. A trial is
// watched over by its editor: it keeps no game and enters no score.
#pragma once

#include <cstdint>

#include "game/game.h"
#include "game/setup.h"

namespace sk {

// Sets the game up as `setup` says (its files, start and keeping are the
// trial's own) and starts level `levelIndex` with `maze` in its place.
// False, with nothing started, when the setup fails or the level is out of
// the library's range.
bool startTrial(Game& game, const GameSetup& setup, const LevelGrid& maze, int32_t levelIndex);

// Whether the trial is over: the rats have won (their notice is asked), or
// the cleared maze's level end has shown its bonus and would now go on to
// the next level. The front end shows the notice, or lets the level end run
// until here, and then ends the trial instead of moving the game on.
bool trialOver(const Game& game, uint32_t now);

}  // namespace sk
