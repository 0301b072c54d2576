// The window's sound effects live in a module of their own beside the
// program. The program links no audio library: it loads the module, and the
// audio libraries behind it, only after its window has shown its first
// picture, so they never stand between the start and that picture. Both
// sides include this header; the program finds the module's one entry point
// by its name and reaches everything else through the table it returns.
#pragma once

class QSoundEffect;

namespace sk {

struct SoundEffectsModule {
    // An effect for the WAV file at a path, its samples being read in the
    // background from now on; null when the file cannot be read or holds no
    // sound that would play (garbage, a header or samples cut short).
    QSoundEffect* (*open)(const char* path);
    // Whether the effect's samples are read and it plays at once.
    bool (*ready)(const QSoundEffect* effect);
    void (*play)(QSoundEffect* effect);
    void (*stop)(QSoundEffect* effect);
    void (*close)(QSoundEffect* effect);
};

// The name of the module's entry point, a C function taking nothing and
// returning the module's table.
constexpr const char* SOUND_EFFECTS_ENTRY = "skurrowSoundEffects";
using SoundEffectsEntry = const SoundEffectsModule* (*)();

}  // namespace sk
