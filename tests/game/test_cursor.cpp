// Play without the pen: the cell cursor the arrows and the pad move, the
// view following it, putting down on its cell, the title screen's set mark,
// and what reaches the game's door (what a recording holds).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "game/command_table.h"
#include "game/cursor.h"
#include "game/input.h"
#include "support/device_game.h"
#include "support/fake_services.h"

namespace sk {
namespace {

using test::FakeServices;

// Hears every input the game takes, as a recorder does.
struct InputLog : GameObserver {
    // A refused input leaves no trace here, so an empty log proves that the game took nothing, not
    // that nothing was offered to it.
    void inputApplied(const GameInput& input, bool taken) override {
        if (taken) {
            inputs.push_back(input);
        }
    }
    std::vector<GameInput> inputs;
};

// A game in play on an all-floor maze (setUpFloorGame): the play field
// shows world columns 100..339 and rows 100..341.
struct CursorTest : testing::Test {
    void SetUp() override {
        test::setUpFloorGame(*game, services);
        // Registration can fail, and a test that went on without the log would pass each of its
        // "nothing reached the game" checks for the wrong reason.
        ASSERT_TRUE(addObserver(*game, &log));
    }

    // The game holds a pointer to the log, and members are destroyed in reverse order, log first.
    // Removing it here keeps the game from outliving an observer it still knows.
    void TearDown() override { removeObserver(*game, &log); }

    // Writes the cursor straight into the game, past runPlayAction: no input is logged and the
    // view stays where it is, even when the cell lies outside it.
    void showAt(int32_t cellX, int32_t cellY) { game->cursor = CellCursor{true, cellX, cellY, 0}; }

