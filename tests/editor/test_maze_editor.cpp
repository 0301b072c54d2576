// The editor's model: painting in strokes, the cursor and brush, the mazes
// of the pack, and undo and redo over all of them.
#include <gtest/gtest.h>

#include <string>

#include "editor/maze_editor.h"

namespace sk {
namespace {

// Drives a MazeEditor through its public calls and compares the cells, texts, maze index and
// counts it then reports. Each test builds its own editors from a pack in memory, so nothing
// passes from one test to the next. The order of calls matters: the brush is set before painting,
// and undo must come before redo. Cells are read through cellOf as cx + GRID_SIZE * cy, with no
// bounds check, from whichever maze is under edit at that moment, which an undo or a removal may
// have changed.
uint8_t cellOf(const MazeEditor& editor, int32_t cx, int32_t cy) {
    return editor.maze().cells[static_cast<size_t>(cx + GRID_SIZE * cy)];
}

// blankPack brings one maze, at index 0, and "Second" follows at index 1. Its title lets a test
// tell which maze moved or survived.
LevelPack twoMazes() {
    LevelPack pack = blankPack();
    pack.mazes.push_back(blankMaze("Second"));
    return pack;
}

TEST(MazeEditor, AStrokeIsOneStepToUndoAndRedo) {
    MazeEditor editor(blankPack());
    editor.setBrush(Wall);
    editor.beginStroke();
    EXPECT_TRUE(editor.paint(3, 3));
    EXPECT_TRUE(editor.paint(4, 3));
    EXPECT_FALSE(editor.paint(4, 3));  // already wall: nothing to do
    EXPECT_TRUE(editor.paint(5, 3));
    editor.endStroke();
    editor.setBrush(Tunnel);
    // Painting outside beginStroke and endStroke makes a step of its own, so the history now holds
    // two: the three walls and this tunnel.
    EXPECT_TRUE(editor.paint(3, 4));

    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(cellOf(editor, 3, 4), Floor);
    // The newest step goes first, so the wall stroke must still be whole here.
    EXPECT_EQ(cellOf(editor, 5, 3), Wall);
    ASSERT_TRUE(editor.undo());
    for (const int32_t cx : {3, 4, 5}) {
        EXPECT_EQ(cellOf(editor, cx, 3), Floor) << cx;
    }
    EXPECT_FALSE(editor.undo());

    ASSERT_TRUE(editor.redo());
    for (const int32_t cx : {3, 4, 5}) {
        EXPECT_EQ(cellOf(editor, cx, 3), Wall) << cx;
    }
    ASSERT_TRUE(editor.redo());
    EXPECT_EQ(cellOf(editor, 3, 4), Tunnel);
    EXPECT_FALSE(editor.redo());
}

TEST(MazeEditor, AStrokeThatChangesNothingLeavesNoStep) {
    MazeEditor editor(blankPack());
    // The inside of a blank maze is floor already, so this brush changes nothing at (10, 10). An
    // empty stroke kept as a step would give an undo without visible effect and mark the pack as
    // modified.
    editor.setBrush(Floor);
    editor.beginStroke();
    EXPECT_FALSE(editor.paint(10, 10));
    editor.endStroke();
    EXPECT_FALSE(editor.canUndo());
    EXPECT_FALSE(editor.modified());
}

TEST(MazeEditor, AnEditAfterUndoForgetsWhatCouldBeRedone) {
    MazeEditor editor(blankPack());
    editor.setBrush(Wall);
    editor.paint(2, 2);
    editor.undo();
    ASSERT_TRUE(editor.canRedo());
    // The undone wall at (2, 2) was recorded against a maze without this edit, so it must not be
    // redone on top of it.
    editor.paint(6, 6);
    EXPECT_FALSE(editor.canRedo());
    EXPECT_EQ(cellOf(editor, 2, 2), Floor);
    EXPECT_EQ(cellOf(editor, 6, 6), Wall);
}

TEST(MazeEditor, CellsOffTheGridAndUnknownBrushesAreRefused) {
    MazeEditor editor(blankPack());
    editor.setBrush(Tunnel);
    // A refused brush leaves the last good one in place; it does not fall back to a default.
    editor.setBrush(3);
    editor.setBrush(0xFF);
    EXPECT_EQ(editor.brush(), Tunnel);
    // Each pair lies one step past one edge. Both coordinates have to be checked, not just the
    // index: with 32 cells a row, (-1, 5) would give 159, which is the valid cell (31, 4).
    for (const auto& [cx, cy] : {std::pair{-1, 5}, {5, -1}, {GRID_SIZE, 5}, {5, GRID_SIZE}}) {
        EXPECT_FALSE(editor.paint(cx, cy)) << cx << "," << cy;
    }
    EXPECT_FALSE(editor.canUndo());
}

TEST(MazeEditor, TheCursorStaysOnTheGrid) {
    struct Case {
        int32_t startX, startY, dx, dy, endX, endY;
    };
    // Each axis is clamped by itself: (2, 30) moved by (-50, 50) would be (-48, 80), and ends at
    // (0, 31).
    const Case cases[] = {
        {0, 0, -1, -1, 0, 0},
        {31, 31, 1, 1, 31, 31},
        {5, 5, 1, -1, 6, 4},
        {2, 30, -50, 50, 0, 31},
    };
    for (const Case& c : cases) {
        MazeEditor editor(blankPack());
        editor.placeCursor(c.startX, c.startY);
        editor.moveCursor(c.dx, c.dy);
        EXPECT_EQ(editor.cursorX(), c.endX) << c.startX << "," << c.startY << " by " << c.dx << "," << c.dy;
        EXPECT_EQ(editor.cursorY(), c.endY) << c.startX << "," << c.startY << " by " << c.dx << "," << c.dy;
    }
}

TEST(MazeEditor, PaintingAtTheCursorPaintsItsCell) {
    MazeEditor editor(blankPack());
    editor.placeCursor(7, 9);
    // This takes the cursor from (7, 9) to (8, 9). Checking both cells shows that the paint lands
    // where the cursor is now, not where it was placed.
    editor.moveCursor(1, 0);
    editor.setBrush(Wall);
    EXPECT_TRUE(editor.paintAtCursor());
    EXPECT_EQ(cellOf(editor, 8, 9), Wall);
    EXPECT_EQ(cellOf(editor, 7, 9), Floor);
}

TEST(MazeEditor, MazesAreAddedAfterTheOneUnderEditUpToTheLimit) {
    MazeEditor editor(twoMazes());
    editor.selectMaze(0);
    ASSERT_TRUE(editor.addMaze());
    // The new maze goes in at index 1 and comes under edit, which pushes "Second" from index 1 to
    // 2.
    EXPECT_EQ(editor.mazeIndex(), 1);
    EXPECT_EQ(editor.mazeCount(), 3);
    EXPECT_EQ(editor.pack().mazes[2].title, "Second");
    while (editor.mazeCount() < EDITOR_MOST_MAZES) {
        // The assertion also ends the loop: if addMaze refused too early, the count would never
        // reach the limit.
        ASSERT_TRUE(editor.addMaze());
    }
    EXPECT_FALSE(editor.addMaze());
    EXPECT_EQ(editor.mazeCount(), EDITOR_MOST_MAZES);
}

TEST(MazeEditor, TheLastMazeStaysAndARemovalIsUndone) {
    MazeEditor editor(twoMazes());
    editor.selectMaze(0);
    editor.setBrush(Wall);
    // The wall marks the maze about to be removed, so that undo must restore its contents and not
    // merely a blank maze in its place.
    editor.paint(4, 4);
    ASSERT_TRUE(editor.removeMaze());
    EXPECT_EQ(editor.mazeCount(), 1);
    EXPECT_EQ(editor.maze().title, "Second");
    // A refused removal must leave no step either, since the next undo is expected to bring back
    // the first maze.
    EXPECT_FALSE(editor.removeMaze());

    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(editor.mazeCount(), 2);
    EXPECT_EQ(editor.mazeIndex(), 0);
    EXPECT_EQ(cellOf(editor, 4, 4), Wall);
}

TEST(MazeEditor, UndoGoesBackToTheMazeItChanged) {
    MazeEditor editor(twoMazes());
    editor.selectMaze(1);
    editor.setBrush(Tunnel);
    editor.paint(9, 9);
    // Selecting a maze is not a step. The undo below therefore reaches the paint at once, and
    // selects maze 1 again so that the change is on view.
    editor.selectMaze(0);
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(editor.mazeIndex(), 1);
    EXPECT_EQ(cellOf(editor, 9, 9), Floor);
    ASSERT_TRUE(editor.redo());
    EXPECT_EQ(editor.mazeIndex(), 1);
    EXPECT_EQ(cellOf(editor, 9, 9), Tunnel);
}

TEST(MazeEditor, TextsAreStepsOfTheirOwn) {
    MazeEditor editor(blankPack());
    editor.setName("Warren");
    editor.setAuthor("A. Player");
    editor.setDescription("Two lines\nof it");
    editor.setTitle("The Hall");
    editor.setTitle("The Hall");  // no change, no step
    EXPECT_EQ(editor.pack().name, "Warren");
    EXPECT_EQ(editor.pack().author, "A. Player");
    EXPECT_EQ(editor.pack().description, "Two lines\nof it");
    EXPECT_EQ(editor.maze().title, "The Hall");
    // Five calls made four steps, because the repeated title added none.
    for (int32_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(editor.undo()) << i;
    }
    EXPECT_FALSE(editor.undo());
    EXPECT_EQ(editor.pack().name, "New pack");
    EXPECT_EQ(editor.maze().title, "Maze 1");
}

TEST(MazeEditor, TheHistoryKeepsItsNewestSteps) {
    MazeEditor editor(blankPack());
    editor.setBrush(Wall);
    // Five more than the history holds, so that exactly the five oldest steps drop out.
    const int32_t edits = EDIT_HISTORY_STEPS + 5;
    for (int32_t i = 0; i < edits; ++i) {
        // Fills columns 1 to 30 row by row: edit 29 is (30, 1) and edit 30 is (1, 2). Every paint
        // must hit a fresh floor cell, or it would make no step. That holds for up to 900 edits,
        // so a much larger EDIT_HISTORY_STEPS would need another layout.
        ASSERT_TRUE(editor.paint(1 + i % 30, 1 + i / 30));
    }
    int32_t undone = 0;
    while (editor.undo()) {
        ++undone;
    }
    EXPECT_EQ(undone, EDIT_HISTORY_STEPS);
    // The five oldest edits are kept: they can no longer be undone.
    for (int32_t i = 0; i < edits; ++i) {
        EXPECT_EQ(cellOf(editor, 1 + i % 30, 1 + i / 30), i < 5 ? Wall : Floor) << i;
    }
}

TEST(MazeEditor, ModifiedFollowsTheSavedState) {
    MazeEditor editor(blankPack());
    editor.setBrush(Wall);
    editor.paint(3, 3);
    EXPECT_TRUE(editor.modified());
    editor.markSaved();
    EXPECT_FALSE(editor.modified());
    // The saved state is a place in the history: undoing past it counts as modified, and redoing
    // back to it does not.
    editor.undo();
    EXPECT_TRUE(editor.modified());
    editor.redo();
    EXPECT_FALSE(editor.modified());
    editor.undo();
    // The history is one step deep again, as it was when saved, so comparing depths alone would
    // wrongly report no change.
    editor.paint(5, 5);  // another branch: never what was saved
    EXPECT_TRUE(editor.modified());
}

TEST(MazeEditor, APackIsNeverLeftWithoutAMazeOrWithTooMany) {
    LevelPack empty;
    EXPECT_EQ(MazeEditor(empty).mazeCount(), 1);
    LevelPack crowded;
    // Three mazes too many are cut off when the editor takes the pack.
    crowded.mazes.resize(EDITOR_MOST_MAZES + 3);
    EXPECT_EQ(MazeEditor(crowded).mazeCount(), EDITOR_MOST_MAZES);
    MazeEditor editor(twoMazes());
    // An index out of range goes to the nearest maze: 7 to the last, -2 to the first.
    editor.selectMaze(7);
    EXPECT_EQ(editor.mazeIndex(), 1);
    editor.selectMaze(-2);
    EXPECT_EQ(editor.mazeIndex(), 0);
}

TEST(MazeEditor, AnEditDropsTheProofsItMakesWorthless) {
    // Three proved mazes; each edit says which proofs still hold.
    const auto proved = [] {
        LevelPack pack = blankPack();
        pack.mazes.push_back(blankMaze("Second"));
        pack.mazes.push_back(blankMaze("Third"));
        for (PackMaze& maze : pack.mazes) {
            maze.proof = PackProof{true, 7, "3 tap 100 100\n"};
        }
        return pack;
    };
    // Gives one letter per maze in pack order, so "P-P" means that only the second maze lost its
    // proof.
    const auto carried = [](const MazeEditor& editor) {
        std::string marks;
        for (const PackMaze& maze : editor.pack().mazes) {
            marks += maze.proof.carried ? 'P' : '-';
        }
        return marks;
    };
    // The expected marks show that a proof depends on the maze's cells and its place in the pack,
    // but not on its title. A maze added at index 1 shifts the two behind it, and both lose their
    // proofs along with the new one having none: "P---".
    const struct {
        const char* name;
        void (*edit)(MazeEditor&);
        const char* after;
    } cases[] = {
        {"a cell of the second maze", [](MazeEditor& e) { e.selectMaze(1), e.setBrush(Wall), e.paint(5, 5); }, "P-P"},
        {"a paint that changes nothing", [](MazeEditor& e) { e.selectMaze(1), e.setBrush(Floor), e.paint(5, 5); },
         "PPP"},
        {"a title", [](MazeEditor& e) { e.selectMaze(2), e.setTitle("Renamed"); }, "PPP"},
        {"a maze added after the first", [](MazeEditor& e) { e.selectMaze(0), e.addMaze(); }, "P---"},
        {"the second maze removed", [](MazeEditor& e) { e.selectMaze(1), e.removeMaze(); }, "P-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MazeEditor editor(proved());
        c.edit(editor);
        EXPECT_EQ(carried(editor), c.after);
        // The paint that changes nothing leaves no step to undo. The other cases make one step
        // each, so a single undo must restore every proof.
        if (editor.canUndo()) {
            ASSERT_TRUE(editor.undo());
            EXPECT_EQ(carried(editor), "PPP") << "undo brings the proofs back with the maze";
        }
    }
}

}  // namespace
}  // namespace sk
