// What a play key or a pad button asks of the game, apart from the menu's
// commands (game/cursor.h plays them).
#pragma once

#include <cstdint>

namespace sk {

enum class PlayAction : int32_t {
    None,
    SelectSlot,    // the panel slot given with it, as a tap on the panel does
    PreviousSlot,  // the slot left of the chosen one, from the first round to the last
    NextSlot,      // the slot right of it, from the last round to the first
    CursorLeft,    // one cell; on the title screen, the set icon to the left
    CursorRight,
    CursorUp,
    CursorDown,
    PutDown,  // the chosen object on the cursor's cell; on the title screen, the set marked
};

}  // namespace sk
