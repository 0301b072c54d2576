#include "player/solvecheck.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "game/game.h"
#include "game/headless_run.h"
#include "game/setup.h"
#include "player/player.h"

namespace sk {

SolveRun runSolveSeed(const std::string& programDirectory, const PackMaze& maze, int32_t level, uint32_t seed,
                      bool withPlayer, int32_t limit) {
    RunServices services(seed, RunOutput{});
    auto game = std::make_unique<Game>();
    LevelPack pack;
    pack.mazes.push_back(maze);
    GameSetup setup;
    setup.services = &services;
    setup.programDirectory = programDirectory;
    setup.drawing = SetupDrawing::Surfaces;
    setup.start = SetupStart::Level;
    setup.startAt = std::clamp(level, 0, LAST_LEVEL);
    setup.levels = &pack;
    SolveRun run;
    if (!setUpGame(*game, setup)) {
        return run;
    }
    ComputerPlayer player;
    if (withPlayer) {
        addObserver(*game, &player);
    }
    for (int32_t tick = 1; tick <= limit; ++tick) {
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

int32_t medianOf(std::vector<int32_t> values) {
    if (values.empty()) {
        return -1;
    }
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

SolveReport checkMazeSolve(const std::string& programDirectory, const PackMaze& maze, int32_t level, int32_t seeds) {
    SolveReport report;
    report.seeds = std::max(seeds, 0);
    std::vector<int32_t> clearTicks;
    std::vector<int32_t> scores;
    std::vector<int32_t> overruns;
    for (int32_t seed = 1; seed <= report.seeds; ++seed) {
        const SolveRun played = runSolveSeed(programDirectory, maze, level, static_cast<uint32_t>(seed), true,
                                             SOLVE_PLAYER_TICK_LIMIT);
        if (played.cleared) {
            ++report.clears;
            clearTicks.push_back(played.tick);
            scores.push_back(played.score);
        }
        const SolveRun idle = runSolveSeed(programDirectory, maze, level, static_cast<uint32_t>(seed), false,
                                           SOLVE_IDLE_TICK_LIMIT);
        if (idle.lost) {
            overruns.push_back(idle.tick);
        }
    }
    report.medianClearTick = medianOf(clearTicks);
    report.medianScore = medianOf(scores);
    report.medianOverrunTick = medianOf(overruns);
    return report;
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
        table += line + (maze < pack.mazes.size() ? pack.mazes[maze].title : std::string()) + "\n";
    }
    return table;
}

}  // namespace sk
