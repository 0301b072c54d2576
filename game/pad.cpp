/*
 * Raw button numbers and the stick become one set of padBit flags, padPresses compares those flags
 * with the last look to find what acts, and runPadButton plays one acting button or hands back its
 * menu command. PadReader carries the state from look to look, so padPresses must also see the
 * looks with nothing held, or a release goes unnoticed.
 */
#include "game/pad.h"

#include "game/cursor.h"

namespace sk {

namespace {

constexpr uint32_t DIRECTIONS = padBit(PadButton::Up) | padBit(PadButton::Down) | padBit(PadButton::Left) |
                                padBit(PadButton::Right);

}  // namespace

uint32_t stickButtons(int32_t x, int32_t y) {
    uint32_t buttons = 0;
    if (x <= -STICK_LEAN) {
        buttons |= padBit(PadButton::Left);
    } else if (x >= STICK_LEAN) {
        buttons |= padBit(PadButton::Right);
    }
    if (y <= -STICK_LEAN) {
        buttons |= padBit(PadButton::Up);
    } else if (y >= STICK_LEAN) {
        buttons |= padBit(PadButton::Down);
    }
    return buttons;
}

uint32_t padButtonsHeld(PadLayout layout, uint64_t rawButtons, int32_t stickX, int32_t stickY) {
    uint32_t held = stickButtons(stickX, stickY);
    for (const PadButtonInfo& info : PAD_BUTTONS) {
        // Both columns of the table stay within 0..15, so the shift below fits the 64 bits.
        const int32_t number = layout == PadLayout::Sdl ? info.sdlButton : info.standardButton;
        if ((rawButtons >> number & 1U) != 0) {
            held |= padBit(info.button);
        }
    }
    return held;
}

uint32_t padPresses(PadReader& reader, uint32_t held, uint32_t now) {
    held &= (1U << PAD_BUTTON_COUNT) - 1;
    const uint32_t pressed = held & ~reader.held;
    uint32_t acting = pressed;
    if ((pressed & DIRECTIONS) != 0) {
        // A new direction restarts the wait for those already held: Right pressed at 0 and Up at
        // 250 next act together at 550.
        reader.repeatAt = now + PAD_REPEAT_DELAY_MS;
    } else if ((held & DIRECTIONS) != 0 && static_cast<int32_t>(now - reader.repeatAt) >= 0) {
        // Every direction held repeats together, so a diagonal stays one.
        acting |= held & DIRECTIONS;
        // Counted from now, so a late look gives one repeat and not a burst.
        reader.repeatAt = now + PAD_REPEAT_MS;
    }
    reader.held = held;
    return acting;
}

int32_t runPadButton(Game& game, PadButton button) {
    const int32_t index = static_cast<int32_t>(button);
    if (index < 0 || index >= PAD_BUTTON_COUNT) {
        return 0;
    }
    const PadButtonInfo& info = PAD_BUTTONS[index];
    // The title screen has nothing to pause: Start begins the marked set there.
    if (button == PadButton::Start && game.world.state.idle != 0) {
        runPlayAction(game, PlayAction::PutDown);
        return 0;
    }
    if (info.command != 0) {
        return info.command;
    }
    runPlayAction(game, info.action);
    return 0;
}

}  // namespace sk
