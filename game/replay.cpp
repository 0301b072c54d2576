/*
 * Turns what the observer hooks report into replay lines: tickRan moves the count on, and each
 * input is tagged with the count plus one, so inputs before the first tick get 1.
 */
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
    // Formatted on the stack: recording allocates nothing while a game runs.
    char line[320];
    const int32_t length = formatScriptLineInto(scriptLineOf(input, nextEvent()), line, static_cast<int32_t>(sizeof line));
    // The prefix goes out without a line break, turning the script line that follows into a
    // comment.
    if (!taken) {
        write("# not taken: ");
    }
    write(std::string_view(line, static_cast<size_t>(length)));
}

}  // namespace sk
