/*
 * Renders a recipe to samples in stages that the caller runs in order: renderRecipe sums the
 * layers into one buffer of doubles, finishSamples turns that buffer into 16-bit samples, and
 * measure and encodeWav read those. A layer is computed sample by sample along a fixed path:
 * pitch, waveform, high-pass, low-pass, then level. Phase, filter memory and random state are
 * locals of renderLayer, so layers share nothing but the mix. Sums may pass 1.0 on the way,
 * because scaling waits until finishSamples has the whole sound.
 */
#include "tools/sounds/synth.h"

#include <algorithm>
#include <cmath>

namespace sk::tools {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double MIN_ATTACK = 0.001;   // even a "hard" start is a millisecond ramp, not a step
constexpr double MIN_RELEASE = 0.002;
constexpr double CLICK_SECONDS = 0.0015;  // how fast one crackle click dies away

// A small generator of our own, so the same seed gives the same noise on
// every compiler and library.
struct Noise {
    uint32_t state;
    // Xorshift can never leave an all-zero state, so seed 0, a layer's default, is swapped for a
    // fixed nonzero one.
    explicit Noise(uint32_t seed) : state(seed != 0 ? seed : 0x6d2b79f5u) {}
    double unit() {  // 0 .. 1
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The upper 24 bits divided by 2^24: the result can be 0 but never reaches 1.
        return static_cast<double>(state >> 8) / 16777216.0;
    }
    double bipolar() { return unit() * 2.0 - 1.0; }
};

// Two-pole state-variable filter (trapezoidal form): stable while its cutoff
// moves every sample, which the sweeps rely on.
struct Filter {
    double ic1 = 0.0;
    double ic2 = 0.0;
    // Returns the low-pass output; `high` receives the high-pass one.
    double run(double in, double hz, double q, double& high) {
        // The tangent runs off to infinity at half the sample rate, so the cutoff stops at 0.45 *
        // 22050 = 9922.5 Hz; even MAX_HZ is held back here.
        const double g = std::tan(PI * std::min(hz, 0.45 * SAMPLE_RATE) / SAMPLE_RATE);
        const double k = 1.0 / q;
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = in - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        // ic1 and ic2 carry the filter's memory into the next sample, so one Filter must serve a
        // single signal, fed in order.
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        high = in - k * v1 - v2;
        return v2;
    }
};

// Softens the jump of a saw or square edge so high notes do not fold back as
// whistles below them.
double polyBlep(double t, double dt) {
    // t is the phase and dt the phase step per sample. The correction climbs from 0 to 1 in the
    // sample before the edge and from -1 back to 0 in the one after. A saw at phase 0 thus gives
    // -1 - (-1) = 0, the middle of its jump. With dt 0 neither branch is taken, so nothing divides
    // by it.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Moves by equal ratios, as the ear hears pitch: 220 to 880 passes 440 halfway. When the ends
// differ, `from` must not be 0.
double sweep(double from, double to, double fraction) {
    return from == to ? from : from * std::pow(to / from, fraction);
}

// The factors multiply, so attack and release may overlap in a short note. With length 0.1 and
// release 0.02 the last factor is 0.5 at t = 0.09, and past the length it stays 0.
double envelope(const Layer& layer, double t, double length) {
    const double attack = std::max(layer.attack, MIN_ATTACK);
    const double release = std::max(layer.release, MIN_RELEASE);
    double level = std::min(t / attack, 1.0);
    if (layer.decay > 0.0) {
        level *= std::exp(-t / layer.decay);
    }
    level *= std::clamp((length - t) / release, 0.0, 1.0);
    return level;
}

void renderLayer(const Recipe& recipe, const Layer& layer, std::vector<double>& mix) {
    const double seconds = layerSeconds(recipe, layer);
    const auto first = static_cast<size_t>(std::lround(layer.at * SAMPLE_RATE));
    // Cuts the layer at the end of the mix: in a one-second sound a layer at 0.9 starts at sample
    // 19845 and gets at most 2205. The inner min keeps the unsigned subtraction from wrapping when
    // the layer starts beyond the end.
    const size_t count = std::min(static_cast<size_t>(std::lround(seconds * SAMPLE_RATE)),
                                  mix.size() - std::min(first, mix.size()));
    Noise noise(layer.seed);
    Filter low;
    Filter high;
    double phase = 0.0;
    // Pitched noise needs a value to hold before its phase first wraps.
    double held = noise.bipolar();
    double click = 0.0;
    const double clickFade = std::exp(-1.0 / (CLICK_SECONDS * SAMPLE_RATE));

    int note = 0;
    double noteStart = 0.0;  // seconds into the layer
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        const double fraction = seconds > 0.0 ? t / seconds : 0.0;

        double hz = sweep(layer.pitchFrom, layer.pitchTo, fraction);
        double noteTime = t;
        double noteLength = seconds;
        if (layer.noteCount > 0) {
            // A loop, since notes shorter than a sample may have to be skipped together. The last
            // note is never left; after its end the envelope keeps it silent.
            while (note + 1 < layer.noteCount && t >= noteStart + layer.notes[note].seconds) {
                noteStart += layer.notes[note].seconds;
                ++note;
            }
            hz = layer.notes[note].hz;
            noteTime = t - noteStart;
            noteLength = layer.notes[note].seconds;
        }
        if (layer.vibratoSemitones > 0.0) {
            hz *= std::pow(2.0, layer.vibratoSemitones / 12.0 * std::sin(2.0 * PI * layer.vibratoRate * t));
        }
        const double step = std::min(hz / SAMPLE_RATE, 0.5);
        // Adding up steps, rather than computing hz * t, keeps the wave continuous while the pitch
        // sweeps or the note changes.
        phase += step;
        const bool wrapped = phase >= 1.0;
        phase -= std::floor(phase);

        double value = 0.0;
        switch (layer.wave) {
        case Wave::Sine:
            value = std::sin(2.0 * PI * phase);
            break;
        case Wave::Triangle:
            value = 4.0 * std::abs(phase - 0.5) - 1.0;
            break;
        case Wave::Saw:
            value = 2.0 * phase - 1.0 - polyBlep(phase, step);
            break;
        case Wave::Square: {
            value = phase < layer.duty ? 1.0 : -1.0;
            value += polyBlep(phase, step);
            value -= polyBlep(std::fmod(phase + 1.0 - layer.duty, 1.0), step);
            // The mean of the pulse is 2 * duty - 1: at duty 0.25 that is -0.5, so the levels
            // become 1.5 and -0.5.
            value -= 2.0 * layer.duty - 1.0;  // an uneven square sits off centre
            break;
        }
        case Wave::Noise:
            // Held noise at 2205 Hz takes a new value every 10 samples.
            if (!layer.hasPitch || wrapped) {
                held = noise.bipolar();
            }
            value = held;
            break;
        case Wave::Crackle:
            // The pitch is the number of clicks per second, scattered at random.
            if (noise.unit() < step) {
                // step serves as the chance of a click in this sample: 100 clicks per second give
                // 100 / 22050, about 0.0045. A new click replaces what is left of the last.
                const double size = 0.4 + 0.6 * noise.unit();
                click = noise.unit() < 0.5 ? -size : size;
            }
            value = click;
            click *= clickFade;
            break;
        }

        double highOut = 0.0;
        if (layer.highpassFrom > 0.0) {
            high.run(value, sweep(layer.highpassFrom, layer.highpassTo, fraction), 0.707, highOut);
            value = highOut;
        }
        if (layer.lowpassFrom > 0.0) {
            // highOut is just a place for the high-pass output, which is dropped here.
            value = low.run(value, sweep(layer.lowpassFrom, layer.lowpassTo, fraction), layer.resonance, highOut);
        }

        double level = layer.gain;
        if (layer.noteCount > 0 && layer.notes[note].hz == 0.0) {
            level = 0.0;
        } else {
            level *= envelope(layer, noteTime, noteLength);
        }
        if (layer.tremoloDepth > 0.0) {
            // Swings between 1 and 1 - tremoloDepth, starting at 1: a depth of 0.4 dips to 0.6.
            level *= 1.0 - layer.tremoloDepth * 0.5 * (1.0 - std::cos(2.0 * PI * layer.tremoloRate * t));
        }
        mix[first + i] += value * level;
    }
}

}  // namespace

