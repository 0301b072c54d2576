// The sound effects the build leaves beside the program, and the synthesiser
// that makes them from their recipes.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "tools/sounds/recipe.h"
#include "tools/sounds/synth.h"

namespace {

using sk::tools::Recipe;

// --- An independent WAV reader, so the files are checked against the format
// rather than against our own writer.

uint32_t le16(const std::vector<uint8_t>& b, size_t at) {
    // The low byte comes first, so 0x22 0x56 reads as 0x5622, which is 22050. Nothing is checked
    // here: the caller must know that at + 1 lies inside b.
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8;
}

// Joins two 16-bit halves, low half first, and so needs four readable bytes from at.
uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return le16(b, at) | le16(b, at + 2) << 16;
}

// Filled by readWav as it meets the chunks. The numbers stay 0 until a fmt chunk has been read, so
// they mean something only after readWav has returned an empty string.
struct Wav {
    uint32_t format = 0;
    uint32_t channels = 0;
    uint32_t rate = 0;
    uint32_t byteRate = 0;
    uint32_t blockAlign = 0;
    uint32_t bits = 0;
    std::vector<int16_t> samples;
};

// Returns an empty string when the bytes are a well-formed RIFF/WAVE file
// with one fmt and one data chunk whose sizes agree with the file's length.
std::string readWav(const std::vector<uint8_t>& b, Wav& wav) {
    // The length test must come first, because the two tags and the size field reach up to byte
    // 11.
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
        return "no RIFF/WAVE header";
    }
    // The stored size leaves out the 8 bytes of the tag and the size itself: a 48-byte file says
    // 40.
    if (le32(b, 4) != b.size() - 8) {
        return "RIFF size " + std::to_string(le32(b, 4)) + " but the file holds " + std::to_string(b.size() - 8);
    }
    bool haveFormat = false;
    bool haveData = false;
    size_t at = 12;
    while (at < b.size()) {
        // The loop condition keeps at below b.size(), so this unsigned subtraction cannot wrap.
        // Eight bytes are the chunk's id and its size.
        if (b.size() - at < 8) {
            return "truncated chunk header";
        }
        const std::string id(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
        const uint32_t size = le32(b, at + 4);
        at += 8;
        // After this check every read inside the chunk stays within b. The check above left at no
        // greater than b.size(), so the subtraction cannot wrap here either.
        if (size > b.size() - at) {
            return "chunk '" + id + "' runs past the end of the file";
        }
        if (id == "fmt ") {
            // The fields below reach up to byte 15 of the chunk. A longer fmt chunk is accepted
            // and its tail skipped.
            if (size < 16) {
                return "fmt chunk too short";
            }
            wav.format = le16(b, at);
            wav.channels = le16(b, at + 2);
            wav.rate = le32(b, at + 4);
            wav.byteRate = le32(b, at + 8);
            wav.blockAlign = le16(b, at + 12);
            wav.bits = le16(b, at + 14);
            haveFormat = true;
        } else if (id == "data") {
            if (size % 2 != 0) {
                return "odd data length";
            }
            for (size_t i = 0; i < size; i += 2) {
                // The cast brings back the sign: 0xfffe becomes -2.
                wav.samples.push_back(static_cast<int16_t>(le16(b, at + i)));
            }
            haveData = true;
        }
        // Chunks start on even offsets, and the pad byte after an odd one is not counted in its
        // size, so a size of 5 moves on by 6. Chunks with other ids are stepped over here without
        // being read.
        at += size + (size & 1);
    }
    if (!haveFormat || !haveData) {
        return "missing fmt or data chunk";
    }
    return {};
}

// Each sample is widened to int before abs, so -32768 gives 32768 instead of overflowing. An empty
// vector gives 0.
int peakOf(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (const int16_t s : samples) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    return peak;
}

// Root mean square level in decibels relative to 32767. The added 1e-12 keeps log10 away from
// zero, so pure silence comes out near -240 instead of minus infinity. Squares are summed as
// doubles, which a long sound cannot overflow.
double rmsDbfs(const std::vector<int16_t>& samples) {
    double sum = 0.0;
    for (const int16_t s : samples) {
        sum += static_cast<double>(s) * s;
    }
    return 20.0 * std::log10(std::sqrt(sum / static_cast<double>(samples.size())) / 32767.0 + 1e-12);
}

