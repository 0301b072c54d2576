// Reading the game pad, whose buttons game/pad_table.h lists. The window
// reads its pads through a module of its own (shell/gamepad.h), the page
// through the browser; both hand the buttons held at each look to a
// PadReader, which says which presses act now, and play them with
// runPadButton.
#pragma once

#include <cstdint>

#include "game/game.h"
#include "game/pad_table.h"

namespace sk {

// The stick counts as the d-pad once it leans past half way.
constexpr int32_t STICK_FULL = 32767;
constexpr int32_t STICK_LEAN = STICK_FULL / 2;

// The d-pad buttons the stick (x right, y down, each -STICK_FULL..STICK_FULL,
// larger values taken as full) stands for.
uint32_t stickButtons(int32_t x, int32_t y);

// Where a button's number comes from: SDL's game controller, or the
// browser's standard gamepad layout.
enum class PadLayout : int32_t { Sdl, Standard };

// The buttons held, as padBit flags, from the layout's button numbers held
// (bit n for button n; numbers the table has not are dropped) and its left
// stick.
uint32_t padButtonsHeld(PadLayout layout, uint64_t rawButtons, int32_t stickX, int32_t stickY);

// A held direction acts once, then again after PAD_REPEAT_DELAY_MS and every
// PAD_REPEAT_MS after that, as a held key does; other buttons act once a press.
constexpr uint32_t PAD_REPEAT_DELAY_MS = 300;
constexpr uint32_t PAD_REPEAT_MS = 90;

struct PadReader {
    uint32_t held = 0;      // the buttons held at the last look
    uint32_t repeatAt = 0;  // when a held direction acts next
};

// Given the buttons held now (padBit flags) at time `now` (ms), the buttons
// that act now: those pressed since the last look, and a direction held
// long enough to repeat. A press and its release between two looks is lost.
uint32_t padPresses(PadReader& reader, uint32_t held, uint32_t now);

// Plays a button in the game, with no dialog open. Returns the menu command
// the button stands for, left to the front end to run as its menu does (so
// that its menus follow), or 0 when the game took care of it or nothing
// was done.
int32_t runPadButton(Game& game, PadButton button);

}  // namespace sk
