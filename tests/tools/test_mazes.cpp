/*
 * Checks the maze source parser, the playability check and the finished level file. roomSource and
 * withRow build source text, parseMaze turns it into 1024 bytes with cell (x, y) at x + 32 * y,
 * and checkMaze judges such bytes. Both report through a string that is empty on success, so the
 * tests compare it with "" or look for a fragment of the message. The last test puts each
 * 1024-byte block of level.lvl through the same checkMaze.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/levels/mazecheck.h"

namespace sk::tools {
namespace {

// A 32-row source: a ringed open room.
std::string roomSource() {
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
    // Exactly 32 characters are taken out however long the new line is, and the newline stays. A
    // line of "#...." therefore leaves a row of 5 cells, which is how the short row case is made.
    text.replace(start, 32, line);
    return text;
}

TEST(MazeSource, ParsesCellsRowByRow) {
    uint8_t cells[1024];
    // The row adds up to 7 + 24 + 1 = 32 cells, with the '=' in column 3 and a '#' in column 4.
    std::string text = withRow(roomSource(), 5, "#..=###" + std::string(24, '.') + "#");
    ASSERT_EQ(parseMaze(text, cells), "");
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
    const Case cases[] = {
        {"unknown cell", withRow(roomSource(), 3, "#..x" + std::string(27, '.') + "#"), "unknown cell 'x'"},
        {"short row", withRow(roomSource(), 2, "#....") , "needs 32 cells"},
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

TEST(MazeCheck, RefusesMazesUnfitToPlay) {
    uint8_t room[1024];
    ASSERT_EQ(parseMaze(roomSource(), room), "");
    // The untouched room has to pass first, or a refusal below might not come from the one changed
    // cell.
    ASSERT_EQ(checkMaze(room), "");

    struct Case {
        const char* name;
        int cell;
        uint8_t value;
        const char* problem;
    };
    // Cell 40 is 8 + 32 * 1, inside the ring, so only its value can be at fault.
    const Case cases[] = {
        {"hole in the top ring", 7, 0, "wall ring"},
        {"tunnel in the right ring", 31 + 32 * 9, 2, "wall ring"},
        {"value outside 0..2", 40, 3, "outside 0..2"},
    };
    for (const Case& c : cases) {
        uint8_t cells[1024];
        std::memcpy(cells, room, sizeof cells);
        cells[c.cell] = c.value;
        const std::string problem = checkMaze(cells);
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << ": " << problem;
    }

    // A tunnel cell shut in by walls is unreachable.
    uint8_t cells[1024];
    std::memcpy(cells, room, sizeof cells);
    // These are the left, right, upper and lower neighbours of (5, 4).
    for (int i : {4 + 32 * 4, 6 + 32 * 4, 5 + 32 * 3, 5 + 32 * 5}) {
        cells[i] = 1;
    }
    cells[5 + 32 * 4] = 2;
    EXPECT_NE(checkMaze(cells).find("(5, 4) cannot be reached"), std::string::npos) << checkMaze(cells);

    // All walls: nothing to play.
    std::memset(cells, 1, sizeof cells);
    EXPECT_NE(checkMaze(cells).find("no floor"), std::string::npos);
}

TEST(ShippedLevels, AllFortyPassTheBuildersChecks) {
    std::ifstream in(std::string(SKURROW_BIN_DIR) + "/level.lvl", std::ios::binary);
    ASSERT_TRUE(in) << "level.lvl is not beside the program";
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 40 levels of 1024 bytes; the pointer arithmetic below relies on this size.
    ASSERT_EQ(bytes.size(), 40960u);
    for (int level = 0; level < 40; ++level) {
        EXPECT_EQ(checkMaze(bytes.data() + level * 1024), "") << "level " << level;
        // Comparing with earlier levels only meets each pair once.
        for (int other = 0; other < level; ++other) {
            EXPECT_NE(std::memcmp(bytes.data() + level * 1024, bytes.data() + other * 1024, 1024), 0)
                << "levels " << other << " and " << level << " are the same";
        }
    }
}

}  // namespace
}  // namespace sk::tools
