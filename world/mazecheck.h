// Whether a maze is fit to play, and the readable text of one maze ('#' wall,
// '.' floor, '=' tunnel). The maze compiler, the level pack reader and the
// maze editor all ask here, so a maze one of them passes the others pass too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "world/world.h"

namespace sk {

// What can make a maze unfit to play, in the order the check reports them.
enum class MazeFault : int32_t {
    UnknownCell,  // a byte that is no kind of cell: drawn as nothing, walked as nothing
    BrokenRing,   // a cell of the outer ring that is not Wall: rats would walk off the world
    NoFloor,      // not one Floor cell: nowhere to put anything down
    Unreachable,  // an open cell the rats of the rest of the maze can never reach
};

// One fault and the cells it concerns (index cx + 32 * cy), in cell order.
// NoFloor concerns no cell.
struct MazeFinding {
    MazeFault fault = MazeFault::UnknownCell;
    std::vector<int32_t> cells;
};

// Every fault of a maze, at most one finding per kind, in MazeFault order.
struct MazeCheck {
    std::vector<MazeFinding> findings;

    bool fit() const { return findings.empty(); }
    // The first cell of the first finding, or -1 (fit, or only NoFloor).
    int32_t firstCell() const;
    // The first finding in words ("cell (0, 5) breaks the wall ring"); empty
    // when the maze is fit.
    std::string problem() const;
};

// Checks the 1024 cells of one maze. Open cells are Floor and Tunnel; the
// maze proper is the largest group of open cells inside the ring joined side
// by side (the first in cell order on a tie), and every open cell outside it
// is Unreachable: a rat never gets there, and one that starts there can never
// be stopped by what the player puts down elsewhere.
MazeCheck checkMaze(const uint8_t* cells);

// The character of a cell value in the readable text, '?' for a byte that
// is no kind of cell.
char mazeCellChar(uint8_t value);

// Reads one row of 32 cells into `row`. Returns an empty string, or what is
// wrong with the line (its length, or the first unknown character).
std::string parseMazeRow(std::string_view line, uint8_t* row);

// Parses the readable source of one maze (lines starting with ';' are
// notes) into 1024 cell bytes. Returns an empty string on success,
// otherwise "line N: problem".
std::string parseMaze(const std::string& text, uint8_t* cells);

}  // namespace sk
