// The command table and the pacing rules both front ends follow: when a
// command is offered and checked, what it does to the game and what it
// leaves to the front end, the play keys, when the tick timer runs, when the
// level end's next step is due, holding a game the player has left, and the
// notices.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>

#include "game/command_table.h"
#include "game/pacing.h"
#include "render/text.h"
#include "support/device_game.h"
#include "support/fake_services.h"

namespace sk {
namespace {

using test::FakeServices;

// A game in play on an all-floor maze; the player's files in a folder that
// is not there, so that nothing is written.
struct CommandTableTest : testing::Test {
    void SetUp() override {
        game = std::make_unique<Game>();
        test::setUpFloorGame(*game, services);
        game->world.options.soundOn = 1;
        createSurfaces(game->drawing, 240);
        game->client = makeSurface(240, 294, COLOUR_GREY);
    }

    World& world() { return game->world; }

    // The states the menus tell apart.
    void enter(const char* state) {
        SetUp();
        const std::string name = state;
        GameState& s = world().state;
        if (name == "title") {
            s.idle = 1;
            s.halted = 1;
        } else if (name == "paused") {
            s.halted = 1;
        } else if (name == "level end") {
            s.halted = 1;
            game->flow.levelEnd.running = true;
            game->flow.levelEnd.due = 1000;
        } else if (name == "lost") {
            s.halted = 1;
            game->flow.question = Question::LoseNotice;
        }
    }

