/*
 * Checks the high-score table and the options from their bytes up to the files in a player's
 * folder. The first tests encode and decode in memory, at fixed offsets and with short, long or
 * unterminated input; the next give the rules a table must keep. The fixture then gives each test
 * a fresh temporary folder and a game on recording services, so that loading, entering, saving and
 * resetting can be judged by the table held, the bytes on disk, and the sounds and messages given.
 * The last tests cover failed writes, watched games and paths that are not regular files.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/command_table.h"
#include "game/game.h"
#include "game/high_scores.h"
#include "game/scores.h"
#include "platform/files.h"
#include "support/fake_services.h"
#include "support/file_size_limit.h"
#include "support/watched_fifo.h"
#include "world/sound.h"

namespace sk {
namespace {

using test::FakeServices;
using Bytes = std::vector<uint8_t>;

// The table is zeroed before it is filled, so fields the fill might not set still have a known
// value when tables are compared by their bytes.
HighScoreTable defaultTable() {
    HighScoreTable table{};
    fillDefaultHighScores(table);
    return table;
}

// A table with the given scores and levels, entry 0 first, all named "x".
HighScoreTable tableOf(const std::vector<std::pair<int32_t, int16_t>>& rows) {
    // Rows past the tenth are ignored, and entries without a row stay zero with an empty name.
    // Such a short table can still be valid, since zero scores and levels keep the rules.
    HighScoreTable table{};
    for (size_t e = 0; e < rows.size() && e < HIGH_SCORE_ENTRIES; ++e) {
        setEntryName(table.entries[e], u"x", 1);
        table.entries[e].score = rows[e].first;
        table.entries[e].level = rows[e].second;
    }
    return table;
}

std::u16string nameOf(const HighScoreEntry& entry) {
    return std::u16string(entry.name, static_cast<size_t>(nameLength(entry)));
}

// Compares what would go to the file. insertIndex is not among those bytes, so two tables that
// differ only there count as the same, and tests that care about it check it apart.
bool sameEntries(const HighScoreTable& a, const HighScoreTable& b) {
    return encodeHighScores(a) == encodeHighScores(b);
}

Bytes bytesOf(const HighScoreTable& table) {
    const HighScoreBytes image = encodeHighScores(table);
    return Bytes(image.begin(), image.end());
}

// ---------------------------------------------------------------------------
// Byte layouts

TEST(HighScoreBytes, EntryLayoutIsLittleEndianAtFixedOffsets) {
    HighScoreTable table = defaultTable();
    table.entries[1].level = 0x0102;
    // The padding is given a value as well, since a player's file must come back byte for byte
    // even where the game has no use for the bytes.
    table.entries[1].padding = 0x0304;
    table.entries[1].score = -2;
    table.entries[9].score = 0x0A0B0C0D;
    const HighScoreBytes bytes = encodeHighScores(table);

    // Ten entries of 52 bytes: 44 for the name (22 units of two bytes), two for the level, two of
    // padding and four for the score.
    ASSERT_EQ(bytes.size(), 520u);
    // Entry 0: "nobody" as UTF-16LE units, terminator, level 0, score 100.
    const uint8_t name[] = {'n', 0, 'o', 0, 'b', 0, 'o', 0, 'd', 0, 'y', 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(bytes.data(), name, sizeof name));
    EXPECT_EQ(bytes[44], 0);
    EXPECT_EQ(bytes[45], 0);
    EXPECT_EQ(bytes[48], 100);
    EXPECT_EQ(bytes[49], 0);
    // Entry 1 starts at byte 52.
    EXPECT_EQ(bytes[52], 'n');
    EXPECT_EQ(bytes[52 + 44], 0x02);
    EXPECT_EQ(bytes[52 + 45], 0x01);
    EXPECT_EQ(bytes[52 + 46], 0x04);
    EXPECT_EQ(bytes[52 + 47], 0x03);
    // -2 in two's complement is 0xFFFFFFFE, and its lowest byte comes first.
    const uint8_t minusTwo[] = {0xFE, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(0, std::memcmp(bytes.data() + 52 + 48, minusTwo, 4));
    const uint8_t last[] = {0x0D, 0x0C, 0x0B, 0x0A};
    // Entry 9's score starts at 9 * 52 + 48 = 516 and so fills the last four bytes of the image.
    EXPECT_EQ(0, std::memcmp(bytes.data() + 9 * 52 + 48, last, 4));
}

TEST(HighScoreBytes, RoundTripKeepsEveryByte) {
    Bytes bytes(HIGH_SCORE_FILE_BYTES);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The pattern changes from byte to byte, so a field moved or swapped by decoding and
        // encoding would not come back equal.
        bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    }
    // Give every name a terminator; what follows it must survive anyway.
    for (int32_t e = 0; e < HIGH_SCORE_ENTRIES; ++e) {
        // Bytes 10 and 11 are unit 5 of the name, which ends it after five units. Without a
        // terminator decoding would cut the name by clearing its last unit, and the bytes could
        // not come back the same.
        bytes[e * 52 + 10] = 0;
        bytes[e * 52 + 11] = 0;
    }
    HighScoreTable table{};
    decodeHighScores(bytes.data(), bytes.size(), table);
    EXPECT_EQ(bytesOf(table), bytes);
}

TEST(HighScoreBytes, ShortInputOverlaysOnlyTheStartAndLongInputIsCut) {
    const HighScoreTable before = defaultTable();
    HighScoreTable newTop = before;
    newTop.entries[0].score = 0x12345678;
    Bytes bytes = bytesOf(newTop);

    // 50 bytes: the name, level, padding and the low half of entry 0's
    // score; its high half stays that of 100.
    HighScoreTable table = before;
    // The score's bytes are 78 56 34 12 at 48 to 51, and 50 bytes of input reach only the first
    // two. The upper half of 100 is zero, so the result is 0x5678.
    decodeHighScores(bytes.data(), 50, table);
    EXPECT_EQ(table.entries[0].score, 0x5678);
    for (int32_t e = 1; e < HIGH_SCORE_ENTRIES; ++e) {
        EXPECT_EQ(table.entries[e].score, before.entries[e].score);
    }

    // The 80 added bytes of 0xEE lie past the table's 520; reading on into them would spoil the
    // table or write past its end.
    bytes.resize(600, 0xEE);
    table = before;
    decodeHighScores(bytes.data(), bytes.size(), table);
    EXPECT_TRUE(sameEntries(table, newTop));
}

TEST(HighScoreBytes, NameWithoutTerminatorIsCutWithinItsEntry) {
    Bytes bytes = bytesOf(defaultTable());
    // Fills all 22 units of entry 0, leaving no room for a terminator. Decoding must keep 21 of
    // them and clear the last, without touching the level and score behind the name.
    for (int32_t u = 0; u < HIGH_SCORE_NAME_UNITS; ++u) {
        bytes[2 * u] = 'A';
        bytes[2 * u + 1] = 0;
    }
    HighScoreTable table{};
    decodeHighScores(bytes.data(), bytes.size(), table);
    EXPECT_EQ(nameOf(table.entries[0]), std::u16string(21, u'A'));
    EXPECT_EQ(table.entries[0].name[21], 0);
    EXPECT_EQ(table.entries[0].level, 0);
    EXPECT_EQ(table.entries[0].score, 100);
    EXPECT_EQ(nameOf(table.entries[1]), u"nobody");
}

TEST(HighScoreNames, SetEntryNameKeepsAtMostTwentyOneUnits) {
    struct Case {
        std::u16string given;
        std::u16string stored;
    };
    const std::u16string longName(30, u'z');
    // A surrogate pair split by the cut loses its first half too.
    std::u16string pairAtCut(20, u'a');
    // The character takes two units, which makes 22 with the 20 before it. A plain cut at 21 would
    // keep the first half of the pair alone, so 20 units are expected instead.
    pairAtCut += u"\U0001F400";
    const Case cases[] = {
        {u"", u""},
        {u"ann", u"ann"},
        {longName, std::u16string(21, u'z')},
        {pairAtCut, std::u16string(20, u'a')},
    };
    for (const Case& c : cases) {
        HighScoreEntry entry{};
        // The old name is filled with a marker, so a terminator found afterwards must have been
        // written by setEntryName. For a name of 21 units it belongs in the very last unit.
        std::fill(std::begin(entry.name), std::end(entry.name), u'#');
        setEntryName(entry, c.given.data(), static_cast<int32_t>(c.given.size()));
        EXPECT_EQ(nameOf(entry), c.stored);
        EXPECT_EQ(entry.name[c.stored.size()], 0);
    }
}

TEST(OptionsBytes, LayoutAndRoundTrip) {
    Options options{};
    options.soundOn = 1;
    options.reserved32[0] = -1;
    options.reserved32[1] = 2;
    options.reserved32[2] = 0x01020304;
    options.reserved32[3] = 5;
    options.reserved16[0] = -2;
    options.reserved16[1] = 7;
    options.reserved16[2] = 0x0102;
    options.reserved16[3] = 9;
    const OptionsBytes bytes = encodeOptions(options);
    // The 28 bytes are the sound value, four 32-bit reserved values and four 16-bit ones, lowest
    // byte first. The negative values show as FF bytes, and 0x01020304 as 4, 3, 2, 1.
    const OptionsBytes expected = {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 4, 3, 2, 1,
                                   5, 0, 0, 0, 0xFE, 0xFF, 7, 0,       2, 1, 9, 0};
    EXPECT_EQ(bytes, expected);

    Options back{};
    decodeOptions(bytes.data(), bytes.size(), back);
    EXPECT_EQ(encodeOptions(back), expected);
}

TEST(OptionsBytes, ShortInputKeepsWhatItLacks) {
    Options options{};
    options.reserved32[0] = 0x11223344;
    options.reserved16[3] = 77;
    const uint8_t bytes[] = {1, 0, 0, 0, 0x55, 0x66};
    // Six bytes cover the sound value and the low half of the first reserved one. The high half,
    // 0x1122, stays as held, and so does everything after it.
    decodeOptions(bytes, sizeof bytes, options);
    EXPECT_EQ(options.soundOn, 1);
    EXPECT_EQ(options.reserved32[0], 0x11226655);  // a short read fills the low bytes only
    EXPECT_EQ(options.reserved16[3], 77);
}

// ---------------------------------------------------------------------------
// Validity and defaults

TEST(HighScoreRules, DefaultTable) {
    const HighScoreTable table = defaultTable();
    for (int32_t e = 0; e < HIGH_SCORE_ENTRIES; ++e) {
        EXPECT_EQ(nameOf(table.entries[e]), u"nobody") << e;
        EXPECT_EQ(table.entries[e].level, 0) << e;
        EXPECT_EQ(table.entries[e].score, 100 - 10 * e) << e;
    }
    EXPECT_TRUE(isHighScoreTableValid(table));
}

// Together the rows give the rule: levels lie in 0..100, scores are not negative and never rise
// from one entry to the next, and where two scores are equal the level must not rise either.
TEST(HighScoreRules, ValidityRule) {
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, int16_t>> rows;
        bool valid;
    };
    const std::vector<std::pair<int32_t, int16_t>> base = {{100, 0}, {90, 0}, {80, 0}, {70, 0}, {60, 0},
                                                           {50, 0},  {40, 0}, {30, 0}, {20, 0}, {10, 0}};
    // Returns a copy of the base rows with the given ones replaced. Changing a single row keeps
    // the rest valid, so the row under test is what decides the answer.
    auto with = [&](std::initializer_list<std::pair<int32_t, std::pair<int32_t, int16_t>>> changes) {
        auto rows = base;
        for (const auto& [index, row] : changes) {
            rows[static_cast<size_t>(index)] = row;
        }
        return rows;
    };
    const Case cases[] = {
        {"default order", base, true},
        // The last entry is drawn like the others, so it keeps their ranges.
        {"entry 9 negative", with({{9, {-5, 0}}}), false},
        {"entry 9 at the lowest score drawn", with({{9, {INT32_MIN, 0}}}), false},
        {"entry 9 level out of range", with({{9, {10, 101}}}), false},
        {"entry 9 level negative", with({{9, {10, -1}}}), false},
        {"entry 9 at zero", with({{9, {0, 0}}}), true},
        {"entry 8 negative", with({{8, {-1, 0}}, {9, {-2, 0}}}), false},
        {"level 100 at the top", with({{0, {100, 100}}}), true},
        {"negative level at the top", with({{0, {100, -1}}}), false},
        {"score rises", with({{4, {75, 0}}}), false},
        {"entry 9 above entry 8", with({{9, {25, 0}}}), false},
        {"equal scores, level rises", with({{2, {80, 1}}, {3, {80, 2}}}), false},
        {"equal scores, level falls", with({{2, {80, 2}}, {3, {80, 1}}}), true},
        {"equal scores and levels", with({{2, {80, 3}}, {3, {80, 3}}}), true},
        {"entry 9 equal score, higher level", with({{8, {20, 1}}, {9, {20, 2}}}), false},
        {"all zero", std::vector<std::pair<int32_t, int16_t>>(10, {0, 0}), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isHighScoreTableValid(tableOf(c.rows)), c.valid) << c.name;
    }
    // Tries a level of 101 in every place in turn, so a check that skips the first or last entry
    // is found out.
    for (int32_t index = 0; index < HIGH_SCORE_ENTRIES; ++index) {
        auto rows = base;
        rows[static_cast<size_t>(index)].second = 101;
        EXPECT_FALSE(isHighScoreTableValid(tableOf(rows))) << "level 101 at " << index;
    }
}

// ---------------------------------------------------------------------------
// Files in a temporary program directory

struct ScoreFilesTest : testing::Test {
    // Runs before every test on a new fixture object, so no file is left over from another test.
    // When the assertion fails here, googletest does not run the test's body.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        directory = folder.path().toStdString() + "/";
        initGame(*game, services, directory);
    }

    QString path(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }

    // Opening for writing alone empties an existing file, so shorter content leaves no tail of the
    // old. The file is closed when the function returns, before the game comes to read it.
    void write(const char* name, const Bytes& bytes) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())),
                  static_cast<qint64>(bytes.size()));
    }

    // Returns a value, so it cannot use a fatal assertion; a missing file is recorded as a failure
    // and read as empty.
    Bytes read(const char* name) const {
        QFile file(path(name));
        if (!file.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << name << " missing";
            return {};
        }
        const QByteArray all = file.readAll();
        return Bytes(all.begin(), all.end());
    }

    bool exists(const char* name) const { return QFile::exists(path(name)); }

    // Everything in the folder, to see that no temporary file was left.
    QStringList entries() const { return QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot); }

    QTemporaryDir folder;
    // Ends in a slash because the game's file names are put straight after it. Tests that need a
    // folder that does not exist add a name to this one.
    std::string directory;
    // Records the sounds and messages the game gives, so that a test can check for silence as well
    // as for what was played or said. Declared before the game, so it is destroyed after it.
    FakeServices services;
    std::unique_ptr<Game> game = std::make_unique<Game>();
};

TEST_F(ScoreFilesTest, StartUpLoadingReactsToEveryKindOfFile) {
    HighScoreTable custom = tableOf({{900, 3}, {800, 2}, {700, 1}, {600, 0}, {500, 0},
                                     {400, 0}, {300, 0}, {200, 0}, {100, 0}, {0, 0}});
    Bytes longFile = bytesOf(custom);
    longFile.resize(700, 0x7F);
    const Bytes customBytes = bytesOf(custom);
    // The first 52 bytes, which is entry 0 whole and nothing of the others.
    const Bytes firstEntryOnly(customBytes.begin(), customBytes.begin() + HIGH_SCORE_ENTRY_BYTES);
    Bytes garbage(HIGH_SCORE_FILE_BYTES);
    for (size_t i = 0; i < garbage.size(); ++i) {
        garbage[i] = static_cast<uint8_t>((i * 131 + 17) ^ (i >> 3));
    }
    const Bytes shortGarbage(garbage.begin(), garbage.begin() + 100);

    // A short file that keeps the rules is taken as it stands: the entries
    // it lacks stay empty.
    HighScoreTable firstOnly{};
    firstOnly.entries[0] = custom.entries[0];

    struct Case {
        const char* name;
        bool present;
        Bytes content;
        HighScoreTable expected;
        bool rewritten;
    };
    // An empty file and a missing one end differently. The empty file gives ten zero entries,
    // which keep the rules, so it is left as it is; the missing one gives the default table, which
    // is written out. A file that breaks the rules is also replaced by the defaults, whatever its
    // length.
    const Case cases[] = {
        {"missing", false, {}, defaultTable(), true},
        {"empty", true, {}, HighScoreTable{}, false},
        {"valid", true, customBytes, custom, false},
        {"long", true, longFile, custom, false},
        {"short but ordered", true, firstEntryOnly, firstOnly, false},
        {"short garbage", true, shortGarbage, defaultTable(), true},
        {"garbage", true, garbage, defaultTable(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path(HIGH_SCORE_FILE));
        if (c.present) {
            write(HIGH_SCORE_FILE, c.content);
        }
        game->scores = defaultTable();  // anything held before start-up must not leak in
        game->scores.entries[0].score = 12345;
        prepareHighScores(*game);
        EXPECT_TRUE(sameEntries(game->scores, c.expected));
        // Where nothing was to be rewritten the file must still have its first content, even the
        // extra bytes of the long one.
        EXPECT_EQ(read(HIGH_SCORE_FILE), c.rewritten ? bytesOf(c.expected) : c.content);
        EXPECT_TRUE(services.messages.empty());
    }
}

TEST_F(ScoreFilesTest, StartUpWithAFolderInPlaceOfTheFileUsesDefaults) {
    // A folder bearing the table's name can be neither read nor replaced. The game must start on
    // the defaults and say nothing about it.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QString::fromUtf8(HIGH_SCORE_FILE)));
    prepareHighScores(*game);
    EXPECT_TRUE(sameEntries(game->scores, defaultTable()));
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(ScoreFilesTest, LoadReportsFailureButKeepsWhatWasRead) {
    HighScoreTable unordered = defaultTable();
    // Entry 0 now has 5 above an entry of 90, which breaks the order without damaging the layout.
    unordered.entries[0].score = 5;
    write(HIGH_SCORE_FILE, bytesOf(unordered));
    game->scores = defaultTable();
    // A false result does not mean that the table is untouched: a file that was read but breaks
    // the rules has already replaced it, while a missing file leaves it as it was. Callers that
    // want to keep their table must hold on to it themselves.
    EXPECT_FALSE(loadHighScores(*game));
    EXPECT_EQ(game->scores.entries[0].score, 5);

    QFile::remove(path(HIGH_SCORE_FILE));
    game->scores = unordered;
    EXPECT_FALSE(loadHighScores(*game));
    EXPECT_TRUE(sameEntries(game->scores, unordered));
}

TEST_F(ScoreFilesTest, EnterHighScoreTiesAndEdges) {
    struct Case {
        const char* name;
        HighScoreTable table;
        int32_t score;
        int32_t level;
        int32_t soundOn;
        int32_t expectedIndex;  // -1: no entry
    };
    // Entry 9 alone has a level above 0, so that a tie on its score can be tried from below, level
    // with it and above.
    const HighScoreTable lastAtLevel5 = tableOf({{100, 0}, {90, 0}, {80, 0}, {70, 0}, {60, 0},
                                                 {50, 0}, {40, 0}, {30, 0}, {20, 0}, {10, 5}});
    // A tie goes above the old entry only with a higher level and below it otherwise. At the last
    // entry there is no place below, so there an equal score and level take its place, while a
    // lower level makes no entry.
    const Case cases[] = {
        {"10 at level 0 replaces the last nobody", defaultTable(), 10, 0, 1, 9},
        {"5 makes no entry", defaultTable(), 5, 0, 1, -1},
        {"100 at level 3 goes above the old 100", defaultTable(), 100, 3, 1, 0},
        {"100 at level 0 goes below the old 100", defaultTable(), 100, 0, 1, 1},
        {"a new best", defaultTable(), 5000, 39, 1, 0},
        {"between entries", defaultTable(), 65, 2, 1, 4},
        {"sound off still enters", defaultTable(), 55, 0, 0, 5},
        {"equal score and level replace entry 9", lastAtLevel5, 10, 5, 1, 9},
        {"equal score on a lower level makes no entry", lastAtLevel5, 10, 4, 1, -1},
        {"equal score on a higher level goes above entry 9", lastAtLevel5, 10, 6, 1, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A valid file would take the place of the table set below, so it is removed to make the
        // table in memory the one that counts.
        QFile::remove(path(HIGH_SCORE_FILE));
        services.sounds.clear();
        game->scores = c.table;
        // -7 is no place in the table. When no entry is made it must still be there, which shows
        // that the index is not touched in that case.
        game->scores.insertIndex = -7;
        game->world.options.soundOn = c.soundOn;
        game->world.state.score = c.score;
        game->world.state.levelIndex = c.level;

        EXPECT_EQ(enterHighScore(*game), c.expectedIndex >= 0);

        if (c.expectedIndex < 0) {
            EXPECT_TRUE(sameEntries(game->scores, c.table));
            EXPECT_EQ(game->scores.insertIndex, -7);
            EXPECT_TRUE(services.sounds.empty());
            EXPECT_FALSE(exists(HIGH_SCORE_FILE));
            continue;
        }
        const int32_t p = c.expectedIndex;
        EXPECT_EQ(game->scores.insertIndex, p);
        const HighScoreEntry& entry = game->scores.entries[p];
        EXPECT_EQ(entry.score, c.score);
        EXPECT_EQ(entry.level, c.level);
        // The new entry has an empty name at this point; the score is placed and saved without
        // one.
        EXPECT_EQ(nameLength(entry), 0);
        for (int32_t e = 0; e < p; ++e) {
            EXPECT_EQ(game->scores.entries[e].score, c.table.entries[e].score) << e;
        }
        // The entries from the new one's place on move down by one and the last drops out. A score
        // of 65 goes in at 4 below the 70, the old 60 to 20 move to 5 to 9, and the old 10 is
        // gone.
        for (int32_t e = p + 1; e < HIGH_SCORE_ENTRIES; ++e) {
            EXPECT_EQ(game->scores.entries[e].score, c.table.entries[e - 1].score) << e;
            EXPECT_EQ(game->scores.entries[e].level, c.table.entries[e - 1].level) << e;
            EXPECT_EQ(nameOf(game->scores.entries[e]), nameOf(c.table.entries[e - 1])) << e;
        }
        EXPECT_TRUE(isHighScoreTableValid(game->scores));
        EXPECT_EQ(services.sounds, c.soundOn == 1 ? std::vector<std::string>{SOUND_VICTORY}
                                                  : std::vector<std::string>{});
        EXPECT_EQ(read(HIGH_SCORE_FILE), bytesOf(game->scores));
    }
}

TEST_F(ScoreFilesTest, EnterHighScoreStoresTheLowSixteenBitsOfTheLevel) {
    game->scores = defaultTable();
    game->world.state.score = 1000;
    // 0x10005 has the low sixteen bits 0x0005, and the level field in an entry holds no more than
    // those.
    game->world.state.levelIndex = 0x10005;
    enterHighScore(*game);
    EXPECT_EQ(game->scores.insertIndex, 0);
    EXPECT_EQ(game->scores.entries[0].level, 5);
}

TEST_F(ScoreFilesTest, EnterHighScoreReadsAGoodFileAndDistrustsABadOne) {
    const HighScoreTable onDisk = tableOf({{1000, 0}, {900, 0}, {800, 0}, {700, 0}, {600, 0},
                                           {500, 0}, {400, 0}, {300, 0}, {200, 0}, {100, 0}});
    HighScoreTable spoilt = onDisk;
    // A level of 500 is past the limit of 100; everything else in this table is in order.
    spoilt.entries[3].level = 500;

    struct Case {
        const char* name;
        Bytes file;
        int32_t expectedIndex;
        int32_t expectedTop;
    };
    // On the file's table 150 comes between 200 and 100 and takes place 9. On the defaults it
    // beats the top score of 100 and takes place 0, so the index tells which table was used.
    const Case cases[] = {
        {"a valid file replaces the table in memory", bytesOf(onDisk), 9, 1000},
        {"an invalid file is ignored", bytesOf(spoilt), 0, 150},
        {"a garbage file is ignored", Bytes(520, 0xA5), 0, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(HIGH_SCORE_FILE, c.file);
        game->scores = defaultTable();
        game->world.state.score = 150;
        game->world.state.levelIndex = 2;
        enterHighScore(*game);
        EXPECT_EQ(game->scores.insertIndex, c.expectedIndex);
        EXPECT_EQ(game->scores.entries[0].score, c.expectedTop);
        EXPECT_TRUE(isHighScoreTableValid(game->scores));
        // Whichever table was used, the result is written, so an invalid file has been replaced by
        // a valid one.
        EXPECT_EQ(read(HIGH_SCORE_FILE), bytesOf(game->scores));
    }
}

TEST_F(ScoreFilesTest, EnterHighScoreWithoutAWritableFolderKeepsTheEntryQuietly) {
    // Points the game at a folder that was not made, so the file can be neither read nor written.
    game->programDirectory = directory + "missing/";
    game->scores = defaultTable();
    game->world.options.soundOn = 1;
    // 100 at level 3 ties with the top default score on a higher level, so it goes in at 0. The
    // entry and its sound must not depend on the save.
    game->world.state.score = 100;
    game->world.state.levelIndex = 3;
    enterHighScore(*game);
    EXPECT_EQ(game->scores.insertIndex, 0);
    EXPECT_EQ(game->scores.entries[0].level, 3);
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(services.sounds, std::vector<std::string>{SOUND_VICTORY});
}

TEST_F(ScoreFilesTest, OptionsLoadingReactsToEveryKindOfFile) {
    Bytes longFile = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0, 6, 0, 7, 0, 8, 0, 9, 0};
    longFile.resize(40, 0xCC);
    struct Case {
        const char* name;
        bool present;
        Bytes content;
        int32_t soundOn;
        int32_t reserved32First;
        int16_t reserved16Last;
    };
    // A missing file turns the sound on, while an empty one leaves it at the 0 the options start
    // from. The short file reaches two bytes into the first reserved value and gives 7 there.
    const Case cases[] = {
        {"missing: sound on", false, {}, 1, 0, 0},
        {"empty: sound off", true, {}, 0, 0, 0},
        {"short", true, {1, 0, 0, 0, 7, 0}, 1, 7, 0},
        {"long", true, longFile, 1, 2, 9},
        {"any other sound value is kept as read", true, {2, 0, 0, 0}, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path(OPTIONS_FILE));
        if (c.present) {
            write(OPTIONS_FILE, c.content);
        }
        game->world.options = Options{};
        loadOptions(*game);
        EXPECT_EQ(game->world.options.soundOn, c.soundOn);
        EXPECT_EQ(game->world.options.reserved32[0], c.reserved32First);
        EXPECT_EQ(game->world.options.reserved16[3], c.reserved16Last);
        // Loading never makes the file: after the missing row there must still be none, unlike the
        // high-score table, which is written at start-up.
        EXPECT_EQ(exists(OPTIONS_FILE), c.present);
        if (c.present) {
            EXPECT_EQ(read(OPTIONS_FILE), c.content);
        }
    }
}

TEST_F(ScoreFilesTest, OptionsRoundTripKeepsTheReservedValues) {
    const Bytes original = {0, 0, 0, 0, 0x10, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0,
                            4, 0, 0, 0, 0x34, 0x12, 0, 0x80, 1, 0, 2, 0};
    write(OPTIONS_FILE, original);
    loadOptions(*game);
    ASSERT_EQ(game->world.options.soundOn, 0);

    // Two toggles, each saved.
    Bytes expected = original;
    // Each save may change the first byte alone. The reserved values were read from the file and
    // must go back as they came, the negative one included.
    for (const int32_t soundOn : {1, 0}) {
        game->world.options.soundOn = soundOn;
        ASSERT_TRUE(saveOptions(*game));
        expected[0] = static_cast<uint8_t>(soundOn);
        EXPECT_EQ(read(OPTIONS_FILE), expected);
    }
    EXPECT_TRUE(services.messages.empty());

    // A second game on the same folder reads what the last save left, so the comparison covers the
    // way through the file and not just the memory of the first game.
    auto fresh = std::make_unique<Game>();
    initGame(*fresh, services, directory);
    loadOptions(*fresh);
    EXPECT_EQ(encodeOptions(fresh->world.options), encodeOptions(game->world.options));
}

// The marked-rats switch lives after the 28 bytes older copies read and
// write: their files read as "off", and a player who never turns it on
// keeps their file byte for byte.
TEST_F(ScoreFilesTest, MarkedRatsKeepTheOldLayoutAndAnOldFileByteForByte) {
    const Bytes old = {1, 0, 0, 0, 0x10, 0, 0,    0,    0xFF, 0xFF, 0xFF, 0xFF, 3, 0,
                       0, 0, 4, 0, 0,    0, 0x34, 0x12, 0,    0x80, 1,    0,    2, 0};
    write(OPTIONS_FILE, old);
    loadOptions(*game);
    EXPECT_EQ(game->world.options.markedRats, 0);
    EXPECT_FALSE(commandChecked(*game, CMD_MARKED_RATS));

    // The sound toggled with the marks off: the very file an old copy writes.
    ASSERT_TRUE(runCommand(*game, CMD_SOUND).taken);
    // The command turned the sound from 1 to 0 and saved, so the first byte changes and the length
    // stays at 28.
    Bytes expected = old;
    expected[0] = 0;
    EXPECT_EQ(read(OPTIONS_FILE), expected);

    // On: the same 28 bytes, then the switch.
    ASSERT_TRUE(runCommand(*game, CMD_MARKED_RATS).taken);
    EXPECT_TRUE(commandChecked(*game, CMD_MARKED_RATS));
    Bytes on = expected;
    // The switch is written as a 32-bit value of 1, lowest byte first, which brings the file to 32
    // bytes.
    on.insert(on.end(), {1, 0, 0, 0});
    EXPECT_EQ(read(OPTIONS_FILE), on);

    // What an older copy reads of it is what it read before.
    Options olderReads{};
    // Passing 28 as the length stands for a reader that stops where the old layout ends.
    decodeOptions(on.data(), OPTIONS_FILE_BYTES, olderReads);
    EXPECT_EQ(olderReads.markedRats, 0);
    // These images are the 28-byte ones, which leave the switch out, so they agree although it is
    // on in the game and off in what was read.
    EXPECT_EQ(encodeOptions(olderReads), encodeOptions(game->world.options));

    // A new start reads it back on; off again gives the old file back.
    auto fresh = std::make_unique<Game>();
    initGame(*fresh, services, directory);
    loadOptions(*fresh);
    EXPECT_EQ(fresh->world.options.markedRats, 1);
    // With the switch back at 0 the four extra bytes are not written, so the file shrinks to the
    // old 28 rather than ending in zeros.
    ASSERT_TRUE(runCommand(*fresh, CMD_MARKED_RATS).taken);
    EXPECT_EQ(fresh->world.options.markedRats, 0);
    EXPECT_EQ(read(OPTIONS_FILE), expected);
    EXPECT_TRUE(services.messages.empty());
}

TEST(OptionsBytes, TheMarkedRatsValueIsReadLikeTheOthers) {
    struct Case {
        const char* name;
        std::vector<uint8_t> tail;  // after the 28 bytes
        int32_t before;
        int32_t markedRats;
        int32_t written;  // the size saveOptions writes
    };
    // The size written depends on the value held: 0 gives the old length and anything else, such
    // as 7, the extended one. In the short row the two bytes 1 and 0 replace the low half of
    // 0x01020304, which gives 0x01020001.
    const Case cases[] = {
        {"none: an old file keeps the value held", {}, 0, 0, OPTIONS_FILE_BYTES},
        {"on", {1, 0, 0, 0}, 0, 1, OPTIONS_EXTENDED_BYTES},
        {"cut short: the low bytes only", {1, 0}, 0x01020304, 0x01020001, OPTIONS_EXTENDED_BYTES},
        {"another value: kept as read, and off", {7, 0, 0, 0}, 0, 7, OPTIONS_EXTENDED_BYTES},
        {"zero: written as an old file", {0, 0, 0, 0}, 1, 0, OPTIONS_FILE_BYTES},
        {"bytes past it are ignored", {1, 0, 0, 0, 9, 9}, 0, 1, OPTIONS_EXTENDED_BYTES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old part is all zeros here, so the tail is what the row decides.
        std::vector<uint8_t> bytes(OPTIONS_FILE_BYTES, 0);
        bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
        Options options{};
        options.markedRats = c.before;
        decodeOptions(bytes.data(), bytes.size(), options);
        EXPECT_EQ(options.markedRats, c.markedRats);
        OptionsFileBytes image{};
        EXPECT_EQ(encodeOptionsFile(options, image), c.written);
    }
}

// ---------------------------------------------------------------------------
// The High Scores dialog's table

TEST(HighScoreRows, NamesSetsAndLevelsAsTheDialogShowsThem) {
    // The levels are picked at the borders between sets: 39 is the last level of all, 10 the first
    // of the second set, and 9 and 0 the ends of the first.
    HighScoreTable table =
        tableOf({{900, 39}, {800, 10}, {700, 9}, {600, 0}, {500, 0}, {400, 0}, {300, 0}, {200, 0}, {100, 0}, {0, 0}});
    struct Name {
        int32_t entry;
        std::u16string units;
        std::string shown;
    };
    // Names are stored as UTF-16 and shown as UTF-8. A tab or line break becomes a space, so that
    // a name stays in its cell, and half a surrogate pair becomes the replacement character
    // U+FFFD.
    const Name names[] = {
        {0, u"Ada", "Ada"},
        {1, u"Zo\u00EB \u5F20", "Zo\xC3\xAB \xE5\xBC\xA0"},
        {2, u"\U0001F400 rat", "\xF0\x9F\x90\x80 rat"},             // a pair of surrogates is one character
        {3, std::u16string(u"a\tb\nc"), "a b c"},                   // one line in one cell
        {4, std::u16string(1, u'\xD800') + u"x", "\xEF\xBF\xBDx"},  // a lone surrogate
        {5, u"", ""},
    };
    for (const Name& name : names) {
        setEntryName(table.entries[name.entry], name.units.data(), static_cast<int32_t>(name.units.size()));
    }
    // A name that fills all its units without a terminator stops there.
    std::fill(std::begin(table.entries[6].name), std::end(table.entries[6].name), u'x');

    const HighScoreRows rows = highScoreRows(table);
    for (const Name& name : names) {
        EXPECT_EQ(rows[static_cast<size_t>(name.entry)].name, name.shown) << name.entry;
    }
    EXPECT_EQ(rows[6].name, std::string(HIGH_SCORE_NAME_UNITS, 'x'));
    struct Place {
        size_t entry;
        const char* set;
        int32_t level;
        int32_t score;
    };
    // Ten levels make a set and the level is shown counting from 1 across all the sets: index 39
    // is Hell 40, and index 10 is Desert 11, not Desert 1.
    const Place places[] = {{0, "Hell", 40, 900}, {1, "Desert", 11, 800}, {2, "Grass", 10, 700}, {9, "Grass", 1, 0}};
    for (const Place& place : places) {
        EXPECT_STREQ(rows[place.entry].set, place.set) << place.entry;
        EXPECT_EQ(rows[place.entry].level, place.level) << place.entry;
        EXPECT_EQ(rows[place.entry].score, place.score) << place.entry;
    }
}

TEST_F(ScoreFilesTest, HighScoresShowTheFileAndResetWritesTheDefaultTable) {
    const HighScoreTable custom =
        tableOf({{900, 3}, {800, 2}, {700, 1}, {600, 0}, {500, 0}, {400, 0}, {300, 0}, {200, 0}, {100, 0}, {0, 0}});
    prepareHighScores(*game);                 // the default table, written
    write(HIGH_SCORE_FILE, bytesOf(custom));  // another copy of the game wrote since
    // The rows come from the file as it is now, so a score that another copy has written shows
    // without a restart.
    EXPECT_EQ(currentHighScoreRows(*game)[0].score, 900);

    // A spoilt file never replaces the table held.
    Bytes spoilt = bytesOf(custom);
    // Byte 51 is the highest byte of entry 0's score, which fills 48 to 51; setting its top bit
    // makes the number negative and the table invalid.
    spoilt[51] = 0x80;  // entry 0's score negative
    write(HIGH_SCORE_FILE, spoilt);
    EXPECT_EQ(currentHighScoreRows(*game)[0].score, 900);

    ASSERT_TRUE(resetHighScores(*game));
    EXPECT_EQ(read(HIGH_SCORE_FILE), bytesOf(defaultTable()));
    EXPECT_EQ(currentHighScoreRows(*game)[0].name, "nobody");
    EXPECT_FALSE(game->flow.scoresNotSaved);

    // The scores have a folder setting of their own, so the table can be made to fail while the
    // rest of the game keeps its folder.
    game->scoresDirectory = directory + "missing/";
    EXPECT_FALSE(resetHighScores(*game));
    EXPECT_TRUE(game->flow.scoresNotSaved) << "the player is told, as for any failed save";
}

TEST_F(ScoreFilesTest, FailedOptionsSaveTellsThePlayerAndKeepsTheOldFile) {
    const Bytes old = {1, 0, 0, 0, 9, 9, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    write(OPTIONS_FILE, old);
    loadOptions(*game);
    game->world.options.soundOn = 0;
    {
        // The limit lasts as long as this object, so the inner block has to close before the file
        // is read back and before anything else is written.
        FileSizeLimit limit;
        ASSERT_TRUE(limit.active);
        EXPECT_FALSE(saveOptions(*game));
    }
    EXPECT_EQ(read(OPTIONS_FILE), old);
    // A failed save must leave nothing half-written beside the old file; the options file is the
    // one entry allowed.
    EXPECT_EQ(entries(), QStringList{QString::fromUtf8(OPTIONS_FILE)});
    // The choice stays in force in memory although it could not be saved, so the player is not put
    // back to the old setting.
    EXPECT_EQ(game->world.options.soundOn, 0);

    game->optionsDirectory = directory + "missing/";
    game->world.options.soundOn = 1;
    EXPECT_FALSE(saveOptions(*game));
    EXPECT_EQ(game->world.options.soundOn, 1);

    // The text the player knows, then the file that could not be saved.
    const std::string expected[] = {"Couldn't save victories file\n" + directory + OPTIONS_FILE,
                                    "Couldn't save victories file\n" + directory + "missing/" + OPTIONS_FILE};
    // An ASSERT, since the loop below indexes two messages and must not run when there are fewer.
    ASSERT_EQ(services.messages.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const FakeServices::Message& message = services.messages[i];
        EXPECT_EQ(message.text, expected[i]);
        EXPECT_EQ(message.caption, "Error");
        EXPECT_EQ(message.buttons, MessageButtons::Ok);
        EXPECT_EQ(message.icon, MessageIcon::None);
    }
}

TEST_F(ScoreFilesTest, FailedHighScoreSaveKeepsTheOldFile) {
    const Bytes old = bytesOf(defaultTable());
    write(HIGH_SCORE_FILE, old);
    game->scores = defaultTable();
    // 999 beats the top default score, so an entry is made for certain and its save is what fails.
    game->world.state.score = 999;
    {
        FileSizeLimit limit;
        ASSERT_TRUE(limit.active);
        enterHighScore(*game);
    }
    EXPECT_EQ(game->scores.entries[0].score, 999);
    EXPECT_EQ(read(HIGH_SCORE_FILE), old);
    EXPECT_EQ(entries(), QStringList{QString::fromUtf8(HIGH_SCORE_FILE)});
    // The flow shows nothing itself: it leaves the front end a notice that
    // names the file.
    EXPECT_TRUE(services.messages.empty());
    EXPECT_TRUE(game->flow.scoresNotSaved);
    EXPECT_EQ(scoresNotSavedText(*game), "Couldn't save the high-score table\n" + directory + HIGH_SCORE_FILE);

    // Cleared by hand first, so the check after the good save shows that it does not raise the
    // notice again.
    game->flow.scoresNotSaved = false;
    EXPECT_TRUE(saveHighScores(*game));
    EXPECT_FALSE(game->flow.scoresNotSaved);
}

// A watched game (a replay) reads the player's files and writes none: no
// default table in place of a missing or spoilt one, no entry, no options.
// The same steps of a played game write, so the folder can tell.
TEST_F(ScoreFilesTest, AWatchedGameReadsThePlayersFilesAndWritesNone) {
    const struct {
        const char* name;
        bool watched;
        const char* table;  // "none", "spoilt" (against the rules) or "good"
        bool folderChanged;
    } cases[] = {
        {"watched, no table", true, "none", false},      {"watched, spoilt table", true, "spoilt", false},
        {"watched, good table", true, "good", false},    {"played, no table", false, "none", true},
        {"played, spoilt table", false, "spoilt", true}, {"played, good table", false, "good", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // entries() returns a list made before the loop starts, so removing files while going
        // through it is harmless. The fixture's folder serves all the rows and has to be emptied
        // between them.
        for (const QString& name : entries()) {
            ASSERT_TRUE(QFile::remove(folder.filePath(name)));
        }
        HighScoreTable defaults;
        fillDefaultHighScores(defaults);
        const std::string table = c.table;
        if (table == "good") {
            const HighScoreBytes image = encodeHighScores(defaults);
            write(HIGH_SCORE_FILE, Bytes(image.begin(), image.end()));
        } else if (table == "spoilt") {
            // Bytes of 0xff make every score and level -1, and negative values break the rules at
            // once.
            write(HIGH_SCORE_FILE, Bytes(HIGH_SCORE_FILE_BYTES, 0xff));  // every score -1
        }
        // All zeros means the sound is off. Turning it on below makes the options differ from the
        // file, so a save that does write must show in the comparison.
        write(OPTIONS_FILE, Bytes(OPTIONS_FILE_BYTES, 0));
        std::map<QString, Bytes> before;
        for (const QString& name : entries()) {
            before[name] = read(name.toUtf8().constData());
        }
        game = std::make_unique<Game>();
        initGame(*game, services, directory);
        // Set after initGame and before the first step that could write, since start-up alone
        // writes a default table in place of a missing one.
        game->watched = c.watched;
        prepareHighScores(*game);
        loadOptions(*game);
        {
            // What the title screen shows: the defaults, whatever the file.
            EXPECT_EQ(std::memcmp(game->scores.entries, defaults.entries, sizeof defaults.entries), 0);
        }
        game->world.state.score = 5000;
        EXPECT_TRUE(enterHighScore(*game));
        EXPECT_EQ(game->scores.entries[0].score, 5000) << "the entry is kept in memory";
        game->world.options.soundOn = 1;
        // A watched game answers true although it writes nothing: leaving the file alone is no
        // failure, and the player is not to be told of one.
        EXPECT_TRUE(saveOptions(*game));
        std::map<QString, Bytes> after;
        for (const QString& name : entries()) {
            after[name] = read(name.toUtf8().constData());
        }
        // The maps hold names and contents, so a new file counts as a change just as an altered
        // one does.
        EXPECT_EQ(after != before, c.folderChanged);
    }
}

TEST_F(ScoreFilesTest, StartUpWithFifosInPlaceOfTheFilesGoesOnAsWithoutThem) {
    const std::filesystem::path highScores = directory + HIGH_SCORE_FILE;
    const std::filesystem::path options = directory + OPTIONS_FILE;
    test::WatchedFifo highScoreFifo(highScores);
    test::WatchedFifo optionsFifo(options);
    // Both pipes must exist before start-up; without them the paths would be merely missing, and
    // the default table would be written there.
    ASSERT_TRUE(highScoreFifo.made() && optionsFifo.made());
    // Set to 0 so that the 1 checked below shows loadOptions applying its choice for a missing
    // file.
    game->world.options.soundOn = 0;

    prepareHighScores(*game);
    loadOptions(*game);
    EXPECT_TRUE(sameEntries(game->scores, defaultTable()));
    EXPECT_EQ(game->world.options.soundOn, 1);
    EXPECT_TRUE(services.messages.empty());
    // Neither was opened, and the default table did not take the FIFO's place.
    EXPECT_EQ(highScoreFifo.readersSeen(), 0);
    EXPECT_EQ(optionsFifo.readersSeen(), 0);
    EXPECT_TRUE(std::filesystem::is_fifo(highScores));
    EXPECT_TRUE(std::filesystem::is_fifo(options));
}

TEST_F(ScoreFilesTest, OnlyRegularFilesAreReadOrReplaced) {
    enum class Kind { Missing, Regular, LinkToRegular, Fifo, LinkToFifo, Folder, DanglingLink };
    const struct {
        const char* name;
        Kind kind;
        int64_t read;  // what readFileStart gives
        bool written;  // whether writeFileWhole replaces it
    } cases[] = {
        {"missing", Kind::Missing, -1, true},
        {"regular", Kind::Regular, 3, true},
        {"link to a regular file", Kind::LinkToRegular, 3, true},
        {"FIFO", Kind::Fifo, -1, false},
        {"link to a FIFO", Kind::LinkToFifo, -1, false},
        {"folder", Kind::Folder, -1, false},
        // The link is the player's: neither replaced nor followed to make a
        // file wherever it points.
        {"link to nothing", Kind::DanglingLink, -1, false},
    };
    const std::filesystem::path file = directory + "file";
    const std::filesystem::path elsewhere = directory + "elsewhere";
    const Bytes old = {7, 8, 9};
    const Bytes replacement = {1, 2, 3, 4, 5};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all on a link takes the link away and not what it points at, so both paths are
        // cleared, each by its own call.
        std::filesystem::remove_all(file);
        std::filesystem::remove_all(elsewhere);
        // Declared inside the loop, so one row's FIFO is let go before the next row sets up the
        // same paths.
        std::unique_ptr<test::WatchedFifo> fifo;
        switch (c.kind) {
        case Kind::Missing:
            break;
        case Kind::Regular:
            write("file", old);
            break;
        case Kind::LinkToRegular:
            write("elsewhere", old);
            std::filesystem::create_symlink(elsewhere, file);
            break;
        case Kind::Fifo:
            fifo = std::make_unique<test::WatchedFifo>(file);
            break;
        case Kind::LinkToFifo:
            fifo = std::make_unique<test::WatchedFifo>(elsewhere);
            std::filesystem::create_symlink(elsewhere, file);
            break;
        case Kind::Folder:
            std::filesystem::create_directory(file);
            break;
        case Kind::DanglingLink:
            // The same call as for the other links, but nothing was made at the far end, and that
            // is what leaves this one dangling.
            std::filesystem::create_symlink(elsewhere, file);
            break;
        }
        ASSERT_TRUE(fifo == nullptr || fifo->made());
        uint8_t buffer[16] = {};
        // The buffer has room for 16 bytes and the old file has 3, so a result of 3 is the number
        // of bytes read and not the size asked for.
        EXPECT_EQ(readFileStart(file.string(), buffer, sizeof buffer), c.read);
        if (c.read > 0) {
            EXPECT_EQ(Bytes(buffer, buffer + c.read), old);
        }
        // The five new bytes are longer than the old three and share none of them, so a partial
        // overwrite or an append would be seen when the file is read back.
        EXPECT_EQ(writeFileWhole(file.string(), replacement.data(), static_cast<int64_t>(replacement.size())),
                  c.written);
        if (c.written) {
            EXPECT_EQ(read("file"), replacement);
            // Through a link the file at its end is replaced and the link kept.
            EXPECT_EQ(std::filesystem::is_symlink(file), c.kind == Kind::LinkToRegular);
        }
        if (fifo != nullptr) {
            EXPECT_EQ(fifo->readersSeen(), 0) << "the FIFO was opened";
            // is_fifo follows links, so this one check serves for the FIFO itself and for the link
            // to it.
            EXPECT_TRUE(std::filesystem::is_fifo(file)) << "the FIFO was replaced";
        }
        if (c.kind == Kind::Folder) {
            EXPECT_TRUE(std::filesystem::is_directory(file));
        }
        if (c.kind == Kind::DanglingLink) {
            EXPECT_TRUE(std::filesystem::is_symlink(file));
            // Writing through the dangling link would have made this file, so its absence shows
            // that the link was not followed.
            EXPECT_FALSE(std::filesystem::exists(elsewhere));
        }
        // Nothing else is left in the folder, such as a temporary file.
        for (const auto& entry : std::filesystem::directory_iterator(directory)) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "file" || name == "elsewhere") << name;
        }
    }
}

TEST(PlatformFiles, ADeviceReadsAsMissing) {
    // /dev/zero would fill any buffer with what looks like a file of zeros.
    uint8_t buffer[16];
    // The buffer is filled with a marker other than zero, since zeros are what the device would
    // supply. The marker must still be there once the read is refused.
    std::memset(buffer, 0xAB, sizeof buffer);
    EXPECT_EQ(readFileStart("/dev/zero", buffer, sizeof buffer), -1);
    EXPECT_EQ(buffer[0], 0xAB);
}

}  // namespace
}  // namespace sk
