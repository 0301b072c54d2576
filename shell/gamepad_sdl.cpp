// The game pad module: SDL's game controllers behind the table of
// gamepad.h. Built as a module of its own, loaded by the program at run
// time and never linked into it.
#include "shell/gamepad.h"

#include <SDL.h>

#include <cstdio>

#include "game/pad_table.h"

namespace sk {

namespace {

// The pad table names SDL's buttons by number; they must be SDL's own.
constexpr bool tableMatchesSdl() {
    constexpr int32_t sdl[PAD_BUTTON_COUNT] = {
        SDL_CONTROLLER_BUTTON_A,
        SDL_CONTROLLER_BUTTON_B,
        SDL_CONTROLLER_BUTTON_BACK,
        SDL_CONTROLLER_BUTTON_START,
        SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
        SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
        SDL_CONTROLLER_BUTTON_DPAD_UP,
        SDL_CONTROLLER_BUTTON_DPAD_DOWN,
        SDL_CONTROLLER_BUTTON_DPAD_LEFT,
        SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
    };
    for (int32_t i = 0; i < PAD_BUTTON_COUNT; ++i) {
        if (PAD_BUTTONS[i].sdlButton != sdl[i]) {
            return false;
        }
    }
    return true;
}
static_assert(tableMatchesSdl(), "the pad table's SDL button numbers are not SDL's");

constexpr int32_t MAX_PADS = 8;
SDL_GameController* pads[MAX_PADS] = {};

void takeUp(int32_t deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) {
        return;
    }
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (pad == nullptr) {
        return;
    }
    for (SDL_GameController*& slot : pads) {
        if (slot == pad) {
            SDL_GameControllerClose(pad);  // already taken up: SDL counted this open
            return;
        }
    }
    for (SDL_GameController*& slot : pads) {
        if (slot == nullptr) {
            slot = pad;
            return;
        }
    }
    SDL_GameControllerClose(pad);
}

void letGo(SDL_JoystickID id) {
    for (SDL_GameController*& slot : pads) {
        if (slot != nullptr && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(slot)) == id) {
            SDL_GameControllerClose(slot);
            slot = nullptr;
        }
    }
}

bool openPads() {
    // The program is Qt's: SDL keeps off its signals and needs no window of
    // its own to hear the pads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_Init(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "skurrow: no game pads: %s\n", SDL_GetError());
        return false;
    }
    // Pads already plugged in are announced as added by the first look.
    return true;
}

void readPads(GamepadState* state) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_CONTROLLERDEVICEADDED) {
            takeUp(event.cdevice.which);
        } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
            letGo(event.cdevice.which);
        }
    }
    *state = GamepadState{};
    for (SDL_GameController* pad : pads) {
        if (pad == nullptr) {
            continue;
        }
        ++state->pads;
        for (int32_t button = 0; button < SDL_CONTROLLER_BUTTON_MAX && button < 64; ++button) {
            if (SDL_GameControllerGetButton(pad, static_cast<SDL_GameControllerButton>(button)) != 0) {
                state->buttons |= uint64_t{1} << button;
            }
        }
        // The pad leaning furthest steers.
        const int64_t x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
        const int64_t y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
        const int64_t steerX = state->stickX;
        const int64_t steerY = state->stickY;
        if (x * x + y * y > steerX * steerX + steerY * steerY) {
            state->stickX = static_cast<int32_t>(x);
            state->stickY = static_cast<int32_t>(y);
        }
    }
}

void closePads() {
    for (SDL_GameController*& slot : pads) {
        if (slot != nullptr) {
            SDL_GameControllerClose(slot);
            slot = nullptr;
        }
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

constexpr GamepadModule MODULE = {openPads, readPads, closePads};

}  // namespace

}  // namespace sk

extern "C" __attribute__((visibility("default"))) const sk::GamepadModule* skurrowGamepad() {
    return &sk::MODULE;
}
