/*
 * Follows a player's file on its way into the game. playerFileKind tells what it is,
 * checkPlayerFile and playerFileMazesProblem answer with an empty line or with the reason for a
 * refusal, and takePlayerFile puts a good file in place of the player's own and brings the running
 * game up to date. The helpers build images of each kind with the game's own encoders, and the
 * tests then cut, lengthen or alter them. The taking test works in a temporary folder and reads
 * the files back from disk.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "game/commands.h"
#include "game/game.h"
#include "game/headless_run.h"
#include "game/player_files.h"
#include "game/savefile.h"
#include "game/savegame.h"
#include "game/scores.h"
#include "support/device_game.h"

namespace sk {
namespace {

using Bytes = std::vector<uint8_t>;

// Encodes the table as it stands, good or bad, which lets the tests make images the check must
// refuse. A vector is returned because they also need lengths the fixed image cannot have.
Bytes scoresOf(const HighScoreTable& table) {
    const HighScoreBytes image = encodeHighScores(table);
    return Bytes(image.begin(), image.end());
}

Bytes defaultScores() {
    HighScoreTable table{};
    fillDefaultHighScores(table);
    return scoresOf(table);
}

// Takes a number and not a bool, so that a switch of 2 can be written as well.
Bytes optionsWithSound(int32_t soundOn) {
    Options options{};
    options.soundOn = soundOn;
    const OptionsBytes image = encodeOptions(options);
    return Bytes(image.begin(), image.end());
}

// A device game a few ticks into Desert with 700 points, as its save.
Bytes gameInPlay(uint32_t seed, int32_t score = 700) {
    RunServices services(seed, RunOutput{});
    auto game = std::make_unique<Game>();
    test::setUpDeviceGame(*game, services);
    startGame(*game, 1);
    for (int32_t n = 0; n < 5; ++n) {
        services.advanceClock(TICK_MS);
        gameTick(*game);
    }
    // Set after the last tick and right before saving, so that no tick can alter the score the
    // save carries.
    game->world.state.score = score;
    return saveGameBytes(*game);
}

// A file that cannot be opened gives no bytes, just as an empty one does. The tests compare the
// result with contents that are not empty, so a missing file still fails them.
Bytes readAll(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    return Bytes(bytes.begin(), bytes.end());
}

// The name's ending decides first, in capitals or not, even against the bytes: a score table
// called skurrow.sav counts as a saved game. The same table called "download" has no ending to go
// by and is told by its bytes, and so is ".dat.txt", where .dat is not at the end.
TEST(PlayerFilesTest, KindIsToldByTheNameElseByTheBytes) {
    const Bytes save = gameInPlay(5);
    const Bytes scores = defaultScores();
    const Bytes options = optionsWithSound(1);
    const struct {
        const char* name;
        const Bytes* bytes;
        PlayerFile kind;
    } cases[] = {
        {"skurrow.dat", &scores, PlayerFile::Scores},
        {"skurrow (1).DAT", &options, PlayerFile::Scores},  // the name wins; the check then refuses it
        {"skurrow.opt", &options, PlayerFile::Options},
        {"skurrow.sav", &scores, PlayerFile::SavedGame},
        {"download", &save, PlayerFile::SavedGame},
        {"download", &scores, PlayerFile::Scores},
        {"download", &options, PlayerFile::Options},
        {"notes.txt", &save, PlayerFile::SavedGame},
        {".dat.txt", &scores, PlayerFile::Scores},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(playerFileKind(c.name, c.bytes->data(), c.bytes->size()), c.kind);
    }
    // A hundred sevens fit none of the three kinds, so neither the name nor the bytes give an
    // answer.
    const Bytes odd(100, 7);
    EXPECT_EQ(playerFileKind("picture.png", odd.data(), odd.size()), PlayerFile::None);
    EXPECT_EQ(playerFileKind("", nullptr, 0), PlayerFile::None);
    EXPECT_EQ(playerFileKind("dat", nullptr, 0), PlayerFile::None) << "an ending needs its dot";
}

// Only a whole file the desktop would write is taken; every refusal is one
// line saying why.
TEST(PlayerFilesTest, OnlyWholeGoodFilesPassTheCheck) {
    const Bytes scores = defaultScores();
    // A whole table is 520 bytes, so one byte less and one byte more give the 519 and 521 the
    // refusals name.
    const Bytes shortScores(scores.begin(), scores.end() - 1);
    Bytes longScores = scores;
    longScores.push_back(0);
    HighScoreTable swapped{};
    fillDefaultHighScores(swapped);
    // Puts the lower of the two top scores first. The length and each single value stay good; only
    // the order is wrong.
    std::swap(swapped.entries[0].score, swapped.entries[1].score);
    HighScoreTable tooHigh{};
    fillDefaultHighScores(tooHigh);
    tooHigh.entries[3].level = HIGH_SCORE_MAX_LEVEL + 1;
    const Bytes save = gameInPlay(6);
    Bytes flipped = save;
    // Changes one bit in the middle and leaves the length alone, so only the contents can give the
    // damage away.
    flipped[flipped.size() / 2] ^= 0x40;
    const Bytes cut(save.begin(), save.begin() + static_cast<std::ptrdiff_t>(save.size() / 2));
    const Bytes options = optionsWithSound(0);

    const struct {
        const char* name;
        PlayerFile kind;
        Bytes bytes;
        const char* problem;  // a part of the line; null: taken
    } cases[] = {
        {"the default table", PlayerFile::Scores, scores, nullptr},
        {"a table a byte short", PlayerFile::Scores, shortScores, "519 bytes"},
        {"a table a byte long", PlayerFile::Scores, longScores, "521 bytes"},
        {"scores out of order", PlayerFile::Scores, scoresOf(swapped), "out of order"},
        {"a level past the last", PlayerFile::Scores, scoresOf(tooHigh), "out of range"},
        {"options with the sound off", PlayerFile::Options, options, nullptr},
        {"options with the sound on", PlayerFile::Options, optionsWithSound(1), nullptr},
        {"a sound switch of 2", PlayerFile::Options, optionsWithSound(2), "neither on nor off"},
        {"options cut short", PlayerFile::Options, Bytes(options.begin(), options.end() - 1), "27 bytes"},
        {"an empty options file", PlayerFile::Options, Bytes{}, "0 bytes"},
        {"a game in play", PlayerFile::SavedGame, save, nullptr},
        {"a save with a flipped bit", PlayerFile::SavedGame, flipped, "is no saved game"},
        {"half a save", PlayerFile::SavedGame, cut, "is no saved game"},
        {"a table as a save", PlayerFile::SavedGame, scores, "is no saved game"},
        {"no file at all", PlayerFile::None, scores, "is not a high-score table"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line = checkPlayerFile(c.kind, c.bytes.data(), c.bytes.size());
        // An empty line means the file is taken. For a refusal only a telling part of the line is
        // compared, and the line must hold no line break.
        if (c.problem == nullptr) {
            EXPECT_EQ(line, "");
        } else {
            EXPECT_NE(line.find(c.problem), std::string::npos) << line;
            EXPECT_EQ(line.find('\n'), std::string::npos) << "one line: " << line;
        }
    }

    // A save of a game that is over offers nothing to resume.
    RunServices services(8, RunOutput{});
    auto game = std::make_unique<Game>();
    test::setUpDeviceGame(*game, services);
    // startGame was not called, so this is a proper save with no game in play. It is refused for
    // being over, not for being unreadable.
    const Bytes idle = saveGameBytes(*game);
    EXPECT_NE(checkPlayerFile(PlayerFile::SavedGame, idle.data(), idle.size()).find("over"), std::string::npos);
}

// Taken files are the player's files byte for byte and the game sees them;
// a refused one leaves the file that was there as it was.
TEST(PlayerFilesTest, TakenFilesReplaceThePlayersAndTheGameSeesThem) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string dir = folder.path().toStdString() + "/";
    RunServices services(9, RunOutput{});
    auto game = std::make_unique<Game>();
    test::setUpDeviceGame(*game, services, dir);
    game->keepsGame = true;
    prepareHighScores(*game);
    // The default table must be on disk by now, or the refusal below would have no earlier file to
    // leave untouched.
    const Bytes before = readAll(highScorePath(*game));
    ASSERT_EQ(before, defaultScores());

    HighScoreTable table{};
    fillDefaultHighScores(table);
    table.entries[0].score = 5000;
    const Bytes better = scoresOf(table);
    Bytes worse = better;
    worse[51] |= 0x80;  // entry 0's score, made negative
    // The bad table goes first, while the default one is still there. Had it been written in spite
    // of the refusal, the file would no longer equal the earlier bytes.
    EXPECT_FALSE(takePlayerFile(*game, PlayerFile::Scores, worse.data(), worse.size()));
    EXPECT_EQ(readAll(highScorePath(*game)), before);
    EXPECT_TRUE(takePlayerFile(*game, PlayerFile::Scores, better.data(), better.size()));
    EXPECT_EQ(readAll(highScorePath(*game)), better);
    // The table in memory has to change together with the file, since the running game goes on
    // with the one it holds.
    EXPECT_EQ(game->scores.entries[0].score, 5000);

    const Bytes quiet = optionsWithSound(0);
    EXPECT_TRUE(takePlayerFile(*game, PlayerFile::Options, quiet.data(), quiet.size()));
    EXPECT_EQ(readAll(optionsPath(*game)), quiet);
    EXPECT_EQ(game->world.options.soundOn, 0);

    // A save is offered at once; one taken over a waiting game first puts
    // the waiting game's score (8000) into the table.
    const Bytes first = gameInPlay(10, 8000);
    EXPECT_TRUE(takePlayerFile(*game, PlayerFile::SavedGame, first.data(), first.size()));
    EXPECT_EQ(readAll(saveFilePath(*game)), first);
    EXPECT_EQ(game->resumeLine, "Ctrl+R resumes Desert 1, score 8000");
    const Bytes second = gameInPlay(11, 300);
    EXPECT_TRUE(takePlayerFile(*game, PlayerFile::SavedGame, second.data(), second.size()));
    EXPECT_EQ(readAll(saveFilePath(*game)), second);
    EXPECT_EQ(game->resumeLine, "Ctrl+R resumes Desert 1, score 300");
    // The replaced game's 8000 beats the 5000 of the table taken earlier and so comes first. The
    // 300 points belong to the game that is now waiting.
    EXPECT_EQ(game->scores.entries[0].score, 8000);
}

// Each set of mazes keeps its own table and saved game: a file of other
// mazes is refused before it is written over the ones in play.
TEST(PlayerFilesTest, AFileOfOtherMazesIsRefused) {
    RunServices services(9, RunOutput{});
    auto game = std::make_unique<Game>();
    test::setUpDeviceGame(*game, services);
    const Bytes table = defaultScores();
    const std::string pack = "0123456789abcdef";
    const struct {
        // Empty while the shipped mazes are in play, otherwise the ID of the level pack.
        const char* inPlay;  // levelsId
        const char* name;
        const char* refused;  // a part of the line, or null: taken
    } cases[] = {
        {"", "skurrow.dat", nullptr},
        {"", "skurrow (1).dat", nullptr},
        {"", "scores.dat", nullptr},  // named by nobody's mazes: the ones in play
        {"", "skurrow-0123456789abcdef.dat", "level pack 0123456789abcdef"},
        {"", "Downloads/skurrow-0123456789abcdef (2).dat", "level pack 0123456789abcdef"},
        {"", "skurrow-0123456789ABCDEF.dat", nullptr},  // no ID the game writes
        {"0123456789abcdef", "skurrow-0123456789abcdef.dat", nullptr},
        {"0123456789abcdef", "skurrow.dat", "shipped mazes"},
        {"0123456789abcdef", "skurrow-fedcba9876543210.dat", "level pack fedcba9876543210"},
        {"0123456789abcdef", "mine.dat", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.inPlay) + " " + c.name);
        // One game and one good table serve all the cases. Only the mazes in play and the file's
        // name differ, so these two alone decide the answer.
        game->levelsId = c.inPlay;
        const std::string line = playerFileMazesProblem(*game, c.name, PlayerFile::Scores, table.data(), table.size());
        if (c.refused == nullptr) {
            EXPECT_EQ(line, "");
        } else {
            EXPECT_NE(line.find(c.refused), std::string::npos) << line;
        }
    }
    game->levelsId = pack;
    // Options belong to no set of mazes: the plain name is taken even with a level pack in play.
    const Bytes options = optionsWithSound(1);
    EXPECT_EQ(playerFileMazesProblem(*game, "skurrow.opt", PlayerFile::Options, options.data(), options.size()), "");

    // A saved game knows its mazes, whatever its name.
    game->levelsId.clear();
    // Comes from a second game set up by the same helper, so its mazes match the ones in play
    // until the byte below is changed.
    const Bytes save = gameInPlay(10);
    EXPECT_EQ(playerFileMazesProblem(*game, "mine.sav", PlayerFile::SavedGame, save.data(), save.size()), "");
    // One bit changed in the mazes in play makes them others than the save was played on. The save
    // is the same as before and now bears the game's own file name, yet it is refused.
    game->world.library.bytes[100] ^= 1;
    EXPECT_NE(playerFileMazesProblem(*game, "skurrow.sav", PlayerFile::SavedGame, save.data(), save.size())
                  .find("was played on other mazes"),
              std::string::npos);
}

}  // namespace
}  // namespace sk
