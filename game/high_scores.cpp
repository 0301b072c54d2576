/*
 * Turns the high-score table into rows of text for display, and puts the default table back. A
 * name goes from 16-bit units to code points to UTF-8, while the level gives both the set's title
 * and a number counted from 1. Each row holds its own copy of the name, so later changes to the
 * table do not reach it.
 */
#include "game/high_scores.h"

#include "game/scores.h"

namespace sk {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// The size of c decides the number of bytes: U+00D7 is below 0x800 and becomes C3 97.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x20 || c == 0x7F) {
        out += ' ';  // a name is one line in one cell
    } else if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isHigh(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLow(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

std::string nameText(const HighScoreEntry& entry) {
    std::string text;
    const int32_t length = nameLength(entry);
    for (int32_t i = 0; i < length; ++i) {
        const char16_t unit = entry.name[i];
        if (isHigh(unit) && i + 1 < length && isLow(entry.name[i + 1])) {
            // Each half gives ten bits: D83D DE00 makes 0x10000 + 0xF400 + 0x200, which is
            // U+1F600.
            appendUtf8(text, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                                 (static_cast<char32_t>(entry.name[i + 1]) - 0xDC00));
            ++i;
        } else if (isHigh(unit) || isLow(unit)) {
            appendUtf8(text, REPLACEMENT);
        } else {
            appendUtf8(text, unit);
        }
    }
    return text;
}

}  // namespace

HighScoreRows highScoreRows(const HighScoreTable& table) {
    HighScoreRows rows{};
    for (int32_t e = 0; e < HIGH_SCORE_ENTRIES; ++e) {
        const HighScoreEntry& entry = table.entries[e];
        // A level read from a damaged file may be negative; its set is then
        // the first, as a level the sets never reach has none of its own.
        const int32_t level = entry.level < 0 ? 0 : entry.level;
        // Only the set uses the clamped level; a stored level of -3 shows as -2.
        rows[e] = HighScoreRow{nameText(entry), LEVEL_SET_TITLES[levelSetOf(level)], entry.level + 1, entry.score};
    }
    return rows;
}

HighScoreRows currentHighScoreRows(Game& game) {
    rereadHighScores(game);
    return highScoreRows(game.scores);
}

bool resetHighScores(Game& game) {
    // The table in memory is replaced before the save is tried, so a false result does not mean
    // that nothing changed.
    fillDefaultHighScores(game.scores);
    return saveHighScores(game);
}

}  // namespace sk
