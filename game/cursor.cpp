#include "game/cursor.h"

#include <algorithm>

#include "game/input.h"
#include "render/layout.h"

namespace sk {

namespace {

constexpr int32_t SET_COUNT = 4;
// The title screen's mark goes round a set icon this far out.
constexpr int32_t TITLE_MARK_GAP = 2;

// The world rows the play field shows: the client below the menu bar and
// above the panel.
int32_t shownRows(const Game& game) {
    return game.world.state.viewHeight - game.commandBarHeight - PANEL_HEIGHT;
}

// How far the view must move for the cell to show whole, on one axis.
int32_t followBy(int32_t cellStart, int32_t viewStart, int32_t viewLength) {
    if (cellStart < viewStart) {
        return cellStart - viewStart;
    }
    const int32_t overshoot = cellStart + CELL_SIZE - (viewStart + viewLength);
    return overshoot > 0 ? overshoot : 0;
}

bool cellInView(const Game& game, int32_t cellX, int32_t cellY) {
    const GameState& state = game.world.state;
    return followBy(cellX * CELL_SIZE, state.viewX, state.viewWidth) == 0 &&
           followBy(cellY * CELL_SIZE, state.viewY, shownRows(game)) == 0;
}

// Shows the cursor on the cell in the middle of the view when it is hidden
// or the view has left it; true when it had to.
bool bringIntoView(Game& game) {
    CellCursor& cursor = game.cursor;
    if (cursor.shown && cellInView(game, cursor.cellX, cursor.cellY)) {
        return false;
    }
    const GameState& state = game.world.state;
    cursor.shown = true;
    cursor.cellX = std::clamp((state.viewX + state.viewWidth / 2) / CELL_SIZE, 0, GRID_SIZE - 1);
    cursor.cellY = std::clamp((state.viewY + shownRows(game) / 2) / CELL_SIZE, 0, GRID_SIZE - 1);
    return true;
}

void moveCursor(Game& game, int32_t dx, int32_t dy) {
    if (bringIntoView(game)) {
        return;
    }
    CellCursor& cursor = game.cursor;
    cursor.cellX = std::clamp(cursor.cellX + dx, 0, GRID_SIZE - 1);
    cursor.cellY = std::clamp(cursor.cellY + dy, 0, GRID_SIZE - 1);
    const GameState& state = game.world.state;
    const int32_t scrollX = followBy(cursor.cellX * CELL_SIZE, state.viewX, state.viewWidth);
    const int32_t scrollY = followBy(cursor.cellY * CELL_SIZE, state.viewY, shownRows(game));
    if (scrollX != 0 || scrollY != 0) {
        applyInput(game, GameInput{InputKind::ScrollBy, scrollX, scrollY});
    }
}

// On the title screen the cursor marks a set icon, and putting down starts
// that set.
bool runOnTitleScreen(Game& game, PlayAction action) {
    CellCursor& cursor = game.cursor;
    const int32_t step = action == PlayAction::CursorLeft ? -1 : action == PlayAction::CursorRight ? 1 : 0;
    if (step != 0) {
        if (cursor.shown) {
            cursor.set = std::clamp(cursor.set + step, 0, SET_COUNT - 1);
        }
        cursor.shown = true;
        return true;
    }
    if (action != PlayAction::PutDown) {
        return false;
    }
    if (!cursor.shown) {
        cursor.shown = true;
        return true;
    }
    // The game's cursor shows again with the first key of the game.
    cursor.shown = false;
    return applyInput(game, GameInput{InputKind::StartSet, cursor.set});
}

}  // namespace

bool runPlayAction(Game& game, PlayAction action, int32_t slot) {
    if (levelEndRunning(game) || game.flow.question != Question::None || game.flow.startingSet >= 0) {
        return false;
    }
    if (game.world.state.idle != 0) {
        return runOnTitleScreen(game, action);
    }
    const int32_t chosen = game.world.state.selectedKind;
    switch (action) {
    case PlayAction::None:
        return false;
    case PlayAction::SelectSlot:
        return applyInput(game, GameInput{InputKind::SelectSlot, slot});
    case PlayAction::PreviousSlot:
        return applyInput(game, GameInput{InputKind::SelectSlot, (chosen + OBJECT_KINDS - 1) % OBJECT_KINDS});
    case PlayAction::NextSlot:
        return applyInput(game, GameInput{InputKind::SelectSlot, (chosen + 1) % OBJECT_KINDS});
    case PlayAction::CursorLeft:
        moveCursor(game, -1, 0);
        return true;
    case PlayAction::CursorRight:
        moveCursor(game, 1, 0);
        return true;
    case PlayAction::CursorUp:
        moveCursor(game, 0, -1);
        return true;
    case PlayAction::CursorDown:
        moveCursor(game, 0, 1);
        return true;
    case PlayAction::PutDown:
        if (bringIntoView(game)) {
            return true;
        }
        // The middle of the cell, where a pen's tap would most surely land.
        return applyInput(game, GameInput{InputKind::Tap, game.cursor.cellX * CELL_SIZE + CELL_SIZE / 2,
                                          game.cursor.cellY * CELL_SIZE + CELL_SIZE / 2});
    }
    return false;
}

void hideCursor(Game& game) {
    game.cursor.shown = false;
}

CursorBox cursorBox(const Game& game, int32_t viewX, int32_t viewY) {
    const CellCursor& cursor = game.cursor;
    if (!cursor.shown) {
        return {};
    }
    const GameState& state = game.world.state;
    if (state.idle != 0) {
        // Round the icon, leaving its picture whole.
        return CursorBox{true, setIconLeft(cursor.set, state.viewWidth) - TITLE_MARK_GAP,
                         setIconTop(state.viewHeight) - TITLE_MARK_GAP, SET_ICON_SIZE + 2 * TITLE_MARK_GAP};
    }
    return CursorBox{true, cursor.cellX * CELL_SIZE - viewX, cursor.cellY * CELL_SIZE - viewY + game.commandBarHeight,
                     CELL_SIZE};
}

}  // namespace sk
