/*
 * Tests the text form of a level pack: reading it, refusing damaged text, writing it out and
 * filling a level library from it. A PackLines builds a good pack, a test edits its lines, and
 * text() joins them for readLevelPack, which fills a LevelPack and returns a PackProblem. Expected
 * line numbers come from the same builder, so its layout and its line arithmetic must change
 * together. The last test reads level.lvl and shipped.pack from directories named by build macros.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "world/levelpack.h"

namespace sk {
namespace {

// A pack as lines: the header, then each maze a ringed room with a pillar
// placed by its number, so that no two mazes are alike.
struct PackLines {
    std::vector<std::string> lines;

    explicit PackLines(int mazes) {
        lines = {"skurrow level pack 1", "name: Rooms", "author: Tests", ""};
        for (int m = 1; m <= mazes; ++m) {
            lines.push_back("maze: Room " + std::to_string(m));
            for (int row = 0; row < 32; ++row) {
                std::string line = (row == 0 || row == 31) ? std::string(32, '#') : "#" + std::string(30, '.') + "#";
                // The pillar is at column 6 + m / 30 of row 1 + m % 30: maze 1 has it at (6, 2),
                // maze 30 at (7, 1) and maze 31 at (7, 2). The column step keeps mazes with the
                // same remainder apart, and the row stays within 1 to 30, off the wall ring.
                if (row == 1 + m % 30) {
                    line[1 + m / 30 + 5] = '#';
                }
                lines.push_back(line);
            }
            // The blank line brings a maze to 34 lines, the stride that titleLine counts on.
            lines.push_back("");
        }
    }
    // Lines put right after maze m's last row.
    void afterMaze(int m, const std::vector<std::string>& added) {
        lines.insert(lines.begin() + rowLine(m, 31), added.begin(), added.end());
    }
    // The 1-based file line of maze m's title, and of its row r.
    static int titleLine(int m) { return 4 + (m - 1) * 34 + 1; }
    static int rowLine(int m, int r) { return titleLine(m) + 1 + r; }
    std::string& line(int number) { return lines[static_cast<size_t>(number - 1)]; }
    std::string text() const {
        std::string text;
        for (const std::string& line : lines) {
            text += line + "\n";
        }
        return text;
    }
};

// A pack with recognisable contents to hand to a read that must fail. Its maze is solid wall,
// which is enough here because it is written but not read back.
LevelPack sentinelPack() {
    LevelPack pack;
    pack.name = "kept";
    pack.mazes.resize(1);
    pack.mazes[0].cells.fill(Wall);
    return pack;
}

TEST(LevelPack, ReadsHeaderTitlesAndCells) {
    PackLines source(3);
    // Index 3 is the blank line, so both descriptions land just after the author. With the note
    // put in front next, every maze line moves down by three, hence the + 3 on rowLine below.
    source.lines.insert(source.lines.begin() + 3, {"description: First line", "description:   second line  "});
    source.lines.insert(source.lines.begin(), "; a note before anything");
    source.line(PackLines::rowLine(2, 5) + 3)[7] = '=';
    LevelPack pack;
    const PackProblem problem = readLevelPack(source.text(), pack);
    ASSERT_TRUE(problem.ok()) << problem.message("rooms");
    EXPECT_EQ(pack.name, "Rooms");
    EXPECT_EQ(pack.author, "Tests");
    EXPECT_EQ(pack.description, "First line\nsecond line");
    ASSERT_EQ(pack.mazes.size(), 3u);
    EXPECT_EQ(pack.mazes[2].title, "Room 3");
    EXPECT_EQ(pack.mazes[1].cells[7 + 32 * 5], Tunnel);
    EXPECT_EQ(pack.mazes[1].cells[0], Wall);
    EXPECT_EQ(pack.mazes[1].cells[1 + 32], Floor);

    // Written out and read back it is the same pack, and so is a copy with
    // Windows line ends and a byte order mark.
    LevelPack again;
    ASSERT_TRUE(readLevelPack(writeLevelPack(pack), again).ok());
    EXPECT_EQ(writeLevelPack(again), writeLevelPack(pack));
    std::string windows = "\xEF\xBB\xBF";
    for (const char c : writeLevelPack(pack)) {
        windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    ASSERT_TRUE(readLevelPack(windows, again).ok());
    EXPECT_EQ(writeLevelPack(again), writeLevelPack(pack));
}

// Each case damages a good pack and checks the maze, the line and a part of the message. A failed
// read must also leave the caller's pack as it was.
TEST(LevelPack, RefusesDamagedPacksNamingMazeAndLine) {
    struct Case {
        const char* name;
        int mazes;
        std::function<void(PackLines&)> damage;
        // 0 for faults in the header or a pack without mazes. A missing name is still maze 0,
        // though it is reported on the first title line.
        int maze;
        int line;
        const char* problem;
    };
    // Removing the last row leaves the blank line in its place, so "a row short" expects 0 cells
    // on the line of row 31. The wide character makes its row 33 bytes long, yet the unknown cell
    // is what must be reported. In "too long" each added note takes 103 bytes with its newline;
    // the first one is on line titleLine(41), and the division counts the notes that still fit
    // whole, so the sum is the line that crosses PACK_MOST_BYTES.
    const Case cases[] = {
        {"no wall ring", 3, [](PackLines& p) { p.line(PackLines::rowLine(2, 7))[0] = '.'; }, 2,
         PackLines::rowLine(2, 7), "cell (0, 7) breaks the wall ring"},
        {"a cell no rat can reach", 2,
         [](PackLines& p) {
             // Rows 19 to 21 get a block three cells wide from column 10 that shuts in the tunnel
             // at (11, 20). Walls are legal there; the fault is the one open cell inside.
             p.line(PackLines::rowLine(2, 19)).replace(10, 3, "###");
             p.line(PackLines::rowLine(2, 20)).replace(10, 3, "#=#");
             p.line(PackLines::rowLine(2, 21)).replace(10, 3, "###");
         },
         2, PackLines::rowLine(2, 20), "cell (11, 20) cannot be reached"},
        {"unknown character", 4, [](PackLines& p) { p.line(PackLines::rowLine(4, 3))[9] = 'x'; }, 4,
         PackLines::rowLine(4, 3), "unknown cell 'x' in column 10"},
        {"unknown wide character", 1, [](PackLines& p) { p.line(PackLines::rowLine(1, 3)).replace(9, 1, "\xC3\xA9"); },
         1, PackLines::rowLine(1, 3), "unknown cell '\xC3\xA9'"},
        {"short row", 2, [](PackLines& p) { p.line(PackLines::rowLine(1, 12)).resize(31); }, 1,
         PackLines::rowLine(1, 12), "needs 32 cells, this one has 31"},
        {"long row", 2, [](PackLines& p) { p.line(PackLines::rowLine(2, 12)) += "#"; }, 2, PackLines::rowLine(2, 12),
         "needs 32 cells, this one has 33"},
        {"a row short", 2, [](PackLines& p) { p.lines.erase(p.lines.begin() + PackLines::rowLine(1, 30)); }, 1,
         PackLines::rowLine(1, 31), "needs 32 cells, this one has 0"},
        {"a row too many", 2,
         [](PackLines& p) { p.lines.insert(p.lines.begin() + PackLines::rowLine(2, 31), std::string(32, '#')); }, 2,
         PackLines::rowLine(2, 31) + 1, "more than 32 maze rows"},
        {"cut short", 1, [](PackLines& p) { p.lines.resize(static_cast<size_t>(PackLines::rowLine(1, 9))); }, 1,
         PackLines::rowLine(1, 9), "ends after 10 of the maze's 32 rows"},
        {"too many mazes", 41, [](PackLines&) {}, 41, PackLines::titleLine(41), "at most 40 mazes"},
        {"no maze", 0, [](PackLines&) {}, 0, 4, "holds no maze"},
        {"not UTF-8 in a title", 3, [](PackLines& p) { p.line(PackLines::titleLine(3)) += "\xC3("; }, 3,
         PackLines::titleLine(3), "not UTF-8"},
        {"not UTF-8 in a row", 3, [](PackLines& p) { p.line(PackLines::rowLine(3, 4))[5] = '\xFF'; }, 3,
         PackLines::rowLine(3, 4), "not UTF-8"},
        {"overlong UTF-8", 1, [](PackLines& p) { p.line(2) = "name: \xC0\xAF"; }, 0, 2, "not UTF-8"},
        {"control character", 1, [](PackLines& p) { p.line(3) += '\x07'; }, 0, 3, "control character"},
        {"too long", 40,
         [](PackLines& p) { p.lines.insert(p.lines.end(), PACK_MOST_BYTES / 103 + 10, "; " + std::string(100, 'n')); },
         40, static_cast<int>(PackLines::titleLine(41) + (PACK_MOST_BYTES - PackLines(40).text().size()) / 103),
         "longer than a pack can be"},
        {"not a pack", 1, [](PackLines& p) { p.line(1) = "hello"; }, 0, 1, "not a level pack"},
        {"a later layout", 1, [](PackLines& p) { p.line(1) = "skurrow level pack 2"; }, 0, 1, "another layout"},
        {"no name", 1, [](PackLines& p) { p.line(2) = ""; }, 0, PackLines::titleLine(1), "no name: line"},
        {"two authors", 1, [](PackLines& p) { p.line(4) = "author: B"; }, 0, 4, "a second author: line"},
        {"unknown header", 1, [](PackLines& p) { p.line(4) = "level: 3"; }, 0, 4, "unknown header line"},
        {"long title", 2, [](PackLines& p) { p.line(PackLines::titleLine(2)) += std::string(200, 'a'); }, 2,
         PackLines::titleLine(2), "title is longer"},
        {"stray text", 2, [](PackLines& p) { p.line(PackLines::titleLine(2) - 1) = "hello"; }, 1,
         PackLines::titleLine(2) - 1, "only notes, blank lines"},
        {"a proof line before its seed", 2, [](PackLines& p) { p.afterMaze(1, {"proof: 3 tap 10 10"}); }, 1,
         PackLines::rowLine(1, 31) + 1, "before the proof's seed line"},
        {"two proof seeds", 2,
         [](PackLines& p) {
             p.afterMaze(2, {"proof: seed 1", "proof: seed 2"});
         },
         2, PackLines::rowLine(2, 31) + 2, "a second proof: seed line"},
        {"a seed that is no number", 1, [](PackLines& p) { p.afterMaze(1, {"proof: seed -4"}); }, 1,
         PackLines::rowLine(1, 31) + 1, "seed is not a number"},
        {"a seed past 32 bits", 1, [](PackLines& p) { p.afterMaze(1, {"proof: seed 4294967296"}); }, 1,
         PackLines::rowLine(1, 31) + 1, "seed is not a number"},
        {"a long proof line", 1,
         [](PackLines& p) {
             p.afterMaze(1, {"proof: seed 1", "proof: 1 name " + std::string(200, 'a')});
         },
         1, PackLines::rowLine(1, 31) + 2, "proof line is longer than 200 bytes"},
        {"too many proof lines", 1,
         [](PackLines& p) {
             // One seed line and 4001 input lines: the limit of 4000 leaves the seed out, so the
             // line refused is the last, 4002 after row 31.
             std::vector<std::string> proof(4002, "proof: 1 pause");
             proof[0] = "proof: seed 1";
             p.afterMaze(1, proof);
         },
         1, PackLines::rowLine(1, 31) + 4002, "longer than 4000 lines"},
    };
    for (const Case& c : cases) {
        PackLines source(c.mazes);
        c.damage(source);
        LevelPack pack = sentinelPack();
        const PackProblem problem = readLevelPack(source.text(), pack);
        EXPECT_EQ(problem.maze, c.maze) << c.name << ": " << problem.message("f");
        EXPECT_EQ(problem.line, c.line) << c.name << ": " << problem.message("f");
        EXPECT_NE(problem.what.find(c.problem), std::string::npos) << c.name << ": " << problem.message("f");
        EXPECT_EQ(writeLevelPack(pack), writeLevelPack(sentinelPack())) << c.name << ": the pack was changed";
    }
}

// A proof belongs to the maze it follows, and the mazes before and after must not pick it up. The
// seed goes into its own field; the other lines are joined with newlines, without the prefix, the
// outer spaces or the note between them. 4294967295 is the largest 32-bit value and must be
// accepted, while one more is refused in the damage table.
TEST(LevelPack, ProofsAfterAMazeAreKeptAndWrittenBack) {
    PackLines source(3);
    source.afterMaze(2, {"proof: seed 4294967295", "; a note among them", "proof: 3 select gas",
                         "proof:   40 tap 120 88  "});
    LevelPack pack;
    const PackProblem problem = readLevelPack(source.text(), pack);
    ASSERT_TRUE(problem.ok()) << problem.message("rooms");
    EXPECT_FALSE(pack.mazes[0].proof.carried);
    EXPECT_TRUE(pack.mazes[1].proof.carried);
    EXPECT_EQ(pack.mazes[1].proof.seed, 4294967295u);
    EXPECT_EQ(pack.mazes[1].proof.lines, "3 select gas\n40 tap 120 88\n");
    EXPECT_FALSE(pack.mazes[2].proof.carried);

    LevelPack again;
    ASSERT_TRUE(readLevelPack(writeLevelPack(pack), again).ok());
    EXPECT_EQ(writeLevelPack(again), writeLevelPack(pack));
    EXPECT_EQ(again.mazes[1].proof.lines, pack.mazes[1].proof.lines);
    // A seed alone is a proof of no input: a maze the rats clear by
    // themselves, say.
    source = PackLines(1);
    source.afterMaze(1, {"proof: seed 0"});
    ASSERT_TRUE(readLevelPack(source.text(), pack).ok());
    EXPECT_TRUE(pack.mazes[0].proof.carried);
    EXPECT_EQ(pack.mazes[0].proof.lines, "");
}

// The fields are maze, line, cell and text. A maze or line of 0 is left out of the message, and
// the cell index adds nothing to it.
TEST(LevelPack, ProblemMessagesNameFileMazeAndLine) {
    EXPECT_EQ((PackProblem{3, 57, 5, "cell (0, 5) breaks the wall ring"}.message("mine.pack")),
              "mine.pack: maze 3, line 57: cell (0, 5) breaks the wall ring");
    EXPECT_EQ((PackProblem{0, 2, -1, "the line is not UTF-8 text"}.message("mine.pack")),
              "mine.pack: line 2: the line is not UTF-8 text");
    EXPECT_EQ((PackProblem{0, 0, -1, "cannot be read"}.message("mine.pack")), "mine.pack: cannot be read");
    // The cell at fault is there for an editor to mark.
    PackLines source(1);
    source.line(PackLines::rowLine(1, 31))[4] = '.';
    LevelPack pack;
    EXPECT_EQ(readLevelPack(source.text(), pack).cell, 4 + 32 * 31);
}

// Text that would break the line format must survive a write and a read: a newline in the name
// becomes a space, the byte 0xFF a question mark, a long author is cut to PACK_MOST_FIELD_BYTES
// and a title loses the white space at its ends. The description keeps its newlines, even around
// an empty line.
TEST(LevelPack, WriterKeepsFieldsOnOneLineOfUtf8) {
    LevelPack pack;
    pack.name = "two\nlines\xFF";
    pack.author = std::string(300, 'a');
    pack.description = "one\n\nthree";
    pack.mazes.resize(1);
    // Borrows a maze that the reader accepts, since the read has to succeed before the text fields
    // can be compared.
    PackLines room(1);
    LevelPack rooms;
    ASSERT_TRUE(readLevelPack(room.text(), rooms).ok());
    pack.mazes[0] = rooms.mazes[0];
    pack.mazes[0].title = "\t tab title \r";
    LevelPack read;
    const PackProblem problem = readLevelPack(writeLevelPack(pack), read);
    ASSERT_TRUE(problem.ok()) << problem.message("written");
    EXPECT_EQ(read.name, "two lines?");
    EXPECT_EQ(read.author, std::string(PACK_MOST_FIELD_BYTES, 'a'));
    EXPECT_EQ(read.description, "one\n\nthree");
    EXPECT_EQ(read.mazes[0].title, "tab title");

    // A cell that is no kind of cell is written so that it is refused, not
    // quietly turned into something else.
    pack.mazes[0].cells[40] = 9;
    // Index 40 is cell (8, 1), inside the ring, so only its value is at fault. The writer puts a ?
    // for it, which the reader does not accept as a cell.
    EXPECT_NE(readLevelPack(writeLevelPack(pack), read).what.find("unknown cell '?'"), std::string::npos);
}

TEST(LevelPack, FewerThanFortyMazesGoRoundAgain) {
    PackLines source(3);
    LevelPack pack;
    ASSERT_TRUE(readLevelPack(source.text(), pack).ok());
    LevelLibrary library;
    fillLibraryFromPack(pack, library);
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        // Level n takes maze n % 3: level 2 has maze 2, and level 3 starts again at maze 0.
        EXPECT_EQ(std::memcmp(library.bytes + level * LEVEL_BYTES, pack.mazes[level % 3].cells.data(), LEVEL_BYTES), 0)
            << "level " << level;
    }
    const std::string id = libraryId(library);
    EXPECT_EQ(id.size(), 16u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    // The last byte is a ring corner of the last level and was wall, so this is a real change, and
    // the id must depend on the very end of the library too.
    library.bytes[LIBRARY_BYTES - 1] = Floor;
    EXPECT_NE(libraryId(library), id);
}

// The forty shipped mazes written as a pack by the maze compiler fill the
// library with level.lvl's very bytes.
TEST(ShippedPack, FillsTheLibraryWithLevelLvlsBytes) {
    std::ifstream in(std::string(SKURROW_BIN_DIR) + "/level.lvl", std::ios::binary);
    ASSERT_TRUE(in) << "level.lvl is not beside the program";
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), static_cast<size_t>(LIBRARY_BYTES));

    LevelPack pack;
    const std::string path = std::string(SKURROW_BUILD_DIR) + "/data/shipped.pack";
    std::ifstream packFile(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(packFile)), std::istreambuf_iterator<char>());
    const PackProblem problem = readLevelPack(text, pack);
    ASSERT_TRUE(problem.ok()) << problem.message(path);
    ASSERT_EQ(pack.mazes.size(), 40u);
    EXPECT_EQ(pack.mazes[0].title, "The Meadow");
    LevelLibrary library;
    fillLibraryFromPack(pack, library);
    EXPECT_EQ(std::memcmp(library.bytes, bytes.data(), LIBRARY_BYTES), 0);

    // And the library written back as a pack reads to the same bytes.
    LevelPack exported = packFromLibrary(library);
    LevelPack read;
    ASSERT_TRUE(readLevelPack(writeLevelPack(exported), read).ok());
    LevelLibrary again;
    fillLibraryFromPack(read, again);
    EXPECT_EQ(std::memcmp(again.bytes, bytes.data(), LIBRARY_BYTES), 0);
}

}  // namespace
}  // namespace sk
