// The game pad's buttons and what each does, in play and in a dialog: one
// table that both front ends and the help read. Plain constants, so that the
// window's pad module checks its SDL numbers against SDL's own header.
#pragma once

#include <cstdint>

#include "game/menu_commands.h"
#include "game/play_action.h"

namespace sk {

// The buttons the game uses, named by where they sit on the usual pad
// (A the lowest of the four face buttons, B the right one).
enum class PadButton : int32_t {
    A,
    B,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    Up,
    Down,
    Left,
    Right,
};
constexpr int32_t PAD_BUTTON_COUNT = 10;

constexpr uint32_t padBit(PadButton button) {
    return 1U << static_cast<int32_t>(button);
}

// What a button says to a dialog.
enum class PadAnswer : int32_t {
    None,
    Accept,   // the default button: OK, Yes
    Decline,  // No, Cancel, Close
};

struct PadButtonInfo {
    PadButton button;
    const char* name;        // as the help names it
    int32_t sdlButton;       // its SDL_GameControllerButton
    int32_t standardButton;  // its index in the browser's standard gamepad layout
    PlayAction action;       // in play, or a command: not both
    int32_t command;         // a menu command, or 0
    PadAnswer answer;        // in a dialog
    const char* does;        // what it does, for the help
};

// One row a button, in PadButton order.
inline constexpr PadButtonInfo PAD_BUTTONS[PAD_BUTTON_COUNT] = {
    {PadButton::A, "A", 0, 0, PlayAction::PutDown, 0, PadAnswer::Accept,
     "puts the chosen object down on the cursor; answers OK or Yes"},
    {PadButton::B, "B", 1, 1, PlayAction::None, 0, PadAnswer::Decline, "answers No or Cancel, closes a dialog"},
    {PadButton::Back, "Back", 4, 8, PlayAction::None, CMD_ABORT, PadAnswer::None, "aborts the game (after asking)"},
    {PadButton::Start, "Start", 6, 9, PlayAction::None, CMD_PAUSE, PadAnswer::Accept,
     "pauses and resumes; on the title screen, starts the set"},
    {PadButton::LeftShoulder, "Left shoulder", 9, 4, PlayAction::PreviousSlot, 0, PadAnswer::None,
     "chooses the object to the left"},
    {PadButton::RightShoulder, "Right shoulder", 10, 5, PlayAction::NextSlot, 0, PadAnswer::None,
     "chooses the object to the right"},
    {PadButton::Up, "D-pad up", 11, 12, PlayAction::CursorUp, 0, PadAnswer::None, "moves the cursor up"},
    {PadButton::Down, "D-pad down", 12, 13, PlayAction::CursorDown, 0, PadAnswer::None, "moves the cursor down"},
    {PadButton::Left, "D-pad left", 13, 14, PlayAction::CursorLeft, 0, PadAnswer::None,
     "moves the cursor left; on the title screen, chooses the set"},
    {PadButton::Right, "D-pad right", 14, 15, PlayAction::CursorRight, 0, PadAnswer::None,
     "moves the cursor right; on the title screen, chooses the set"},
};

}  // namespace sk
