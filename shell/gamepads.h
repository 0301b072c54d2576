// The window's side of the pad module (gamepad.h): found beside the program
// or in its library folder when first read, and without it no pad at all.
#pragma once

#include <cstdint>

#include "shell/gamepad.h"

namespace sk {

class Gamepads {
public:
    Gamepads() = default;
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;
    ~Gamepads();

    // What the pads hold now as padBit flags, the stick taken as the d-pad;
    // 0 without the module or SDL. `plugged` says whether a pad is there.
    uint32_t held(bool* plugged);

    // Whether the module and SDL answered when first looked for.
    bool available() const { return module_ != nullptr; }

private:
    const GamepadModule* module_ = nullptr;
    bool lookedFor_ = false;
};

}  // namespace sk
