/*
 * Gathers faults in two stages: each maze's cells go through checkMaze, and only when no maze has
 * a finding is the pack written to text and read back. The first stage can yield many faults, the
 * second adds at most one. faultyCells then picks one maze's cells out of that list.
 */
#include "editor/pack_checks.h"

#include <algorithm>

#include "world/mazecheck.h"

namespace sk {

namespace {

// Cells run row by row: on a grid 32 wide, cell 37 is named (5, 1).
std::string cellName(int32_t cell) {
    return "cell (" + std::to_string(cell % GRID_SIZE) + ", " + std::to_string(cell / GRID_SIZE) + ")";
}

std::string findingText(const MazeFinding& finding) {
    const size_t count = finding.cells.size();
    const std::string first = count > 0 ? cellName(finding.cells.front()) : std::string();
    // Only the first cell is named; three cells give "and 2 more".
    const std::string more = count > 1 ? " and " + std::to_string(count - 1) + " more" : std::string();
    switch (finding.fault) {
    case MazeFault::UnknownCell:
        return first + more + ": no kind of cell";
    case MazeFault::BrokenRing:
        return first + more + ": the wall ring is broken";
    case MazeFault::NoFloor:
        return "no floor at all";
    case MazeFault::Unreachable:
        return first + more + ": out of the rats' reach";
    }
    return first;
}

}  // namespace

std::vector<EditorFault> checkEditedPack(const LevelPack& pack) {
    std::vector<EditorFault> faults;
    for (size_t i = 0; i < pack.mazes.size(); ++i) {
        const MazeCheck check = checkMaze(pack.mazes[i].cells.data());
        for (const MazeFinding& finding : check.findings) {
            faults.push_back(EditorFault{static_cast<int32_t>(i), finding.cells,
                                         "Maze " + std::to_string(i + 1) + ": " + findingText(finding)});
        }
    }
    if (!faults.empty()) {
        return faults;
    }
    // The rest is what the file as it would be written says when read back:
    // the reader is the one judge of a pack.
    LevelPack read;
    const PackProblem problem = readLevelPack(writeLevelPack(pack), read);
    if (!problem.ok()) {
        // The reader's maze numbers start at 1, so maze 3 becomes index 2, and 0 becomes -1, the
        // pack as a whole.
        faults.push_back(EditorFault{problem.maze - 1,
                                     problem.cell >= 0 ? std::vector<int32_t>{problem.cell} : std::vector<int32_t>{},
                                     problem.message("The pack")});
    }
    return faults;
}

std::vector<int32_t> faultyCells(const std::vector<EditorFault>& faults, int32_t maze) {
    std::vector<int32_t> cells;
    for (const EditorFault& fault : faults) {
        if (fault.maze == maze) {
            cells.insert(cells.end(), fault.cells.begin(), fault.cells.end());
        }
    }
    std::sort(cells.begin(), cells.end());
    // unique drops only neighbouring equals, so the sort must come first: 5, 9, 5 ends as 5, 9.
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    return cells;
}

}  // namespace sk
