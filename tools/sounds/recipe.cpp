/*
 * Turns the plain text of a sound recipe into a Recipe record, or into one message that names the
 * line at fault. parseRecipe goes line by line: it strips the comment, cuts the rest into words,
 * handles "sound" and "layer" itself, and hands other keywords to the newest layer once a table
 * has confirmed their number of values. Trouble travels up as a text, empty for success, and the
 * first one ends the parse. The sound's length must come before any layer, but whether the layers
 * fit into it is checked only after the last line.
 */
#include "tools/sounds/recipe.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace sk::tools {

namespace {

// Room for the keyword, a full set of notes and one word more. With that spare word, one note too
// many still reaches the value count check and gets its exact message; only longer lines end as
// "too many words".
constexpr int MAX_TOKENS = MAX_NOTES + 2;

// The words are views into the recipe text, not copies, so a Line must not outlive that text.
struct Line {
    std::string_view tokens[MAX_TOKENS];
    int count = 0;
    bool tooMany = false;
};

std::string at(int lineNumber, const std::string& message) {
    return "line " + std::to_string(lineNumber) + ": " + message;
}

std::string quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

std::string number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

// Splits one line (comment removed) into words.
Line split(std::string_view text) {
    Line line;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
            ++i;
        }
        if (i == text.size()) {
            break;
        }
        const size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') {
            ++i;
        }
        // Checked before the word is stored, so count never runs past the array.
        if (line.count == MAX_TOKENS) {
            line.tooMany = true;
            break;
        }
        line.tokens[line.count++] = text.substr(start, i - start);
    }
    return line;
}

