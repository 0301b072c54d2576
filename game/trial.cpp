#include "game/trial.h"

#include <cstddef>
#include <cstring>

namespace sk {

bool startTrial(Game& game, const GameSetup& setup, const LevelGrid& maze, int32_t levelIndex) {
    if (levelIndex < 0 || levelIndex >= LEVEL_COUNT) {
        return false;
    }
    GameSetup trial = setup;
    // A trial is no player's game: nothing of it is kept, and no score is
    // entered, so it never asks for a name or writes the table.
    trial.keepsGame = false;
    trial.files = SetupFiles::None;
    trial.start = SetupStart::Nothing;
    if (!setUpGame(game, trial)) {
        return false;
    }
    std::memcpy(game.world.library.bytes + static_cast<size_t>(levelIndex) * LEVEL_BYTES, maze.cells, LEVEL_BYTES);
    startGameAtLevel(game, levelIndex);
    return true;
}

bool trialOver(const Game& game, uint32_t now) {
    if (game.flow.question == Question::LoseNotice) {
        return true;
    }
    const LevelEndSteps& end = game.flow.levelEnd;
    return end.running && !end.counting && timeReached(now, end.due);
}

}  // namespace sk
