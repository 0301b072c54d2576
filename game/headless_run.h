// A run without a player, in plain C++: the seeded services on a virtual
// clock, what such a run does with the game's waits, and the loops of timer
// events (a script's, a replay's) with their census lines. The desktop's
// headless mode and the browser's both run through it; lines go wherever the
// front end sends them.
#pragma once

#include <cstdint>
#include <vector>

#include "game/game.h"
#include "game/script.h"
#include "world/services.h"

namespace sk {

// Where a run's lines go: the census to one place, the notices a window
// would show in a message box to another. Each line ends with a newline.
struct RunOutput {
    void (*census)(void* context, const char* line) = nullptr;
    void (*notice)(void* context, const char* line) = nullptr;
    void* context = nullptr;
};

// Census lines to standard output, notices to standard error.
RunOutput standardStreams();

// A seeded random source, a virtual millisecond clock, silent sound, and
// message boxes that are reported as notices and answered at once.
class RunServices : public Services {
public:
    RunServices(uint32_t seed, const RunOutput& output) : random_(seed), output_(output) {}

    int32_t random() override { return random_.next(); }
    uint32_t tickCount() override { return clockMs_; }
    void playSound(const char*) override { ++soundsPlayed_; }
    SeededRandom* randomSource() override { return &random_; }
    MessageAnswer messageBox(const char* text, const char* caption, MessageButtons buttons,
                             MessageIcon icon) override;

    void advanceClock(uint32_t ms) { clockMs_ += ms; }
    void setClock(uint32_t ms) { clockMs_ = ms; }
    uint32_t soundsPlayed() const { return soundsPlayed_; }
    const RunOutput& output() const { return output_; }

private:
    SeededRandom random_;
    RunOutput output_;
    uint32_t clockMs_ = 0;
    uint32_t soundsPlayed_ = 0;
};

// The level end runs to its end at once on the virtual clock, the abort
// question is answered Yes (reported as its message box would be), the lose
// notice is read and a new high score keeps an empty name.
// A question is left unanswered when `next` (the next script line) answers
// it.
void settleRun(Game& game, RunServices& services, const ScriptLine* next = nullptr);

// Plays `ticks` timer events of a started game with the script's lines
// (ordered by event) put in before theirs, writing a census line a tick when
// asked, until the last event or a lost game. Ticks that cannot run are passed
// over at once, the clock moved as they would have moved it. A game resumed
// after `eventsPlayed` events counts on from there: its script's lines up to
// that event were played before it was saved.
void playRun(Game& game, RunServices& services, const std::vector<ScriptLine>& script, int64_t ticks, bool census,
             int64_t eventsPlayed = 0);

// Plays a replay on a game that has not started: its lines are tagged by the
// ticks that ran (not by timer events), its questions are answered by its
// own lines, and it runs to its end line, or for `ticks` ticks when that is
// not negative. A census line a tick that ran when asked, and always the
// line of each entry the replayed game makes in the table (a watched game
// writes no file). A question the replay never answers ends it, with a
// notice.
void playReplay(Game& game, RunServices& services, const std::vector<ScriptLine>& replay, int64_t tickMs,
                int64_t ticks, bool census);

}  // namespace sk