// Frequency estimated from rising zero crossings over [from, to) seconds.
double crossingHz(const std::vector<int16_t>& samples, double from, double to) {
    const auto first = static_cast<size_t>(from * sk::tools::SAMPLE_RATE);
    const auto last = std::min(samples.size(), static_cast<size_t>(to * sk::tools::SAMPLE_RATE));
    int rising = 0;
    // Starts one past first so that samples[i - 1] exists even when the window opens at 0.
    for (size_t i = first + 1; i < last; ++i) {
        // A sample of exactly 0 counts as already risen, so a wave that touches 0 on its way up is
        // counted once.
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            ++rising;
        }
    }
    // Only whole crossings are counted, so the result moves in steps of one over the window's
    // length: 2.5 Hz for 0.4 seconds, 10 Hz for 0.1 seconds.
    return rising / (to - from);
}

// --- The built files

struct BuiltSound {
    const char* file;
    // The sound must be strictly shorter than this; the lower limit of 0.1 seconds is shared by
    // all files.
    double maxSeconds;
};

// GoogleTest finds this overload through the argument's namespace and prints the file name for a
// parameter instead of its raw bytes.
void PrintTo(const BuiltSound& sound, std::ostream* out) {
    *out << sound.file;
}

class BuiltSoundTest : public testing::TestWithParam<BuiltSound> {};

TEST_P(BuiltSoundTest, IsShortNormalisedMonoPcmWithoutClicks) {
    const BuiltSound& sound = GetParam();
    const std::string path = std::string(SKURROW_BIN_DIR) + "/" + sound.file;
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path << " was not built";
    // The extra parentheses round the first iterator keep the line from being parsed as a function
    // declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    Wav wav;
    const std::string problem = readWav(bytes, wav);
    // Stops here on a bad file, since the fields checked below would be left at zero or half
    // filled.
    ASSERT_EQ(problem, "") << sound.file;
    EXPECT_EQ(wav.format, 1u) << "PCM";
    EXPECT_EQ(wav.channels, 1u);
    EXPECT_EQ(wav.rate, 22050u);
    EXPECT_EQ(wav.bits, 16u);
    EXPECT_EQ(wav.blockAlign, 2u);
    EXPECT_EQ(wav.byteRate, 44100u);

    // With one channel a sample is a whole frame, so the count over the rate is the playing time.
    const double seconds = static_cast<double>(wav.samples.size()) / wav.rate;
    EXPECT_GT(seconds, 0.1);
    EXPECT_LT(seconds, sound.maxSeconds);

    // Normalised to about -1 dBFS: loud, yet clear of full scale.
    const int peak = peakOf(wav.samples);
    // -1 dBFS is about 0.891 * 32767 = 29200. The two limits allow roughly -2 to -0.2 dBFS.
    EXPECT_GT(peak, 26000);
    EXPECT_LT(peak, 32000);
    // A lone spike in silence would pass the peak check but not this one.
    EXPECT_GT(rmsDbfs(wav.samples), -30.0);

    // Starts and ends at rest, so playback neither begins nor stops with a click.
    ASSERT_GE(wav.samples.size(), 2u);
    // 300 is under one percent of full scale, a step too small to stand out as a click.
    EXPECT_LE(std::abs(wav.samples.front()), 300);
    EXPECT_LE(std::abs(wav.samples.back()), 300);
}

