// The game's optional modules (the sound, the game pads): shared libraries
// looked for beside the program in a build and, once installed, in
// <prefix>/lib/skurrow beside <prefix>/bin, wherever the prefix is, so both
// places are found from the program's own folder. A game without one plays
// on without it, and says so once.
#pragma once

#include <QLibrary>
#include <QString>

#include <array>

namespace sk {

using ModulePlaces = std::array<QString, 2>;

// Where the module file `fileName` may be, in the order it is looked for.
ModulePlaces modulePlaces(const char* fileName);

// The line on standard error for a module found in neither place:
// "skurrow: no <what>: cannot load <first> or <second>".
void reportMissingModule(const char* what, const ModulePlaces& places);

// The module the entry function `entryName` of the first place that has one
// gives, or null (and the line above) when none does.
template <typename Module>
const Module* loadModule(const char* fileName, const char* entryName, const char* what) {
    using Entry = const Module* (*)();
    const ModulePlaces places = modulePlaces(fileName);
    for (const QString& path : places) {
        const auto entry = reinterpret_cast<Entry>(QLibrary::resolve(path, entryName));
        if (const Module* module = entry != nullptr ? entry() : nullptr) {
            return module;
        }
    }
    reportMissingModule(what, places);
    return nullptr;
}

}  // namespace sk
