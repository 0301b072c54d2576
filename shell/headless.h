// Headless runs: the game without a window, as fast as the CPU allows, for
// tests, tools and measurements.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/headless_run.h"
#include "game/script.h"
#include "world/services.h"

namespace sk {

// Services of a run without a window: census lines to standard output,
// message boxes to standard error.
class HeadlessServices final : public RunServices {
public:
    explicit HeadlessServices(uint32_t seed) : RunServices(seed, standardStreams()) {}
};

// The client area of a headless run.
struct ClientSize {
    int32_t width;
    int32_t height;
};

// Height of the command bar that headless runs pretend to have.
constexpr int32_t HEADLESS_COMMAND_BAR_HEIGHT = 26;

struct HeadlessOptions {
    std::string programDirectory;  // the data files; ends with a separator
    std::string scoresDirectory;   // skurrow.dat's folder; empty: the data folder
    std::string optionsDirectory;  // skurrow.opt's folder; empty: the data folder
    int32_t levelSet = 0;
    int32_t level = -1;  // 0..39: start at this level of its set instead
    uint32_t seed = 0;
    int64_t ticks = 0;
    bool census = false;
    ClientSize client{640, 640};  // the largest window the game makes
    int32_t commandBarHeight = HEADLESS_COMMAND_BAR_HEIGHT;
    std::string dumpFrame;        // PNG written at the end; empty for none
    std::vector<ScriptLine> script;  // ordered by event
    // With replay.replay the script is a replay: the game starts on the
    // title screen, its events count the ticks that ran, its questions are
    // answered by its own lines, and it runs to its end line (or `ticks`
    // ticks, when given). It is watched: the player's files are only read,
    // and the entry it makes is printed.
    ReplayHeader replay;
    bool ticksGiven = false;
    bool autoplay = false;  // the computer player plays
    std::string saveGame;   // the game is written here when the run ends; empty for none
    std::string resume;     // a saved game to go on with instead of a new one
    std::string levels;     // a level pack to play instead of the shipped mazes; empty for none
};

// What a run without a player does with the game's waits (see settleRun).
inline void settleFlow(Game& game, HeadlessServices& services, const ScriptLine* next = nullptr) {
    settleRun(game, services, next);
}

// Runs a game and returns the process exit code: 0 after the last timer
// event or a lost game, 1 when the level library cannot be loaded or the
// picture or the saved game asked for cannot be written, 2 when the level
// pack or the saved game to resume cannot be read or is refused, or the
// replay was recorded on other mazes.
int runHeadless(const HeadlessOptions& options);

}  // namespace sk
