#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/scores.h"
#include "support/fake_services.h"
#include "support/flow_driver.h"
#include "support/mazes.h"
#include "world/sound.h"

namespace sk {
namespace {

using test::FakeServices;

// A running game whose rats stand still between cell centres, so that a tick
// changes nothing but the counters and the outcome.
struct TickTest : testing::Test {
    void SetUp() override {
        initGame(*game, services, "/nonexistent/");
        World& world = game->world;
        test::drawMaze(world.grid, {"################", "#..............#", "################"});
        world.state.viewWidth = 240;
        world.state.viewHeight = 294;
        world.state.idle = 0;
        world.state.halted = 0;
        world.state.multiplier = 1;
        world.options.soundOn = 1;
        for (RatRecord& rat : world.rats.rats) {
            rat.life = 0;
        }
    }

    void addRats(int32_t count, int32_t sex) {
        for (int32_t n = 0; n < count; ++n) {
            for (RatRecord& rat : game->world.rats.rats) {
                if (rat.life <= 0) {
                    // Young, waiting, and off-centre: no steering, no mating, no draws.
                    rat = RatRecord{35, 30, Left, 0, sex, 20, 0, 0, 100000, 0};
                    break;
                }
            }
        }
    }

    void killAll() {
        for (RatRecord& rat : game->world.rats.rats) {
            rat.life = 0;
        }
    }

    // One timer event, then whatever the flow does until it waits for time.
    TickReport tick() {
        const TickReport report = gameTick(*game);
        flow.settle(*game, services);
        return report;
    }

