// The maze editor's model: a pack of mazes under edit, the cell cursor and
// the brush, painting in strokes, and a bounded undo history. Nothing here
// draws or touches a file, so every edit a player can make is a plain call.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "world/levelpack.h"
#include "world/world.h"

namespace sk {

constexpr int32_t EDITOR_MOST_MAZES = PACK_MOST_MAZES;
// How many steps undo can go back; the oldest are forgotten past it.
constexpr int32_t EDIT_HISTORY_STEPS = 100;

// A maze to start from: the wall ring around open floor.
PackMaze blankMaze(std::string title);

// A pack of one blank maze, for a file that does not exist yet.
LevelPack blankPack();

class MazeEditor {
public:
    // A pack with no maze is given a blank one, and one with too many keeps
    // the first EDITOR_MOST_MAZES, so that there is always a maze to edit.
    explicit MazeEditor(LevelPack pack);

    const LevelPack& pack() const { return pack_; }
    int32_t mazeCount() const { return static_cast<int32_t>(pack_.mazes.size()); }
    int32_t mazeIndex() const { return mazeIndex_; }
    const PackMaze& maze() const { return pack_.mazes[static_cast<size_t>(mazeIndex_)]; }
    // Moves to another maze, clamped to the pack; not an edit.
    void selectMaze(int32_t index);

    int32_t cursorX() const { return cursorX_; }
    int32_t cursorY() const { return cursorY_; }
    // Moves the cursor by a step, or to a cell; it stays on the grid.
    void moveCursor(int32_t dx, int32_t dy);
    void placeCursor(int32_t cx, int32_t cy);

    uint8_t brush() const { return brush_; }
    // Floor, Wall or Tunnel; anything else is ignored.
    void setBrush(uint8_t kind);

    // A stroke is one press of the button and the drag after it: whatever
    // it paints is undone in one step. A stroke that paints nothing leaves
    // no step behind.
    void beginStroke();
    // Paints a cell with the brush, in the open stroke or as a stroke of
    // its own; the cursor follows. False for a cell off the grid or one
    // that already holds the brush.
    bool paint(int32_t cx, int32_t cy);
    void endStroke();
    bool paintAtCursor() { return paint(cursorX_, cursorY_); }

    // A blank maze after the one under edit, which it becomes; false when
    // the pack is full.
    bool addMaze();
    // Takes the maze under edit out of the pack; false for the last one.
    bool removeMaze();

    // The texts. A change is one step to undo, and so is a run of changes
    // to the same text with nothing else between: typing a title is undone
    // whole.
    void setTitle(const std::string& title);
    void setName(const std::string& name);
    void setAuthor(const std::string& author);
    void setDescription(const std::string& description);

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    // Each goes back to the maze that step changed.
    bool undo();
    bool redo();

    // Whether the pack differs from what was last saved (or loaded).
    bool modified() const { return revision_ != savedRevision_; }
    // Typing after a save starts a step of its own, so that undo comes back
    // through the saved state.
    void markSaved() {
        savedRevision_ = revision_;
        typing_ = Field::None;
    }

private:
    struct Step {
        LevelPack pack;
        int32_t mazeIndex;
        int64_t revision;
    };
    enum class Field : int32_t { None, Title, Name, Author, Description };
    // Keeps the state before an edit, once per stroke or run of typing in
    // one field.
    void rememberBeforeEdit(Field field = Field::None);
    // Drops the proofs of mazes from..to-1, which an edit made worthless.
    void dropProofs(int32_t from, int32_t to);
    void restore(std::deque<Step>& from, std::deque<Step>& to);

    LevelPack pack_;
    int32_t mazeIndex_ = 0;
    int32_t cursorX_ = GRID_SIZE / 2;
    int32_t cursorY_ = GRID_SIZE / 2;
    uint8_t brush_ = Wall;
    bool stroke_ = false;
    bool strokeRemembered_ = false;
    Field typing_ = Field::None;  // the field the last step typed in
    std::deque<Step> undo_;
    std::deque<Step> redo_;
    int64_t revision_ = 0;
    int64_t nextRevision_ = 1;
    int64_t savedRevision_ = 0;
};

}  // namespace sk
