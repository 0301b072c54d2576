/*
 * Runs single game ticks by hand and checks what each one reports and leaves behind in the world.
 * The fixture starts with no living rats; a test then adds the rats and counters it needs and
 * calls gameTick, which takes a census and settles the outcome from it. Dialogs and sounds are
 * recorded by the fake services, which the tests read back afterwards. Rats, stocks and counters
 * persist between ticks of one test, so a loop has to reset what an earlier pass changed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "shell/game.h"
#include "shell/scorefiles.h"
#include "support/fake_services.h"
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
        // A life of 0 marks a slot as free, which is what addRats looks for, so each test starts
        // from an empty census.
        for (RatRecord& rat : world.rats.rats) {
            rat.life = 0;
        }
    }

    // Puts each new rat in the first slot whose life is 0 or less. When no slot is free the rest
    // are dropped without a word, so the tests that depend on a number check the census or the
    // outcome.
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

    // Declared before the game and so destroyed after it. The game keeps its link to these
    // services from initGame on: gameTick is not handed them, yet its dialogs and sounds arrive
    // here.
    FakeServices services;
    std::unique_ptr<Game> game = std::make_unique<Game>();
};

// Each case sets just one of the three flags, which shows that any one of them is enough to stop a
// tick.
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
        // A tick that ran would make this 42, so an unchanged 41 shows that the guard comes before
        // the counting.
        world.counters.frameCount = 41;
        const TickReport report = gameTick(*game);
        EXPECT_FALSE(report.ran);
        EXPECT_EQ(world.counters.frameCount, 41);
        EXPECT_EQ(world.state.idle, c.idle);
        EXPECT_EQ(world.state.halted, c.halted);
        EXPECT_TRUE(services.dialogs.empty());
        EXPECT_TRUE(services.sounds.empty());
    }
}

// The limit counts males and females only: 25 + 24 = 49 stays under 50, although the 15 killers
// bring the total to 64.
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
    // The table must be filled for a score of 0 to fall below it; otherwise the name dialog could
    // follow the notice.
    fillDefaultHighScores(game->scores);
    addRats(25, Male);
    addRats(25, Female);
    const TickReport report = gameTick(*game);
    EXPECT_EQ(report.outcome, Outcome::Lost);
    EXPECT_EQ(game->world.state.halted, 1);
    EXPECT_EQ(game->world.state.idle, 1);
    // A score of 0 is below the table: the notice only.
    EXPECT_EQ(services.dialogs, std::vector<Dialog>{Dialog::Lose});
    EXPECT_EQ(services.sounds, std::vector<std::string>{SOUND_WE_WIN});
    // The next timer event is stopped by the guard.
    EXPECT_FALSE(gameTick(*game).ran);
}

// The score of 95 falls between the default 100 and 90, so it goes in at index 1 and the 90 that
// stood there moves down to index 2.
TEST_F(TickTest, LosingWithAHighScoreEntersItAndAsksForAName) {
    fillDefaultHighScores(game->scores);
    game->world.state.score = 95;
    game->world.state.levelIndex = 3;
    addRats(50, Female);
    EXPECT_EQ(gameTick(*game).outcome, Outcome::Lost);
    EXPECT_EQ(services.dialogs, (std::vector<Dialog>{Dialog::Lose, Dialog::Name}));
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

// Fifty females meet two conditions at once, too many rats and one sex left. The loss is decided
// first, so the stocks stay at 0.
TEST_F(TickTest, FiftyOfOneSexLoseRatherThanFill) {
    addRats(50, Female);
    EXPECT_EQ(gameTick(*game).outcome, Outcome::Lost);
    for (int32_t count : game->world.stock.counts) {
        EXPECT_EQ(count, 0);
    }
}

// Killers belong to neither sex here: three males and two killers still count as one sex left.
TEST_F(TickTest, OneSexLeftFillsEveryStock) {
    for (int32_t sex : {Male, Female}) {
        SCOPED_TRACE(sex);
        killAll();
        addRats(3, sex);
        addRats(2, Killer);
        // Set below the cap again on each pass, since the first pass leaves the stocks full and
        // the second would prove nothing.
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
    // Seven empty ticks only wait, and the killers do not stop the count. The eighth, run below,
    // ends the level.
    for (int32_t tick = 1; tick <= 7; ++tick) {
        EXPECT_EQ(gameTick(*game).outcome, Outcome::Waiting) << tick;
        EXPECT_EQ(game->world.counters.noRatsTicks, tick);
    }
    // The level end sets up level 5 (an open library here): its rats are
    // drawn without being counted.
    services.freeDraws = true;
    const TickReport report = gameTick(*game);
    EXPECT_EQ(report.outcome, Outcome::Cleared);
    // The report names the level just finished, while the world has already moved on to the next.
    EXPECT_EQ(report.level, 4);
    EXPECT_EQ(game->world.state.levelIndex, 5);
    EXPECT_EQ(game->world.state.halted, 0);
    EXPECT_EQ(game->world.counters.noRatsTicks, 0);
    EXPECT_EQ(game->world.state.score, 950);  // a bonus of 948 counted up in steps of 10
    EXPECT_EQ(takeCensus(game->world.rats).killers, 0);
    EXPECT_EQ(std::count(services.sounds.begin(), services.sounds.end(), SOUND_WELL_DONE), 1);
}

// The count of empty ticks is not reset when rats come back, so the eight that clear a level need
// not follow one another: three, a pause, then the fourth.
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

}  // namespace
}  // namespace sk
