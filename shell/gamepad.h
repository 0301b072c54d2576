// The window's game pads are read by a module of its own beside the program,
// through SDL's game controller API. The program links no SDL: it loads the
// module, and SDL behind it, only once its window shows, so a machine
// without SDL starts and plays the game with the mouse and the keys alone.
// Both sides include this header; the program finds the module's one entry
// point by its name and reaches everything else through the table it returns.
#pragma once

#include <cstdint>

namespace sk {

// What the pads hold at one look, every pad plugged in taken together.
struct GamepadState {
    int32_t pads = 0;      // how many are plugged in
    uint64_t buttons = 0;  // bit n: SDL game controller button n is held
    int32_t stickX = 0;    // the left stick, -32768..32767, right positive
    int32_t stickY = 0;    // down positive
};

struct GamepadModule {
    // Starts reading pads. False, with a line on the standard error saying
    // why, when SDL's game controllers cannot be had here.
    bool (*open)();
    // Looks at the pads now; pads plugged in or out since the last look are
    // taken up or let go.
    void (*read)(GamepadState* state);
    void (*close)();
};

// The name of the module's entry point, a C function taking nothing and
// returning the module's table.
constexpr const char* GAMEPAD_ENTRY = "skurrowGamepad";
using GamepadEntry = const GamepadModule* (*)();

}  // namespace sk
