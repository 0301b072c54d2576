#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/game.h"
#include "game/input.h"
#include "game/picture.h"
#include "render/levelend.h"
#include "render_qt/glyphs.h"
#include "support/fake_services.h"
#include "support/mazes.h"
#include "world/sound.h"

namespace sk {
namespace {

using test::FakeServices;

// A level about to be cleared on a 240 x 294 window: no male or female left
// and seven empty ticks counted, so the next tick ends it. Every level of the
// library is an open room so that the next set-up always succeeds.
struct LevelEndTest : testing::Test {
    void SetUp() override {
        prepareTextGlyphs();
        initGame(*game, services, "/nonexistent/");
        services.freeDraws = true;
        World& world = game->world;
        for (int32_t level = 0; level < LEVEL_COUNT; ++level) {
            test::drawLibraryLevel(world.library, level, {"########", "#......#", "#......#", "#......#", "########"});
        }
        test::drawMaze(world.grid, {"########", "#......#", "########"});
        world.state.viewWidth = 240;
        world.state.viewHeight = 294;
        world.state.idle = 0;
        world.state.halted = 0;
        world.state.multiplier = 1;
        world.options.soundOn = 1;
        createSurfaces(game->drawing, 240);
        game->client = makeSurface(240, 294, COLOUR_GREY);
        game->commandBarHeight = 26;
    }

    // The tick that clears the level after `seconds` object ticks.
    void clear(int32_t level, int32_t seconds, int32_t multiplier) {
        World& world = game->world;
        world.state.levelIndex = level;
        world.state.multiplier = multiplier;
        world.counters.elapsedSeconds = seconds;
        world.counters.objectTickPhase = 0;
        world.counters.noRatsTicks = LEVEL_CLEAR_COUNT;
        for (RatRecord& rat : world.rats.rats) {
            rat.life = 0;
        }
        services.clockMs = 1000;
        ASSERT_EQ(gameTick(*game).outcome, Outcome::Cleared);
        ASSERT_TRUE(levelEndRunning(*game));
    }

    // Sets the clock to the next step's time and runs it.
    void step() {
        services.clockMs = game->flow.levelEnd.due;
        ASSERT_TRUE(advanceFlow(*game));
    }

    // Runs the level end to its end.
    void finish() {
        for (int32_t guard = 0; guard < 1000 && levelEndRunning(*game); ++guard) {
            step();
        }
        ASSERT_FALSE(levelEndRunning(*game));
    }

