// A game in progress as bytes, and back: everything that decides how it
// goes on and what it shows (the world's records, the flow with any level
// end or question it waits on, the random source, the picture's own state),
// so that a restored game continues tick for tick and pixel for pixel. The
// layout is in docs/save-format.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/game.h"

namespace sk {

constexpr const char* SAVE_FILE = "skurrow.sav";
constexpr uint32_t SAVE_VERSION = 1;
// The file's first bytes: a name, then a byte no text file holds.
constexpr char SAVE_MAGIC[8] = {'S', 'K', 'U', 'R', 'S', 'A', 'V', '\x1A'};
constexpr size_t SAVE_HEADER_BYTES = 20;  // magic, version, payload size, checksum
// A saved source has made at most this many draws: far more than any game
// makes, few enough that standing it there again takes a moment.
constexpr uint64_t MOST_SAVED_DRAWS = uint64_t{1} << 31;

// What a run without a window keeps beside the game: the timer events it has
// played and its virtual clock, so that a resumed run counts on from there.
struct SavedRun {
    int64_t timerEvents = 0;
    uint32_t clockMs = 0;
};

// The game's bytes. Needs a seeded random source behind the game's
// services; without one the result is empty.
std::vector<uint8_t> saveGameBytes(const Game& game, const SavedRun& run = {});

// Restores a game from its bytes into `game`, which keeps its services,
// options, table, drawing resources and client. The client size is the
// saved one unless `keepClientSize`, when the view is fitted to the game's
// own. Returns an empty string when restored; else why the bytes were
// refused, and the game is left as it was.
std::string restoreGame(Game& game, const uint8_t* bytes, size_t size, SavedRun* run = nullptr,
                        bool keepClientSize = false);

// The save file beside the high-score table.
std::string saveFilePath(const Game& game);

// What the game's save file holds, without restoring it: its set, level and
// score, for a line that offers to resume it.
struct SaveSummary {
    bool present = false;
    int32_t levelIndex = 0;
    int32_t score = 0;
};
SaveSummary readSaveSummary(const Game& game);

// Writes the game to its save file: false (and nothing changed) when it
// could not be written.
bool writeSaveFile(const Game& game);

// Restores the game from its save file. An empty string when restored or
// when there was none; else one line naming the file and what is wrong with
// it, and a file that was read but refused is set aside whole.
std::string resumeFromSaveFile(Game& game, bool* restored);

// Removes the save file, once its game has gone on or been entered.
void removeSaveFile(const Game& game);

}  // namespace sk
