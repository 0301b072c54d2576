/*
 * Turns the high-score table and the options into fixed little-endian byte images and back, and
 * keeps those images in two files. Each decoder first encodes what memory already holds and lays
 * the file's bytes over that, so a short file changes only the values it reaches.
 * prepareHighScores fills the table at start-up; enterHighScore later rereads the file, places the
 * finished game and saves, falling back on the table in memory when the file is missing or breaks
 * the rules. Both save functions report success without writing when game.watched is set.
 */
#include "game/scores.h"

#include <algorithm>
#include <cstring>

#include "game/levelpacks.h"
#include "platform/files.h"
#include "world/services.h"
#include "world/sound.h"

namespace sk {

namespace {

constexpr int32_t NAME_BYTES = HIGH_SCORE_NAME_UNITS * 2;  // 44
constexpr int32_t LEVEL_OFFSET = NAME_BYTES;               // 44
constexpr int32_t PADDING_OFFSET = LEVEL_OFFSET + 2;       // 46
// The score's four bytes end at 52, which is HIGH_SCORE_ENTRY_BYTES. Encoder and decoder share
// these offsets, so the file does not depend on how the compiler lays out the struct.
constexpr int32_t SCORE_OFFSET = PADDING_OFFSET + 2;       // 48
constexpr int32_t RESERVED32_OFFSET = 4;
// Four 32-bit values from offset 4 fill bytes 4 to 19, and four 16-bit values from here fill 20 to
// 27, which ends the image at OPTIONS_FILE_BYTES.
constexpr int32_t RESERVED16_OFFSET = 20;

constexpr char16_t DEFAULT_NAME[] = u"nobody";
constexpr int32_t DEFAULT_TOP_SCORE = 100;
constexpr int32_t DEFAULT_SCORE_STEP = 10;

void putU16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value & 0xFF);
    at[1] = static_cast<uint8_t>(value >> 8);
}

void putU32(uint8_t* at, uint32_t value) {
    for (int32_t i = 0; i < 4; ++i) {
        at[i] = static_cast<uint8_t>((value >> (8 * i)) & 0xFF);
    }
}