std::vector<double> renderRecipe(const Recipe& recipe) {
    std::vector<double> mix(static_cast<size_t>(std::lround(recipe.length * SAMPLE_RATE)), 0.0);
    for (int i = 0; i < recipe.layerCount; ++i) {
        renderLayer(recipe, recipe.layers[i], mix);
    }
    return mix;
}

std::vector<int16_t> finishSamples(std::vector<double> mix) {
    // A gentle high-pass at about 20 Hz: offsets from uneven noise or
    // filters would otherwise waste headroom and thump at the ends.
    const double pole = 1.0 - 2.0 * PI * 20.0 / SAMPLE_RATE;
    double previousIn = 0.0;
    double previousOut = 0.0;
    for (double& sample : mix) {
        const double out = sample - previousIn + pole * previousOut;
        // Must be saved before the sample is overwritten, as the filter works in place and needs
        // the unfiltered input next time round.
        previousIn = sample;
        previousOut = out;
        sample = out;
    }
    // 0.004 * 22050 gives 88 samples at either end. In a sound too short for both fades they
    // overlap and multiply.
    const auto fade = static_cast<size_t>(EDGE_FADE_SECONDS * SAMPLE_RATE);
    const size_t n = mix.size();
    for (size_t i = 0; i < fade && i < n; ++i) {
        const double gain = 0.5 - 0.5 * std::cos(PI * static_cast<double>(i) / fade);
        mix[i] *= gain;
        mix[n - 1 - i] *= gain;
    }
    // Measured after the filter and the fades, since both change the peak.
    double peak = 0.0;
    for (const double sample : mix) {
        peak = std::max(peak, std::abs(sample));
    }
    const double scale = peak > 0.0 ? PEAK_TARGET / peak : 0.0;
    std::vector<int16_t> samples(n);
    for (size_t i = 0; i < n; ++i) {
        const long value = std::lround(mix[i] * scale * 32767.0);
        samples[i] = static_cast<int16_t>(std::clamp(value, -32767L, 32767L));
    }
    return samples;
}

