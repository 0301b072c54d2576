#include "game/commands.h"

#include "game/scores.h"
#include "render/hud.h"
#include "render/title.h"

namespace sk {

namespace {

// A finished game goes to the high-score table; a new entry asks for its
// name before the game is over.
void finishGame(Game& game) {
    if (enterHighScore(game)) {
        game.flow.question = Question::NameEntry;
        return;
    }
    game.world.state.idle = 1;
    if (game.flow.aborting) {
        game.flow.aborting = false;
        game.world.counters.dialogOpen = 0;
    }
}

}  // namespace

void chooseSet(Game& game, int32_t set) {
    World& world = game.world;
    if (world.state.idle != 1 || set < 0 || set >= LEVEL_SET_COUNT) {
        return;
    }
    world.state.levelIndex = set * LEVELS_PER_SET;
    drawSetHighlight(game.drawing, world, game.client, set);
    game.flow.startingSet = set;
}

bool togglePause(Game& game) {
    GameState& state = game.world.state;
    if (state.idle != 0) {
        return false;
    }
    if (state.halted == 1) {
        state.halted = 0;
        return false;
    }
    state.halted = 1;
    drawPauseOverlay(game.client);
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
            game.flow.aborting = false;
            world.counters.dialogOpen = 0;
        }
        break;
    case Question::NameEntry: {
        const int32_t entry = game.scores.insertIndex;
        if (name != nullptr && entry >= 0 && entry < HIGH_SCORE_ENTRIES) {
            HighScoreEntry& named = game.scores.entries[entry];
            named.score = world.state.score;
            named.level = static_cast<int16_t>(world.state.levelIndex);
            setEntryName(named, name, nameLength);
        }
        saveHighScores(game);
        world.state.idle = 1;
        if (game.flow.aborting) {
            game.flow.aborting = false;
            world.counters.dialogOpen = 0;
        }
        break;
    }
    }
}

}  // namespace sk
