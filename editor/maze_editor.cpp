/*
 * Applies edits to a level pack held in memory and keeps whole-pack snapshots for going back and
 * forth. An edit first checks that it would change something, then calls rememberBeforeEdit, and
 * only then touches the pack; edits to cells or to the order of mazes also drop the proofs they
 * spoil. The open stroke and the field being typed in decide whether an edit joins the previous
 * step or starts a new one. Undo and redo share restore, which moves snapshots between the two
 * stacks, and revision numbers travel with the snapshots so that modified() can recognise the
 * saved state.
 */
#include "editor/maze_editor.h"

#include <algorithm>
#include <utility>

namespace sk {

namespace {

bool onGrid(int32_t cx, int32_t cy) {
    return cx >= 0 && cy >= 0 && cx < GRID_SIZE && cy < GRID_SIZE;
}

}  // namespace

PackMaze blankMaze(std::string title) {
    PackMaze maze;
    maze.title = std::move(title);
    for (int32_t cy = 0; cy < GRID_SIZE; ++cy) {
        for (int32_t cx = 0; cx < GRID_SIZE; ++cx) {
            const bool ring = cx == 0 || cy == 0 || cx == GRID_SIZE - 1 || cy == GRID_SIZE - 1;
            // Cells are stored row by row: column 3 of row 2 is at 3 + GRID_SIZE * 2.
            maze.cells[static_cast<size_t>(cx + GRID_SIZE * cy)] = ring ? Wall : Floor;
        }
    }
    return maze;
}

LevelPack blankPack() {
    LevelPack pack;
    pack.name = "New pack";
    pack.mazes.push_back(blankMaze("Maze 1"));
    return pack;
}

MazeEditor::MazeEditor(LevelPack pack) : pack_(std::move(pack)) {
    if (pack_.mazes.empty()) {
        pack_.mazes.push_back(blankMaze("Maze 1"));
    }
    if (pack_.mazes.size() > static_cast<size_t>(EDITOR_MOST_MAZES)) {
        pack_.mazes.resize(static_cast<size_t>(EDITOR_MOST_MAZES));
    }
}

void MazeEditor::selectMaze(int32_t index) {
    endStroke();
    // Ends the run of typing, so a title typed in the next maze becomes a step of its own.
    typing_ = Field::None;
    mazeIndex_ = std::clamp(index, 0, mazeCount() - 1);
}

void MazeEditor::moveCursor(int32_t dx, int32_t dy) {
    placeCursor(cursorX_ + dx, cursorY_ + dy);
}

void MazeEditor::placeCursor(int32_t cx, int32_t cy) {
    cursorX_ = std::clamp(cx, 0, GRID_SIZE - 1);
    cursorY_ = std::clamp(cy, 0, GRID_SIZE - 1);
}

void MazeEditor::setBrush(uint8_t kind) {
    if (kind == Floor || kind == Wall || kind == Tunnel) {
        brush_ = kind;
    }
}

void MazeEditor::beginStroke() {
    stroke_ = true;
    strokeRemembered_ = false;
}

void MazeEditor::endStroke() {
    stroke_ = false;
    strokeRemembered_ = false;
}

bool MazeEditor::paint(int32_t cx, int32_t cy) {
    if (!onGrid(cx, cy)) {
        return false;
    }
    placeCursor(cx, cy);
    uint8_t& cell = pack_.mazes[static_cast<size_t>(mazeIndex_)].cells[static_cast<size_t>(cx + GRID_SIZE * cy)];
    if (cell == brush_) {
        return false;
    }
    // Outside a stroke the cell gets a stroke of its own, closed again below, so that two single
    // paints are two steps.
    const bool single = !stroke_;
    if (single) {
        beginStroke();
    }
    // Must run before the cell changes, since it copies the pack as it stands. The pack is copied
    // and not moved, so the reference to the cell stays valid.
    rememberBeforeEdit();
    cell = brush_;
    dropProofs(mazeIndex_, mazeIndex_ + 1);
    if (single) {
        endStroke();
    }
    return true;
}

bool MazeEditor::addMaze() {
    endStroke();
    if (mazeCount() >= EDITOR_MOST_MAZES) {
        return false;
    }
    rememberBeforeEdit();
    const auto at = pack_.mazes.begin() + mazeIndex_ + 1;
    // Titles count from 1: with maze 0 under edit, the new one lands at index 1 as "Maze 2". Later
    // mazes keep their titles, so two can share one.
    pack_.mazes.insert(at, blankMaze("Maze " + std::to_string(mazeIndex_ + 2)));
    mazeIndex_ += 1;
    dropProofs(mazeIndex_, mazeCount());
    return true;
}

bool MazeEditor::removeMaze() {
    endStroke();
    if (mazeCount() <= 1) {
        return false;
    }
    rememberBeforeEdit();
    pack_.mazes.erase(pack_.mazes.begin() + mazeIndex_);
    // After the erase this index holds the maze that followed, which has moved down a level like
    // those behind it. If the last maze was removed, the range is empty.
    dropProofs(mazeIndex_, mazeCount());
    mazeIndex_ = std::min(mazeIndex_, mazeCount() - 1);
    return true;
}

void MazeEditor::setTitle(const std::string& title) {
    if (maze().title != title) {
        // An open stroke would otherwise take the text change into its own step. The other text
        // setters do the same.
        endStroke();
        rememberBeforeEdit(Field::Title);
        pack_.mazes[static_cast<size_t>(mazeIndex_)].title = title;
    }
}

void MazeEditor::setName(const std::string& name) {
    if (pack_.name != name) {
        endStroke();
        rememberBeforeEdit(Field::Name);
        pack_.name = name;
    }
}

void MazeEditor::setAuthor(const std::string& author) {
    if (pack_.author != author) {
        endStroke();
        rememberBeforeEdit(Field::Author);
        pack_.author = author;
    }
}

void MazeEditor::setDescription(const std::string& description) {
    if (pack_.description != description) {
        endStroke();
        rememberBeforeEdit(Field::Description);
        pack_.description = description;
    }
}

void MazeEditor::dropProofs(int32_t from, int32_t to) {
    // A proof holds for its cells played as its level: a changed maze, and
    // every maze that moved to another level, has to be proved again.
    for (int32_t index = std::max(from, 0); index < std::min(to, mazeCount()); ++index) {
        pack_.mazes[static_cast<size_t>(index)].proof = {};
    }
}

void MazeEditor::rememberBeforeEdit(Field field) {
    if ((stroke_ && strokeRemembered_) || (field != Field::None && field == typing_)) {
        // A new number even when no snapshot is taken: after a save in the middle of a stroke, the
        // next painted cell makes modified() true again.
        revision_ = nextRevision_++;  // one step, but not the state that was saved
        return;
    }
    // Stays false outside a stroke, so edits that belong to none are not joined through this flag.
    strokeRemembered_ = stroke_;
    typing_ = field;
    undo_.push_back(Step{pack_, mazeIndex_, revision_});
    if (undo_.size() > static_cast<size_t>(EDIT_HISTORY_STEPS)) {
        undo_.pop_front();
    }
    redo_.clear();
    // Numbers are not reused: save at revision 3, undo to 2, then edit, and the new state is 4,
    // which cannot pass for the saved one.
    revision_ = nextRevision_++;
}

// The callers make sure that from is not empty.
void MazeEditor::restore(std::deque<Step>& from, std::deque<Step>& to) {
    typing_ = Field::None;
    Step step = std::move(from.back());
    from.pop_back();
    // The other way back lands on the maze the step changed, as this way does.
    to.push_back(Step{std::move(pack_), step.mazeIndex, revision_});
    pack_ = std::move(step.pack);
    // Returning to the saved state brings back its number, so modified() turns false again.
    revision_ = step.revision;
    // The index belongs to the pack before the edit and may be too large after it: redoing the
    // removal of the last of five mazes carries index 4, clamped to 3.
    mazeIndex_ = std::clamp(step.mazeIndex, 0, mazeCount() - 1);
}

bool MazeEditor::undo() {
    endStroke();
    if (undo_.empty()) {
        return false;
    }
    restore(undo_, redo_);
    return true;
}

bool MazeEditor::redo() {
    endStroke();
    if (redo_.empty()) {
        return false;
    }
    restore(redo_, undo_);
    return true;
}

}  // namespace sk
