// The sounds of the game's events, and the one place that asks whether the
// player wants to hear them.
#pragma once

#include <cstdint>

#include "world/services.h"
#include "world/world.h"

namespace sk {

enum class Sound : int32_t {
    WeWin,
    PutDown,
    Gas,
    WellDone,
    Victory,
    Poison,
    Choke,
    NewSex,
    Birth,
    Death,
    Sex,
    Bomb,
    Nuclear,
};

// The files of the program directory that hold them, indexed by Sound.
constexpr const char* SOUND_FILES[] = {
    "WEWIN.WAV",  "PUTDOWN.WAV", "GAS.WAV",   "WELLDONE.WAV", "VICTORY.WAV", "POISON.WAV", "CHOKE.WAV",
    "NEWSEX.WAV", "BIRTH.WAV",   "DEATH.WAV", "SEX.WAV",      "BOMB.WAV",    "NUCLEAR.WAV",
};
constexpr int32_t SOUND_COUNT = static_cast<int32_t>(sizeof SOUND_FILES / sizeof SOUND_FILES[0]);
static_assert(SOUND_COUNT == static_cast<int32_t>(Sound::Nuclear) + 1);

constexpr const char* soundFile(Sound sound) {
    return SOUND_FILES[static_cast<int32_t>(sound)];
}

// By file name, for tests and tools that look at what was played.
constexpr const char* SOUND_WE_WIN = soundFile(Sound::WeWin);
constexpr const char* SOUND_PUT_DOWN = soundFile(Sound::PutDown);
constexpr const char* SOUND_GAS = soundFile(Sound::Gas);
constexpr const char* SOUND_WELL_DONE = soundFile(Sound::WellDone);
constexpr const char* SOUND_VICTORY = soundFile(Sound::Victory);
constexpr const char* SOUND_POISON = soundFile(Sound::Poison);
constexpr const char* SOUND_CHOKE = soundFile(Sound::Choke);
constexpr const char* SOUND_NEW_SEX = soundFile(Sound::NewSex);
constexpr const char* SOUND_BIRTH = soundFile(Sound::Birth);
constexpr const char* SOUND_DEATH = soundFile(Sound::Death);
constexpr const char* SOUND_SEX = soundFile(Sound::Sex);
constexpr const char* SOUND_BOMB = soundFile(Sound::Bomb);
constexpr const char* SOUND_NUCLEAR = soundFile(Sound::Nuclear);

// Plays the sound of an event when the sound switch is on. Some events are
// heard only when they happen in view; their callers decide that.
inline void playSound(World& world, Sound sound) {
    if (world.options.soundOn == 1) {
        world.services->playSound(soundFile(sound));
    }
}

}  // namespace sk
