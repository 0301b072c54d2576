// The sound files of the game's events.
#pragma once

#include "world/services.h"
#include "world/world.h"

namespace sk {

constexpr const char* SOUND_WE_WIN = "WEWIN.WAV";
constexpr const char* SOUND_PUT_DOWN = "PUTDOWN.WAV";
constexpr const char* SOUND_GAS = "GAS.WAV";
constexpr const char* SOUND_WELL_DONE = "WELLDONE.WAV";
constexpr const char* SOUND_VICTORY = "VICTORY.WAV";
constexpr const char* SOUND_POISON = "POISON.WAV";
constexpr const char* SOUND_CHOKE = "CHOKE.WAV";
constexpr const char* SOUND_NEW_SEX = "NEWSEX.WAV";
constexpr const char* SOUND_BIRTH = "BIRTH.WAV";
constexpr const char* SOUND_DEATH = "DEATH.WAV";
constexpr const char* SOUND_SEX = "SEX.WAV";
constexpr const char* SOUND_BOMB = "BOMB.WAV";
constexpr const char* SOUND_NUCLEAR = "NUCLEAR.WAV";

constexpr const char* SOUND_FILES[] = {
    SOUND_WE_WIN, SOUND_PUT_DOWN, SOUND_GAS,   SOUND_WELL_DONE, SOUND_VICTORY, SOUND_POISON,  SOUND_CHOKE,
    SOUND_NEW_SEX, SOUND_BIRTH,   SOUND_DEATH, SOUND_SEX,       SOUND_BOMB,    SOUND_NUCLEAR,
};

// Plays a sound file of the program directory. Callers decide whether the
// event is heard (the sound switch, and for some events the view).
inline void playSound(World& world, const char* fileName) {
    world.services->playSound(fileName);
}

}  // namespace sk