// The whole word must be used up, so "1.5s" fails, and so does the empty word after the colon in
// "C4:". from_chars also accepts "inf" and "nan", which is why the finite check is needed.
bool parseNumber(std::string_view token, double& value) {
    const char* end = token.data() + token.size();
    const auto result = std::from_chars(token.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

// Reads a number and checks its range; returns an error message or "".
std::string readNumber(std::string_view keyword, std::string_view token, double low, double high, double& value) {
    if (!parseNumber(token, value)) {
        return quoted(token) + " is not a number (for " + quoted(keyword) + ")";
    }
    // Both limits are themselves allowed. The value is already stored when it is refused, so
    // callers must go by the message and not by the value.
    if (value < low || value > high) {
        return std::string(keyword) + " " + std::string(token) + " is outside " + number(low) + " .. " +
               number(high);
    }
    return {};
}

bool parseWave(std::string_view name, Wave& wave) {
    static constexpr struct {
        std::string_view name;
        Wave wave;
    } WAVES[] = {{"sine", Wave::Sine},   {"square", Wave::Square}, {"triangle", Wave::Triangle},
                 {"saw", Wave::Saw},     {"noise", Wave::Noise},   {"crackle", Wave::Crackle}};
    for (const auto& entry : WAVES) {
        if (entry.name == name) {
            wave = entry.wave;
            return true;
        }
    }
    return false;
}

// "C#5:0.25", "Bb3:0.1" or "R:0.5" (a rest).
bool parseNote(std::string_view token, Note& note) {
    const size_t colon = token.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return false;
    }
    const std::string_view name = token.substr(0, colon);
    double seconds = 0.0;
    if (!parseNumber(token.substr(colon + 1), seconds) || seconds < 0.01 || seconds > MAX_SOUND_SECONDS) {
        return false;
    }
    // Stored before the name is checked, so a refused note can be left half filled. The caller
    // counts a note only after true comes back.
    note.seconds = seconds;
    if (name == "R") {
        note.hz = 0.0;
        return true;
    }
    static constexpr int STEPS[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2 || name.size() > 3 || name[0] < 'A' || name[0] > 'G') {
        return false;
    }
    // A flat or sharp may leave the range 0 to 11, and the sum below then carries it into the next
    // octave: Cb4 gives -1 and ends up as 59, the same as B3.
    int semitone = STEPS[name[0] - 'A'];
    if (name.size() == 3) {
        if (name[1] == '#') {
            ++semitone;
        } else if (name[1] == 'b') {
            --semitone;
        } else {
            return false;
        }
    }
    const char octave = name.back();
    if (octave < '0' || octave > '8') {
        return false;
    }
    // Octaves start at C and A4 is 69, tuned to 440 Hz. Bb3 gives 12 * 4 + 10 = 58, eleven
    // semitones lower, about 233.1 Hz.
    const int midi = 12 * (octave - '0' + 1) + semitone;
    note.hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return note.hz >= MIN_HZ && note.hz <= MAX_HZ;
}

// Keywords a layer accepts, with how many values each takes.
struct Keyword {
    std::string_view name;
    int minValues;
    int maxValues;
};

// A keyword's place in this table is also its bit in parseRecipe's 32-bit "seen" mask, so the
// table must not grow past 32 entries. The minimum counts are what let applyLayerKeyword read its
// values unchecked. A keyword added here without a branch there would be read as a seed.
constexpr Keyword LAYER_KEYWORDS[] = {
    {"at", 1, 1},       {"for", 1, 1},       {"pitch", 1, 2},   {"notes", 1, MAX_NOTES},
    {"attack", 1, 1},   {"decay", 1, 1},     {"release", 1, 1}, {"gain", 1, 1},
    {"lowpass", 1, 2},  {"highpass", 1, 2},  {"resonance", 1, 1}, {"vibrato", 2, 2},
    {"tremolo", 2, 2},  {"duty", 1, 1},      {"seed", 1, 1},
};
constexpr int LAYER_KEYWORD_COUNT = sizeof LAYER_KEYWORDS / sizeof LAYER_KEYWORDS[0];

int findKeyword(std::string_view name) {
    for (int i = 0; i < LAYER_KEYWORD_COUNT; ++i) {
        if (LAYER_KEYWORDS[i].name == name) {
            return i;
        }
    }
    return -1;
}

// The number given leaves out the keyword itself. "pitch" alone yields "'pitch' is missing its
// value (needs 1 to 2)".
std::string valueCountProblem(std::string_view name, int given, int low, int high) {
    if (given < low) {
        return quoted(name) + (given == 0 ? " is missing its value" : " is missing a value") + " (needs " +
               std::to_string(low) + (low == high ? "" : " to " + std::to_string(high)) + ")";
    }
    if (given > high) {
        return quoted(name) + " takes at most " + std::to_string(high) + " value" + (high == 1 ? "" : "s") +
               ", got " + std::to_string(given);
    }
    return {};
}

// Reads one or two values: a fixed setting or a sweep from the first to the second.
std::string readSweep(const Line& line, double low, double high, double& from, double& to) {
    std::string problem = readNumber(line.tokens[0], line.tokens[1], low, high, from);
    // With one value the sweep stays level: "pitch 440" runs from 440 to 440.
    to = from;
    if (problem.empty() && line.count == 3) {
        problem = readNumber(line.tokens[0], line.tokens[2], low, high, to);
    }
    return problem;
}

std::string applyLayerKeyword(const Line& line, Layer& layer) {
    const std::string_view key = line.tokens[0];
    const std::string_view value = line.tokens[1];
    if (key == "at") {
        return readNumber(key, value, 0.0, MAX_SOUND_SECONDS, layer.at);
    }
    if (key == "for") {
        // This catches "for" after "notes"; the opposite order is caught under "notes", where a
        // length of 0 or more means that "for" was given.
        if (layer.noteCount > 0) {
            return "a layer with notes takes its length from them; drop 'for'";
        }
        return readNumber(key, value, 0.005, MAX_SOUND_SECONDS, layer.length);
    }
    if (key == "pitch") {
        if (layer.noteCount > 0) {
            return "a layer has either a pitch or notes, not both";
        }
        layer.hasPitch = true;
        return readSweep(line, MIN_HZ, MAX_HZ, layer.pitchFrom, layer.pitchTo);
    }
    if (key == "notes") {
        if (layer.hasPitch || layer.length >= 0.0) {
            return "a layer has either a pitch or notes, not both; and notes set its length";
        }
        if (layer.wave == Wave::Noise || layer.wave == Wave::Crackle) {
            return "notes need a pitched wave (sine, square, triangle or saw)";
        }
        // "notes" may be repeated in a layer and each line adds to the ones before, so the limit
        // is checked here on the sum, beyond the table's limit for one line.
        for (int i = 1; i < line.count; ++i) {
            if (layer.noteCount == MAX_NOTES) {
                return "more than " + std::to_string(MAX_NOTES) + " notes in one layer";
            }
            if (!parseNote(line.tokens[i], layer.notes[layer.noteCount])) {
                return quoted(line.tokens[i]) + " is not a note (write it like C#5:0.25, Bb3:0.1 or R:0.5)";
            }
            ++layer.noteCount;
        }
        return {};
    }
    if (key == "attack") {
        return readNumber(key, value, 0.0, MAX_SOUND_SECONDS, layer.attack);
    }
    if (key == "decay") {
        return readNumber(key, value, 0.0, MAX_SOUND_SECONDS, layer.decay);
    }
    if (key == "release") {
        return readNumber(key, value, 0.0, MAX_SOUND_SECONDS, layer.release);
    }
    if (key == "gain") {
        return readNumber(key, value, 0.0, 1.0, layer.gain);
    }
    if (key == "lowpass") {
        return readSweep(line, 10.0, MAX_HZ, layer.lowpassFrom, layer.lowpassTo);
    }
    if (key == "highpass") {
        return readSweep(line, 10.0, MAX_HZ, layer.highpassFrom, layer.highpassTo);
    }
    if (key == "resonance") {
        return readNumber(key, value, 0.5, 10.0, layer.resonance);
    }
    if (key == "vibrato") {
        std::string problem = readNumber(key, value, 0.1, 100.0, layer.vibratoRate);
        return problem.empty() ? readNumber(key, line.tokens[2], 0.0, 12.0, layer.vibratoSemitones) : problem;
    }
    if (key == "tremolo") {
        std::string problem = readNumber(key, value, 0.1, 200.0, layer.tremoloRate);
        return problem.empty() ? readNumber(key, line.tokens[2], 0.0, 1.0, layer.tremoloDepth) : problem;
    }
    if (key == "duty") {
        return readNumber(key, value, 0.05, 0.95, layer.duty);
    }
    // seed: a whole number, so the same recipe always gives the same noise.
    const char* end = value.data() + value.size();
    // "1.5" stops at the dot and is refused, as is a number too large for the seed.
    const auto result = std::from_chars(value.data(), end, layer.seed);
    if (result.ec != std::errc() || result.ptr != end) {
        return quoted(value) + " is not a whole number from 0 to 4294967295 (for 'seed')";
    }
    return {};
}

}  // namespace

