// Whether the bytes of a WAV file hold sound that every audio output plays:
// the check a sound file passes before it is handed to a sound effect. Plain
// C++ over a buffer, with no file or Qt in sight, so that any damaged file
// can be tried on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace sk {

// What we play: PCM of 8 or 16 bits, mono or stereo, at a rate that every
// output takes. An audio output given a rate far below it divides by zero
// while sizing its buffer, so such a file must not get that far.
constexpr int32_t WAVE_LOWEST_RATE = 8000;
constexpr int32_t WAVE_HIGHEST_RATE = 96000;
// No file of ours holds more than a handful of chunks before its samples; a
// file of a million empty chunks is not a sound.
constexpr int32_t WAVE_MOST_CHUNKS = 64;

struct WaveCheck {
    bool playable = false;
    std::string problem;  // why not, in a few words, when not playable
    // The format and where the samples lie, when playable.
    int32_t channels = 0;
    int32_t sampleRate = 0;
    int32_t bitsPerSample = 0;
    size_t dataOffset = 0;
    size_t dataBytes = 0;
};

// Checks a whole WAV file held in `bytes`. Reads nothing outside
// [bytes, bytes + size); `bytes` may be null when `size` is 0.
WaveCheck checkWave(const uint8_t* bytes, size_t size);

}  // namespace sk
