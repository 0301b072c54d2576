// The player's commands that change the game, shared by the window's menu
// and by headless scripts. The window adds its menu marks around them.
#pragma once

#include "shell/game.h"

namespace sk {

// Pauses a running game (drawing the pause box on the client surface) or
// resumes a paused one. Does nothing on the title screen. Returns whether the
// game is now paused.
bool togglePause(Game& game);

// A finished game goes to the high-score table; a new entry is offered the
// name dialog and saved with its name.
void enterFinishedGame(Game& game);

// Asks whether to abort; on Yes the score goes to the high-score table and
// the title screen returns. Returns whether the game was aborted.
bool abortGame(Game& game);

}  // namespace sk