// Notes decide the length first, then "for"; otherwise the layer lasts to the end of the sound. In
// a 2 s sound a layer at 0.5 without either lasts 1.5 s.
double layerSeconds(const Recipe& recipe, const Layer& layer) {
    if (layer.noteCount > 0) {
        double total = 0.0;
        for (int i = 0; i < layer.noteCount; ++i) {
            total += layer.notes[i].seconds;
        }
        return total;
    }
    return layer.length >= 0.0 ? layer.length : recipe.length - layer.at;
}

// The result starts afresh on each call. After an error it holds whatever was read up to that
// point, so use it only when the message is empty.
std::string parseRecipe(std::string_view text, Recipe& out) {
    out = Recipe{};
    bool haveLength = false;
    int lineNumber = 0;
    int layerStartLine[MAX_LAYERS] = {};
    uint32_t seen = 0;  // keywords already given in the current layer
    size_t position = 0;
    while (position < text.size()) {
        ++lineNumber;
        size_t stop = text.find('\n', position);
        if (stop == std::string_view::npos) {
            stop = text.size();
        }
        std::string_view raw = text.substr(position, stop - position);
        position = stop + 1;
        if (!raw.empty() && raw.back() == '\r') {
            raw.remove_suffix(1);
        }
        // This runs before comments are cut off, so they too must be plain ASCII.
        for (const char c : raw) {
            const auto byte = static_cast<unsigned char>(c);
            if ((byte < 0x20 && byte != '\t') || byte > 0x7e) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "0x%02x", byte);
                return at(lineNumber, std::string("unexpected byte ") + hex + "; a recipe is plain text");
            }
        }
        // A comment is a word starting with '#', so sharps in note names stay.
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '#' && (i == 0 || raw[i - 1] == ' ' || raw[i - 1] == '\t')) {
                raw = raw.substr(0, i);
                break;
            }
        }
        const Line line = split(raw);
        if (line.count == 0) {
            continue;
        }
        if (line.tooMany) {
            return at(lineNumber, "too many words on one line");
        }
        const std::string_view key = line.tokens[0];
        if (key == "sound") {
            if (haveLength) {
                return at(lineNumber, "'sound' given twice");
            }
            if (out.layerCount > 0) {
                return at(lineNumber, "'sound' must come before the first layer");
            }
            std::string problem = valueCountProblem(key, line.count - 1, 1, 1);
            if (problem.empty()) {
                problem = readNumber(key, line.tokens[1], 0.01, MAX_SOUND_SECONDS, out.length);
            }
            if (!problem.empty()) {
                return at(lineNumber, problem);
            }
            haveLength = true;
            continue;
        }
        if (key == "layer") {
            std::string problem = valueCountProblem(key, line.count - 1, 1, 1);
            if (!problem.empty()) {
                return at(lineNumber, problem);
            }
            if (!haveLength) {
                return at(lineNumber, "the 'sound' line with the length must come first");
            }
            if (out.layerCount == MAX_LAYERS) {
                return at(lineNumber, "more than " + std::to_string(MAX_LAYERS) + " layers");
            }
            Layer& layer = out.layers[out.layerCount];
            if (!parseWave(line.tokens[1], layer.wave)) {
                return at(lineNumber, "unknown wave " + quoted(line.tokens[1]) +
                                          " (sine, square, triangle, saw, noise or crackle)");
            }
            // Each layer starts with a different seed, so two noise layers do not begin alike
            // unless the recipe asks for it. The product wraps at 32 bits: the second layer gets
            // 0x3c6ef372. It depends on the layer's position alone, which keeps the sound
            // repeatable.
            layer.seed = 0x9e3779b9u * static_cast<uint32_t>(out.layerCount + 1);
            layerStartLine[out.layerCount] = lineNumber;
            ++out.layerCount;
            seen = 0;
            continue;
        }
        const int keyword = findKeyword(key);
        if (keyword < 0) {
            return at(lineNumber, "unknown keyword " + quoted(key));
        }
        if (out.layerCount == 0) {
            return at(lineNumber, quoted(key) + " belongs inside a layer (start one with 'layer <wave>')");
        }
        const Keyword& keywordRule = LAYER_KEYWORDS[keyword];
        std::string problem = valueCountProblem(key, line.count - 1, keywordRule.minValues, keywordRule.maxValues);
        // "notes" is exempt because its lines add up. For the others a second line would silently
        // replace the first; "gain", at place 7, is tracked by bit 0x80.
        if (problem.empty() && key != "notes" && (seen & (1u << keyword)) != 0) {
            problem = quoted(key) + " given twice in one layer";
        }
        if (problem.empty()) {
            problem = applyLayerKeyword(line, out.layers[out.layerCount - 1]);
        }
        if (!problem.empty()) {
            return at(lineNumber, problem);
        }
        seen |= 1u << keyword;
    }
    if (!haveLength) {
        return at(0, "no 'sound' line gives the length");
    }
    if (out.layerCount == 0) {
        return at(0, "the recipe has no layer");
    }
    // This has to wait for the last line, since "at", "for" and "notes" may come in any order
    // within a layer.
    for (int i = 0; i < out.layerCount; ++i) {
        const Layer& layer = out.layers[i];
        const double end = layer.at + layerSeconds(out, layer);
        // The start needs its own test: in a 2 s sound, a layer at 3 without a length gets -1 s
        // and so an end of exactly 2. The small slack forgives rounding, as three notes of 0.1 s
        // add up to slightly more than 0.3.
        if (layer.at >= out.length || end > out.length + 1e-9) {
            return at(layerStartLine[i], "the layer runs from " + number(layer.at) + " s to " + number(end) +
                                             " s, past the end of the sound at " + number(out.length) + " s");
        }
    }
    return {};
}

}  // namespace sk::tools
