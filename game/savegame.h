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

constexpr uint32_t SAVE_VERSION = 1;
// The file's first bytes: a name, then a byte no text file holds.
constexpr char SAVE_MAGIC[8] = {'S', 'K', 'U', 'R', 'S', 'A', 'V', '\x1A'};
constexpr size_t SAVE_HEADER_BYTES = 20;  // magic, version, payload size, checksum
// A saved source has made at most this many draws: far more than any game
// makes, few enough that standing it there again takes a moment.
constexpr uint64_t MOST_SAVED_DRAWS = uint64_t{1} << 31;

// The header's checksum of the body: CRC-32, as zip and PNG use it.
uint32_t saveChecksum(const uint8_t* bytes, size_t size);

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

// What a save holds, in brief, without restoring it: whether the bytes are
// a save that would be taken (else why not, in `problem`), and its level
// and score.
struct SaveSummary {
    bool present = false;
    int32_t levelIndex = 0;
    int32_t score = 0;
    bool playing = false;  // a game is in play, not over
    std::string levelsId;  // libraryId of the mazes it was played on
};
SaveSummary summarizeSave(const uint8_t* bytes, size_t size, std::string* problem = nullptr);

// The biggest save there is: every clock event slot in use.
constexpr size_t MOST_SAVE_BYTES = 1 << 20;

}  // namespace sk
