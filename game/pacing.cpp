/*
 * Decides from the game's state when timers are needed and whether a game can be paused, kept or
 * left. Failed saves are queued in game.notices, and takeNotice hands them out one per call.
 */
#include "game/pacing.h"

#include <algorithm>

#include "game/command_table.h"
#include "game/levelpacks.h"
#include "game/savefile.h"
#include "game/scores.h"

namespace sk {

bool tickTimerWanted(const Game& game) {
    return tickMayRun(game.world) || levelEndRunning(game);
}

int32_t flowStepWait(const Game& game, uint32_t now) {
    if (!levelEndRunning(game)) {
        return -1;
    }
    // The unsigned difference survives the clock's wrap: due 5 and now 0xFFFFFFFB give 10. A step
    // overdue turns negative and becomes 0.
    return std::max(static_cast<int32_t>(game.flow.levelEnd.due - now), 0);
}

bool pauseWhileAway(Game& game) {
    const World& world = game.world;
    if (world.state.idle != 0 || world.counters.dialogOpen != 0 || game.flow.question != Question::None ||
        game.flow.startingSet >= 0 || levelEndRunning(game)) {
        return false;
    }
    // The pause command toggles, so it runs only on an unhalted game; otherwise it would resume
    // one already paused.
    const bool paused = world.state.halted == 0 && runCommand(game, CMD_PAUSE).taken;
    // A game left behind is kept, paused already or not, so that a kill
    // from here loses nothing.
    if (!keepGame(game)) {
        game.notices.push_back(gameNotKeptText(game));
    }
    return paused;
}

LeaveStep askToLeave(Game& game) {
    if (game.world.state.idle == 0) {
        if (levelEndRunning(game)) {
            return LeaveStep::AfterLevelEnd;
        }
        if (game.world.counters.dialogOpen != 0 || game.flow.question != Question::None) {
            return LeaveStep::NotNow;
        }
        if (game.keepsGame && !game.flow.demo) {
            // Kept to be resumed: nothing to ask, nothing lost.
            if (keepGame(game)) {
                // Set aside only after the save succeeded; a failed save falls through to the
                // abort question with the game still in play.
                setGameAside(game);
                return LeaveStep::Kept;
            }
            game.notices.push_back(gameNotKeptText(game));
        }
        return runCommand(game, CMD_ABORT).taken ? LeaveStep::Asked : LeaveStep::NotNow;
    }
    return LeaveStep::Leave;
}

bool takeNotice(Game& game, Notice& notice) {
    // The score warning goes ahead of the queue, and its flag is cleared so that it shows once.
    if (game.flow.scoresNotSaved) {
        game.flow.scoresNotSaved = false;
        notice.text = scoresNotSavedText(game);
        notice.caption = SAVE_OPTIONS_FAILED_CAPTION;
        return true;
    }
    if (game.notices.empty()) {
        return false;
    }
    notice.text = game.notices.front();
    notice.caption = isLevelPackNotice(notice.text) ? LEVEL_PACK_CAPTION : SAVED_GAME_CAPTION;
    game.notices.erase(game.notices.begin());
    return true;
}

}  // namespace sk
