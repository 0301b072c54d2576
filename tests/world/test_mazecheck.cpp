/*
 * Tests the two steps from a maze's text to a level fit for use. parseMaze turns 32 rows into 1024
 * cell bytes and returns the problem, or an empty string on success; checkMaze judges such bytes
 * and gathers its findings by kind of fault. The room from roomSource passes both, so where a test
 * edits it, the edit accounts for the fault expected. The last test runs the same check over the
 * shipped level.lvl.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "world/mazecheck.h"

namespace sk {
namespace {

// A 32-row source: a ringed open room.
std::string roomSource() {
    // withRow skips exactly one line, so this note must stay the only line ahead of row 0.
    std::string text = "; a room\n";
    for (int row = 0; row < 32; ++row) {
        text += (row == 0 || row == 31) ? std::string(32, '#') : "#" + std::string(30, '.') + "#";
        text += "\n";
    }
    return text;
}

// The source with maze row `row` replaced by `line`.
std::string withRow(std::string text, int row, const std::string& line) {
    size_t start = text.find('\n') + 1;  // skip the note
    for (int r = 0; r < row; ++r) {
        start = text.find('\n', start) + 1;
    }
    // Takes out 32 characters and leaves the newline, so a line of another length makes a row that
    // is too short or too long.
    text.replace(start, 32, line);
    return text;
}

TEST(MazeSource, ParsesCellsRowByRow) {
    uint8_t cells[1024];
    std::string text = withRow(roomSource(), 5, "#..=###" + std::string(24, '.') + "#");
    ASSERT_EQ(parseMaze(text, cells), "");
    // Plain numbers pin the stored bytes: '.' is 0, '#' is 1 and '=' is 2.
    EXPECT_EQ(cells[0], 1);
    EXPECT_EQ(cells[1 + 32 * 1], 0);
    EXPECT_EQ(cells[3 + 32 * 5], 2);
    EXPECT_EQ(cells[4 + 32 * 5], 1);
    // Windows line ends are accepted too.
    std::string crlf;
    for (char c : text) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    EXPECT_EQ(parseMaze(crlf, cells), "");
}

TEST(MazeSource, RefusesMalformedSources) {
    struct Case {
        const char* name;
        std::string text;
        const char* problem;
    };
    // The row with the x still has 4 + 27 + 1 = 32 characters, so only the cell can be refused,
    // not the length.
    const Case cases[] = {
        {"unknown cell", withRow(roomSource(), 3, "#..x" + std::string(27, '.') + "#"), "unknown cell 'x'"},
        {"short row", withRow(roomSource(), 2, "#...."), "needs 32 cells"},
        {"too few rows", "; nothing\n################################\n", "only 1 maze rows"},
        {"too many rows", roomSource() + std::string(32, '#') + "\n", "more than 32 maze rows"},
        {"empty", "", "only 0 maze rows"},
    };
    for (const Case& c : cases) {
        uint8_t cells[1024];
        const std::string problem = parseMaze(c.text, cells);
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << ": " << problem;
    }
}

TEST(MazeCheck, NamesEveryCellAtFault) {
    uint8_t room[1024];
    ASSERT_EQ(parseMaze(roomSource(), room), "");
    // The unedited room must be fit, or the cases below would prove nothing about their changes.
    ASSERT_TRUE(checkMaze(room).fit()) << checkMaze(room).problem();

    struct Case {
        const char* name;
        std::vector<std::pair<int, uint8_t>> changes;
        MazeFault fault;
        std::vector<int> cells;
        const char* problem;
    };
    // Indexes are column + 32 * row, so 40 is (8, 1). On the ring a tunnel is as wrong as a floor,
    // and the two holes on the right share one finding, whose message names the first and counts
    // the rest.
    const Case cases[] = {
        {"hole in the top ring", {{7, Floor}}, MazeFault::BrokenRing, {7}, "(7, 0) breaks the wall ring"},
        {"tunnels in the right ring",
         {{31 + 32 * 9, Tunnel}, {31 + 32 * 12, Floor}},
         MazeFault::BrokenRing,
         {31 + 32 * 9, 31 + 32 * 12},
         "(31, 9) breaks the wall ring (and 1 more)"},
        {"value outside 0..2", {{40, 3}}, MazeFault::UnknownCell, {40}, "(8, 1) is no kind of cell"},
        // A tunnel shut in by walls is a group of its own; the room stays the maze.
        {"tunnel walled in",
         {{4 + 32 * 4, Wall}, {6 + 32 * 4, Wall}, {5 + 32 * 3, Wall}, {5 + 32 * 5, Wall}, {5 + 32 * 4, Tunnel}},
         MazeFault::Unreachable,
         {5 + 32 * 4},
         "(5, 4) cannot be reached"},
    };
    for (const Case& c : cases) {
        uint8_t cells[1024];
        std::memcpy(cells, room, sizeof cells);
        for (const auto& [cell, value] : c.changes) {
            cells[cell] = value;
        }
        const MazeCheck check = checkMaze(cells);
        ASSERT_EQ(check.findings.size(), 1u) << c.name << ": " << check.problem();
        EXPECT_EQ(check.findings[0].fault, c.fault) << c.name;
        EXPECT_EQ(check.findings[0].cells, std::vector<int32_t>(c.cells.begin(), c.cells.end())) << c.name;
        EXPECT_EQ(check.firstCell(), c.cells.front()) << c.name;
        EXPECT_NE(check.problem().find(c.problem), std::string::npos) << c.name << ": " << check.problem();
    }
}

TEST(MazeCheck, MarksTheSmallerSideOfASplitMaze) {
    // A wall down column 10 cuts the room in two: the left part (9 columns)
    // is the smaller, and every one of its cells is marked, none of the right.
    uint8_t cells[1024];
    ASSERT_EQ(parseMaze(roomSource(), cells), "");
    for (int cy = 1; cy <= 30; ++cy) {
        cells[10 + 32 * cy] = Wall;
    }
    const MazeCheck check = checkMaze(cells);
    ASSERT_EQ(check.findings.size(), 1u);
    EXPECT_EQ(check.findings[0].fault, MazeFault::Unreachable);
    // Columns 1 to 9 by 30 rows make 270 cells, against 20 * 30 = 600 on the right.
    EXPECT_EQ(check.findings[0].cells.size(), 9u * 30u);
    for (int cell : check.findings[0].cells) {
        EXPECT_LT(cell % 32, 10) << cell;
    }
}

TEST(MazeCheck, ReportsEveryKindOfFaultAtOnce) {
    uint8_t cells[1024];
    std::memset(cells, Wall, sizeof cells);
    EXPECT_EQ(checkMaze(cells).problem(), "the maze has no floor cell");
    EXPECT_EQ(checkMaze(cells).firstCell(), -1);

    // In solid wall, cell 0 breaks the ring, 33 holds an unknown value, and the tunnels 34 and 36
    // have wall 35 between them, so neither reaches the other. Tunnels do not count as floor, so
    // NoFloor is still reported.
    cells[0] = Tunnel;
    cells[33] = 7;
    cells[34] = Tunnel;
    cells[36] = Tunnel;
    const MazeCheck check = checkMaze(cells);
    std::vector<MazeFault> faults;
    for (const MazeFinding& finding : check.findings) {
        faults.push_back(finding.fault);
    }
    EXPECT_EQ(faults, (std::vector<MazeFault>{MazeFault::UnknownCell, MazeFault::BrokenRing, MazeFault::NoFloor,
                                              MazeFault::Unreachable}));
    // 33 comes from the first finding, the unknown cell, and not from the lowest index at fault,
    // which is 0.
    EXPECT_EQ(check.firstCell(), 33);
}

TEST(ShippedLevels, AllFortyPassTheBuildersChecks) {
    std::ifstream in(std::string(SKURROW_BIN_DIR) + "/level.lvl", std::ios::binary);
    ASSERT_TRUE(in) << "level.lvl is not beside the program";
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 40960u);
    for (int level = 0; level < 40; ++level) {
        EXPECT_EQ(checkMaze(bytes.data() + level * 1024).problem(), "") << "level " << level;
        // Comparing with the earlier levels only takes each pair once, 40 * 39 / 2 = 780 in all.
        for (int other = 0; other < level; ++other) {
            EXPECT_NE(std::memcmp(bytes.data() + level * 1024, bytes.data() + other * 1024, 1024), 0)
                << "levels " << other << " and " << level << " are the same";
        }
    }
}

}  // namespace
}  // namespace sk