    // Declared before the game so that it is destroyed after it.
    FakeServices services;
    std::unique_ptr<Game> game = std::make_unique<Game>();
    InputLog log;
};

TEST_F(CursorTest, TheFirstPressShowsTheCursorInTheMiddleOfTheViewAndDoesNothingElse) {
    // One action that moves and one that puts down: the press that brings the cursor up is used up
    // by that, whichever it is, yet still counts as taken.
    for (const PlayAction action : {PlayAction::CursorLeft, PlayAction::PutDown}) {
        game->cursor = CellCursor{};
        EXPECT_TRUE(runPlayAction(*game, action));
        EXPECT_TRUE(game->cursor.shown);
        // With 20-pixel cells both sums give 11: 220 / 20 is 11 exactly, and 221 / 20 is cut down
        // to it. 120 and 121 are half the field's 240 columns and 242 rows.
        EXPECT_EQ(game->cursor.cellX, (100 + 120) / CELL_SIZE);
        EXPECT_EQ(game->cursor.cellY, (100 + 121) / CELL_SIZE);
        EXPECT_TRUE(log.inputs.empty()) << "nothing reached the game";
    }
    // A view the cursor has been left outside of (a zoom, a new level)
    // brings it back the same way.
    showAt(0, 0);
    // Cell 0 covers world pixels 0..19, left of and above a view that starts at 100. The press
    // centres the cursor and its step is dropped, so the column is 11, not 1 or 12.
    EXPECT_TRUE(runPlayAction(*game, PlayAction::CursorRight));
    EXPECT_EQ(game->cursor.cellX, 11);
    EXPECT_EQ(game->cursor.cellY, 11);
    EXPECT_TRUE(log.inputs.empty());
}

TEST_F(CursorTest, TheViewFollowsTheCursorAtEachEdgeAndNowhereElse) {
    struct Case {
        const char* name;
        int32_t fromX, fromY;
        PlayAction action;
        int32_t toX, toY;
        int32_t viewX, viewY;
    };
    // Columns 5..16 and rows 5..16 show whole; row 17 shows 2 of its 20 rows.
    const Case cases[] = {
        {"inside", 11, 11, PlayAction::CursorRight, 12, 11, 100, 100},
        {"to the last whole column", 15, 11, PlayAction::CursorRight, 16, 11, 100, 100},
        {"past the right edge", 16, 11, PlayAction::CursorRight, 17, 11, 120, 100},
        {"past the left edge", 5, 11, PlayAction::CursorLeft, 4, 11, 80, 100},
        {"past the top", 11, 5, PlayAction::CursorUp, 11, 4, 100, 80},
        {"onto the part-shown row", 11, 16, PlayAction::CursorDown, 11, 17, 100, 118},
    };
    // The view moves just far enough to show the new cell whole. Column 17 ends before pixel 360,
    // so viewX becomes 360 - 240 = 120; row 17 also ends before 360, so viewY becomes 360 - 242 =
    // 118. Leftward and upward, cell 4 starts at 80, which becomes the view's own start.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // SetUp does not empty the log, so without this the scroll of one case would be counted in
        // the next.
        log.inputs.clear();
        showAt(c.fromX, c.fromY);
        EXPECT_TRUE(runPlayAction(*game, c.action));
        EXPECT_EQ(game->cursor.cellX, c.toX);
        EXPECT_EQ(game->cursor.cellY, c.toY);
        EXPECT_EQ(game->world.state.viewX, c.viewX);
        EXPECT_EQ(game->world.state.viewY, c.viewY);
        // The view's move is the one input, as a drag would give it.
        if (c.viewX != 100 || c.viewY != 100) {
            ASSERT_EQ(log.inputs.size(), 1U);
            EXPECT_EQ(log.inputs[0].kind, InputKind::ScrollBy);
            // ScrollBy carries the distance moved, not the new position: 20 columns for the right
            // edge, 18 rows for the part-shown one.
            EXPECT_EQ(log.inputs[0].a, c.viewX - 100);
            EXPECT_EQ(log.inputs[0].b, c.viewY - 100);
        } else {
            EXPECT_TRUE(log.inputs.empty());
        }
        TearDown();
    }
}

TEST_F(CursorTest, TheCursorStopsAtTheWorldsEdgesWithTheView) {
    game->world.state.viewX = 0;
    game->world.state.viewY = 0;
    showAt(0, 0);
    runPlayAction(*game, PlayAction::CursorLeft);
    runPlayAction(*game, PlayAction::CursorUp);
    EXPECT_EQ(game->cursor.cellX, 0);
    EXPECT_EQ(game->cursor.cellY, 0);
    EXPECT_EQ(game->world.state.viewX, 0);
    EXPECT_EQ(game->world.state.viewY, 0);

    // The far corner: the view stops where the clamp keeps it, with the
    // last cell whole above the panel.
    game->world.state.viewX = WORLD_SIZE - 240;
    game->world.state.viewY = 26 + FRAME_HEIGHT - 294;
    showAt(GRID_SIZE - 1, GRID_SIZE - 1);
    runPlayAction(*game, PlayAction::CursorRight);
    runPlayAction(*game, PlayAction::CursorDown);
    EXPECT_EQ(game->cursor.cellX, GRID_SIZE - 1);
    EXPECT_EQ(game->cursor.cellY, GRID_SIZE - 1);
    EXPECT_EQ(game->world.state.viewX, WORLD_SIZE - 240);
    EXPECT_EQ(game->world.state.viewY, 26 + FRAME_HEIGHT - 294);
}

TEST_F(CursorTest, PuttingDownTapsTheMiddleOfTheCursorsCell) {
    game->world.stock.counts[StopSign] = 3;
    game->world.state.selectedKind = StopSign;
    // Columns 140..159 and rows 180..199 lie wholly in the view, so this press acts on the cell
    // instead of bringing the cursor back to the middle.
    showAt(7, 9);
    EXPECT_TRUE(runPlayAction(*game, PlayAction::PutDown));
    ASSERT_EQ(log.inputs.size(), 1U);
    EXPECT_EQ(log.inputs[0].kind, InputKind::Tap);
    // The tap is in world pixels, 150 and 190 here. The middle falls inside the cell, and the
    // object is then stored at the cell's corner, 140 and 180.
    EXPECT_EQ(log.inputs[0].a, 7 * CELL_SIZE + CELL_SIZE / 2);
    EXPECT_EQ(log.inputs[0].b, 9 * CELL_SIZE + CELL_SIZE / 2);
    EXPECT_EQ(game->world.stock.counts[StopSign], 2);
    const ObjectRecord& object = game->world.objects.objects[0];
    EXPECT_EQ(object.kind, StopSign);
    EXPECT_EQ(object.x, 7 * CELL_SIZE);
    EXPECT_EQ(object.y, 9 * CELL_SIZE);
}

TEST_F(CursorTest, TheShouldersChooseRoundThePanel) {
    struct Case {
        int32_t from;
        PlayAction action;
        int32_t to;
    };
    const Case cases[] = {{0, PlayAction::PreviousSlot, OBJECT_KINDS - 1},
                          {3, PlayAction::PreviousSlot, 2},
                          {3, PlayAction::NextSlot, 4},
                          {OBJECT_KINDS - 1, PlayAction::NextSlot, 0}};
    // No case shows the cursor first: choosing a slot works at once, unlike moving and putting
    // down, which spend their first press on showing it.
    for (const Case& c : cases) {
        game->world.state.selectedKind = c.from;
        EXPECT_TRUE(runPlayAction(*game, c.action));
        EXPECT_EQ(game->world.state.selectedKind, c.to) << "from " << c.from;
        // The log grows over the cases, so the last entry is the one this case made.
        EXPECT_EQ(log.inputs.back().kind, InputKind::SelectSlot);
    }
}

TEST_F(CursorTest, NothingIsTakenWhileTheGameIsHeld) {
    struct Case {
        const char* name;
        void (*hold)(Game&);
    };
    const Case cases[] = {
        {"level end", [](Game& g) { g.flow.levelEnd.running = true; }},
        {"abort asked", [](Game& g) { g.flow.question = Question::AbortConfirm; }},
        {"set starting", [](Game& g) { g.flow.startingSet = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The last whole column: a CursorRight that got through would move the cursor and also
        // scroll the view, so it would show in both checks below.
        showAt(16, 11);
        c.hold(*game);
        // Copied after the hold is set, so that only the actions can make a difference.
        const World before = game->world;
        for (const PlayAction action : {PlayAction::CursorRight, PlayAction::PutDown, PlayAction::NextSlot}) {
            EXPECT_FALSE(runPlayAction(*game, action));
        }
        // The cursor is kept in Game, outside World, so the byte comparison cannot see it move.
        EXPECT_EQ(game->cursor.cellX, 16);
        EXPECT_EQ(std::memcmp(&before, &game->world, sizeof(World)), 0);
        EXPECT_TRUE(log.inputs.empty());
        TearDown();
    }
}

TEST_F(CursorTest, ThePenHidesTheCursor) {
    showAt(11, 11);
    // The press alone hides it; no release or drag is needed.
    penDown(*game, 100, 150);
    EXPECT_FALSE(game->cursor.shown);
    // A pause hides nothing: only the pen points for itself.
    showAt(11, 11);
    runCommand(*game, CMD_PAUSE);
    EXPECT_TRUE(game->cursor.shown);
}

TEST_F(CursorTest, OnTheTitleScreenTheCursorMarksASetAndPuttingDownStartsIt) {
    GameState& state = game->world.state;
    state.idle = 1;
    state.halted = 1;
    // The first press shows the mark on Grass; the arrows stop at the ends.
    EXPECT_TRUE(runPlayAction(*game, PlayAction::CursorLeft));
    EXPECT_TRUE(game->cursor.shown);
    EXPECT_EQ(game->cursor.set, 0);
    runPlayAction(*game, PlayAction::CursorLeft);
    EXPECT_EQ(game->cursor.set, 0);
    // Two steps more than it takes to get from set 0 to set 3, so the mark has to stop at the last
    // one.
    for (int32_t n = 0; n < 5; ++n) {
        runPlayAction(*game, PlayAction::CursorRight);
    }
    EXPECT_EQ(game->cursor.set, 3);
    // Back to set 2, so that the set started below is neither end of the row.
    runPlayAction(*game, PlayAction::CursorLeft);
    EXPECT_FALSE(runPlayAction(*game, PlayAction::NextSlot));
    // Moving the mark is no input, so a recording holds only the set that was started.
    EXPECT_TRUE(log.inputs.empty());

    EXPECT_TRUE(runPlayAction(*game, PlayAction::PutDown));
    ASSERT_EQ(log.inputs.size(), 1U);
    EXPECT_EQ(log.inputs[0].kind, InputKind::StartSet);
    EXPECT_EQ(log.inputs[0].a, 2);
    EXPECT_EQ(game->flow.startingSet, 2);
    EXPECT_FALSE(game->cursor.shown) << "the game's cursor waits for the game's first key";
}

TEST_F(CursorTest, TheCursorShowsOnTheCellAsThePictureShowsTheView) {
    EXPECT_FALSE(cursorBox(*game, 100, 100).shown);
    showAt(7, 9);
    // The view's corner is passed in, not read from the world, so the box can match the view a
    // picture was drawn with.
    const CursorBox box = cursorBox(*game, 100, 100);
    EXPECT_TRUE(box.shown);
    EXPECT_EQ(box.left, 7 * CELL_SIZE - 100);
    // The box is in client pixels: 180 - 100 is 80 rows into the play field, and the 26 rows of
    // the menu bar above it make 106.
    EXPECT_EQ(box.top, 9 * CELL_SIZE - 100 + 26);
    EXPECT_EQ(box.size, CELL_SIZE);
    // Being idle is enough to switch the box from the cell to the icon of the marked set, although
    // the cell cursor is still on 7, 9.
    game->world.state.idle = 1;
    game->cursor.set = 3;
    const CursorBox icon = cursorBox(*game, 0, 0);
    // Round the icon, clear of its picture.
    EXPECT_EQ(icon.left, setIconLeft(3, 240) - 2);
    EXPECT_EQ(icon.top, setIconTop(294) - 2);
    // Starting 2 pixels early and being 4 larger leaves a margin of 2 on each side.
    EXPECT_EQ(icon.size, SET_ICON_SIZE + 4);
}

}  // namespace
}  // namespace sk