SoundStats measure(const std::vector<int16_t>& samples) {
    SoundStats stats;
    stats.seconds = static_cast<double>(samples.size()) / SAMPLE_RATE;
    if (samples.empty()) {
        return stats;
    }
    int peak = 0;
    double sum = 0.0;
    for (const int16_t sample : samples) {
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
        sum += static_cast<double>(sample) * sample;
    }
    const double rms = std::sqrt(sum / static_cast<double>(samples.size()));
    if (peak > 0) {
        // A peak of 0 has no logarithm, so silence keeps the -200 defaults.
        stats.peakDbfs = 20.0 * std::log10(peak / 32767.0);
        stats.rmsDbfs = 20.0 * std::log10(rms / 32767.0);
    }
    return stats;
}

std::vector<uint8_t> encodeWav(const std::vector<int16_t>& samples) {
    constexpr uint32_t CHANNELS = 1;
    constexpr uint32_t BITS = 16;
    constexpr uint32_t BLOCK = CHANNELS * BITS / 8;
    const auto dataBytes = static_cast<uint32_t>(samples.size() * BLOCK);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    const auto text = [&out](const char* four) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<uint8_t>(four[i]));
        }
    };
    const auto put16 = [&out](uint32_t value) {
        out.push_back(static_cast<uint8_t>(value & 0xff));
        out.push_back(static_cast<uint8_t>((value >> 8) & 0xff));
    };
    const auto put32 = [&put16](uint32_t value) {
        put16(value & 0xffff);
        put16(value >> 16);
    };
    text("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 22050 samples make 44100 data bytes, a size
    // of 44136 and a file of 44144.
    put32(36 + dataBytes);
    text("WAVE");
    text("fmt ");
    put32(16);
    put16(1);  // PCM
    put16(CHANNELS);
    put32(SAMPLE_RATE);
    put32(SAMPLE_RATE * BLOCK);
    put16(BLOCK);
    put16(BITS);
    text("data");
    put32(dataBytes);
    for (const int16_t sample : samples) {
        put16(static_cast<uint16_t>(sample));
    }
    return out;
}

}  // namespace sk::tools
