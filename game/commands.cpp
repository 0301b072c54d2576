#include "game/commands.h"

#include "game/savefile.h"
#include "game/scores.h"

namespace sk {

namespace {

// The abort question and what it led to are over: the game no longer
// counts a dialog open on their account.
void endAborting(Game& game) {
    if (game.flow.aborting) {
        game.flow.aborting = false;
        game.world.counters.dialogOpen = 0;
    }
}

void gameOver(Game& game) {
    game.world.state.idle = 1;
    game.flow.paused = false;
    forgetSavedGame(game);
    endAborting(game);
}

// A finished game goes to the high-score table; a new entry asks for its
// name before the game is over.
void finishGame(Game& game) {
    if (enterHighScore(game)) {
        game.flow.question = Question::NameEntry;
        return;
    }
    gameOver(game);
}

}  // namespace

bool chooseSet(Game& game, int32_t set) {
    World& world = game.world;
    if (world.state.idle != 1 || set < 0 || set >= LEVEL_SET_COUNT) {
        return false;
    }
    // The game waiting to be resumed is entered before it is replaced.
    enterSavedGameScore(game);
    world.state.levelIndex = set * LEVELS_PER_SET;
    game.flow.startingSet = set;
    return true;
}

bool togglePause(Game& game) {
    GameState& state = game.world.state;
    if (state.idle != 0) {
        return false;
    }
    if (state.halted == 1) {
        state.halted = 0;
        game.flow.paused = false;
        return false;
    }
    state.halted = 1;
    game.flow.paused = true;
    return true;
}

void askAbort(Game& game) {
    game.world.counters.dialogOpen = 1;
    game.flow.aborting = true;
    game.flow.question = Question::AbortConfirm;
}

void answerQuestion(Game& game, bool yes, const char16_t* name, int32_t nameLength) {
    World& world = game.world;
    const Question question = game.flow.question;
    game.flow.question = Question::None;
    switch (question) {
    case Question::None:
        break;
    case Question::LoseNotice:
        finishGame(game);
        break;
    case Question::AbortConfirm:
        if (yes) {
            world.state.halted = 1;
            finishGame(game);
        } else {
            endAborting(game);
        }
        break;
    case Question::NameEntry: {
        // The entry already holds the game's score and level.
        const int32_t entry = game.scores.insertIndex;
        if (name != nullptr && entry >= 0 && entry < HIGH_SCORE_ENTRIES) {
            setEntryName(game.scores.entries[entry], name, nameLength);
        }
        saveHighScores(game);
        gameOver(game);
        break;
    }
    }
}

}  // namespace sk
