#include <gtest/gtest.h>

#include <memory>

#include "game/commands.h"
#include "game/game.h"
#include "game/input.h"
#include "game/picture.h"
#include "objects/levelend.h"
#include "render/fixtures.h"
#include "render/hud.h"
#include "render/levelend.h"
#include "support/device_game.h"
#include "support/fake_services.h"

namespace sk {
namespace {

using test::FakeServices;
using test::samePicture;

// A game in play on a device-sized client, rats walking about.
struct PictureTest : testing::Test {
    void SetUp() override {
        test::setUpDeviceGame(*game, services);
        services.freeDraws = true;
        game->world.options.soundOn = 0;
        startGame(*game, 0);
    }

    // Runs ticks until one ran, then draws the picture.
    void tickAndCompose(int32_t ticks = 1) {
        for (int32_t n = 0; n < ticks; ++n) {
            services.clockMs += TICK_MS;
            ASSERT_TRUE(gameTick(*game).ran);
        }
        composeClient(*game);
    }

    Surface composed() {
        composeClient(*game);
        return game->client;
    }

    FakeServices services;
    std::unique_ptr<Game> game = std::make_unique<Game>();
};

TEST_F(PictureTest, WhatIsDoneInAPauseShowsOnlyOnceATickDrawsAgain) {
    game->world.stock.counts[Bomb] = STOCK_CAP;
    tickAndCompose(7);
    const Surface tick = game->client;
    applyInput(*game, GameInput{InputKind::Pause});
    Surface paused = tick;
    drawPauseOverlay(paused);
    EXPECT_TRUE(samePicture(composed(), paused));

    // A bomb put down in view, another kind chosen: neither shows yet.
    applyInput(*game, GameInput{InputKind::SelectSlot, Bomb});
    applyInput(*game, GameInput{InputKind::Tap, 50, 50});
    ASSERT_NE(game->world.stock.counts[Bomb], game->shown.stock[Bomb]) << "the bomb was put down";
    applyInput(*game, GameInput{InputKind::SelectSlot, StopSign});
    EXPECT_TRUE(samePicture(composed(), paused));

    // Resumed: the box goes, the bomb still waits for the next tick.
    applyInput(*game, GameInput{InputKind::Pause});
    EXPECT_TRUE(samePicture(composed(), tick));
    tickAndCompose();
    EXPECT_FALSE(samePicture(game->client, tick));
}

TEST_F(PictureTest, ThePictureComesBackWholeFromTheStateAlone) {
    struct Case {
        const char* name;
        int32_t ticks;
        bool pause;
    };
    // Six ticks take the minimap's dots; a pause after them adds its box.
    const Case cases[] = {{"first tick", 1, false}, {"minimap refreshed", 6, false}, {"paused", 9, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        tickAndCompose(c.ticks);
        if (c.pause) {
            applyInput(*game, GameInput{InputKind::Pause});
            composeClient(*game);
        }
        const Surface shown = game->client;
        EXPECT_TRUE(samePicture(composed(), shown)) << "drawn again at once";

        std::unique_ptr<Game> copy = test::pictureTwin(*game);
        composeClient(*copy);
        EXPECT_TRUE(samePicture(copy->client, shown));
    }
}

TEST_F(PictureTest, LevelEndBoxCountsUpOverTheClearingTick) {
    World& world = game->world;
    world.counters.elapsedSeconds = 100;
    world.counters.objectTickPhase = 0;
    world.counters.noRatsTicks = LEVEL_CLEAR_COUNT;
    for (RatRecord& rat : world.rats.rats) {
        rat.life = 0;
    }
    services.clockMs += TICK_MS;
    ASSERT_EQ(gameTick(*game).outcome, Outcome::Cleared);
    for (int32_t step = 0; step < 3; ++step) {
        services.clockMs = game->flow.levelEnd.due;
        ASSERT_TRUE(advanceFlow(*game));
    }
    // The score box keeps the tick's score while the bonus counts up.
    std::unique_ptr<Game> atTick = test::pictureTwin(*game);
    atTick->flow = GameFlow{};
    atTick->world.state.score = game->shown.score;
    composeClient(*atTick);
    Surface want = atTick->client;
    drawLevelEndBox(want, 100);
    for (int32_t step = 0; step < 3; ++step) {
        drawBonusCount(want, BONUS_STEP * step);
    }
    EXPECT_TRUE(samePicture(composed(), want));
}

TEST_F(PictureTest, TheScoreNeverCountsBelowZeroWhetherOrNotAnythingIsDrawn) {
    game->world.state.score = -40;
    services.clockMs += TICK_MS;
    const TickReport report = gameTick(*game);
    ASSERT_TRUE(report.ran);
    EXPECT_EQ(report.score, 0);
    EXPECT_EQ(game->world.state.score, 0);
}

// The demo's mark shows, and leaves the score's box as it was drawn.
TEST_F(PictureTest, TheDemoMarkStaysClearOfTheScore) {
    game->world.state.score = 1870;
    tickAndCompose();
    const Surface plain = game->client;
    game->flow.demo = true;
    const Surface marked = composed();
    const int32_t bar = game->commandBarHeight;
    int32_t changed = 0;
    for (int32_t y = 0; y < plain.height; ++y) {
        for (int32_t x = 0; x < plain.width; ++x) {
            const size_t at = static_cast<size_t>(y * plain.width + x);
            if (plain.pixels[at] == marked.pixels[at]) {
                continue;
            }
            ++changed;
            const bool inScore = x >= SCORE_BOX.left && x < SCORE_BOX.right && y >= bar + SCORE_BOX.top &&
                                 y < bar + SCORE_BOX.bottom;
            EXPECT_FALSE(inScore) << "the mark covers the score at " << x << "," << y;
        }
    }
    EXPECT_GT(changed, 20) << "no mark shown";
}

}  // namespace
}  // namespace sk
