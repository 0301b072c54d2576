// A sound recipe: a few layered voices (an oscillator or noise, a pitch
// sweep or a tune, an envelope, filters) described in a small text format.
// The format is documented in data/sounds/README.md.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sk::tools {

constexpr int SAMPLE_RATE = 22050;
constexpr int MAX_LAYERS = 12;
constexpr int MAX_NOTES = 48;
constexpr double MAX_SOUND_SECONDS = 3.0;
constexpr double MIN_HZ = 1.0;
constexpr double MAX_HZ = 10000.0;  // keeps every voice well below half the sample rate

enum class Wave : uint8_t { Sine, Square, Triangle, Saw, Noise, Crackle };

// One note of a tune; a frequency of 0 is a rest.
struct Note {
    double hz = 0.0;
    double seconds = 0.0;
};

struct Layer {
    Wave wave = Wave::Sine;
    double at = 0.0;        // where the layer starts in the sound
    double length = -1.0;   // negative: runs to the end of the sound (or the length of its tune)
    double pitchFrom = 440.0;
    double pitchTo = 440.0;
    bool hasPitch = false;  // noise without a pitch is white; with one it is held at that rate
    Note notes[MAX_NOTES] = {};
    int noteCount = 0;
    double attack = 0.0;    // linear rise, applied per note in a tune
    double decay = 0.0;     // exponential time constant; 0 holds the level
    double release = 0.0;   // linear fall at the end
    double gain = 1.0;
    double lowpassFrom = 0.0;  // 0: no filter
    double lowpassTo = 0.0;
    double highpassFrom = 0.0;
    double highpassTo = 0.0;
    double resonance = 0.707;
    double vibratoRate = 0.0;
    double vibratoSemitones = 0.0;
    double tremoloRate = 0.0;
    double tremoloDepth = 0.0;
    double duty = 0.5;
    uint32_t seed = 0;
};

struct Recipe {
    double length = 0.0;
    Layer layers[MAX_LAYERS] = {};
    int layerCount = 0;
};

// Parses a recipe. Returns an empty string on success, otherwise
// "line N: what is wrong" (line 0 for faults of the whole recipe). On failure
// `out` holds whatever was read so far and must not be rendered.
std::string parseRecipe(std::string_view text, Recipe& out);

// Seconds a layer sounds for, once the recipe has been parsed.
double layerSeconds(const Recipe& recipe, const Layer& layer);

}  // namespace sk::tools
