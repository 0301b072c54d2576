// The solve check stepped a run at a time, as the editor runs it, adds up to
// the runs of runSolveSeed: the same seeds, limits and medians, whatever is
// asked of it between steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/solvecheck.h"
#include "world/levelpack.h"

namespace sk {
namespace {

const std::string PROGRAM_DIRECTORY = std::string(SKURROW_BIN_DIR) + "/";

// A walled room of `inner`, with floor cells at the given places.
PackMaze roomOf(uint8_t inner, std::initializer_list<int32_t> floorCells = {}) {
    PackMaze maze;
    maze.title = "room";
    for (int32_t cy = 0; cy < GRID_SIZE; ++cy) {
        for (int32_t cx = 0; cx < GRID_SIZE; ++cx) {
            const bool ring = cx == 0 || cy == 0 || cx == GRID_SIZE - 1 || cy == GRID_SIZE - 1;
            maze.cells[static_cast<size_t>(cx + GRID_SIZE * cy)] = ring ? static_cast<uint8_t>(Wall) : inner;
        }
    }
    for (const int32_t cell : floorCells) {
        maze.cells[static_cast<size_t>(cell)] = Floor;
    }
    return maze;
}

// The report the first `count` runs add up to, runs in the check's order:
// seed 1 played, seed 1 idle, seed 2 played, ...
SolveReport reportOf(const std::vector<SolveRun>& runs, size_t count, int32_t seeds) {
    std::vector<int32_t> clearTicks;
    std::vector<int32_t> scores;
    std::vector<int32_t> overruns;
    SolveReport report;
    report.seeds = seeds;
    for (size_t i = 0; i < count; ++i) {
        const SolveRun& run = runs[i];
        if (i % 2 == 0 && run.cleared) {
            ++report.clears;
            clearTicks.push_back(run.tick);
            scores.push_back(run.score);
        } else if (i % 2 == 1 && run.lost) {
            overruns.push_back(run.tick);
        }
    }
    report.medianClearTick = medianOf(clearTicks);
    report.medianScore = medianOf(scores);
    report.medianOverrunTick = medianOf(overruns);
    return report;
}

void expectSameReport(const SolveReport& actual, const SolveReport& expected) {
    EXPECT_EQ(actual.seeds, expected.seeds);
    EXPECT_EQ(actual.clears, expected.clears);
    EXPECT_EQ(actual.medianClearTick, expected.medianClearTick);
    EXPECT_EQ(actual.medianScore, expected.medianScore);
    EXPECT_EQ(actual.medianOverrunTick, expected.medianOverrunTick);
}

TEST(MazeSolveCheck, TheMedianIsTheMiddleOrTheMeanOfTheTwoMiddles) {
    const struct {
        std::vector<int32_t> values;
        int32_t median;
    } cases[] = {
        {{}, -1}, {{7}, 7}, {{30, 10, 20}, 20}, {{40, 10, 30, 20}, 25}, {{1, 2}, 1}, {{5, 5, 9, 1}, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(medianOf(c.values), c.median) << testing::PrintToString(c.values);
    }
}

TEST(MazeSolveCheck, SteppedAddsUpToItsRunsAndToTheWholeCheck) {
    struct Case {
        const char* name;
        PackMaze maze;
        int32_t level;
    };
    // Cleared every time, never, and now and then (a seed that clears
    // among ones that do not, so the medians are over a part of the runs).
    const Case cases[] = {
        {"open floor", roomOf(Floor), 0},
        {"tunnels, floor in a corner", roomOf(Tunnel, {1 + GRID_SIZE}), 0},
        {"tunnels, floor in the middle", roomOf(Tunnel, {16 + GRID_SIZE * 16}), 0},
    };
    constexpr int32_t SEEDS = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SolveRun> runs;
        for (uint32_t seed = 1; seed <= SEEDS; ++seed) {
            runs.push_back(runSolveSeed(PROGRAM_DIRECTORY, c.maze, c.level, seed, true, SOLVE_PLAYER_TICK_LIMIT));
            runs.push_back(runSolveSeed(PROGRAM_DIRECTORY, c.maze, c.level, seed, false, SOLVE_IDLE_TICK_LIMIT));
        }
        MazeSolveCheck check(PROGRAM_DIRECTORY, c.maze, c.level, SEEDS);
        ASSERT_EQ(check.runs(), 2 * SEEDS);
        for (size_t done = 0; done <= runs.size(); ++done) {
            ASSERT_EQ(check.runsDone(), static_cast<int32_t>(done));
            EXPECT_EQ(check.seedsDone(), static_cast<int32_t>(done / 2));
            EXPECT_EQ(check.done(), done == runs.size());
            expectSameReport(check.report(), reportOf(runs, done, SEEDS));
            check.step();
        }
        // The step past the end above changed nothing.
        EXPECT_EQ(check.runsDone(), 2 * SEEDS);
        expectSameReport(check.report(), reportOf(runs, runs.size(), SEEDS));
        expectSameReport(checkMazeSolve(PROGRAM_DIRECTORY, c.maze, c.level, SEEDS), check.report());
    }
}

TEST(MazeSolveCheck, NoSeedsIsDoneAtOnceWithNothingFound) {
    for (const int32_t seeds : {0, -4}) {
        MazeSolveCheck check(PROGRAM_DIRECTORY, roomOf(Floor), 0, seeds);
        EXPECT_TRUE(check.done());
        check.step();
        EXPECT_EQ(check.runsDone(), 0);
        expectSameReport(check.report(), SolveReport{});
    }
}

}  // namespace
}  // namespace sk
