/*
 * Judges whether a maze of 1024 cell bytes is fit to play, and turns readable text into those
 * bytes. checkMaze collects findings in a fixed order: a scan of the cells first, then a flood
 * fill by labelGroups to find open cells cut off from the largest group. firstCell and problem
 * only read those findings, so the order they were pushed in decides what is reported. parseMaze
 * splits text into lines and lets parseMazeRow write each row straight into the caller's cells.
 * Parsing looks at characters and row counts alone, so text that parses can still fail checkMaze.
 */
#include "world/mazecheck.h"

#include <array>

namespace sk {

namespace {

// Cell 160 becomes "cell (0, 5)": 160 % 32 is the column, 160 / 32 the row.
std::string cellName(int32_t cell) {
    return "cell (" + std::to_string(cell % GRID_SIZE) + ", " + std::to_string(cell / GRID_SIZE) + ")";
}

bool onRing(int32_t cell) {
    const int32_t cx = cell % GRID_SIZE;
    const int32_t cy = cell / GRID_SIZE;
    return cx == 0 || cy == 0 || cx == GRID_SIZE - 1 || cy == GRID_SIZE - 1;
}

bool isOpen(uint8_t value) {
    return value == Floor || value == Tunnel;
}

// Labels each open cell inside the ring with its group; returns the label of
// the largest group (-1 when there is no open cell).
int32_t labelGroups(const uint8_t* cells, std::array<int32_t, CELL_COUNT>& group) {
    // An open inner cell still at -1 has not been visited; walls, unknown bytes and ring cells
    // keep -1 for good.
    group.fill(-1);
    std::array<int32_t, CELL_COUNT> queue{};
    int32_t best = -1;
    int32_t bestSize = 0;
    int32_t label = 0;
    for (int32_t start = 0; start < CELL_COUNT; ++start) {
        // Open ring cells are skipped too, so a gap in the ring never joins two groups.
        if (onRing(start) || !isOpen(cells[start]) || group[start] >= 0) {
            continue;
        }
        int32_t head = 0;
        int32_t tail = 0;
        queue[tail++] = start;
        group[start] = label;
        while (head < tail) {
            const int32_t i = queue[head++];
            // Cells inside the ring never sit on a row's edge, so the four
            // neighbours are all in the grid and on the right rows.
            for (const int32_t n : {i - 1, i + 1, i - GRID_SIZE, i + GRID_SIZE}) {
                if (!onRing(n) && isOpen(cells[n]) && group[n] < 0) {
                    // Labelled on entering the queue, not on leaving it, so no cell is queued
                    // twice and CELL_COUNT entries are enough.
                    group[n] = label;
                    queue[tail++] = n;
                }
            }
        }
        // tail only grows, so it ends as the group's size. With groups of 5, 9 and 9 cells, the
        // strict comparison keeps label 1, the earlier of the tie.
        if (tail > bestSize) {
            bestSize = tail;
            best = label;
        }
        ++label;
    }
    return best;
}

}  // namespace

int32_t MazeCheck::firstCell() const {
    for (const MazeFinding& finding : findings) {
        // NoFloor carries no cells, so the search passes on to a later finding.
        if (!finding.cells.empty()) {
            return finding.cells.front();
        }
    }
    return -1;
}

std::string MazeCheck::problem() const {
    if (findings.empty()) {
        return {};
    }
    const MazeFinding& first = findings.front();
    // Three cells at fault read as the first one " (and 2 more)".
    const std::string more = first.cells.size() > 1 ? " (and " + std::to_string(first.cells.size() - 1) + " more)"
                                                    : std::string();
    switch (first.fault) {
    case MazeFault::UnknownCell:
        return cellName(first.cells.front()) + " is no kind of cell" + more;
    case MazeFault::BrokenRing:
        return cellName(first.cells.front()) + " breaks the wall ring" + more;
    case MazeFault::NoFloor:
        return "the maze has no floor cell";
    case MazeFault::Unreachable:
        return cellName(first.cells.front()) + " cannot be reached from the rest of the maze" + more;
    }
    return {};
}

MazeCheck checkMaze(const uint8_t* cells) {
    MazeCheck check;
    MazeFinding unknown{MazeFault::UnknownCell, {}};
    MazeFinding ring{MazeFault::BrokenRing, {}};
    bool floor = false;
    for (int32_t i = 0; i < CELL_COUNT; ++i) {
        // An unknown byte on the ring is listed here only, not as a broken ring as well.
        if (cells[i] > Tunnel) {
            unknown.cells.push_back(i);
        } else if (onRing(i) && cells[i] != Wall) {
            ring.cells.push_back(i);
        }
        floor = floor || cells[i] == Floor;
    }
    // Pushed in MazeFault order, which problem() relies on to word the earliest kind.
    for (MazeFinding* finding : {&unknown, &ring}) {
        if (!finding->cells.empty()) {
            check.findings.push_back(std::move(*finding));
        }
    }
    if (!floor) {
        check.findings.push_back({MazeFault::NoFloor, {}});
    }
    std::array<int32_t, CELL_COUNT> group{};
    const int32_t main = labelGroups(cells, group);
    MazeFinding cut{MazeFault::Unreachable, {}};
    for (int32_t i = 0; i < CELL_COUNT; ++i) {
        // With no open inner cell main is -1, but so is every group, and nothing is listed.
        if (group[i] >= 0 && group[i] != main) {
            cut.cells.push_back(i);
        }
    }
    if (!cut.cells.empty()) {
        check.findings.push_back(std::move(cut));
    }
    return check;
}

char mazeCellChar(uint8_t value) {
    switch (value) {
    case Floor:
        return '.';
    case Wall:
        return '#';
    case Tunnel:
        return '=';
    default:
        return '?';
    }
}

// The bound on cx keeps a long line from writing past the row. On failure the cells before the bad
// character are already written.
std::string parseMazeRow(std::string_view line, uint8_t* row) {
    for (size_t cx = 0; cx < line.size() && cx < static_cast<size_t>(GRID_SIZE); ++cx) {
        switch (line[cx]) {
        case '.':
            row[cx] = Floor;
            break;
        case '#':
            row[cx] = Wall;
            break;
        case '=':
            row[cx] = Tunnel;
            break;
        default: {
            // Name the whole character, not the first byte of it.
            size_t end = cx + 1;
            // UTF-8 continuation bytes start with the bits 10: for C3 A9, end stops at cx + 2.
            while (end < line.size() && (static_cast<uint8_t>(line[end]) & 0xC0) == 0x80) {
                ++end;
            }
            const std::string shown = static_cast<uint8_t>(line[cx]) < 0x20
                                          ? "a control character"
                                          : "'" + std::string(line.substr(cx, end - cx)) + "'";
            return "unknown cell " + shown + " in column " + std::to_string(cx + 1) +
                   " (use '#' wall, '.' floor, '=' tunnel)";
        }
        }
    }
    if (line.size() != static_cast<size_t>(GRID_SIZE)) {
        return "a maze row needs 32 cells, this one has " + std::to_string(line.size());
    }
    return {};
}

std::string parseMaze(const std::string& text, uint8_t* cells) {
    int32_t lineNumber = 0;
    int32_t row = 0;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string_view line(text.data() + at, end - at);
        // Steps past the newline, so a final newline adds no empty line.
        at = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // Notes are skipped after being counted, so reported line numbers match the text.
        if (!line.empty() && line[0] == ';') {
            continue;
        }
        // Blank lines are accepted only after the last row; earlier ones fail as rows of 0 cells.
        if (row == GRID_SIZE) {
            if (line.empty()) {
                continue;
            }
            return "line " + std::to_string(lineNumber) + ": more than 32 maze rows";
        }
        const std::string problem = parseMazeRow(line, cells + GRID_SIZE * row);
        if (!problem.empty()) {
            return "line " + std::to_string(lineNumber) + ": " + problem;
        }
        ++row;
    }
    if (row != GRID_SIZE) {
        return "line " + std::to_string(lineNumber) + ": only " + std::to_string(row) + " maze rows, 32 needed";
    }
    return {};
}

}  // namespace sk
