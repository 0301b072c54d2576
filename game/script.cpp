#include "game/script.h"

#include <algorithm>
#include <sstream>


namespace sk {

namespace {

constexpr const char* KIND_NAMES[OBJECT_KINDS] = {"bomb", "gas", "nuclear", "poison", "male", "female", "stop",
                                                  "killer"};

bool parseKind(const std::string& word, int32_t& kind) {
    for (int32_t k = 0; k < OBJECT_KINDS; ++k) {
        if (word == KIND_NAMES[k] || word == std::to_string(k)) {
            kind = k;
            return true;
        }
    }
    return false;
}

// A whole number with nothing after it, within the given range.
bool parseNumber(const std::string& word, int64_t low, int64_t high, int64_t& value) {
    if (word.empty()) {
        return false;
    }
    size_t used = 0;
    try {
        value = std::stoll(word, &used);
    } catch (...) {
        return false;
    }
    return used == word.size() && value >= low && value <= high;
}

}  // namespace

std::string parseScript(const std::string& text, std::vector<ScriptLine>& lines) {
    std::istringstream in(text);
    std::string raw;
    int32_t lineNumber = 0;
    lines.clear();
    while (std::getline(in, raw)) {
        ++lineNumber;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        const size_t hash = raw.find('#');
        std::istringstream words(raw.substr(0, hash));
        std::vector<std::string> parts;
        for (std::string word; words >> word;) {
            parts.push_back(word);
        }
        if (parts.empty()) {
            continue;
        }
        ScriptLine line{0, ScriptAction::Pause, 0, 0};
        if (!parseNumber(parts[0], 1, INT64_MAX, line.event)) {
            return where + "'" + parts[0] + "' is not a timer event number (1 or more)";
        }
        const std::string verb = parts.size() > 1 ? parts[1] : "";
        const size_t arguments = parts.size() - 2;
        if (verb == "select" && arguments == 1) {
            line.action = ScriptAction::Select;
            if (!parseKind(parts[2], line.a)) {
                return where + "'" + parts[2] + "' is not an object kind (0..7 or bomb, gas, nuclear, poison, male, "
                                                "female, stop, killer)";
            }
        } else if (verb == "tap" && arguments == 2) {
            line.action = ScriptAction::Tap;
            int64_t x = 0;
            int64_t y = 0;
            if (!parseNumber(parts[2], -10000, 10000, x) || !parseNumber(parts[3], -10000, 10000, y)) {
                return where + "tap needs a world point: two whole numbers";
            }
            line.a = static_cast<int32_t>(x);
            line.b = static_cast<int32_t>(y);
        } else if (verb == "pause" && arguments == 0) {
            line.action = ScriptAction::Pause;
        } else if (verb == "abort" && arguments == 0) {
            line.action = ScriptAction::Abort;
        } else {
            return where + "expected '<n> select <kind>', '<n> tap <x> <y>', '<n> pause' or '<n> abort'";
        }
        lines.push_back(line);
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const ScriptLine& a, const ScriptLine& b) { return a.event < b.event; });
    return {};
}

GameInput inputOf(const ScriptLine& line) {
    switch (line.action) {
    case ScriptAction::Select:
        return GameInput{InputKind::SelectSlot, line.a};
    case ScriptAction::Tap:
        return GameInput{InputKind::Tap, line.a, line.b};
    case ScriptAction::Pause:
        return GameInput{InputKind::Pause};
    case ScriptAction::Abort:
        return GameInput{InputKind::Abort};
    }
    return GameInput{InputKind::Pause};
}

}  // namespace sk
