#include <gtest/gtest.h>

#include <memory>

#include "objects/levelend.h"
#include "support/fake_services.h"
#include "support/mazes.h"
#include "world/sound.h"

namespace sk {
namespace {

using test::FakeServices;

TEST(LevelBonus, SixTimesTwiceTheLevelPlusSeventyFiveLessTheTime) {
    struct Case {
        int32_t level, seconds, bonus;
    };
    const Case cases[] = {{0, 100, 300}, {0, 150, 0}, {0, 151, -6}, {1, 1, 906}, {39, 0, 1368}};
    for (const Case& c : cases) {
        EXPECT_EQ(levelBonus(c.level, c.seconds), c.bonus) << c.level << "/" << c.seconds;
    }
}

// A cleared level on a 240 x 294 window, every level of the library an open
// room so that the next set-up always succeeds.
struct LevelEndTest : testing::Test {
    void SetUp() override {
        resetWorld(*world, services);
        services.freeDraws = true;
        for (int32_t level = 0; level < LEVEL_COUNT; ++level) {
            test::drawLibraryLevel(world->library, level,
                                   {"########", "#......#", "#......#", "#......#", "########"});
        }
        world->state.viewWidth = 240;
        world->state.viewHeight = 294;
        world->state.idle = 0;
        world->state.halted = 0;
        world->options.soundOn = 1;
        createSurfaces(resources, 240);
        window = makeSurface(240, 294, COLOUR_GREY);
    }

    FakeServices services;
    std::unique_ptr<World> world = std::make_unique<World>();
    DrawingResources resources;
    Surface window;
};

TEST_F(LevelEndTest, BonusIsCountedUpInStepsOfTenTimesTheMultiplier) {
    struct Case {
        int32_t level, seconds, multiplier, steps;
    };
    const Case cases[] = {
        {0, 100, 1, 30},  // b = 300
        {1, 1, 4, 91},    // b = 906: rounded up to 910
        {0, 149, 2, 1},   // b = 6: one step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level * 1000 + c.seconds);
        SetUp();
        world->state.levelIndex = c.level;
        world->counters.elapsedSeconds = c.seconds;
        world->state.multiplier = c.multiplier;
        world->state.score = 5;
        const uint32_t start = services.clockMs;
        completeLevel(*world, resources, window);
        EXPECT_EQ(world->state.score, 5 + 10 * c.steps * c.multiplier);
        // Each step waits 40 ms after the one before; then a two-second hold.
        EXPECT_GE(services.clockMs - start, static_cast<uint32_t>(40 * c.steps + 2000));
        EXPECT_LE(services.clockMs - start, static_cast<uint32_t>(40 * c.steps + 2000 + 1));
        EXPECT_EQ(world->state.levelIndex, c.level + 1);
        EXPECT_EQ(world->state.multiplier, c.multiplier);
        EXPECT_EQ(world->state.halted, 0);
        EXPECT_EQ(world->counters.elapsedSeconds, 0);
    }
}

TEST_F(LevelEndTest, SlowClearGetsNoBonus) {
    world->state.levelIndex = 0;
    world->counters.elapsedSeconds = 150;
    world->state.multiplier = 1;
    world->state.score = 70;
    completeLevel(*world, resources, window);
    EXPECT_EQ(world->state.score, 70);
    EXPECT_EQ(services.clockMs, 2000u);
}

TEST_F(LevelEndTest, BoxAndShadowAreCentredOnTheWindow) {
    world->counters.elapsedSeconds = 150;
    completeLevel(*world, resources, window);
    // cx = 120, cy = 147: box (20, 87)-(220, 207), shadow 4 pixels right and down.
    EXPECT_EQ(pixelAt(window, 20, 87), pixelOf(COLOUR_WHITE));
    EXPECT_EQ(pixelAt(window, 219, 206), pixelOf(COLOUR_WHITE));
    EXPECT_EQ(pixelAt(window, 222, 210), pixelOf(COLOUR_BLACK));
    EXPECT_EQ(pixelAt(window, 20, 208), pixelOf(COLOUR_GREY));  // left of the shadow
    EXPECT_EQ(pixelAt(window, 19, 87), pixelOf(COLOUR_GREY));
    ASSERT_FALSE(services.sounds.empty());
    EXPECT_EQ(services.sounds.front(), SOUND_WELL_DONE);
}

TEST_F(LevelEndTest, NextLevelIsSetUpAndTheLastLevelRepeats) {
    struct Case {
        int32_t cleared, next;
    };
    const Case cases[] = {{9, 10}, {38, 39}, {39, 39}};
    for (const Case& c : cases) {
        SetUp();
        world->state.levelIndex = c.cleared;
        world->stock.counts[Bomb] = 3;
        world->objects.objects[4].kind = Poison;
        completeLevel(*world, resources, window);
        EXPECT_EQ(world->state.levelIndex, c.next);
        EXPECT_EQ(world->stock.counts[Bomb], 0);
        EXPECT_EQ(world->objects.objects[4].kind, FREE_SLOT);
        int32_t rats = 0;
        for (const RatRecord& rat : world->rats.rats) {
            rats += rat.life > 0 ? 1 : 0;
        }
        EXPECT_EQ(rats, c.next / 4 + 16);
    }
}

TEST_F(LevelEndTest, SilentWithSoundOff) {
    world->options.soundOn = 0;
    completeLevel(*world, resources, window);
    EXPECT_TRUE(services.sounds.empty());
}

}  // namespace
}  // namespace sk