    FakeServices services;
    std::unique_ptr<Game> game;
};

TEST_F(CommandTableTest, TheMenusOfferAndCheckWhatTheGameAllows) {
    struct Case {
        const char* state;
        bool sets;
        bool abortAndPause;
        bool pauseChecked;
    };
    const Case cases[] = {
        {"title", true, false, false},     {"playing", false, true, false}, {"paused", false, true, true},
        {"level end", false, true, false}, {"lost", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        enter(c.state);
        for (int32_t set = CMD_GRASS; set <= CMD_HELL; ++set) {
            EXPECT_EQ(commandEnabled(*game, set), c.sets);
        }
        EXPECT_EQ(commandEnabled(*game, CMD_OPEN_PACK), c.sets);
        EXPECT_EQ(commandEnabled(*game, CMD_ABORT), c.abortAndPause);
        EXPECT_EQ(commandEnabled(*game, CMD_PAUSE), c.abortAndPause);
        EXPECT_EQ(commandChecked(*game, CMD_PAUSE), c.pauseChecked);
        for (const int32_t always : {CMD_EXIT, CMD_SOUND, CMD_ZOOM_IN, CMD_FULL_SCREEN, CMD_ABOUT, CMD_INSTRUCTIONS}) {
            EXPECT_TRUE(commandEnabled(*game, always)) << always;
        }
        EXPECT_FALSE(commandEnabled(*game, 12345));
    }
    enter("playing");
    EXPECT_TRUE(commandChecked(*game, CMD_SOUND));
    world().options.soundOn = 0;
    EXPECT_FALSE(commandChecked(*game, CMD_SOUND));
}

// Every command in a menu has its row, and no row is in two menus.
TEST_F(CommandTableTest, EveryMenuItemHasItsRowOnce) {
    int32_t items = 0;
    for (const MenuInfo& menu : MENUS) {
        for (int32_t i = 0; i < menu.count; ++i) {
            if (menu.commands[i] != 0) {
                ASSERT_NE(findCommand(menu.commands[i]), nullptr) << menu.commands[i];
                ++items;
            }
        }
    }
    EXPECT_EQ(items, COMMAND_COUNT);
}

TEST_F(CommandTableTest, CommandsActOnTheGameAndLeaveTheRestToTheFrontEnd) {
    // Pause, and again to resume; the front end has nothing to do.
    CommandOutcome outcome = runCommand(*game, CMD_PAUSE);
    EXPECT_TRUE(outcome.taken);
    EXPECT_EQ(outcome.frontEnd, FrontEndAction::None);
    EXPECT_EQ(world().state.halted, 1);
    runCommand(*game, CMD_PAUSE);
    EXPECT_EQ(world().state.halted, 0);
    // The sound switch.
    runCommand(*game, CMD_SOUND);
    EXPECT_EQ(world().options.soundOn, 0);
    // Abort asks.
    runCommand(*game, CMD_ABORT);
    EXPECT_EQ(game->flow.question, Question::AbortConfirm);

    // The information dialogs hold the game until they close.
    enter("playing");
    const std::pair<int32_t, FrontEndAction> informations[] = {
        {CMD_INSTRUCTIONS, FrontEndAction::Instructions},
        {CMD_ABOUT, FrontEndAction::About},
        {CMD_HIGH_SCORES, FrontEndAction::HighScores},
        {CMD_HOW_TO_PLAY, FrontEndAction::HowToPlay},
    };
    for (const auto& [number, action] : informations) {
        SCOPED_TRACE(number);
        outcome = runCommand(*game, number);
        EXPECT_EQ(outcome.frontEnd, action);
        EXPECT_EQ(world().counters.dialogOpen, 1);
        EXPECT_FALSE(tickTimerWanted(*game));
        informationClosed(*game);
        EXPECT_EQ(world().counters.dialogOpen, 0);
    }
    EXPECT_TRUE(tickTimerWanted(*game));

    // A set from the title screen lights its icon.
    enter("title");
    runCommand(*game, CMD_ICE);
    EXPECT_EQ(game->flow.startingSet, 2);

    // A number no menu has is turned away.
    EXPECT_FALSE(runCommand(*game, 999).taken);
}

// While the level end runs only leaving and the view are taken.
TEST_F(CommandTableTest, TheLevelEndTakesOnlyLeavingAndTheView) {
    struct Case {
        int32_t command;
        bool taken;
        FrontEndAction frontEnd;
    };
    const Case cases[] = {
        {CMD_EXIT, true, FrontEndAction::Close},
        {CMD_ZOOM_IN, true, FrontEndAction::ZoomIn},
        {CMD_ZOOM_OUT, true, FrontEndAction::ZoomOut},
        {CMD_ACTUAL_SIZE, true, FrontEndAction::ActualSize},
        {CMD_FULL_SCREEN, true, FrontEndAction::FullScreen},
        {CMD_PAUSE, false, FrontEndAction::None},
        {CMD_ABORT, false, FrontEndAction::None},
        {CMD_SOUND, false, FrontEndAction::None},
        {CMD_ABOUT, false, FrontEndAction::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        enter("level end");
        const auto before = std::make_unique<World>(world());
        const CommandOutcome outcome = runCommand(*game, c.command);
        EXPECT_EQ(outcome.taken, c.taken);
        EXPECT_EQ(outcome.frontEnd, c.frontEnd);
        EXPECT_EQ(std::memcmp(before.get(), &world(), sizeof(World)), 0) << "the game changed";
        EXPECT_EQ(game->flow.question, Question::None);
    }
}

// A replay's viewer may leave, change the view and keep the pace; nothing
// that reaches or holds the replayed game is theirs.
TEST_F(CommandTableTest, AReplaysViewerGivesOnlyTheViewThePaceAndLeaving) {
    const struct {
        int32_t command;
        bool mayGive;
    } cases[] = {
        {CMD_EXIT, true},
        {CMD_ZOOM_IN, true},
        {CMD_ZOOM_OUT, true},
        {CMD_ACTUAL_SIZE, true},
        {CMD_FULL_SCREEN, true},
        {CMD_REPLAY_FASTER, true},
        {CMD_REPLAY_SLOWER, true},
        {CMD_REPLAY_PAUSE, true},
        {CMD_REPLAY_STEP, true},
        {CMD_GRASS, false},
        {CMD_HELL, false},
        {CMD_RESUME, false},
        {CMD_ABORT, false},
        {CMD_SOUND, false},
        {CMD_PAUSE, false},
        {CMD_ABOUT, false},
        {CMD_INSTRUCTIONS, false},
        {CMD_EDIT_PACK, false},
        {0, false},
        {12345, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(viewerMayGive(c.command), c.mayGive) << c.command;
    }
    // The viewer's entries are none of the game's: the game's menus and the
    // page's tables never hold them.
    for (const CommandInfo& viewer : VIEWER_COMMANDS) {
        EXPECT_EQ(findCommand(viewer.number), nullptr) << viewer.text;
        EXPECT_NE(viewer.keys[0], nullptr) << viewer.text;
    }
}

TEST_F(CommandTableTest, PlayKeysChooseSlotsMoveTheCursorAndPutDown) {
    EXPECT_TRUE(runPlayKey(*game, "3"));
    EXPECT_EQ(world().state.selectedKind, 2);
    // The first arrow shows the cursor; the next ones move it a cell.
    EXPECT_TRUE(runPlayKey(*game, "Left"));
    ASSERT_TRUE(game->cursor.shown);
    const CellCursor shown = game->cursor;
    EXPECT_TRUE(runPlayKey(*game, "Left"));
    EXPECT_TRUE(runPlayKey(*game, "Down"));
    EXPECT_EQ(game->cursor.cellX, shown.cellX - 1);
    EXPECT_EQ(game->cursor.cellY, shown.cellY + 1);
    EXPECT_EQ(world().state.viewX, 100) << "the view follows only at its edges";
    // Space, Return and the keypad's Enter each put one down.
    world().stock.counts[Nuclear] = 5;
    const char* puttingDown[] = {"Space", "Return", "Enter"};
    for (const char* key : puttingDown) {
        EXPECT_TRUE(runPlayKey(*game, key)) << key;
        EXPECT_TRUE(runPlayKey(*game, "Right"));
    }
    EXPECT_EQ(world().stock.counts[Nuclear], 2);
    EXPECT_FALSE(runPlayKey(*game, "9"));
    EXPECT_FALSE(runPlayKey(*game, nullptr));
    enter("level end");
    EXPECT_FALSE(runPlayKey(*game, "1"));
    EXPECT_FALSE(runPlayKey(*game, "Space"));
}

// A game the player leaves is paused, unless nothing runs or something
// already holds it.
TEST_F(CommandTableTest, LeavingPausesOnlyARunningGame) {
    struct Case {
        const char* state;
        bool pauses;
    };
    const Case cases[] = {
        {"playing", true}, {"title", false},  {"paused", false},      {"level end", false},
        {"lost", false},   {"dialog", false}, {"abort asked", false}, {"set starting", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        enter(c.state);
        const std::string name = c.state;
        if (name == "dialog") {
            world().counters.dialogOpen = 1;
        } else if (name == "abort asked") {
            game->flow.question = Question::AbortConfirm;
        } else if (name == "set starting") {
            game->flow.startingSet = 1;
        }
        const int32_t halted = world().state.halted;
        EXPECT_EQ(pauseWhileAway(*game), c.pauses);
        EXPECT_EQ(world().state.halted, c.pauses ? 1 : halted);
        if (c.pauses) {
            EXPECT_TRUE(commandChecked(*game, CMD_PAUSE));
        }
    }
}

// Leaving never ends a game in play by itself: it asks as Abort asks, waits
// for the level end, and is refused while a dialog or question is open.
TEST_F(CommandTableTest, LeavingAGameInPlayAsksFirst) {
    struct Case {
        const char* state;
        LeaveStep step;
        Question asked;
    };
    const Case cases[] = {
        {"title", LeaveStep::Leave, Question::None},          {"playing", LeaveStep::Asked, Question::AbortConfirm},
        {"paused", LeaveStep::Asked, Question::AbortConfirm}, {"level end", LeaveStep::AfterLevelEnd, Question::None},
        {"lost", LeaveStep::NotNow, Question::LoseNotice},    {"dialog", LeaveStep::NotNow, Question::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        enter(c.state);
        if (std::string(c.state) == "dialog") {
            world().counters.dialogOpen = 1;
        }
        EXPECT_EQ(askToLeave(*game), c.step);
        EXPECT_EQ(game->flow.question, c.asked);
        EXPECT_EQ(world().state.idle, std::string(c.state) == "title" ? 1 : 0);
    }
}

TEST_F(CommandTableTest, TheTimersRunOnlyWhileSomethingIsDue) {
    EXPECT_TRUE(tickTimerWanted(*game));
    EXPECT_EQ(flowStepWait(*game, 500), -1);
    enter("paused");
    EXPECT_FALSE(tickTimerWanted(*game));
    // The level end keeps the tick's beat, and its step is due at `due`,
    // across the clock's wrap too.
    enter("level end");
    EXPECT_TRUE(tickTimerWanted(*game));
    EXPECT_EQ(flowStepWait(*game, 960), 40);
    EXPECT_EQ(flowStepWait(*game, 1000), 0);
    EXPECT_EQ(flowStepWait(*game, 1100), 0);
    game->flow.levelEnd.due = 20;
    EXPECT_EQ(flowStepWait(*game, 0xfffffff0u), 36);
}

TEST_F(CommandTableTest, ANoticeIsTakenOnce) {
    Notice notice;
    EXPECT_FALSE(takeNotice(*game, notice));
    game->flow.scoresNotSaved = true;
    ASSERT_TRUE(takeNotice(*game, notice));
    EXPECT_NE(notice.text.find("skurrow.dat"), std::string::npos) << notice.text;
    EXPECT_STREQ(notice.caption, "Error");
    EXPECT_FALSE(takeNotice(*game, notice));
}

}  // namespace
}  // namespace sk
