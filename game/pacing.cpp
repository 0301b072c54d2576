#include "game/pacing.h"

#include <algorithm>

#include "game/command_table.h"
#include "game/scores.h"

namespace sk {

bool tickTimerWanted(const Game& game) {
    return tickMayRun(game.world) || levelEndRunning(game);
}

int32_t flowStepWait(const Game& game, uint32_t now) {
    if (!levelEndRunning(game)) {
        return -1;
    }
    return std::max(static_cast<int32_t>(game.flow.levelEnd.due - now), 0);
}

bool pauseWhileAway(Game& game) {
    const World& world = game.world;
    if (world.state.idle != 0 || world.state.halted != 0 || world.counters.dialogOpen != 0 ||
        game.flow.question != Question::None || game.flow.startingSet >= 0 || levelEndRunning(game)) {
        return false;
    }
    return runCommand(game, CMD_PAUSE).taken;
}

LeaveStep askToLeave(Game& game) {
    if (game.world.state.idle == 0) {
        if (levelEndRunning(game)) {
            return LeaveStep::AfterLevelEnd;
        }
        if (game.world.counters.dialogOpen != 0 || game.flow.question != Question::None) {
            return LeaveStep::NotNow;
        }
        return runCommand(game, CMD_ABORT).taken ? LeaveStep::Asked : LeaveStep::NotNow;
    }
    return LeaveStep::Leave;
}

bool takeNotice(Game& game, Notice& notice) {
    if (!game.flow.scoresNotSaved) {
        return false;
    }
    game.flow.scoresNotSaved = false;
    notice.text = scoresNotSavedText(game);
    notice.caption = SAVE_OPTIONS_FAILED_CAPTION;
    return true;
}

}  // namespace sk