uint16_t getU16(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

uint32_t getU32(const uint8_t* at) {
    // Each byte is widened before its shift: left as a promoted int, a top byte of 0x80 or more
    // shifted by 24 would run into the sign bit.
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) |
           (static_cast<uint32_t>(at[2]) << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

// Keeps every later reader inside the name's 22 units.
void terminateName(HighScoreEntry& entry) {
    // A length equal to the full width means no zero was found, so the last unit is given up for
    // the terminator.
    if (nameLength(entry) == HIGH_SCORE_NAME_UNITS) {
        entry.name[HIGH_SCORE_NAME_UNITS - 1] = 0;
    }
}


// Reads skurrow.dat over a copy of `table`: false when the file cannot be
// opened, leaving `table` unchanged.
bool readHighScoreFile(const Game& game, HighScoreTable& table) {
    HighScoreBytes bytes{};
    const int64_t got = readFileStart(highScorePath(game), bytes.data(), HIGH_SCORE_FILE_BYTES);
    if (got < 0) {
        return false;
    }
    // Only the bytes really read are passed on; the zeros that follow them in the buffer must not
    // overwrite the table.
    decodeHighScores(bytes.data(), static_cast<size_t>(got), table);
    return true;
}

}  // namespace

HighScoreBytes encodeHighScores(const HighScoreTable& table) {
    HighScoreBytes bytes{};
    for (int32_t e = 0; e < HIGH_SCORE_ENTRIES; ++e) {
        const HighScoreEntry& entry = table.entries[e];
        uint8_t* at = bytes.data() + e * HIGH_SCORE_ENTRY_BYTES;
        for (int32_t u = 0; u < HIGH_SCORE_NAME_UNITS; ++u) {
            putU16(at + 2 * u, static_cast<uint16_t>(entry.name[u]));
        }
        putU16(at + LEVEL_OFFSET, static_cast<uint16_t>(entry.level));
        putU16(at + PADDING_OFFSET, static_cast<uint16_t>(entry.padding));
        putU32(at + SCORE_OFFSET, static_cast<uint32_t>(entry.score));
    }
    return bytes;
}

void decodeHighScores(const uint8_t* bytes, size_t size, HighScoreTable& table) {
    // Starting from the table's own image makes a short input harmless to the rest. With 60 bytes,
    // entry 0 is replaced whole (52 bytes), entry 1 gets its first four name units (8 bytes), and
    // everything after keeps its value.
    HighScoreBytes image = encodeHighScores(table);
    std::memcpy(image.data(), bytes, std::min(size, image.size()));
    for (int32_t e = 0; e < HIGH_SCORE_ENTRIES; ++e) {
        HighScoreEntry& entry = table.entries[e];
        const uint8_t* at = image.data() + e * HIGH_SCORE_ENTRY_BYTES;
        for (int32_t u = 0; u < HIGH_SCORE_NAME_UNITS; ++u) {
            entry.name[u] = static_cast<char16_t>(getU16(at + 2 * u));
        }
        entry.level = static_cast<int16_t>(getU16(at + LEVEL_OFFSET));
        entry.padding = static_cast<int16_t>(getU16(at + PADDING_OFFSET));
        entry.score = static_cast<int32_t>(getU32(at + SCORE_OFFSET));
        terminateName(entry);
    }
}

OptionsBytes encodeOptions(const Options& options) {
    OptionsBytes bytes{};
    putU32(bytes.data(), static_cast<uint32_t>(options.soundOn));
    for (int32_t i = 0; i < 4; ++i) {
        putU32(bytes.data() + RESERVED32_OFFSET + 4 * i, static_cast<uint32_t>(options.reserved32[i]));
        putU16(bytes.data() + RESERVED16_OFFSET + 2 * i, static_cast<uint16_t>(options.reserved16[i]));
    }
    return bytes;
}

int32_t encodeOptionsFile(const Options& options, OptionsFileBytes& bytes) {
    const OptionsBytes image = encodeOptions(options);
    // The bytes past the 28-byte image must be zero even when they are not to be written, because
    // decodeOptions reads them back as the marked-rats value.
    bytes.fill(0);
    std::copy(image.begin(), image.end(), bytes.begin());
    if (options.markedRats == 0) {
        return OPTIONS_FILE_BYTES;
    }
    putU32(bytes.data() + OPTIONS_FILE_BYTES, static_cast<uint32_t>(options.markedRats));
    return OPTIONS_EXTENDED_BYTES;
}

void decodeOptions(const uint8_t* bytes, size_t size, Options& options) {
    OptionsFileBytes image{};
    // The returned size is not needed here: all 32 bytes of the image are defined. A 28-byte file
    // therefore leaves markedRats as it was in memory.
    encodeOptionsFile(options, image);
    std::memcpy(image.data(), bytes, std::min(size, image.size()));
    options.soundOn = static_cast<int32_t>(getU32(image.data()));
    for (int32_t i = 0; i < 4; ++i) {
        options.reserved32[i] = static_cast<int32_t>(getU32(image.data() + RESERVED32_OFFSET + 4 * i));
        options.reserved16[i] = static_cast<int16_t>(getU16(image.data() + RESERVED16_OFFSET + 2 * i));
    }
    options.markedRats = static_cast<int32_t>(getU32(image.data() + OPTIONS_FILE_BYTES));
}

bool isHighScoreTableValid(const HighScoreTable& table) {
    for (int32_t i = 0; i < HIGH_SCORE_ENTRIES; ++i) {
        const HighScoreEntry& entry = table.entries[i];
        // The last entry is drawn on the board like the others, so it is
        // held to the same ranges: a negative score there would be drawn
        // over its level.
        if (entry.score < 0 || entry.level < 0 || entry.level > HIGH_SCORE_MAX_LEVEL) {
            return false;
        }
        // The last entry has no successor, so the order checks below would read past the array.
        if (i + 1 == HIGH_SCORE_ENTRIES) {
            break;
        }
        const HighScoreEntry& next = table.entries[i + 1];
        if (entry.score < next.score) {
            return false;
        }
        if (entry.score == next.score && entry.level < next.level) {
            return false;
        }
    }
    return true;
}

void fillDefaultHighScores(HighScoreTable& table) {
    for (int32_t e = 0; e < HIGH_SCORE_ENTRIES; ++e) {
        HighScoreEntry& entry = table.entries[e];
        entry = HighScoreEntry{};
        // The array's size counts the closing zero, hence the minus one: six units for "nobody".
        setEntryName(entry, DEFAULT_NAME, static_cast<int32_t>(std::size(DEFAULT_NAME)) - 1);
        entry.level = 0;
        entry.score = DEFAULT_TOP_SCORE - DEFAULT_SCORE_STEP * e;
    }
}

int32_t nameLength(const HighScoreEntry& entry) {
    int32_t length = 0;
    while (length < HIGH_SCORE_NAME_UNITS && entry.name[length] != 0) {
        ++length;
    }
    return length;
}

void setEntryName(HighScoreEntry& entry, const char16_t* units, int32_t count) {
    int32_t kept = std::clamp(count, 0, HIGH_SCORE_NAME_UNITS - 1);
    // Only a cut can split a pair, so a name that fits is stored as given. With 30 units, 21 are
    // kept, or 20 when the 21st is a high surrogate.
    if (kept > 0 && kept < count && units[kept - 1] >= 0xD800 && units[kept - 1] <= 0xDBFF) {
        --kept;
    }
    std::fill(std::begin(entry.name), std::end(entry.name), char16_t{0});
    std::copy(units, units + kept, entry.name);
}

bool loadHighScores(Game& game) {
    // The file is decoded straight into the live table, so after a failed check the table holds
    // the refused values and the caller has to replace them, as prepareHighScores does.
    if (!readHighScoreFile(game, game.scores)) {
        return false;
    }
    return isHighScoreTableValid(game.scores);
}

std::string highScorePath(const Game& game) {
    return game.scoresDirectory + playerFileName(game, HIGH_SCORE_FILE);
}

std::string optionsPath(const Game& game) {
    return game.optionsDirectory + OPTIONS_FILE;
}

bool saveHighScores(Game& game) {
    if (game.watched) {
        return true;  // a replay's entry is shown, never kept
    }
    const HighScoreBytes bytes = encodeHighScores(game.scores);
    if (writeFileWhole(highScorePath(game), bytes.data(), HIGH_SCORE_FILE_BYTES)) {
        return true;
    }
    game.flow.scoresNotSaved = true;
    return false;
}

std::string scoresNotSavedText(const Game& game) {
    return std::string(SAVE_SCORES_FAILED_TEXT) + "\n" + highScorePath(game);
}

void prepareHighScores(Game& game) {
    if (!game.watched) {
        removeInterruptedSaves(highScorePath(game));
    }
    // Zero entries obey the order and range rules, so a short but orderly file can still pass the
    // check.
    game.scores = HighScoreTable{};
    if (!loadHighScores(game)) {
        fillDefaultHighScores(game.scores);
        saveHighScores(game);
    }
}

bool rereadHighScores(Game& game) {
    // A file spoilt since start-up must not replace the good table we hold.
    HighScoreTable fromFile = game.scores;
    // The copy began as the table in memory, so a short file is completed from that and judged as
    // a whole before anything is taken over.
    if (!readHighScoreFile(game, fromFile) || !isHighScoreTableValid(fromFile)) {
        return false;
    }
    std::copy(std::begin(fromFile.entries), std::end(fromFile.entries), game.scores.entries);
    return true;
}

bool enterHighScore(Game& game) {
    // The result is not needed: whichever table stands now, from the file or from memory, is the
    // one the new score is measured against.
    rereadHighScores(game);

    World& world = game.world;
    const int32_t score = world.state.score;
    const int32_t level = world.state.levelIndex;
    HighScoreEntry* entries = game.scores.entries;
    const HighScoreEntry& last = entries[HIGH_SCORE_ENTRIES - 1];
    // A game equal to the last entry in both score and level passes this test and takes its place.
    if (score < last.score || (score == last.score && level < last.level)) {
        return false;
    }

    int32_t place = HIGH_SCORE_ENTRIES - 1;
    // Climbs only past entries that are strictly worse, so an equal older entry stays above. In
    // the default table, 55 points climb from place 9 to 5, under the 60; 100 points at level 0
    // stop at place 1.
    while (place > 0 && (score > entries[place - 1].score ||
                         (score == entries[place - 1].score && level > entries[place - 1].level))) {
        --place;
    }
    game.scores.insertIndex = place;
    // Runs from the bottom up so that no entry is overwritten before it has been copied down; the
    // old last entry drops out.
    for (int32_t e = HIGH_SCORE_ENTRIES - 1; e > place; --e) {
        entries[e] = entries[e - 1];
    }
    playSound(world, Sound::Victory);
    entries[place].score = score;
    entries[place].level = static_cast<int16_t>(level);
    // The shift left the displaced player's name in this slot, and a zero first unit makes it read
    // as empty.
    entries[place].name[0] = 0;
    saveHighScores(game);
    return true;
}

void loadOptions(Game& game) {
    if (!game.watched) {
        removeInterruptedSaves(optionsPath(game));
    }
    OptionsFileBytes bytes{};
    const int64_t got = readFileStart(optionsPath(game), bytes.data(), OPTIONS_EXTENDED_BYTES);
    if (got < 0) {
        // Of the options only the sound gets a value here; the others keep what memory holds.
        game.world.options.soundOn = 1;
        return;
    }
    decodeOptions(bytes.data(), static_cast<size_t>(got), game.world.options);
}

bool saveOptions(Game& game) {
    if (game.watched) {
        return true;
    }
    OptionsFileBytes bytes{};
    const int32_t size = encodeOptionsFile(game.world.options, bytes);
    if (writeFileWhole(optionsPath(game), bytes.data(), size)) {
        return true;
    }
    const std::string text = std::string(SAVE_OPTIONS_FAILED_TEXT) + "\n" + optionsPath(game);
    game.world.services->messageBox(text.c_str(), SAVE_OPTIONS_FAILED_CAPTION, MessageButtons::Ok, MessageIcon::None);
    return false;
}

}  // namespace sk
