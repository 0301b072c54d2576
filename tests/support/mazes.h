// Small hand-drawn mazes for tests: '#' wall, '.' floor, '=' tunnel, drawn
// from the grid's top-left corner; every cell not drawn is wall.
#pragma once

#include <cstring>
#include <initializer_list>
#include <string_view>

#include "world/world.h"

namespace sk::test {

inline void drawMaze(LevelGrid& grid, std::initializer_list<std::string_view> rows) {
    std::memset(grid.cells, Wall, sizeof grid.cells);
    int32_t cy = 0;
    for (std::string_view row : rows) {
        for (int32_t cx = 0; cx < static_cast<int32_t>(row.size()) && cx < GRID_SIZE; ++cx) {
            grid.cells[cx + GRID_SIZE * cy] = row[cx] == '.' ? Floor : row[cx] == '=' ? Tunnel : Wall;
        }
        ++cy;
    }
}

// Fills one level of a library with a drawn maze.
inline void drawLibraryLevel(LevelLibrary& library, int32_t level, std::initializer_list<std::string_view> rows) {
    LevelGrid grid;
    drawMaze(grid, rows);
    std::memcpy(library.bytes + level * LEVEL_BYTES, grid.cells, LEVEL_BYTES);
}

}  // namespace sk::test
