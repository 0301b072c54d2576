// The editor's pack on disk and its checks: a scripted edit saved gives the
// expected file, the game's own folders are never written, a damaged file is
// named with its line, and the checks name the cells the game would refuse.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editor/maze_editor.h"
#include "editor/pack_checks.h"
#include "editor/pack_file.h"
#include "game/level_files.h"

namespace sk {
namespace {

namespace fs = std::filesystem;

// Saves, opens and checks packs, using real files in a temporary folder. SetUp names that folder
// after the running test, clears what an earlier run left there and creates `game` and `packs`
// inside it; TearDown removes it again. Saving and opening report through a string that is empty
// on success, so the tests look for a telling phrase in it. Files are read and written in binary
// mode, so that line ends compare byte for byte.
struct PackFileTest : testing::Test {
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("skurrow-editor-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder / "game");
        fs::create_directories(folder / "packs");
    }
    void TearDown() override { fs::remove_all(folder); }

    static std::string contents(const fs::path& path) {
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything reads it.
    static void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

    fs::path folder;
};

// The blank maze's rows with a few cells changed.
std::string mazeRows(const std::vector<std::pair<int32_t, std::string>>& changed) {
    std::string rows;
    for (int32_t cy = 0; cy < GRID_SIZE; ++cy) {
        std::string row = cy == 0 || cy == GRID_SIZE - 1 ? std::string(32, '#') : "#" + std::string(30, '.') + "#";
        for (const auto& [y, text] : changed) {
            if (y == cy) {
                // The text replaces the whole row, so it must be given at full width, ring
                // included. If a row is listed twice, the last entry wins.
                row = text;
            }
        }
        rows += row + "\n";
    }
    return rows;
}

TEST_F(PackFileTest, AScriptedEditIsSavedAsExpected) {
    MazeEditor editor(blankPack());
    editor.setName("Burrows");
    editor.setAuthor("Tester");
    editor.setBrush(Wall);
    editor.beginStroke();
    // Paints columns 2 to 6, which is the "#.#####" at the start of row 2 in the expected file.
    for (int32_t cx = 2; cx <= 6; ++cx) {
        editor.paint(cx, 2);
    }
    editor.endStroke();
    editor.setBrush(Tunnel);
    editor.paint(4, 3);
    editor.setBrush(Floor);
    editor.paint(4, 2);  // a gap in the wall
    editor.undo();       // the gap goes
    editor.undo();       // and the tunnel
    editor.redo();       // the tunnel is back
    // Adding a maze is an edit, so the undone gap can no longer be redone. The new maze is also
    // the one under edit, which is why the title below goes to it and not to "Maze 1".
    ASSERT_TRUE(editor.addMaze());
    editor.setTitle("Empty");

    const fs::path path = folder / "packs" / "burrows.txt";
    ASSERT_EQ(savePackFile(editor.pack(), path.string(), {(folder / "game").string()}), "");
    // No description was set, and the header is expected to have no line for one.
    const std::string expected =
        "skurrow level pack 1\nname: Burrows\nauthor: Tester\n\nmaze: Maze 1\n" +
        mazeRows({{2, "#.#####........................#"}, {3, "#...=..........................#"}}) +
        "\nmaze: Empty\n" + mazeRows({});
    EXPECT_EQ(contents(path), expected);
    LevelPack read;
    EXPECT_TRUE(readLevelPackFile(path.string(), read).ok());
}

TEST_F(PackFileTest, TheGamesFoldersAreNeverWritten) {
    const fs::path game = folder / "game";
    write(game / "level.lvl", "the game's own");
    // Through this link a path can reach the game's folder without naming it.
    fs::create_symlink(game, folder / "link");
    // The slash at the end must make no difference to the comparison.
    const std::vector<std::string> guarded = {game.string() + "/"};
    // An existing file, a new one, a detour through "..", and the link. The last two do not begin
    // with the guarded folder's text, so comparing strings alone would let them through.
    const std::string cases[] = {
        (game / "level.lvl").string(),
        (game / "new.txt").string(),
        (folder / "packs" / ".." / "game" / "new.txt").string(),
        (folder / "link" / "new.txt").string(),
    };
    for (const std::string& path : cases) {
        EXPECT_TRUE(inProtectedFolder(path, guarded)) << path;
        const std::string problem = savePackFile(blankPack(), path, guarded);
        EXPECT_NE(problem.find("somewhere else"), std::string::npos) << path << ": " << problem;
    }
    // The refusal must come before the file is opened for writing, since opening it could already
    // empty it.
    EXPECT_EQ(contents(game / "level.lvl"), "the game's own");
    EXPECT_FALSE(fs::exists(game / "new.txt"));
    EXPECT_FALSE(inProtectedFolder((folder / "packs" / "new.txt").string(), guarded));
}

TEST_F(PackFileTest, WhatIsNoFileOrCannotBeWrittenIsSaid) {
    // A folder that bears a pack's name must be refused as a target.
    fs::create_directories(folder / "packs" / "folder.txt");
    EXPECT_NE(savePackFile(blankPack(), (folder / "packs" / "folder.txt").string(), {}).find("not a regular file"),
              std::string::npos);
    // The folder above the file does not exist, and saving is not expected to create it.
    EXPECT_NE(savePackFile(blankPack(), (folder / "missing" / "p.txt").string(), {}).find("cannot be written"),
              std::string::npos);
    EXPECT_NE(savePackFile(blankPack(), "", {}), "");
}

TEST_F(PackFileTest, OpeningGivesABlankPackOrTheFilesProblem) {
    LevelPack pack;
    // A path with no file yet is no problem: it gives a blank pack with one maze that passes the
    // checks.
    ASSERT_EQ(openPackForEditing((folder / "packs" / "new.txt").string(), pack), "");
    ASSERT_EQ(pack.mazes.size(), 1u);
    EXPECT_TRUE(checkEditedPack(pack).empty());

    const fs::path damaged = folder / "packs" / "damaged.txt";
    // The row of four cells is the sixth line, counting the empty one after the author, and that
    // is the number the message must give.
    write(damaged, "skurrow level pack 1\nname: x\nauthor: y\n\nmaze: short\n####\n");
    LevelPack kept = blankPack();
    // The name shows whether a failed opening touched the caller's pack.
    kept.name = "kept";
    const std::string problem = openPackForEditing(damaged.string(), kept);
    EXPECT_NE(problem.find(damaged.string()), std::string::npos) << problem;
    EXPECT_NE(problem.find("line 6"), std::string::npos) << problem;
    EXPECT_EQ(kept.name, "kept");
}

TEST_F(PackFileTest, TheChecksNameEachMazeAndMarkItsCells) {
    LevelPack pack = blankPack();
    pack.mazes.push_back(blankMaze("Holed"));
    pack.mazes.push_back(blankMaze("Walled in"));
    pack.mazes[1].cells[static_cast<size_t>(GRID_SIZE * 5)] = Floor;  // (0, 5): the ring
    // (3, 3) walled off from the rest.
    auto& walled = pack.mazes[2].cells;
    // Walls to the left, right, above and below (3, 3). Its diagonal neighbours stay floor, so the
    // fault appears only if diagonal steps do not count as a way out.
    for (const int32_t cell : {2 + GRID_SIZE * 3, 4 + GRID_SIZE * 3, 3 + GRID_SIZE * 2, 3 + GRID_SIZE * 4}) {
        walled[static_cast<size_t>(cell)] = Wall;
    }
    const std::vector<EditorFault> faults = checkEditedPack(pack);
    ASSERT_EQ(faults.size(), 2u);
    // The fault counts mazes from 0 while its text counts from 1, so index 1 is "Maze 2". The
    // first maze has no fault and gives an empty list below.
    EXPECT_EQ(faults[0].maze, 1);
    EXPECT_NE(faults[0].text.find("Maze 2"), std::string::npos) << faults[0].text;
    EXPECT_NE(faults[0].text.find("(0, 5)"), std::string::npos) << faults[0].text;
    EXPECT_EQ(faults[1].maze, 2);
    EXPECT_NE(faults[1].text.find("Maze 3"), std::string::npos) << faults[1].text;
    EXPECT_EQ(faultyCells(faults, 0), std::vector<int32_t>{});
    EXPECT_EQ(faultyCells(faults, 1), std::vector<int32_t>{GRID_SIZE * 5});
    // Cells come back as indices into the maze: with 32 cells a row, (3, 3) is 99 and (0, 5) above
    // is 160.
    EXPECT_EQ(faultyCells(faults, 2), std::vector<int32_t>{3 + GRID_SIZE * 3});
}

}  // namespace
}  // namespace sk
