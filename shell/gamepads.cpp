/*
 * Looks for the pad module at the first call of held, and from then on turns each reading of the
 * pads into button flags.
 */
#include "shell/gamepads.h"

#include "game/pad.h"
#include "shell/modules.h"

namespace sk {

Gamepads::~Gamepads() {
    if (module_ != nullptr) {
        module_->close();
    }
}

uint32_t Gamepads::held(bool* plugged) {
    *plugged = false;
    if (!lookedFor_) {
        // Set before the attempt, so that a failed load is not tried again at each later call.
        lookedFor_ = true;
        const GamepadModule* found = loadModule<GamepadModule>(SKURROW_GAMEPAD_MODULE, GAMEPAD_ENTRY, "game pads");
        if (found != nullptr && found->open()) {
            module_ = found;
        }
    }
    if (module_ == nullptr) {
        return 0;
    }
    GamepadState state;
    module_->read(&state);
    *plugged = state.pads > 0;
    return padButtonsHeld(PadLayout::Sdl, state.buttons, state.stickX, state.stickY);
}

}  // namespace sk
