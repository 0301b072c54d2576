// The checks of a pack under edit, run after every edit: the same checks a
// pack meets when the game loads it, each fault named with its maze and the
// cells at fault, so that the editor can list them and mark the cells.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "world/levelpack.h"

namespace sk {

struct EditorFault {
    int32_t maze = -1;           // 0-based; -1 for the pack as a whole
    std::vector<int32_t> cells;  // index cx + 32 * cy; may be empty
    std::string text;            // "Maze 3: cell (0, 5) breaks the wall ring"
};

// Every fault of every maze, in maze order, then what else would keep the
// game from loading the pack as it would be saved. Empty for a pack the
// game loads.
std::vector<EditorFault> checkEditedPack(const LevelPack& pack);

// The cells at fault in maze `maze`, in cell order, each once.
std::vector<int32_t> faultyCells(const std::vector<EditorFault>& faults, int32_t maze);

}  // namespace sk
