/*
 * Replays recorded lines by tick number: feed gives the game each line that is due and tells the
 * front end what to do next, while tickRan moves the count that makes lines due. The front end
 * calls feed again after each Tick or Settle until it gets another answer.
 */
#include "game/replay_feed.h"

#include <algorithm>

#include "game/input.h"
#include "game/scores.h"
#include "world/tick.h"

namespace sk {

FeedStep ReplayFeed::feed(Game& game) {
    for (;;) {
        // Stopping at the largest count keeps the additions of one below from overflowing.
        if (over_ || ticksRun_ == INT64_MAX) {
            return FeedStep::Over;
        }
        while (next_ < lines_.size() && lines_[next_].event <= ticksRun_ + 1) {
            const ScriptLine& line = lines_[next_];
            if (line.action == ScriptAction::End) {
                over_ = true;
                return FeedStep::Over;
            }
            // Moved on before the input is applied, so that a return for Settle does not feed the
            // same line twice.
            ++next_;
            const Question before = game.flow.question;
            // admits answers with this flag, so it is up only while the replay's own input goes
            // in.
            feeding_ = true;
            applyInput(game, inputOf(line));
            feeding_ = false;
            const Question after = game.flow.question;
            if (before == Question::NameEntry && after != Question::NameEntry) {
                entry_ = game.scores.insertIndex;
            }
            if (game.flow.startingSet >= 0 || (after != Question::None && after != before)) {
                return FeedStep::Settle;
            }
        }
        if (game.flow.question != Question::None) {
            return FeedStep::Unanswered;
        }
        if (levelEndRunning(game) || tickMayRun(game.world)) {
            return FeedStep::Tick;
        }
        if (next_ >= lines_.size()) {
            over_ = true;  // lines without an end line, as a test may give
            return FeedStep::Over;
        }
        // Skips the idle stretch: for a line tagged 50 the count becomes 49, and the next pass
        // finds it due.
        ticksRun_ = lines_[next_].event - 1;
    }
}

int32_t ReplayFeed::takeEntry() {
    const int32_t entry = entry_;
    entry_ = -1;
    return entry;
}

void ReplayFeed::tickRan(const Game&) {
    if (ticksRun_ < INT64_MAX) {
        ++ticksRun_;
    }
}

bool ReplayFeed::admits(const GameInput&) {
    return feeding_;
}

std::string entryLine(const Game& game, int32_t place) {
    if (place < 0 || place >= HIGH_SCORE_ENTRIES) {
        return {};
    }
    const HighScoreEntry& entry = game.scores.entries[place];
    return "entry place=" + std::to_string(place + 1) + " score=" + std::to_string(entry.score) +
           " level=" + std::to_string(entry.level) + " name=" + nameWord(entry.name, nameLength(entry)) + "\n";
}

int32_t fasterReplaySpeed(int32_t speed) {
    return std::min(speed * 2, FASTEST_REPLAY_SPEED);
}

int32_t slowerReplaySpeed(int32_t speed) {
    return std::max(speed / 2, SLOWEST_REPLAY_SPEED);
}

int32_t replayPeriodMs(int32_t tickMs, int32_t speed) {
    // Clamping keeps the divisor above zero, and the floor of 1 catches short ticks: 10 ms at 16x
    // divides to 0.
    return std::max(tickMs / std::clamp(speed, SLOWEST_REPLAY_SPEED, FASTEST_REPLAY_SPEED), 1);
}

}  // namespace sk
