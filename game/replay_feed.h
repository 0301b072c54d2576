// Watching a replay: its lines given to the game before the ticks they were
// recorded before, the steps a front end shows between them, the pace of
// the viewing and the entry the replayed game would make in the table.
// Every front end that plays a replay (headless runs, the window, the page)
// goes through this, so that all of them play the same game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/script.h"

namespace sk {

// What the game needs from the front end once the lines due are in.
enum class FeedStep : int32_t {
    Tick,        // the next tick may run
    Settle,      // a line lit a set or the game asked a question: show it, then feed again
    Over,        // the end line: the replay is over
    Unanswered,  // the game asks a question the replay never answers: it cannot go on
};

// Plays a replay's lines into a game, as its first observer: it counts the
// ticks that run, and no input but its own reaches the game, so that the
// viewer's hands never change the replayed game.
class ReplayFeed final : public GameObserver {
public:
    explicit ReplayFeed(std::vector<ScriptLine> lines) : lines_(std::move(lines)) {}

    // Gives the game the lines due before its next tick, stopping after one
    // that needs showing. Where nothing can run and no line is due (a
    // hand-made replay may leave a pause or the title screen for a later
    // tick) the next line is taken at once. Call it only while the level
    // end does not hold the game.
    FeedStep feed(Game& game);

    // The line to be fed next, or null past the last: a front end showing a
    // question may show the answer coming (a typed name).
    const ScriptLine* nextLine() const { return next_ < lines_.size() ? &lines_[next_] : nullptr; }

    // The place of an entry the replayed game has made in the table (its
    // name given) since this was last asked, or -1.
    int32_t takeEntry();

    int64_t ticksRun() const { return ticksRun_; }

    void tickRan(const Game& game) override;
    bool admits(const GameInput& input) override;

private:
    std::vector<ScriptLine> lines_;
    size_t next_ = 0;
    int64_t ticksRun_ = 0;
    bool feeding_ = false;
    bool over_ = false;
    int32_t entry_ = -1;
};

// The entry a watched game made at `place` of the table, as one line:
// "entry place=P score=S level=L name=NAME", the name a script's word.
std::string entryLine(const Game& game, int32_t place);

// The notices a front end gives when a replay stops.
constexpr const char* REPLAY_CAPTION = "Replay";
constexpr const char* REPLAY_OVER_TEXT = "The replay is over.";
constexpr const char* REPLAY_UNANSWERED_TEXT =
    "The replay ends here: the game asks a question the replay never answers.";

// The pace of a viewing, 1x to 16x, doubled and halved; the timer period at
// a speed (never below a millisecond).
constexpr int32_t SLOWEST_REPLAY_SPEED = 1;
constexpr int32_t FASTEST_REPLAY_SPEED = 16;
int32_t fasterReplaySpeed(int32_t speed);
int32_t slowerReplaySpeed(int32_t speed);
int32_t replayPeriodMs(int32_t tickMs, int32_t speed);

// How long a question the replay answers stays on show at 1x: the
// recording took no ticks for it, so its time is the viewer's.
constexpr int32_t REPLAY_QUESTION_SHOWN_MS = 1000;

}  // namespace sk
