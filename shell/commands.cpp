/*
 * Pausing, aborting and high-score entry work straight on the game's state flags and put their
 * questions through the world's services, so they need no window of their own.
 */
#include "shell/commands.h"

#include "render/hud.h"
#include "shell/scorefiles.h"
#include "world/services.h"

namespace sk {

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

void enterFinishedGame(Game& game) {
    if (enterHighScore(game)) {
        game.world.services->runDialog(Dialog::Name);
        saveHighScores(game);
    }
}

bool abortGame(Game& game) {
    World& world = game.world;
    // Stays 1 through the question and, on Yes, the name dialog after it; it goes back to 0 once
    // idle is set.
    world.counters.dialogOpen = 1;
    const MessageAnswer answer = world.services->messageBox("Are you sure you want to abort?", "Skurrow!",
                                                            MessageButtons::YesNo, MessageIcon::Question);
    const bool aborted = answer == MessageAnswer::Yes;
    if (aborted) {
        world.state.halted = 1;
        enterFinishedGame(game);
        world.state.idle = 1;
    }
    world.counters.dialogOpen = 0;
    return aborted;
}

}  // namespace sk
