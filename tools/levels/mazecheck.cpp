/*
 * Turns the text of a maze into cell bytes and judges whether such bytes make a playable maze.
 * Parsing looks only at the row count, row length and characters; the wall ring and the
 * connections are left to the check, which runs on the filled bytes. Both stop at the first
 * problem and return it as text. The caller owns the 1024 bytes, stored row by row.
 */
#include "tools/levels/mazecheck.h"

#include <array>
#include <sstream>

namespace sk::tools {

namespace {

constexpr int SIZE = 32;

}  // namespace

std::string checkMaze(const uint8_t* cells) {
    int open = 0;
    int first = -1;
    for (int i = 0; i < SIZE * SIZE; ++i) {
        if (cells[i] > 2) {
            return "cell (" + std::to_string(i % SIZE) + ", " + std::to_string(i / SIZE) + ") has value " +
                   std::to_string(cells[i]) + ", outside 0..2";
        }
        const int cx = i % SIZE;
        const int cy = i / SIZE;
        const bool onRing = cx == 0 || cy == 0 || cx == SIZE - 1 || cy == SIZE - 1;
        // Tunnels are refused here as well as floor. The fill below relies on this ring.
        if (onRing && cells[i] != 1) {
            return "cell (" + std::to_string(cx) + ", " + std::to_string(cy) + ") breaks the wall ring";
        }
        if (cells[i] != 1) {
            ++open;
            // The fill starts from a floor cell, so a maze whose open cells are all tunnels is
            // refused.
            if (first < 0 && cells[i] == 0) {
                first = i;
            }
        }
    }
    if (first < 0) {
        return "the maze has no floor cell";
    }
    // Cells are marked when queued, not when taken out, so none enters twice and 1024 places are
    // enough.
    std::array<bool, SIZE * SIZE> seen{};
    std::array<int, SIZE * SIZE> queue{};
    int head = 0;
    int tail = 0;
    queue[tail++] = first;
    seen[first] = true;
    while (head < tail) {
        const int i = queue[head++];
        // The ring keeps open cells off the border, so i - 1 and i + 1 stay in the same row.
        const int neighbours[4] = {i - 1, i + 1, i - SIZE, i + SIZE};
        for (int n : neighbours) {
            if (n >= 0 && n < SIZE * SIZE && !seen[n] && cells[n] != 1) {
                seen[n] = true;
                queue[tail++] = n;
            }
        }
    }
    // After the fill, tail is the number of cells reached.
    if (tail != open) {
        for (int i = 0; i < SIZE * SIZE; ++i) {
            if (cells[i] != 1 && !seen[i]) {
                return "cell (" + std::to_string(i % SIZE) + ", " + std::to_string(i / SIZE) +
                       ") cannot be reached from the rest of the maze";
            }
        }
    }
    return {};
}

std::string parseMaze(const std::string& text, uint8_t* cells) {
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    int row = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        // Without this, a row with a Windows line end would count 33 cells.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty() && line[0] == ';') {
            continue;
        }
        // Blank lines pass only after the last row; earlier ones fail the length test.
        if (row == SIZE) {
            if (line.empty()) {
                continue;
            }
            return "line " + std::to_string(lineNumber) + ": more than 32 maze rows";
        }
        if (line.size() != SIZE) {
            return "line " + std::to_string(lineNumber) + ": a maze row needs 32 cells, this one has " +
                   std::to_string(line.size());
        }
        for (int cx = 0; cx < SIZE; ++cx) {
            uint8_t value = 0;
            switch (line[cx]) {
            case '.': value = 0; break;
            case '#': value = 1; break;
            case '=': value = 2; break;
            default:
                return "line " + std::to_string(lineNumber) + ": unknown cell '" + std::string(1, line[cx]) +
                       "' (use '#' wall, '.' floor, '=' tunnel)";
            }
            cells[cx + SIZE * row] = value;
        }
        ++row;
    }
    if (row != SIZE) {
        return "line " + std::to_string(lineNumber) + ": only " + std::to_string(row) + " maze rows, 32 needed";
    }
    return {};
}

}  // namespace sk::tools
