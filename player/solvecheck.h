// The solve check of a maze: the computer player plays it over a number of
// seeds, and the same starts run with no input until the rats overrun them.
// A maze the player never clears is one a person will find very hard or
// cannot stop at all; the overrun tick says how long a player has to act.
// Used by --check-pack, the maze editor and the difficulty tool.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/game.h"
#include "world/levelpack.h"

namespace sk {

constexpr int32_t SOLVE_CHECK_SEEDS = 20;
// Far beyond any level the player clears or the rats overrun; a run that
// reaches it counts as neither.
constexpr int32_t SOLVE_PLAYER_TICK_LIMIT = 6000;
constexpr int32_t SOLVE_IDLE_TICK_LIMIT = 30000;

// One level from its start until it is cleared or lost, or the limit.
struct SolveRun {
    bool cleared = false;
    bool lost = false;
    int32_t tick = 0;   // the tick of the clear or the loss; 0 for neither
    int32_t score = 0;  // at the clear or the loss
};

// Sets a game up on maze `maze` alone, started at level `level` (0..39,
// whose settings it takes) on a 640 x 640 client with the menu bar, as every
// run of the solve check and every proof is played. False when the data
// files cannot be read.
bool setUpSolveGame(Game& game, Services& services, const std::string& programDirectory, const PackMaze& maze,
                    int32_t level);

// Plays one maze as level `level` (0..39, whose settings it takes) with
// seed `seed`, the computer player playing or no input at all, for at most
// `limit` ticks. `programDirectory` holds the data files (ends with a
// separator). One run is short enough for a front end to do between two
// frames of its own. A `watcher` hears the run's inputs and ticks before
// the player does (a recorder, say).
SolveRun runSolveSeed(const std::string& programDirectory, const PackMaze& maze, int32_t level, uint32_t seed,
                      bool withPlayer, int32_t limit, GameObserver* watcher = nullptr);

struct SolveReport {
    int32_t seeds = 0;
    int32_t clears = 0;              // seeds the player cleared
    int32_t medianClearTick = -1;    // over the clears; -1 for none
    int32_t medianScore = -1;        // at the clear, over the clears; -1 for none
    int32_t medianOverrunTick = -1;  // with no input, over the overruns; -1 for none
};

// The check of one maze run a step at a time, so that a window can run it
// between its own frames: each step is one run of one seed, the player's
// run then the idle run, seeds 1..seeds. A run is short (tens of
// milliseconds), so a front end stays live stepping it between events.
class MazeSolveCheck {
public:
    MazeSolveCheck(std::string programDirectory, PackMaze maze, int32_t level, int32_t seeds = SOLVE_CHECK_SEEDS);

    bool done() const { return runsDone_ >= runs(); }
    // Runs the next run; nothing once done.
    void step();
    int32_t runsDone() const { return runsDone_; }
    int32_t runs() const { return report_.seeds * 2; }
    // The seeds whose two runs are both done.
    int32_t seedsDone() const { return runsDone_ / 2; }
    // What the runs so far add up to; the whole check once done.
    SolveReport report() const;
    const PackMaze& maze() const { return maze_; }
    int32_t level() const { return level_; }

private:
    std::string programDirectory_;
    PackMaze maze_;
    int32_t level_;
    int32_t runsDone_ = 0;
    SolveReport report_;
    std::vector<int32_t> clearTicks_;
    std::vector<int32_t> scores_;
    std::vector<int32_t> overruns_;
};

// The check of one maze at level `level` over seeds 1..seeds.
SolveReport checkMazeSolve(const std::string& programDirectory, const PackMaze& maze, int32_t level,
                           int32_t seeds = SOLVE_CHECK_SEEDS);

// The median of a list (the lower middle's mean for an even count), -1 for none.
int32_t medianOf(std::vector<int32_t> values);

// The check of every maze of a pack, maze n at level n.
std::vector<SolveReport> checkPackSolve(const std::string& programDirectory, const LevelPack& pack,
                                        int32_t seeds = SOLVE_CHECK_SEEDS);

// The table --check-pack prints: a line per maze with its number, clear
// rate, median clear tick and overrun tick, and its title.
std::string formatSolveTable(const LevelPack& pack, const std::vector<SolveReport>& reports);

}  // namespace sk
