/*
 * Plays a maze over and over to see whether the computer player can clear it and how long it lasts
 * untouched. Each run sets up a new game on a pack of that one maze and ticks it until it is
 * cleared, lost or out of ticks. The stepwise check alternates a played run and an idle run for
 * each seed and gathers their ticks and scores in lists, from which the medians are worked out
 * when a report is asked for. The checks of a whole maze and a whole pack loop over those steps,
 * and the table prints their reports.
 */
#include "player/solvecheck.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

#include "game/game.h"
#include "game/headless_run.h"
#include "game/setup.h"
#include "player/player.h"

namespace sk {

bool setUpSolveGame(Game& game, Services& services, const std::string& programDirectory, const PackMaze& maze,
                    int32_t level) {
    LevelPack pack;
    pack.mazes.push_back(maze);
    // The maze is played by whoever drives this game, so the copy goes in without its recorded
    // inputs.
    pack.mazes.back().proof = {};
    GameSetup setup;
    setup.services = &services;
    setup.programDirectory = programDirectory;
    setup.drawing = SetupDrawing::Surfaces;
    setup.start = SetupStart::Level;
    // A pack index above LAST_LEVEL takes the settings of LAST_LEVEL, a negative one those of
    // level 0.
    setup.startAt = std::clamp(level, 0, LAST_LEVEL);
    setup.levels = &pack;
    return setUpGame(game, setup);
}

SolveRun runSolveSeed(const std::string& programDirectory, const PackMaze& maze, int32_t level, uint32_t seed,
                      bool withPlayer, int32_t limit, GameObserver* watcher) {
    RunServices services(seed, RunOutput{});
    auto game = std::make_unique<Game>();
    SolveRun run;
    if (!setUpSolveGame(*game, services, programDirectory, maze, level)) {
        // A failed setup gives the same result as a run that hits the limit: neither cleared nor
        // lost, tick 0.
        return run;
    }
    if (watcher != nullptr) {
        addObserver(*game, watcher);
    }
    ComputerPlayer player;
    if (withPlayer) {
        addObserver(*game, &player);
    }
    for (int32_t tick = 1; tick <= limit; ++tick) {
        // The clock moves on before each tick, as it does when a proof is checked, so that
        // recorded inputs meet the same timing.
        services.advanceClock(TICK_MS);
        const TickReport report = gameTick(*game);
        if (report.outcome == Outcome::Cleared || report.outcome == Outcome::Lost) {
            run.cleared = report.outcome == Outcome::Cleared;
            run.lost = !run.cleared;
            run.tick = tick;
            run.score = report.score;
            break;
        }
    }
    return run;
}

// Takes its own copy, so sorting leaves the caller's list in order. The mean is an integer: 40,
// 10, 21, 30 sorts to 10, 21, 30, 40 and gives (21 + 30) / 2 = 25.
int32_t medianOf(std::vector<int32_t> values) {
    if (values.empty()) {
        return -1;
    }
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

MazeSolveCheck::MazeSolveCheck(std::string programDirectory, PackMaze maze, int32_t level, int32_t seeds)
    : programDirectory_(std::move(programDirectory)), maze_(std::move(maze)), level_(level) {
    // A negative count becomes 0, which makes the check done before its first step.
    report_.seeds = std::max(seeds, 0);
}

void MazeSolveCheck::step() {
    if (done()) {
        return;
    }
    // Two runs share a seed: runs 0 and 1 use seed 1, runs 2 and 3 seed 2.
    const uint32_t seed = static_cast<uint32_t>(runsDone_ / 2 + 1);
    if (runsDone_ % 2 == 0) {
        const SolveRun played = runSolveSeed(programDirectory_, maze_, level_, seed, true, SOLVE_PLAYER_TICK_LIMIT);
        if (played.cleared) {
            ++report_.clears;
            clearTicks_.push_back(played.tick);
            scores_.push_back(played.score);
        }
    } else {
        const SolveRun idle = runSolveSeed(programDirectory_, maze_, level_, seed, false, SOLVE_IDLE_TICK_LIMIT);
        // An idle run that reaches its limit adds nothing, so the median covers overruns only.
        if (idle.lost) {
            overruns_.push_back(idle.tick);
        }
    }
    ++runsDone_;
}

// Fills in a copy, so it can be called between steps as the lists grow.
SolveReport MazeSolveCheck::report() const {
    SolveReport report = report_;
    report.medianClearTick = medianOf(clearTicks_);
    report.medianScore = medianOf(scores_);
    report.medianOverrunTick = medianOf(overruns_);
    return report;
}

SolveReport checkMazeSolve(const std::string& programDirectory, const PackMaze& maze, int32_t level, int32_t seeds) {
    MazeSolveCheck check(programDirectory, maze, level, seeds);
    while (!check.done()) {
        check.step();
    }
    return check.report();
}

std::vector<SolveReport> checkPackSolve(const std::string& programDirectory, const LevelPack& pack, int32_t seeds) {
    std::vector<SolveReport> reports;
    for (size_t maze = 0; maze < pack.mazes.size(); ++maze) {
        reports.push_back(checkMazeSolve(programDirectory, pack.mazes[maze], static_cast<int32_t>(maze), seeds));
    }
    return reports;
}

std::string formatSolveTable(const LevelPack& pack, const std::vector<SolveReport>& reports) {
    const auto shown = [](int32_t value) { return value < 0 ? std::string("-") : std::to_string(value); };
    std::string table = "maze  cleared  median clear tick  overrun tick  title\n";
    for (size_t maze = 0; maze < reports.size(); ++maze) {
        const SolveReport& report = reports[maze];
        char line[96];
        std::snprintf(line, sizeof line, "%4zu  %3d/%-3d  %17s  %12s  ", maze + 1, report.clears, report.seeds,
                      shown(report.medianClearTick).c_str(), shown(report.medianOverrunTick).c_str());
        // The title is joined outside the fixed buffer, so its length cannot cut the line short. A
        // report beyond the pack's mazes gets an empty title.
        table += line + (maze < pack.mazes.size() ? pack.mazes[maze].title : std::string()) + "\n";
    }
    return table;
}

}  // namespace sk
