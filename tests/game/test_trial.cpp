// A trial of one maze: it plays the maze with its level's settings, ends at
// the rats' win or when the cleared level would move on, and leaves the
// player's files alone.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/trial.h"
#include "support/fake_services.h"
#include "support/mazes.h"

namespace sk {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder holding a copy of level.lvl and nothing else, so any file a trial
// writes shows up in filesThere().
struct TrialTest : testing::Test {
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("skurrow-trial-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that never reached TearDown left behind; copy_file throws if its
        // target already exists.
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy_file(fs::path(SKURROW_BIN_DIR) / "level.lvl", folder / "level.lvl");
        // Starting a level draws its rats at random; these tests script no draws, so the fake must
        // hand them out freely.
        services.freeDraws = true;
        setup.services = &services;
        setup.programDirectory = folder.string() + "/";
        setup.drawing = SetupDrawing::Surfaces;
        // What a player's game asks for: the trial must turn it down.
        setup.keepsGame = true;
        setup.files = SetupFiles::ScoresAndOptions;
        setup.start = SetupStart::Set;
        test::drawMaze(maze, {"################", "#..............#", "#.....#........#", "#..............#",
                              "#......=.......#", "#..............#", "#..............#", "################"});
    }
    void TearDown() override { fs::remove_all(folder); }

    // Only level.lvl is there: nothing was kept and no table was written.
    std::vector<std::string> filesThere() const {
        // Directory order is unspecified, so comparing this list is dependable only while a single
        // name is expected.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    fs::path folder;
    test::FakeServices services;
    GameSetup setup;
    // Kept apart from the game's own grid, so that a test can compare the two after play.
    LevelGrid maze{};
    std::unique_ptr<Game> game = std::make_unique<Game>();
};

TEST_F(TrialTest, TheMazePlaysAtItsLevelWithThatLevelsSettings) {
    ASSERT_TRUE(startTrial(*game, setup, maze, 23));
    const World& world = game->world;
    EXPECT_EQ(world.state.levelIndex, 23);
    EXPECT_EQ(world.state.multiplier, 4);  // an Ice level's
    EXPECT_EQ(world.state.idle, 0);
    EXPECT_EQ(world.state.halted, 0);
    EXPECT_EQ(std::memcmp(world.grid.cells, maze.cells, CELL_COUNT), 0);
    EXPECT_FALSE(game->keepsGame);
    int32_t rats = 0;
    for (const RatRecord& rat : world.rats.rats) {
        rats += rat.life > 0 ? 1 : 0;
    }
    // Integer division: 23 / 4 is 5, so 21 rats are alive at the start.
    EXPECT_EQ(rats, 23 / 4 + 16);
}

TEST_F(TrialTest, ALevelOutsideTheLibraryIsRefused) {
    // The nearest indices outside the range on either side: the valid ones run from 0 to
    // LEVEL_COUNT - 1.
    for (const int32_t level : {-1, LEVEL_COUNT}) {
        EXPECT_FALSE(startTrial(*game, setup, maze, level)) << level;
    }
}

TEST_F(TrialTest, TheRatsWinningEndsItAndNoScoreIsKept) {
    ASSERT_TRUE(startTrial(*game, setup, maze, 0));
    // The loop never moves the clock itself, so the trial has to end on the rats' win; the bound
    // turns an endless game into a failure.
    for (int32_t tick = 0; tick < 5000 && !trialOver(*game, services.clockMs); ++tick) {
        gameTick(*game);
    }
    ASSERT_TRUE(trialOver(*game, services.clockMs));
    EXPECT_EQ(game->flow.question, Question::LoseNotice);
    EXPECT_EQ(filesThere(), std::vector<std::string>{"level.lvl"});
}

TEST_F(TrialTest, AClearedMazeEndsOnceItsBonusHasBeenCounted) {
    ASSERT_TRUE(startTrial(*game, setup, maze, 39));
    for (RatRecord& rat : game->world.rats.rats) {
        // With no rats alive, the eighth empty tick clears the level, well within the 100 allowed
        // below.
        rat.life = 0;
    }
    for (int32_t tick = 0; tick < 100 && !levelEndRunning(*game); ++tick) {
        gameTick(*game);
    }
    ASSERT_TRUE(levelEndRunning(*game));
    int32_t steps = 0;
    while (!trialOver(*game, services.clockMs)) {
        ASSERT_LT(++steps, 10000);
        // One millisecond before the step is due the trial must still be running; at the due time
        // it is either over or has a step to take.
        services.clockMs = game->flow.levelEnd.due - 1;
        EXPECT_FALSE(trialOver(*game, services.clockMs));
        services.clockMs += 1;
        // Ask before advancing: once the bonus is counted, the next step would load another level
        // over the maze checked below.
        if (!trialOver(*game, services.clockMs)) {
            ASSERT_TRUE(advanceFlow(*game));
        }
    }
    // The bonus has been counted, and the maze is still the one shown.
    EXPECT_TRUE(game->flow.levelEnd.running);
    EXPECT_FALSE(game->flow.levelEnd.counting);
    EXPECT_EQ(game->world.state.levelIndex, 39);
    EXPECT_EQ(std::memcmp(game->world.grid.cells, maze.cells, CELL_COUNT), 0);
    EXPECT_EQ(filesThere(), std::vector<std::string>{"level.lvl"});
}

}  // namespace
}  // namespace sk
