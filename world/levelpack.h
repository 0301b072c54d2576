// A level pack: one UTF-8 text file holding a name, an author, an optional
// description and 1 to 40 mazes in the readable maze text, each under a
// title line. The layout is in docs/level-packs.md. Maze n plays with level
// n's settings; a pack of fewer than forty fills the library by going round
// its mazes again, so level n plays maze n % count.
//
// Plain code over strings: the game, the tools, the editor and the fuzzer
// read and write packs through these functions and nothing else.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "world/mazecheck.h"
#include "world/world.h"

namespace sk {

// The first line of every pack: says what the file is, and which layout.
constexpr std::string_view PACK_FIRST_LINE = "skurrow level pack 1";
constexpr int32_t PACK_MOST_MAZES = LEVEL_COUNT;
// Forty mazes with notes fill about 45 KiB, and their proofs about 150 KiB
// more (a long clear's some 30 KiB); a file past this is no pack.
constexpr size_t PACK_MOST_BYTES = 1024 * 1024;
// A name, an author, a title or one line of the description, in bytes.
constexpr size_t PACK_MOST_FIELD_BYTES = 200;
constexpr int32_t PACK_MOST_DESCRIPTION_LINES = 20;

// The lines of a replay in which the maze was cleared, carried in a pack as
// proof that it can be: the seed of the run and its inputs, one script line
// each ("<n> tap <x> <y>"), n counting the ticks that ran since the level
// began. The pack reader keeps the lines as text; `--check-pack` plays them.
constexpr int32_t PACK_MOST_PROOF_LINES = 4000;

struct PackProof {
    bool carried = false;
    uint32_t seed = 0;
    std::string lines;  // each ends with '\n'
};

struct PackMaze {
    std::string title;
    std::array<uint8_t, LEVEL_BYTES> cells{};  // index cx + 32 * cy
    PackProof proof;
};

struct LevelPack {
    std::string name;
    std::string author;
    std::string description;  // lines joined with '\n'; may be empty
    std::vector<PackMaze> mazes;
};

// Why a pack was refused, and where.
struct PackProblem {
    int32_t maze = 0;   // 1..40; 0 for the header or the file as a whole
    int32_t line = 0;   // 1-based line of the file; 0 for the file as a whole
    int32_t cell = -1;  // the cell at fault (cx + 32 * cy) when it is about a cell
    std::string what;   // empty: no problem

    bool ok() const { return what.empty(); }
    // "FILE: maze 3, line 57: cell (0, 5) breaks the wall ring"; the parts
    // that are 0 are left out.
    std::string message(std::string_view file) const;
};

// Reads a pack from its text. On a problem `pack` is left as it was, and the
// problem names the maze and line: a file past PACK_MOST_BYTES, a line that
// is not UTF-8 or holds a control character, a missing or wrong first line,
// an unknown or repeated header line, a field too long, no maze or more than
// forty, a title line without its 32 rows of 32 cells, an unknown cell, and
// every fault of checkMaze (the line of the first cell at fault).
PackProblem readLevelPack(std::string_view text, LevelPack& pack);

// The pack's text, which readLevelPack reads back to the same pack when its
// mazes are fit. Fields are written on one line each: control characters
// become spaces, bytes that are not UTF-8 become '?', and each is cut at
// PACK_MOST_FIELD_BYTES on a character's edge; a cell byte that is no kind
// of cell is written '?', which the reader refuses.
std::string writeLevelPack(const LevelPack& pack);

// Fills all forty levels of a library from the pack's mazes, going round
// them again when there are fewer than forty. A pack with no maze leaves the
// library as it was.
void fillLibraryFromPack(const LevelPack& pack, LevelLibrary& library);

// The forty mazes of a library as a pack, with empty titles and header.
LevelPack packFromLibrary(const LevelLibrary& library);

// What names a set of mazes for the files kept beside the table: FNV-1a over
// the forty levels' bytes, as 16 lowercase hex digits. Two packs that fill
// the library alike are the same mazes and share their scores.
std::string libraryId(const LevelLibrary& library);

}  // namespace sk
