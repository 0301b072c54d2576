// The two small files beside the program: the ten best games in skurrow.dat
// and the sound switch in skurrow.opt. The byte layouts are encoded and
// decoded by plain functions; the file functions are a thin layer over them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/game.h"
#include "world/world.h"

namespace sk {

constexpr int32_t HIGH_SCORE_ENTRY_BYTES = 52;
constexpr int32_t HIGH_SCORE_FILE_BYTES = HIGH_SCORE_ENTRIES * HIGH_SCORE_ENTRY_BYTES;  // 520
constexpr int32_t OPTIONS_FILE_BYTES = 28;
// A file that keeps the marked-rats switch: the 28 bytes every copy of the
// game reads, then the switch as a 32-bit value that older copies never read.
constexpr int32_t OPTIONS_EXTENDED_BYTES = OPTIONS_FILE_BYTES + 4;
constexpr int32_t HIGH_SCORE_MAX_LEVEL = 100;

constexpr const char* HIGH_SCORE_FILE = "skurrow.dat";
constexpr const char* OPTIONS_FILE = "skurrow.opt";
constexpr const char* SAVE_OPTIONS_FAILED_TEXT = "Couldn't save victories file";
constexpr const char* SAVE_OPTIONS_FAILED_CAPTION = "Error";
constexpr const char* SAVE_SCORES_FAILED_TEXT = "Couldn't save the high-score table";

using HighScoreBytes = std::array<uint8_t, HIGH_SCORE_FILE_BYTES>;
using OptionsBytes = std::array<uint8_t, OPTIONS_FILE_BYTES>;
using OptionsFileBytes = std::array<uint8_t, OPTIONS_EXTENDED_BYTES>;

// The file image of the ten entries, entry 0 first; insertIndex is not stored.
HighScoreBytes encodeHighScores(const HighScoreTable& table);

// Lays `size` bytes over the table's file image from its first byte, as a
// short read would: bytes past `size` keep what the table held, bytes past
// 520 are ignored. A name with no terminator in its 22 units is cut to 21.
void decodeHighScores(const uint8_t* bytes, size_t size, HighScoreTable& table);

// The options image: soundOn, the four reserved 32-bit values, the four
// reserved 16-bit values, all little-endian.
OptionsBytes encodeOptions(const Options& options);

// The options file as it is written: the 28-byte image, followed by the
// marked-rats value only when that is not 0, so that a player who never
// turns the marks on keeps the very file older copies write. Returns the
// number of bytes to write.
int32_t encodeOptionsFile(const Options& options, OptionsFileBytes& bytes);

// Lays `size` bytes over the options file (the 28-byte image and the
// marked-rats value after it), as decodeHighScores does; bytes past 32 are
// ignored.
void decodeOptions(const uint8_t* bytes, size_t size, Options& options);

// Scores descending, equal scores by level descending; every entry must have
// a score of at least 0 and a level in 0..100.
bool isHighScoreTableValid(const HighScoreTable& table);

// Ten entries named "nobody" at level 0 with 100, 90, ... 10 points.
void fillDefaultHighScores(HighScoreTable& table);

// The length of an entry's name in code units, never past its 22 units.
int32_t nameLength(const HighScoreEntry& entry);

// Stores at most 21 units of a name with its terminator; a high surrogate
// left alone at the cut is dropped with it.
void setEntryName(HighScoreEntry& entry, const char16_t* units, int32_t count);

// Reads skurrow.dat from the program directory into the table. False when
// the file cannot be opened (the table is unchanged) or what was read breaks
// the order or range rules (the table holds what was read).
bool loadHighScores(Game& game);

// The files' full paths.
std::string highScorePath(const Game& game);
std::string optionsPath(const Game& game);

// Writes skurrow.dat whole through a temporary file, so a failed save leaves
// the old file as it was. A failure is noted in game.flow.scoresNotSaved for
// the front end to tell the player. A watched game (a replay) writes
// nothing: the table in memory is all it changes.
bool saveHighScores(Game& game);

// The notice of a table that could not be saved: the text, then a line that
// names the file.
std::string scoresNotSavedText(const Game& game);

// Start-up: removes the temporary files of saves cut short, then loads the
// table over an empty one (so a short file that keeps
// the rules leaves zero entries after its end), or puts the default table in
// place and saves it when the file is missing or breaks the rules. A
// watched game only reads: it neither removes nor saves anything.
void prepareHighScores(Game& game);

// Takes the table from skurrow.dat when the file keeps the rules; otherwise
// the table in memory stands (false). insertIndex is kept.
bool rereadHighScores(Game& game);

// Enters the finished game's score and level. The file is read again first
// and used only when it keeps the rules; otherwise the table in memory
// stands. Sets insertIndex, gives the new entry an empty name, plays
// "VICTORY.WAV" when the sound is on, and saves. A score below the last
// entry (or equal to it on a lower level) changes nothing. True when the game
// made an entry, so that its caller may ask for a name.
bool enterHighScore(Game& game);

// Reads skurrow.opt, after removing the temporary files of saves cut
// short. Without the file the sound is on and nothing is written;
// a short file leaves the values it lacks as they were. A watched game only
// reads the file.
void loadOptions(Game& game);

// Writes skurrow.opt whole (as encodeOptionsFile lays it out) through a
// temporary file. On failure the player is
// told (the file named on a second line) and the options in memory stay as
// they are. A watched game writes nothing.
bool saveOptions(Game& game);

}  // namespace sk