    FakeServices services;
    std::unique_ptr<Game> game = std::make_unique<Game>();
};

TEST_F(LevelEndTest, CountUpShowsEachStepBeforePayingItThenHoldsTwoSeconds) {
    struct Case {
        int32_t level, seconds, multiplier, steps;
    };
    const Case cases[] = {
        {0, 100, 1, 30},  // b = 300
        {1, 1, 4, 91},    // b = 906: rounded up to 910, the last step shows 900 x 4
        {0, 149, 2, 1},   // b = 6: one step, showing 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level * 1000 + c.seconds);
        SetUp();
        game->world.state.score = 5;
        clear(c.level, c.seconds, c.multiplier);
        EXPECT_EQ(game->world.state.halted, 1);
        EXPECT_EQ(game->flow.levelEnd.due, 1000u + BONUS_STEP_MS);
        for (int32_t k = 0; k < c.steps; ++k) {
            SCOPED_TRACE(k);
            // Not yet due: nothing happens.
            services.clockMs = game->flow.levelEnd.due - 1;
            ASSERT_FALSE(advanceFlow(*game));
            composeClient(*game);
            Surface shown = game->client;
            drawBonusCount(shown, 10 * k * c.multiplier);
            // Every other step runs late; the next is timed from when it ran.
            services.clockMs = game->flow.levelEnd.due + (k % 2 == 1 ? 7 : 0);
            ASSERT_TRUE(advanceFlow(*game));
            composeClient(*game);
            EXPECT_EQ(game->client.pixels, shown.pixels);
            EXPECT_EQ(game->world.state.score, 5 + 10 * (k + 1) * c.multiplier);
            const uint32_t next = k + 1 < c.steps ? BONUS_STEP_MS : LEVEL_END_HOLD_MS;
            EXPECT_EQ(game->flow.levelEnd.due, services.clockMs + next);
        }
        EXPECT_TRUE(levelEndRunning(*game));
        EXPECT_EQ(game->world.state.levelIndex, c.level);
        services.clockMs = game->flow.levelEnd.due - 1;
        EXPECT_FALSE(advanceFlow(*game));
        step();
        EXPECT_FALSE(levelEndRunning(*game));
        EXPECT_EQ(game->world.state.score, 5 + 10 * c.steps * c.multiplier);
        EXPECT_EQ(game->world.state.levelIndex, c.level + 1);
        EXPECT_EQ(game->world.state.multiplier, c.multiplier);
        EXPECT_EQ(game->world.state.halted, 0);
        EXPECT_EQ(game->world.counters.elapsedSeconds, 0);
    }
}

TEST_F(LevelEndTest, ShownValuesAreReallyDrawn) {
    // The count-up checks above compare pictures; they mean something only
    // if different values draw differently.
    Surface zero = makeSurface(240, 294, COLOUR_WHITE);
    Surface ten = zero;
    drawBonusCount(zero, 0);
    drawBonusCount(ten, 10);
    EXPECT_NE(zero.pixels, ten.pixels);
}

TEST_F(LevelEndTest, TheBonusStopsAddingAtTheLargestScore) {
    game->world.state.score = MOST_SCORE - 15;
    clear(0, 100, 1);  // a bonus of 300, counted 10 at a time
    finish();
    EXPECT_EQ(game->world.state.score, MOST_SCORE);
    EXPECT_EQ(game->world.state.levelIndex, 1);
}

TEST_F(LevelEndTest, SlowClearShowsNoBonusAndHoldsTwoSeconds) {
    game->world.state.score = 70;
    clear(0, 150, 1);
    EXPECT_EQ(game->flow.levelEnd.due, 1000u + LEVEL_END_HOLD_MS);
    step();
    EXPECT_FALSE(levelEndRunning(*game));
    EXPECT_EQ(game->world.state.score, 70);
    EXPECT_EQ(game->world.state.levelIndex, 1);
}

TEST_F(LevelEndTest, BoxIsDrawnOverTheLastFrameWithItsTexts) {
    struct Case {
        int32_t seconds;
        bool bonus;
    };
    for (const Case c : {Case{150, false}, Case{12, true}}) {
        SCOPED_TRACE(c.seconds);
        SetUp();
        clear(0, c.seconds, 1);
        composeClient(*game);
        const Surface& shown = game->client;
        // cx = 120, cy = 147: box (20, 87)-(220, 207), shadow 4 pixels right
        // and down, and the last frame around it.
        EXPECT_EQ(pixelAt(shown, 20, 87), pixelOf(COLOUR_WHITE));
        EXPECT_EQ(pixelAt(shown, 219, 206), pixelOf(COLOUR_WHITE));
        EXPECT_EQ(pixelAt(shown, 222, 210), pixelOf(COLOUR_BLACK));
        EXPECT_NE(pixelAt(shown, 10, 60), pixelOf(COLOUR_GREY)) << "the tick's frame stays around the box";
        // Inside the box: its two lines, and "No bonus..." only for a slow
        // clear, before any step of the count-up.
        Surface want = makeSurface(240, 294, COLOUR_GREY);
        drawLevelEndBox(want, c.seconds);
        if (!c.bonus) {
            drawNoBonus(want);
        }
        for (int32_t y = 87; y < 207; ++y) {
            for (int32_t x = 20; x < 220; ++x) {
                ASSERT_EQ(pixelAt(shown, x, y), pixelAt(want, x, y)) << x << "," << y;
            }
        }
        ASSERT_FALSE(services.sounds.empty());
        EXPECT_EQ(services.sounds.back(), SOUND_WELL_DONE);
    }
}

TEST_F(LevelEndTest, NextLevelIsSetUpAndTheLastLevelRepeats) {
    struct Case {
        int32_t cleared, next;
    };
    const Case cases[] = {{9, 10}, {38, 39}, {39, 39}};
    for (const Case& c : cases) {
        SetUp();
        game->world.stock.counts[Bomb] = 3;
        game->world.objects.objects[4].kind = Poison;
        clear(c.cleared, 150, 1);
        finish();
        const World& world = game->world;
        EXPECT_EQ(world.state.levelIndex, c.next);
        EXPECT_EQ(world.stock.counts[Bomb], 0);
        EXPECT_EQ(world.objects.objects[4].kind, FREE_SLOT);
        int32_t rats = 0;
        for (const RatRecord& rat : world.rats.rats) {
            rats += rat.life > 0 ? 1 : 0;
        }
        EXPECT_EQ(rats, c.next / 4 + 16);
    }
}

TEST_F(LevelEndTest, NoInputIsTakenUntilItEnds) {
    clear(0, 100, 1);
    World& world = game->world;
    world.stock.counts[Bomb] = 4;
    const GameInput inputs[] = {
        {InputKind::SelectSlot, Gas}, {InputKind::Tap, 30, 30},  {InputKind::ScrollBy, 5, 5},
        {InputKind::Pause},           {InputKind::Abort},        {InputKind::StartSet, 1},
        answerInput(Answer::Yes),
    };
    for (const GameInput& input : inputs) {
        EXPECT_FALSE(applyInput(*game, input)) << static_cast<int32_t>(input.kind);
    }
    penDown(*game, 50, 60);
    penUp(*game, 50, 60);
    EXPECT_EQ(world.state.selectedKind, Bomb);
    EXPECT_EQ(world.stock.counts[Bomb], 4);
    EXPECT_EQ(world.state.halted, 1);
    EXPECT_EQ(world.counters.dialogOpen, 0);
    EXPECT_EQ(game->flow.question, Question::None);
    EXPECT_EQ(world.input.penDown, 0);
}

TEST_F(LevelEndTest, SilentWithSoundOff) {
    game->world.options.soundOn = 0;
    clear(0, 100, 1);
    EXPECT_TRUE(services.sounds.empty());
}

}  // namespace
}  // namespace sk