    FakeServices services;
    test::FlowDriver flow;
    std::unique_ptr<Game> game = std::make_unique<Game>();
};

TEST_F(TickTest, GuardStopsEverything) {
    struct Case {
        const char* name;
        int32_t idle, halted, dialogOpen;
    };
    const Case cases[] = {{"title screen", 1, 0, 0}, {"paused", 0, 1, 0}, {"dialog open", 0, 0, 1}};
    addRats(60, Female);  // would lose the game if a tick ran
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World& world = game->world;
        world.state.idle = c.idle;
        world.state.halted = c.halted;
        world.counters.dialogOpen = c.dialogOpen;
        world.counters.frameCount = 41;
        const TickReport report = gameTick(*game);
        EXPECT_FALSE(report.ran);
        EXPECT_EQ(world.counters.frameCount, 41);
        EXPECT_EQ(world.state.idle, c.idle);
        EXPECT_EQ(world.state.halted, c.halted);
        EXPECT_EQ(game->flow.question, Question::None);
        EXPECT_TRUE(services.sounds.empty());
    }
}

TEST_F(TickTest, CountersOfAnEndlessGameStopOrWrapAtTheirBounds) {
    struct Case {
        int32_t frames, seconds;
        int32_t framesAfter, secondsAfter;
    };
    // The object clock runs on this tick (its phase is at the divider).
    const Case cases[] = {
        {FRAME_COUNT_WRAP - 2, MOST_ELAPSED_SECONDS - 1, FRAME_COUNT_WRAP - 1, MOST_ELAPSED_SECONDS},
        {FRAME_COUNT_WRAP - 1, MOST_ELAPSED_SECONDS, 0, MOST_ELAPSED_SECONDS},
    };
    addRats(2, Female);
    for (int32_t& count : game->world.stock.counts) {
        count = STOCK_CAP;  // no refill, so no draws
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        World& world = game->world;
        world.counters.frameCount = c.frames;
        world.counters.elapsedSeconds = c.seconds;
        world.counters.objectTickPhase = OBJECT_TICK_DIVIDER;
        ASSERT_TRUE(tick().ran);
        EXPECT_EQ(world.counters.frameCount, c.framesAfter);
        EXPECT_EQ(world.counters.elapsedSeconds, c.secondsAfter);
    }
}

TEST_F(TickTest, FortyNineRatsGoOnWhateverTheKillers) {
    addRats(25, Male);
    addRats(24, Female);
    addRats(15, Killer);
    const TickReport report = gameTick(*game);
    EXPECT_TRUE(report.ran);
    EXPECT_EQ(report.outcome, Outcome::Continue);
    EXPECT_EQ(report.census.males, 25);
    EXPECT_EQ(report.census.females, 24);
    EXPECT_EQ(report.census.killers, 15);
    EXPECT_EQ(game->world.counters.frameCount, 1);
    EXPECT_EQ(game->world.state.idle, 0);
}

TEST_F(TickTest, FiftyRatsLoseTheGame) {
    fillDefaultHighScores(game->scores);
    addRats(25, Male);
    addRats(25, Female);
    const TickReport report = gameTick(*game);
    EXPECT_EQ(report.outcome, Outcome::Lost);
    EXPECT_EQ(game->world.state.halted, 1);
    // The game waits for the notice to be read before it is over.
    EXPECT_EQ(game->flow.question, Question::LoseNotice);
    EXPECT_EQ(game->world.state.idle, 0);
    flow.settle(*game, services);
    EXPECT_EQ(game->world.state.idle, 1);
    // A score of 0 is below the table: the notice only.
    EXPECT_EQ(flow.asked, std::vector<Question>{Question::LoseNotice});
    EXPECT_EQ(services.sounds, std::vector<std::string>{SOUND_WE_WIN});
    // The next timer event is stopped by the guard.
    EXPECT_FALSE(gameTick(*game).ran);
}

TEST_F(TickTest, LosingWithAHighScoreEntersItAndAsksForAName) {
    fillDefaultHighScores(game->scores);
    game->world.state.score = 95;
    game->world.state.levelIndex = 3;
    addRats(50, Female);
    flow.typeName = true;
    flow.name = u"Ada";
    EXPECT_EQ(tick().outcome, Outcome::Lost);
    EXPECT_EQ(flow.asked, (std::vector<Question>{Question::LoseNotice, Question::NameEntry}));
    EXPECT_EQ(std::u16string(game->scores.entries[1].name), u"Ada");
    EXPECT_EQ(services.sounds, (std::vector<std::string>{SOUND_WE_WIN, SOUND_VICTORY}));
    EXPECT_EQ(game->scores.insertIndex, 1);
    EXPECT_EQ(game->scores.entries[1].score, 95);
    EXPECT_EQ(game->scores.entries[1].level, 3);
    EXPECT_EQ(game->scores.entries[2].score, 90);
}

TEST_F(TickTest, LosingIsSilentWithSoundOff) {
    game->world.options.soundOn = 0;
    addRats(50, Male);
    EXPECT_EQ(gameTick(*game).outcome, Outcome::Lost);
    EXPECT_TRUE(services.sounds.empty());
}

TEST_F(TickTest, FiftyOfOneSexLoseRatherThanFill) {
    addRats(50, Female);
    EXPECT_EQ(gameTick(*game).outcome, Outcome::Lost);
    for (int32_t count : game->world.stock.counts) {
        EXPECT_EQ(count, 0);
    }
}

TEST_F(TickTest, OneSexLeftFillsEveryStock) {
    for (int32_t sex : {Male, Female}) {
        SCOPED_TRACE(sex);
        killAll();
        addRats(3, sex);
        addRats(2, Killer);
        for (int32_t& count : game->world.stock.counts) {
            count = 1;
        }
        EXPECT_EQ(gameTick(*game).outcome, Outcome::OneSexLeft);
        for (int32_t count : game->world.stock.counts) {
            EXPECT_EQ(count, STOCK_CAP);
        }
        EXPECT_EQ(game->world.counters.noRatsTicks, 0);
    }
}

TEST_F(TickTest, EighthEmptyTickClearsEvenWithKillersAbout) {
    addRats(2, Killer);
    game->world.state.levelIndex = 4;
    game->world.counters.elapsedSeconds = 0;
    for (int32_t tick = 1; tick <= 7; ++tick) {
        EXPECT_EQ(gameTick(*game).outcome, Outcome::Waiting) << tick;
        EXPECT_EQ(game->world.counters.noRatsTicks, tick);
    }
    // The level end sets up level 5 (an open library here): its rats are
    // drawn without being counted.
    services.freeDraws = true;
    const TickReport report = gameTick(*game);
    EXPECT_EQ(report.outcome, Outcome::Cleared);
    // The level end holds the game until its steps have run.
    EXPECT_TRUE(levelEndRunning(*game));
    EXPECT_EQ(game->world.state.halted, 1);
    EXPECT_FALSE(gameTick(*game).ran);
    flow.settle(*game, services);
    EXPECT_EQ(report.level, 4);
    EXPECT_EQ(game->world.state.levelIndex, 5);
    EXPECT_EQ(game->world.state.halted, 0);
    EXPECT_EQ(game->world.counters.noRatsTicks, 0);
    EXPECT_EQ(game->world.state.score, 950);  // a bonus of 948 counted up in steps of 10
    EXPECT_EQ(takeCensus(game->world.rats).killers, 0);
    EXPECT_EQ(std::count(services.sounds.begin(), services.sounds.end(), SOUND_WELL_DONE), 1);
}

TEST_F(TickTest, EmptyTicksKeepCountingAfterRatsReappear) {
    for (int32_t tick = 0; tick < 3; ++tick) {
        gameTick(*game);
    }
    EXPECT_EQ(game->world.counters.noRatsTicks, 3);
    addRats(1, Male);
    addRats(1, Female);
    EXPECT_EQ(gameTick(*game).outcome, Outcome::Continue);
    EXPECT_EQ(game->world.counters.noRatsTicks, 3);
    killAll();
    gameTick(*game);
    EXPECT_EQ(game->world.counters.noRatsTicks, 4);
}


// One tick is three rat steps, then the object clock (popups age first, and
// every ninth call runs an object tick), then the census. A fixture where
// each of those leaves its own mark in the same ninth tick:
//   slot 0, a young male off every cell centre, walks 2 px a step;
//   slot 1, a young female, reaches the poison's cell centre on step 25,
//     the first step of the ninth tick;
//   slot 2, a female held in place, stands in the bomb's row.
// No stock is short and no rat chooses a way, so no random draw is taken.
TEST_F(TickTest, ThreeRatStepsThenTheObjectClockThenTheCensus) {
    World& world = game->world;
    test::drawMaze(world.grid, {"################", "#..............#", "################", "#......#", "########"});
    world.rats.rats[0] = RatRecord{35, 30, Right, 0, Male, 20, 0, 0, 0, 0};
    world.rats.rats[1] = RatRecord{162, 30, Right, 0, Female, 20, 0, 0, 0, 0};
    world.rats.rats[2] = RatRecord{75, 70, Right, 0, Female, 20, 0, 0, 100000, 0};
    world.objects.objects[0] = ObjectRecord{20, 60, Bomb, 1, 0};
    world.objects.objects[1] = ObjectRecord{200, 20, Poison, 0, 0};
    for (int32_t& count : world.stock.counts) {
        count = STOCK_CAP;
    }
    world.counters.objectTickPhase = 0;
    world.counters.elapsedSeconds = 0;

    ASSERT_EQ(gameTick(*game).outcome, Outcome::Continue);
    EXPECT_EQ(world.rats.rats[0].x, 41) << "a young rat walks 2 px in each of three steps";
    EXPECT_EQ(world.rats.rats[0].y, 30);

    for (int32_t tick = 2; tick <= 8; ++tick) {
        ASSERT_EQ(gameTick(*game).outcome, Outcome::Continue) << tick;
    }
    EXPECT_EQ(world.counters.elapsedSeconds, 0) << "no object tick in the first eight";
    EXPECT_EQ(world.rats.rats[1].life, 20);
    EXPECT_TRUE(services.sounds.empty());

    const TickReport report = gameTick(*game);
    EXPECT_EQ(world.counters.elapsedSeconds, 1) << "the ninth tick runs the object tick";
    EXPECT_EQ(world.counters.objectTickPhase, 0);
    EXPECT_EQ(world.rats.rats[0].x, 35 + 9 * 6);

    // Poison in the first rat step, the bomb in the object tick after it.
    EXPECT_EQ(services.sounds, (std::vector<std::string>{SOUND_POISON, SOUND_BOMB}));
    EXPECT_EQ(world.rats.rats[1].life, 0);
    EXPECT_EQ(world.rats.rats[2].life, 0);
    EXPECT_EQ(world.objects.objects[0].kind, FREE_SLOT);
    EXPECT_EQ(world.objects.objects[1].kind, FREE_SLOT);
    EXPECT_EQ(world.state.score, 20);

    // The poison's popup was made before the popups aged this tick, the
    // blast's after.
    const BonusPopup& poisoned = world.popups.popups[0];
    EXPECT_EQ(poisoned.kind, 1);  // the picture of 10 points
    EXPECT_EQ(poisoned.x, 210);
    EXPECT_EQ(poisoned.y, 30);
    EXPECT_EQ(poisoned.timer, POPUP_TICKS - 1);
    const BonusPopup& blasted = world.popups.popups[1];
    EXPECT_EQ(blasted.kind, 1);
    EXPECT_EQ(blasted.x, 75);
    EXPECT_EQ(blasted.y, 70);
    EXPECT_EQ(blasted.timer, POPUP_TICKS);

    // The census counts what the blast left: the male alone.
    EXPECT_EQ(report.census.males, 1);
    EXPECT_EQ(report.census.females, 0);
    EXPECT_EQ(report.outcome, Outcome::OneSexLeft);
    EXPECT_EQ(services.drawsTaken, 0);
}

// Every sound of the rules goes through the sound switch. Each case is
// staged so that one tick with the sound on plays exactly its sound; the
// same tick with the sound off must play nothing.
TEST_F(TickTest, EverySoundOfATickIsSilentWithSoundOff) {
    struct Case {
        const char* sound;
        void (*stage)(World&, FakeServices&);
    };
    const Case cases[] = {
        {SOUND_BOMB,
         [](World& world, FakeServices&) {
             world.objects.objects[0] = ObjectRecord{100, 20, Bomb, 1, 0};
             world.counters.objectTickPhase = OBJECT_TICK_DIVIDER;
         }},
        {SOUND_NUCLEAR,
         [](World& world, FakeServices&) {
             world.objects.objects[0] = ObjectRecord{100, 20, Nuclear, 4, 0};
             world.counters.objectTickPhase = OBJECT_TICK_DIVIDER;
         }},
        {SOUND_CHOKE,
         [](World& world, FakeServices&) {
             // One breath of the cloud takes a rat's last 8 points of life.
             world.rats.rats[0] = RatRecord{50, 30, Right, 0, Female, 8, 0, 0, 0, 0};
             world.objects.objects[0] = ObjectRecord{40, 20, Gas, 16, 0};
         }},
        {SOUND_NEW_SEX,
         [](World& world, FakeServices&) {
             world.rats.rats[0] = RatRecord{50, 30, Right, 0, Female, 20, 0, 0, 0, 0};
             world.objects.objects[0] = ObjectRecord{40, 20, MakeMale, 1, 0};
         }},
        {SOUND_DEATH,
         [](World& world, FakeServices&) {
             // A hungry killer steps into the cell of a rat held in place.
             world.rats.rats[0] = RatRecord{33, 30, Right, ADULT_AGE, Killer, 5, 0, 0, 0, 0};
             world.rats.rats[1] = RatRecord{37, 30, Right, 0, Male, 20, 0, 0, 100000, 0};
         }},
        {SOUND_SEX,
         [](World& world, FakeServices& services) {
             world.rats.rats[0] = RatRecord{33, 30, Right, ADULT_AGE, Male, 20, 0, 0, 0, 0};
             world.rats.rats[1] = RatRecord{37, 30, Right, ADULT_AGE, Female, 20, 0, 0, 100000, 0};
             services.script({0, 0});  // litter and gestation
         }},
    };
    for (const Case& c : cases) {
        for (const int32_t soundOn : {1, 0}) {
            SCOPED_TRACE(std::string(c.sound) + (soundOn == 1 ? ", sound on" : ", sound off"));
            SetUp();
            services.sounds.clear();
            services.draws.clear();
            World& world = game->world;
            world.options.soundOn = soundOn;
            for (int32_t& count : world.stock.counts) {
                count = STOCK_CAP;
            }
            c.stage(world, services);
            ASSERT_TRUE(gameTick(*game).ran);
            if (soundOn == 1) {
                EXPECT_EQ(services.sounds, std::vector<std::string>{c.sound});
            } else {
                EXPECT_TRUE(services.sounds.empty());
            }
            EXPECT_TRUE(services.draws.empty()) << "the staging took the draws it was given";
        }
    }
}

}  // namespace
}  // namespace sk
