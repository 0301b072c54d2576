// The High Scores dialog's part in the game: the ten entries as rows a
// front end can show whole, and putting the default table back.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/game.h"

namespace sk {

constexpr const char* HIGH_SCORES_CAPTION = "High Scores";
constexpr const char* HIGH_SCORES_RESET_TEXT = "&Reset";
constexpr const char* HIGH_SCORES_RESET_CAPTION = "Reset High Scores";
constexpr const char* HIGH_SCORES_RESET_QUESTION =
    "Put the default table back? The names and scores now in it are lost.";
constexpr const char* HIGH_SCORES_HEADINGS[4] = {"Name", "Set", "Level", "Score"};

// The level sets by the names their menu commands give them.
constexpr const char* LEVEL_SET_TITLES[LEVEL_SET_COUNT] = {"Grass", "Desert", "Ice", "Hell"};

// One entry as the dialog shows it.
struct HighScoreRow {
    std::string name;  // UTF-8; control characters shown as spaces
    const char* set;   // the set of the level the game ended on
    int32_t level;     // counted from 1, as the title board counts
    int32_t score;
};
using HighScoreRows = std::array<HighScoreRow, HIGH_SCORE_ENTRIES>;

// The rows of a table, entry 0 first. A name's lone surrogate shows as
// U+FFFD; a level outside the sets' range shows under the set it wraps to.
HighScoreRows highScoreRows(const HighScoreTable& table);

// The table the dialog opens on: the file's, read again as a new entry
// reads it (another copy of the game may have written it since), or the
// one in memory when the file is missing or breaks the rules.
HighScoreRows currentHighScoreRows(Game& game);

// The player asked for it and said yes: the default table, saved. False
// when it could not be saved (the front end is told through
// flow.scoresNotSaved, as for any save of the table).
bool resetHighScores(Game& game);

}  // namespace sk
