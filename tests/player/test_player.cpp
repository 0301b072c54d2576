// The computer player: it changes the game only through the inputs it gives
// at the game's door, taps only where the view shows the maze, and wins.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/headless_run.h"
#include "game/input.h"
#include "game/level_files.h"
#include "game/setup.h"
#include "player/player.h"
#include "render/layout.h"
#include "render_qt/glyphs.h"
#include "world/levels.h"
#include "world/services.h"

namespace sk {
namespace {

// Every input the game took, grouped by the tick it came before, and each
// tap checked against the view it was made in.
struct Tape final : GameObserver {
    std::vector<std::vector<GameInput>> beforeTick{1};
    const Game* game = nullptr;
    int32_t tapsOutsideView = 0;

    void tickRan(const Game&) override { beforeTick.emplace_back(); }
    void inputApplied(const GameInput& input, bool taken) override {
        if (!taken) {
            return;
        }
        beforeTick.back().push_back(input);
        if (input.kind == InputKind::Tap) {
            const GameState& view = game->world.state;
            const int32_t fx = input.a - view.viewX;
            const int32_t fy = input.b - view.viewY;
            const int32_t rows = view.viewHeight - game->commandBarHeight - PANEL_HEIGHT;
            const bool onMap = onMinimap(fx, fy + game->commandBarHeight, view.viewWidth, game->commandBarHeight);
            if (fx < 0 || fy < 0 || fx >= view.viewWidth || fy >= rows || onMap) {
                ++tapsOutsideView;
            }
        }
    }
};

struct PlayedGame {
    explicit PlayedGame(uint32_t seed) : services(seed, RunOutput{}) {
        initGame(*game, services, std::string(SKURROW_BIN_DIR) + "/");
        EXPECT_TRUE(loadLevelLibrary(game->world, game->programDirectory));
        game->world.state.viewWidth = 240;
        game->world.state.viewHeight = 320;
        game->commandBarHeight = 26;
        createSurfaces(game->drawing, 240);
    }
    RunServices services;
    std::unique_ptr<Game> game = std::make_unique<Game>();
};

TEST(ComputerPlayer, ChangesTheGameOnlyThroughItsInputsAndClearsTheLevel) {
    prepareTextGlyphs();
    for (const int32_t level : {0, 25}) {
        PlayedGame played(11);
        PlayedGame copied(11);
        ComputerPlayer player;
        Tape tape;
        tape.game = played.game.get();
        addObserver(*played.game, &player);
        addObserver(*played.game, &tape);
        startGameAtLevel(*played.game, level);
        startGameAtLevel(*copied.game, level);

        bool cleared = false;
        for (int32_t tick = 0; tick < 3000 && !cleared; ++tick) {
            played.services.advanceClock(TICK_MS);
            copied.services.advanceClock(TICK_MS);
            const TickReport report = gameTick(*played.game);
            ASSERT_TRUE(report.ran);
            ASSERT_EQ(tape.beforeTick.size(), static_cast<size_t>(tick) + 2);
            for (const GameInput& input : tape.beforeTick[static_cast<size_t>(tick)]) {
                ASSERT_TRUE(applyInput(*copied.game, input));
            }
            gameTick(*copied.game);
            const World& a = played.game->world;
            const World& b = copied.game->world;
            ASSERT_EQ(std::memcmp(&a.rats, &b.rats, sizeof a.rats), 0) << "level " << level << " tick " << tick;
            ASSERT_EQ(std::memcmp(&a.objects, &b.objects, sizeof a.objects), 0) << "level " << level << " tick " << tick;
            ASSERT_EQ(std::memcmp(&a.stock, &b.stock, sizeof a.stock), 0) << "level " << level << " tick " << tick;
            ASSERT_EQ(std::memcmp(&a.state, &b.state, sizeof a.state), 0) << "level " << level << " tick " << tick;
            ASSERT_NE(report.outcome, Outcome::Lost) << "level " << level << " tick " << tick;
            cleared = report.outcome == Outcome::Cleared;
        }
        EXPECT_TRUE(cleared) << "level " << level;
        EXPECT_EQ(tape.tapsOutsideView, 0) << "level " << level;
    }
}

TEST(ComputerPlayer, DoesNothingOnTheTitleScreenOrWhileTheGameIsHeld) {
    prepareTextGlyphs();
    PlayedGame played(3);
    ComputerPlayer player;
    EXPECT_EQ(player.decide(played.game->world, 26).count, 0) << "title screen";
    startGameAtLevel(*played.game, 0);
    // Let the rats grow into a crowd worth a move.
    for (int32_t tick = 0; tick < 60; ++tick) {
        gameTick(*played.game);
    }
    EXPECT_GT(player.decide(played.game->world, 26).count, 0) << "in play";
    played.game->world.state.halted = 1;
    EXPECT_EQ(player.decide(played.game->world, 26).count, 0) << "paused";
}

// A game that goes on long enough reaches the highest score the table can
// hold and stays there: a long autoplay on the last level, which repeats
// for ever, once printed a negative score. Started a few levels short of the
// bound instead of hours of play from nothing.
TEST(ComputerPlayer, ALongGameStopsAtTheHighestScore) {
    prepareTextGlyphs();
    RunServices services(5, RunOutput{});
    auto game = std::make_unique<Game>();
    GameSetup setup;
    setup.services = &services;
    setup.programDirectory = std::string(SKURROW_BIN_DIR) + "/";
    setup.drawing = SetupDrawing::Surfaces;
    setup.start = SetupStart::Level;
    setup.startAt = LAST_LEVEL;
    ASSERT_TRUE(setUpGame(*game, setup));
    game->world.state.score = MOST_SCORE - 100'000;

    struct ScoreWatch final : GameObserver {
        int32_t last = 0;
        int32_t fell = 0;
        int32_t atBound = 0;
        void tickRan(const Game& played) override {
            const int32_t score = played.world.state.score;
            fell += score < last ? 1 : 0;
            atBound += score == MOST_SCORE ? 1 : 0;
            last = score;
        }
    } watch;
    watch.last = game->world.state.score;
    ComputerPlayer player;
    addObserver(*game, &player);
    addObserver(*game, &watch);
    // About thirty points a tick on the last level: the bound comes within
    // the first 4000 ticks, and the rest play on at it.
    playRun(*game, services, {}, 12'000, false);
    EXPECT_EQ(watch.fell, 0);
    EXPECT_GT(watch.atBound, 1000) << "the game should play on at the bound";
    EXPECT_EQ(game->world.state.score, MOST_SCORE);
    EXPECT_EQ(game->world.state.levelIndex, LAST_LEVEL);
}

}  // namespace
}  // namespace sk
