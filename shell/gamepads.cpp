#include "shell/gamepads.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QString>

#include <cstdio>

#include "game/pad.h"

namespace sk {

Gamepads::~Gamepads() {
    if (module_ != nullptr) {
        module_->close();
    }
}

uint32_t Gamepads::held(bool* plugged) {
    *plugged = false;
    if (!lookedFor_) {
        lookedFor_ = true;
        // Beside the program in a build, in <prefix>/lib/skurrow once
        // installed, as the sound module.
        const QString programDir = QCoreApplication::applicationDirPath();
        const QString places[] = {
            programDir + QStringLiteral("/" SKURROW_GAMEPAD_MODULE),
            QDir::cleanPath(programDir + QStringLiteral("/../lib/skurrow/" SKURROW_GAMEPAD_MODULE)),
        };
        const GamepadModule* found = nullptr;
        for (const QString& path : places) {
            const auto entry = reinterpret_cast<GamepadEntry>(QLibrary::resolve(path, GAMEPAD_ENTRY));
            found = entry != nullptr ? entry() : nullptr;
            if (found != nullptr) {
                break;
            }
        }
        if (found == nullptr) {
            std::fprintf(stderr, "skurrow: no game pads: cannot load %s or %s\n", qPrintable(places[0]),
                         qPrintable(places[1]));
        } else if (found->open()) {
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