INSTANTIATE_TEST_SUITE_P(
    AllThirteen, BuiltSoundTest,
    testing::Values(BuiltSound{"WEWIN.WAV", 3.0}, BuiltSound{"PUTDOWN.WAV", 1.0}, BuiltSound{"GAS.WAV", 1.0},
                    BuiltSound{"WELLDONE.WAV", 3.0}, BuiltSound{"VICTORY.WAV", 3.0},
                    BuiltSound{"POISON.WAV", 1.0}, BuiltSound{"CHOKE.WAV", 1.0}, BuiltSound{"NEWSEX.WAV", 1.0},
                    BuiltSound{"BIRTH.WAV", 1.0}, BuiltSound{"DEATH.WAV", 1.0}, BuiltSound{"SEX.WAV", 1.0},
                    BuiltSound{"BOMB.WAV", 1.0}, BuiltSound{"NUCLEAR.WAV", 1.0}),
    [](const testing::TestParamInfo<BuiltSound>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so the part from
        // the dot on is dropped: GAS.WAV becomes GAS. The stems must differ from one another,
        // because duplicate names are refused.
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

// --- The recipe parser

TEST(SoundRecipe, ReadsEveryStatement) {
    // The text mixes both kinds of line end, a comment line, a trailing comment, and tab and space
    // indents, so all of these must be harmless to the parser.
    const char* text =
        "# a test sound\r\n"
        "sound 1.5\r\n"
        "layer noise   # the first layer\n"
        "\tat 0.25\n"
        "\tfor 0.5\n"
        "\tpitch 200 800\n"
        "\tattack 0.01\n"
        "\tdecay 0.2\n"
        "\trelease 0.05\n"
        "\tgain 0.5\n"
        "\tlowpass 3000 300\n"
        "\thighpass 100\n"
        "\tresonance 2\n"
        "\tvibrato 6 0.5\n"
        "\ttremolo 12 0.75\n"
        "\tseed 4294967295\n"
        "layer square\n"
        "  duty 0.25\n"
        "  notes A4:0.25 C#5:0.125\n"
        "  notes R:0.1 Bb3:0.5\n";
    Recipe recipe;
    ASSERT_EQ(sk::tools::parseRecipe(text, recipe), "");
    EXPECT_DOUBLE_EQ(recipe.length, 1.5);
    ASSERT_EQ(recipe.layerCount, 2);

    const sk::tools::Layer& noise = recipe.layers[0];
    EXPECT_EQ(noise.wave, sk::tools::Wave::Noise);
    EXPECT_DOUBLE_EQ(noise.at, 0.25);
    EXPECT_DOUBLE_EQ(sk::tools::layerSeconds(recipe, noise), 0.5);
    EXPECT_TRUE(noise.hasPitch);
    EXPECT_DOUBLE_EQ(noise.pitchFrom, 200.0);
    EXPECT_DOUBLE_EQ(noise.pitchTo, 800.0);
    EXPECT_DOUBLE_EQ(noise.attack, 0.01);
    EXPECT_DOUBLE_EQ(noise.decay, 0.2);
    EXPECT_DOUBLE_EQ(noise.release, 0.05);
    EXPECT_DOUBLE_EQ(noise.gain, 0.5);
    EXPECT_DOUBLE_EQ(noise.lowpassFrom, 3000.0);
    EXPECT_DOUBLE_EQ(noise.lowpassTo, 300.0);
    EXPECT_DOUBLE_EQ(noise.highpassFrom, 100.0);
    // The recipe gives highpass one value only, which must serve as both ends of the sweep;
    // lowpass above has two.
    EXPECT_DOUBLE_EQ(noise.highpassTo, 100.0);
    EXPECT_DOUBLE_EQ(noise.resonance, 2.0);
    EXPECT_DOUBLE_EQ(noise.vibratoRate, 6.0);
    EXPECT_DOUBLE_EQ(noise.vibratoSemitones, 0.5);
    EXPECT_DOUBLE_EQ(noise.tremoloRate, 12.0);
    EXPECT_DOUBLE_EQ(noise.tremoloDepth, 0.75);
    // This is the largest 32-bit unsigned value, which a signed 32-bit conversion could not hold.
    EXPECT_EQ(noise.seed, 4294967295u);

    const sk::tools::Layer& tune = recipe.layers[1];
    EXPECT_EQ(tune.wave, sk::tools::Wave::Square);
    EXPECT_DOUBLE_EQ(tune.duty, 0.25);
    // The two notes lines of the layer add up, 2 + 2, and the rest takes a place of its own.
    ASSERT_EQ(tune.noteCount, 4);
    // Equal temperament from A4 = 440: C#5 lies 4 semitones up, 440 * 2^(4/12) = 554.365, and Bb3
    // lies 11 down, 440 * 2^(-11/12) = 233.082.
    EXPECT_NEAR(tune.notes[0].hz, 440.0, 1e-9);
    EXPECT_NEAR(tune.notes[1].hz, 554.365, 1e-3);
    EXPECT_DOUBLE_EQ(tune.notes[2].hz, 0.0);  // the rest
    EXPECT_NEAR(tune.notes[3].hz, 233.082, 1e-3);
    // Without a 'for' line the layer lasts as long as its notes: 0.25 + 0.125 + 0.1 + 0.5.
    EXPECT_DOUBLE_EQ(sk::tools::layerSeconds(recipe, tune), 0.975);
}

struct BadRecipe {
    const char* what;
    // A std::string because one case begins with a zero byte, which would end a C string at once.
    std::string text;
    const char* where;    // the "line N:" the error must name
    const char* message;  // a fragment the error must contain
};

std::string layers(int count) {
    std::string text = "sound 0.5\n";
    for (int i = 0; i < count; ++i) {
        text += "layer sine\n";
    }
    return text;
}

// A tune of `lines` notes lines with `perLine` notes each.
std::string tune(int lines, int perLine) {
    // The length leaves room for the notes, so that their number is the fault met: 2 lines of 30
    // notes at 0.04 seconds take 2.4 seconds.
    std::string text = "sound 3\nlayer sine\n";
    for (int line = 0; line < lines; ++line) {
        text += "notes";
        for (int i = 0; i < perLine; ++i) {
            text += " C5:0.04";
        }
        text += "\n";
    }
    return text;
}

std::string repeated(const std::string& word, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += word;
    }
    return text;
}

void PrintTo(const BadRecipe& bad, std::ostream* out) {
    *out << bad.what;
}

class BadRecipeTest : public testing::TestWithParam<BadRecipe> {};

TEST_P(BadRecipeTest, IsRefusedWithTheLineAndTheFault) {
    const BadRecipe& bad = GetParam();
    Recipe recipe;
    const std::string problem = sk::tools::parseRecipe(bad.text, recipe);
    EXPECT_EQ(problem.rfind(bad.where, 0), 0u) << bad.what << ": " << problem;
    EXPECT_NE(problem.find(bad.message), std::string::npos) << bad.what << ": " << problem;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BadRecipeTest,
    testing::Values(
        BadRecipe{"unknown keyword", "sound 0.5\nlayer sine\n  pich 440\n", "line 3:", "unknown keyword 'pich'"},
        BadRecipe{"unknown wave", "sound 0.5\nlayer sinus\n", "line 2:", "unknown wave 'sinus'"},
        BadRecipe{"missing value", "sound 0.5\nlayer sine\n  attack\n", "line 3:", "'attack' is missing its value"},
        BadRecipe{"missing second value", "sound 0.5\nlayer sine\n vibrato 6\n", "line 3:",
                  "'vibrato' is missing a value"},
        BadRecipe{"missing length", "sound\n", "line 1:", "'sound' is missing its value"},
        BadRecipe{"missing wave", "sound 0.5\nlayer\n", "line 2:", "'layer' is missing its value"},
        BadRecipe{"extra value", "sound 0.5\nlayer sine\n gain 1 2\n", "line 3:", "takes at most 1 value"},
        BadRecipe{"letters for digits", "sound 0.5\nlayer sine\n pitch 44O\n", "line 3:", "'44O' is not a number"},
        BadRecipe{"not a number", "sound 0.5\nlayer sine\n gain nan\n", "line 3:", "'nan' is not a number"},
        BadRecipe{"infinite", "sound inf\n", "line 1:", "'inf' is not a number"},
        BadRecipe{"above hearing range", "sound 0.5\nlayer sine\n pitch 440 20000\n", "line 3:",
                  "pitch 20000 is outside"},
        BadRecipe{"negative time", "sound 0.5\nlayer sine\n attack -1\n", "line 3:", "outside"},
        BadRecipe{"too long", "sound 3.5\n", "line 1:", "sound 3.5 is outside"},
        BadRecipe{"seed not whole", "sound 0.5\nlayer noise\n seed 1.5\n", "line 3:", "not a whole number"},
        BadRecipe{"seed negative", "sound 0.5\nlayer noise\n seed -1\n", "line 3:", "not a whole number"},
        BadRecipe{"statement twice", "sound 0.5\nlayer sine\n gain 1\n gain 0.5\n", "line 4:", "given twice"},
        BadRecipe{"sound twice", "sound 0.5\nsound 0.6\n", "line 2:", "'sound' given twice"},
        BadRecipe{"statement outside a layer", "sound 0.5\nattack 0.1\n", "line 2:", "belongs inside a layer"},
        BadRecipe{"layer before the length", "layer sine\n", "line 1:", "must come first"},
        BadRecipe{"empty", "", "line 0:", "no 'sound' line"},
        BadRecipe{"only comments", "# nothing\n\n   \n", "line 0:", "no 'sound' line"},
        BadRecipe{"no layer", "sound 0.5\n", "line 0:", "has no layer"},
        BadRecipe{"layer past the end", "sound 0.5\n\nlayer sine\n at 0.4\n for 0.2\n", "line 3:",
                  "past the end"},
        BadRecipe{"layer starting after the end", "sound 0.5\nlayer sine\n at 0.6\n", "line 2:", "past the end"},
        BadRecipe{"tune past the end", "sound 0.5\nlayer sine\n notes C5:0.3 D5:0.3\n", "line 2:",
                  "past the end"},
        BadRecipe{"unknown note", "sound 0.5\nlayer sine\n notes H5:0.1\n", "line 3:", "'H5:0.1' is not a note"},
        BadRecipe{"note without length", "sound 0.5\nlayer sine\n notes C5\n", "line 3:", "'C5' is not a note"},
        BadRecipe{"note out of range", "sound 0.5\nlayer sine\n notes C9:0.1\n", "line 3:", "is not a note"},
        BadRecipe{"note with empty length", "sound 0.5\nlayer sine\n notes C5:\n", "line 3:", "is not a note"},
        BadRecipe{"notes and pitch", "sound 0.5\nlayer sine\n pitch 300\n notes C5:0.1\n", "line 4:",
                  "not both"},
        BadRecipe{"notes on noise", "sound 0.5\nlayer noise\n notes C5:0.1\n", "line 3:", "pitched wave"},
        BadRecipe{"too many layers", layers(13), "line 14:", "more than 12 layers"},
        BadRecipe{"too many notes on a line", tune(1, 49), "line 3:", "'notes' takes at most 48 values"},
        BadRecipe{"too many notes in a layer", tune(2, 30), "line 4:", "more than 48 notes"},
        BadRecipe{"too many words", "sound 0.5\nlayer sine\ngain" + repeated(" 1", 60), "line 3:", "too many words"},
        BadRecipe{"binary garbage", std::string("\x00\xff\x13garbage", 10), "line 1:", "unexpected byte 0x00"},
        BadRecipe{"garbage words", "sound 0.5\nlayer sine\n%$&! @@@\n", "line 3:", "unknown keyword '%$&!'"}),
    [](const testing::TestParamInfo<BadRecipe>& info) {
        std::string name = info.param.what;
        for (char& c : name) {
            // Turns "sound twice" into sound_twice, as test names may not hold spaces. The cast
            // matters because isalnum is undefined for negative char values. Two descriptions that
            // differ only in punctuation would collide.
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

// Random bytes and mangled copies of a good recipe: every outcome is either a
// clear error or a recipe that stays within its limits.
TEST(SoundRecipe, SurvivesGarbage) {
    const std::string good =
        "sound 0.5\nlayer saw\n notes C#5:0.1 R:0.1 Bb4:0.2\n lowpass 2000 400\n vibrato 6 0.5\n"
        "layer crackle\n pitch 300\n at 0.1\n seed 7\n";
    // A fixed start makes each run produce the same 3000 texts, so a failure can be repeated.
    uint32_t state = 12345;
    const auto next = [&state] {
        // Unsigned arithmetic wraps modulo 2^32, which this generator depends on.
        state = state * 1664525u + 1013904223u;
        // The lowest bits of such a generator repeat after very few steps, the last one simply
        // alternating, so they are dropped before callers take remainders.
        return state >> 8;
    };
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // Even rounds try 0 to 199 random bytes. Odd rounds make four small edits to a good
        // recipe, which gets much deeper into the parser than noise would.
        if (round % 2 == 0) {
            text.resize(next() % 200);
            for (char& c : text) {
                c = static_cast<char>(next() & 0xff);
            }
        } else {
            text = good;
            for (int cut = 0; cut < 4; ++cut) {
                // Four edits can remove at most four characters from a much longer text, so the
                // size is never 0 here.
                const size_t at = next() % text.size();
                switch (next() % 3) {
                // Gives codes 32 to 127, so a replacement never adds a line break.
                case 0: text[at] = static_cast<char>(next() % 96 + 32); break;
                case 1: text.erase(at, 1); break;
                // The literal holds 16 characters that matter in recipes: digits, separators, the
                // comment sign and a newline.
                default: text.insert(at, 1, "0123456789.:# \n-"[next() % 16]); break;
                }
            }
        }
        Recipe recipe;
        const std::string problem = sk::tools::parseRecipe(text, recipe);
        if (problem.empty()) {
            ASSERT_GE(recipe.layerCount, 1) << text;
            ASSERT_LE(recipe.length, sk::tools::MAX_SOUND_SECONDS) << text;
            for (int i = 0; i < recipe.layerCount; ++i) {
                // The small slack absorbs rounding when the start and the note lengths are added
                // up as doubles.
                ASSERT_LE(recipe.layers[i].at + sk::tools::layerSeconds(recipe, recipe.layers[i]),
                          recipe.length + 1e-9)
                    << text;
            }
        } else {
            ASSERT_EQ(problem.rfind("line ", 0), 0u) << problem;
        }
    }
}

// --- Rendering and the file format

std::vector<int16_t> render(const std::string& text) {
    // Takes the text all the way: parseRecipe fills the recipe, renderRecipe mixes it to doubles,
    // and finishSamples scales them to 16 bits. A refused recipe is recorded with EXPECT, since
    // ASSERT needs a function returning void, so the caller's own checks still run afterwards.
    Recipe recipe;
    const std::string problem = sk::tools::parseRecipe(text, recipe);
    EXPECT_EQ(problem, "");
    return sk::tools::finishSamples(sk::tools::renderRecipe(recipe));
}

struct PitchCase {
    const char* what;
    const char* recipe;
    double from;  // window in seconds
    double to;
    // The average frequency expected over the window, not the value at one of its ends.
    double hz;
};

void PrintTo(const PitchCase& c, std::ostream* out) {
    *out << c.what;
}

class RenderedPitchTest : public testing::TestWithParam<PitchCase> {};

TEST_P(RenderedPitchTest, SoundsAtTheWrittenFrequency) {
    const PitchCase& c = GetParam();
    const std::vector<int16_t> samples = render(c.recipe);
    // Four percent of 440 is 17.6 Hz, well above the 2.5 Hz that one crossing more or less makes
    // in a 0.4 second window.
    EXPECT_NEAR(crossingHz(samples, c.from, c.to), c.hz, c.hz * 0.04) << c.what;
}

// The glide is expected to cover equal ratios in equal times, 200 * 4^t. At the middle of its
// first window, t = 0.05, that is about 214 Hz; a straight line would give 230 and miss the
// tolerance. The tune windows keep clear of the change at 0.25 seconds, so no crossing of the
// other note is counted.
INSTANTIATE_TEST_SUITE_P(
    Tones, RenderedPitchTest,
    testing::Values(
        PitchCase{"steady sine", "sound 0.5\nlayer sine\npitch 440\n", 0.05, 0.45, 440.0},
        PitchCase{"square keeps its pitch", "sound 0.5\nlayer square\npitch 300\nduty 0.3\n", 0.05, 0.45, 300.0},
        PitchCase{"saw", "sound 0.5\nlayer saw\npitch 250\n", 0.05, 0.45, 250.0},
        PitchCase{"glide starts low", "sound 1\nlayer sine\npitch 200 800\n", 0.0, 0.1, 200.0 * std::pow(4.0, 0.05)},
        PitchCase{"glide ends high", "sound 1\nlayer sine\npitch 200 800\n", 0.9, 1.0, 200.0 * std::pow(4.0, 0.95)},
        PitchCase{"first note of a tune", "sound 0.5\nlayer triangle\nnotes A4:0.25 A5:0.25\n", 0.02, 0.23, 440.0},
        PitchCase{"second note of a tune", "sound 0.5\nlayer triangle\nnotes A4:0.25 A5:0.25\n", 0.27, 0.48,
                  880.0},
        PitchCase{"a late layer", "sound 0.6\nlayer sine\nat 0.3\npitch 500\n", 0.32, 0.58, 500.0}),
    [](const testing::TestParamInfo<PitchCase>& info) {
        std::string name = info.param.what;
        for (char& c : name) {
            // Same mapping as for the bad recipes, with the same need for distinct results.
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

TEST(SoundRender, NormalisesToTheTargetPeakAndFadesTheEdges) {
    // Two loud layers on top of each other would clip if the mix were not scaled.
    const std::vector<int16_t> samples = render("sound 0.4\nlayer square\npitch 100\nlayer square\npitch 100\n");
    ASSERT_EQ(samples.size(), static_cast<size_t>(std::lround(0.4 * sk::tools::SAMPLE_RATE)));
    // The margin of 2 sample steps leaves room for rounding to whole numbers.
    EXPECT_NEAR(peakOf(samples), sk::tools::PEAK_TARGET * 32767.0, 2.0);
    EXPECT_EQ(samples.front(), 0);
    EXPECT_EQ(samples.back(), 0);
}

TEST(SoundRender, LayersSoundOnlyWhereTheyArePlaced) {
    const std::vector<int16_t> samples = render("sound 0.6\nlayer sine\nat 0.2\nfor 0.2\npitch 400\n");
    // Truncates to a sample index, which the slices below use as iterator offsets.
    const auto at = [](double seconds) { return static_cast<size_t>(seconds * sk::tools::SAMPLE_RATE); };
    // The layer sounds from 0.2 to 0.4 seconds. Each slice keeps at least 0.01 seconds away from
    // those edges, so a fade or a rounded index cannot decide the result. The braces copy the
    // range into a temporary vector.
    EXPECT_EQ(peakOf({samples.begin(), samples.begin() + static_cast<long>(at(0.19))}), 0);
    EXPECT_GT(peakOf({samples.begin() + static_cast<long>(at(0.25)), samples.begin() + static_cast<long>(at(0.35))}),
              20000);
    // Only the offset filter's faint settling may follow the layer.
    EXPECT_LT(peakOf({samples.begin() + static_cast<long>(at(0.41)), samples.end()}), 300);
}

TEST(SoundRender, NoiseIsFixedByItsSeed) {
    const std::string recipe = "sound 0.2\nlayer noise\nseed 5\n";
    const std::vector<int16_t> first = render(recipe);
    // Compares whole vectors, so a single differing sample fails. The second recipe changes
    // nothing but the seed, which alone must account for the difference.
    EXPECT_EQ(render(recipe), first);
    EXPECT_NE(render("sound 0.2\nlayer noise\nseed 6\n"), first);
}

TEST(SoundRender, SilenceStaysSilent) {
    // The peak here is 0, so scaling to the target by dividing by the peak has no meaning; the
    // samples must come back as the same number of zeros.
    const std::vector<int16_t> samples = sk::tools::finishSamples(std::vector<double>(1000, 0.0));
    ASSERT_EQ(samples.size(), 1000u);
    EXPECT_EQ(peakOf(samples), 0);
}

TEST(SoundWav, WritesTheHeaderLittleEndian) {
    // 0x0102 has two different bytes and so shows their order, while -2 shows the two's complement
    // form, 0xfffe, stored as fe ff.
    const std::vector<uint8_t> bytes = sk::tools::encodeWav({0x0102, -2});
    const std::vector<uint8_t> expected = {
        'R', 'I', 'F', 'F', 40, 0, 0, 0,        // file length - 8
        'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', //
        16, 0, 0, 0,                            // fmt length
        1, 0, 1, 0,                             // PCM, mono
        0x22, 0x56, 0, 0,                       // 22050 Hz
        0x44, 0xac, 0, 0,                       // 44100 bytes a second
        2, 0, 16, 0,                            // 2 bytes a frame, 16 bits
        'd', 'a', 't', 'a', 4, 0, 0, 0,         //
        0x02, 0x01, 0xfe, 0xff,                 // 0x0102 and -2
    };
    EXPECT_EQ(bytes, expected);
}

}  // namespace
