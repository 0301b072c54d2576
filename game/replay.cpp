#include "game/replay.h"

namespace sk {

void ReplayRecorder::begin(const ReplayHeader& header) {
    write(formatReplayHeader(header));
}

void ReplayRecorder::finish() {
    if (finished_) {
        return;
    }
    finished_ = true;
    write(formatScriptLine(ScriptLine{nextEvent(), ScriptAction::End, 0, 0}));
}

void ReplayRecorder::tickRan(const Game&) {
    ++ticksRun_;
}

void ReplayRecorder::inputApplied(const GameInput& input, bool taken) {
    if (finished_) {
        return;
    }
    const std::string line = formatScriptLine(scriptLineOf(input, nextEvent()));
    write(taken ? line : "# not taken: " + line);
}

}  // namespace sk
