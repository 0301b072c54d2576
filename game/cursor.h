// Play without the pen: what a play key or a pad button does, and the cell
// cursor those presses drive. The cursor is the player's pointer, not part
// of the game: a move that takes it past the view's edge scrolls the view,
// and putting down taps its cell, both through the game's one door, so that
// a recording of keyboard or pad play holds exactly what the game took.
#pragma once

#include <cstdint>

#include "game/game.h"
#include "game/play_action.h"

namespace sk {

// Does what the action asks. A cursor that is hidden, or left outside the
// view (by a zoom, a new level), first shows on the view's middle cell; the
// press that shows it does nothing else. False when nothing was taken: no
// game in play for a play action, the level end or a question holding the
// game, an action that is none.
bool runPlayAction(Game& game, PlayAction action, int32_t slot = 0);

// The pen was used: the cursor hides until a key or the pad moves it again.
void hideCursor(Game& game);

// Where the cursor shows on the client picture, for a play field showing the
// world from (viewX, viewY): its top-left corner and side; on the title
// screen, the square round the marked set's icon. `shown` is false while it
// is hidden.
struct CursorBox {
    bool shown = false;
    int32_t left = 0;
    int32_t top = 0;
    int32_t size = 0;
};
CursorBox cursorBox(const Game& game, int32_t viewX, int32_t viewY);

}  // namespace sk
