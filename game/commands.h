// The player's commands that change the game and the questions they lead
// to: starting a set, pausing, aborting, and the answers the game waits for.
// Front ends reach them through applyInput (game/input.h).
#pragma once

#include "game/game.h"

namespace sk {

// The texts of a question as a front end shows it.
struct QuestionText {
    const char* text;
    const char* caption;
};

// The abort question's texts; the other questions are dialogs of their own.
constexpr QuestionText ABORT_QUESTION{"Are you sure you want to abort?", "Skurrow!"};

// Lights the set's icon on the title screen; advanceFlow then prepares its
// first level, once the front end has shown the icon. Only on the title
// screen and for sets 0..3: false, and nothing done, otherwise.
bool chooseSet(Game& game, int32_t set);

// Pauses a running game (its picture then shows the pause box) or resumes a
// paused one. Does nothing on the title screen. Returns whether the
// game is now paused.
bool togglePause(Game& game);

// Asks whether to abort: the game holds as behind a dialog until the answer.
void askAbort(Game& game);

// The answer to the question asked. `name` (with `nameLength` units) is the
// name typed for a new high score; null keeps the entry's name as it is.
void answerQuestion(Game& game, bool yes, const char16_t* name, int32_t nameLength);

}  // namespace sk
