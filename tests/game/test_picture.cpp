/*
 * Compares whole client pictures to pin down what a composed picture depends on. The fixture
 * starts a game on a fake clock; its tests move the clock, run ticks, compose the client and keep
 * copies to hold later pictures against. Objects, stock and score appear as the last tick drew
 * them, while the pause box, the cursor and the demo's mark follow the state at the moment of
 * composing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "game/commands.h"
#include "game/cursor.h"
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
    // Also called by the table test before each case, so it has to start a fresh game on the same
    // two objects.
    void SetUp() override {
        test::setUpDeviceGame(*game, services);
        services.freeDraws = true;
        game->world.options.soundOn = 0;
        startGame(*game, 0);
    }

    // Runs ticks until one ran, then draws the picture.
    void tickAndCompose(int32_t ticks = 1) {
        // The clock moves on by a full TICK_MS before each call, so that a tick is due. A failed
        // ASSERT leaves only this helper: nothing is composed and the calling test goes on.
        for (int32_t n = 0; n < ticks; ++n) {
            services.clockMs += TICK_MS;
            ASSERT_TRUE(gameTick(*game).ran);
        }
        composeClient(*game);
    }

    // Hands back a copy, so a picture a test has kept does not change when the client is composed
    // again.
    Surface composed() {
        composeClient(*game);
        return game->client;
    }

    // Declared before the game and so destroyed after it: gameTick reads this clock through the
    // game, without being handed it.
    FakeServices services;
    std::unique_ptr<Game> game = std::make_unique<Game>();
};

TEST_F(PictureTest, WhatIsDoneInAPauseShowsOnlyOnceATickDrawsAgain) {
    game->world.stock.counts[Bomb] = STOCK_CAP;
    tickAndCompose(7);
    const Surface tick = game->client;
    applyInput(*game, GameInput{InputKind::Pause});
    // The picture to expect in a pause is made by hand, from the tick's picture with the pause box
    // drawn over it.
    Surface paused = tick;
    drawPauseOverlay(paused);
    EXPECT_TRUE(samePicture(composed(), paused));

    // A bomb put down in view, another kind chosen: neither shows yet.
    applyInput(*game, GameInput{InputKind::SelectSlot, Bomb});
    applyInput(*game, GameInput{InputKind::Tap, 50, 50});
    // Guards the comparison below: if the tap had done nothing, an unchanged picture would prove
    // nothing. The stock in the world has moved on, the stock last shown has not.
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

        // The twin has to compose the same pixels, so whatever the picture depends on must be
        // among the things pictureTwin carries over.
        std::unique_ptr<Game> copy = test::pictureTwin(*game);
        composeClient(*copy);
        EXPECT_TRUE(samePicture(copy->client, shown));
    }
}

TEST_F(PictureTest, LevelEndBoxCountsUpOverTheClearingTick) {
    World& world = game->world;
    world.counters.elapsedSeconds = 100;
    world.counters.objectTickPhase = 0;
    // With the count already reached and no rat alive, the very next tick clears the level.
    world.counters.noRatsTicks = LEVEL_CLEAR_COUNT;
    for (RatRecord& rat : world.rats.rats) {
        rat.life = 0;
    }
    services.clockMs += TICK_MS;
    ASSERT_EQ(gameTick(*game).outcome, Outcome::Cleared);
    for (int32_t step = 0; step < 3; ++step) {
        // Jumps straight to the time the level end waits for, so each pass takes one step of it.
        services.clockMs = game->flow.levelEnd.due;
        ASSERT_TRUE(advanceFlow(*game));
    }
    // The score box keeps the tick's score while the bonus counts up.
    std::unique_ptr<Game> atTick = test::pictureTwin(*game);
    // Without its flow the twin composes no level-end box, and with the score last shown it gives
    // the bare background on which the box is then drawn by hand.
    atTick->flow = GameFlow{};
    atTick->world.state.score = game->shown.score;
    composeClient(*atTick);
    Surface want = atTick->client;
    drawLevelEndBox(want, 100);
    for (int32_t step = 0; step < 3; ++step) {
        // Draws 0, BONUS_STEP and 2 * BONUS_STEP in turn, one count for each of the three steps
        // taken above.
        drawBonusCount(want, BONUS_STEP * step);
    }
    EXPECT_TRUE(samePicture(composed(), want));
}

// The keys' cursor: hidden, the picture is the pen's to the pixel; shown, a
// black ring and a white one inside it on its cell and nothing else, under
// the display where it meets it; hidden again, gone.
TEST_F(PictureTest, TheCursorDrawsOnlyItsFrameAndOnlyWhileShown) {
    tickAndCompose(3);
    const Surface plain = game->client;
    const int32_t bar = test::DEVICE_BAR;
    struct Case {
        const char* name;
        int32_t cellX, cellY;
    };
    const GameState& state = game->world.state;
    // The view's offset plus 100 pixels, divided by the cell size, gives a cell well inside the
    // view wherever the view stands.
    const int32_t middleX = (state.viewX + 100) / CELL_SIZE;
    const int32_t middleY = (state.viewY + 100) / CELL_SIZE;
    // The right edge's cell in the minimap's rows lies under the map.
    const int32_t underMapX = (state.viewX + state.viewWidth - 40) / CELL_SIZE;
    const int32_t underMapY = (state.viewY + 20) / CELL_SIZE;
    for (const Case& c : {Case{"in the open", middleX, middleY}, Case{"under the minimap", underMapX, underMapY}}) {
        SCOPED_TRACE(c.name);
        game->cursor = CellCursor{true, c.cellX, c.cellY, 0};
        const Surface with = composed();
        // Turns the cell back into client pixels. Only the top needs the bar added, since the view
        // begins below it.
        const int32_t left = c.cellX * CELL_SIZE - state.viewX;
        const int32_t top = c.cellY * CELL_SIZE - state.viewY + bar;
        // The minimap with a one-pixel frame: one pixel out to the left and top, two more in width
        // and height. The right and bottom edges are exclusive.
        const int32_t mapLeft = state.viewWidth - MINIMAP_RIGHT_INSET - 1;
        const int32_t mapRight = mapLeft + MINIMAP_SIZE + 2;
        const int32_t mapTop = bar + MINIMAP_TOP - 1;
        const int32_t mapBottom = mapTop + MINIMAP_SIZE + 2;
        int32_t changed = 0;
        for (int32_t y = 0; y < with.height; ++y) {
            for (int32_t x = 0; x < with.width; ++x) {
                // Distance to the cell's nearest edge: 0 on the outer ring, 1 on the next,
                // negative outside the cell. One pixel in from the left and halfway down, the
                // smallest of the four is 1, so white is wanted.
                const int32_t ring = std::min({x - left, y - top, left + CELL_SIZE - 1 - x, top + CELL_SIZE - 1 - y});
                const bool underMap = x >= mapLeft && x < mapRight && y >= mapTop && y < mapBottom;
                const uint32_t want = ring == 0 && !underMap   ? pixelOf(COLOUR_BLACK)
                                      : ring == 1 && !underMap ? pixelOf(COLOUR_WHITE)
                                                               : pixelAt(plain, x, y);
                if (pixelAt(with, x, y) != want) {
                    ADD_FAILURE() << "pixel " << x << ", " << y;
                    // Stops at the first wrong pixel, as a shifted frame would otherwise report
                    // one failure after another.
                    return;
                }
                changed += pixelAt(with, x, y) != pixelAt(plain, x, y) ? 1 : 0;
            }
        }
        // Only the cell in the open has to change something; under the minimap a hidden frame is
        // right.
        if (c.cellX == middleX) {
            EXPECT_GT(changed, 0);
        }
    }
    game->cursor.shown = false;
    EXPECT_TRUE(samePicture(composed(), plain));

    // Over the pause box, where objects go down too.
    applyInput(*game, GameInput{InputKind::Pause});
    game->cursor = CellCursor{true, middleX, middleY, 0};
    const Surface paused = composed();
    const int32_t left = middleX * CELL_SIZE - state.viewX;
    const int32_t top = middleY * CELL_SIZE - state.viewY + bar;
    EXPECT_EQ(pixelAt(paused, left, top), pixelOf(COLOUR_BLACK));
    EXPECT_EQ(pixelAt(paused, left + CELL_SIZE / 2, top + 1), pixelOf(COLOUR_WHITE));
    EXPECT_NE(pixelAt(paused, left - 1, top), pixelOf(COLOUR_BLACK)) << "the pause box is white there";
}

TEST_F(PictureTest, TheScoreNeverCountsBelowZeroWhetherOrNotAnythingIsDrawn) {
    game->world.state.score = -40;
    // Nothing is composed in this test, so it is the tick itself that lifts -40 to 0, in its
    // report and in the world alike.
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
            // SCORE_BOX is measured from below the command bar, so the bar's height is added to
            // its rows but not to its columns.
            const bool inScore = x >= SCORE_BOX.left && x < SCORE_BOX.right && y >= bar + SCORE_BOX.top &&
                                 y < bar + SCORE_BOX.bottom;
            EXPECT_FALSE(inScore) << "the mark covers the score at " << x << "," << y;
        }
    }
    EXPECT_GT(changed, 20) << "no mark shown";
}

}  // namespace
}  // namespace sk
