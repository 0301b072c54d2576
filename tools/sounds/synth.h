// Turns a parsed recipe into samples and the samples into a WAV file.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/sounds/recipe.h"

namespace sk::tools {

// Loudest sample after normalising: about -1 dBFS, leaving headroom so
// rounding can never reach full scale.
constexpr double PEAK_TARGET = 0.891;  // 10^(-1/20)

// Edges of the whole sound are faded this long so playback never starts or
// stops on a step.
constexpr double EDGE_FADE_SECONDS = 0.004;

// Mixes every layer of the recipe: one value per sample at SAMPLE_RATE,
// round(length * SAMPLE_RATE) of them, not yet normalised.
std::vector<double> renderRecipe(const Recipe& recipe);

// Removes any constant offset, fades the edges and scales the loudest sample
// to PEAK_TARGET, then rounds to 16-bit. An all-silent mix stays silent.
std::vector<int16_t> finishSamples(std::vector<double> mix);

struct SoundStats {
    double seconds = 0.0;
    double peakDbfs = -200.0;  // relative to 32767
    double rmsDbfs = -200.0;
};

SoundStats measure(const std::vector<int16_t>& samples);

// A complete RIFF/WAVE file: PCM, 16-bit, mono, SAMPLE_RATE, little-endian.
std::vector<uint8_t> encodeWav(const std::vector<int16_t>& samples);

}  // namespace sk::tools
