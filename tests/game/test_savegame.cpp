/*
 * Checks that a game written to bytes and read back goes on exactly as the first would have, and
 * that bad bytes change nothing. Played joins a game to its own seeded services and clock; a test
 * plays one, saves it, restores into another of a different seed, and compares saved bytes,
 * pictures or later ticks. The later tests take the same path through the save file in a temporary
 * folder, where games that share the folder stand for successive runs of the program. Clocks are
 * moved by hand, so nothing waits on real time.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/commands.h"
#include "game/game.h"
#include "game/headless_run.h"
#include "game/input.h"
#include "game/picture.h"
#include "game/savefile.h"
#include "game/savegame.h"
#include "game/scores.h"
#include "render/fixtures.h"
#include "support/device_game.h"
#include "support/watched_fifo.h"

namespace sk {
namespace {

// A device game of the tests' open rooms, on seeded services.
struct Played {
    // The members are built before this body runs, so the game and its services both exist when
    // they are joined. The default folder is a path not expected to exist, which suits tests that
    // work on bytes alone.
    explicit Played(uint32_t seed, const std::string& folder = "/nonexistent/") : services(seed, RunOutput{}) {
        test::setUpDeviceGame(*game, services, folder);
    }

    // One timer event: the tick, and the level end run to its end at once.
    TickReport tick() {
        // The clock moves first, so the tick sees a time one TICK_MS later than the tick before
        // it. Two games whose clocks start equal therefore stay equal for as long as they are
        // ticked equally.
        services.advanceClock(TICK_MS);
        const TickReport report = gameTick(*game);
        return report;
    }

    // Encodes the game afresh at each call. Tests compare the result from before and after a
    // restore to show that a game was left alone, or from two games to show that they match.
    std::vector<uint8_t> save() const { return saveGameBytes(*game); }

    // Declared before the game and so destroyed after it: the game is set up to use these services
    // and must not outlive them.
    RunServices services;
    std::unique_ptr<Game> game = std::make_unique<Game>();
};

// Joins the figures of one tick into a single string, so one comparison covers them all and a
// failure prints both sides whole. The spaces keep 1 and 12 apart from 11 and 2.
std::string censusOf(const TickReport& report, const World& world) {
    return std::to_string(world.counters.frameCount) + " " + std::to_string(report.level) + " " +
           std::to_string(report.census.males) + " " + std::to_string(report.census.females) + " " +
           std::to_string(report.score) + " " + std::to_string(static_cast<int32_t>(report.outcome));
}

// Plays both games the same way for `events` timer events, putting a bomb
// down now and then, stepping any level end when it is due, and expects the
// same census and picture after every one.
void expectSamePlay(Played& a, Played& b, int32_t events) {
    for (int32_t event = 0; event < events; ++event) {
        SCOPED_TRACE(event);
        for (Played* both : {&a, &b}) {
            // With 150 events this holds at events 5, 42, 79 and 116. At event 116 the tap lands
            // at x 60 + 116 = 176 and y 50 + 26 = 76, so the bombs fall in different places but
            // the same ones in both games.
            if (event % 37 == 5) {
                applyInput(*both->game, GameInput{InputKind::SelectSlot, Bomb});
                applyInput(*both->game, GameInput{InputKind::Tap, 60 + event % 200, 50 + event % 90});
            }
            // A running level end takes one step per event: the game's own clock is put at the
            // step's due time and the flow is advanced. Each game reads its own due time, so a
            // restored time that was wrong would show in the comparisons below.
            if (levelEndRunning(*both->game)) {
                both->services.setClock(both->game->flow.levelEnd.due);
                advanceFlow(*both->game);
            }
        }
        const TickReport one = a.tick();
        const TickReport two = b.tick();
        // An ASSERT leaves this helper at the first event that differs, but not the calling test.
        // Later events would differ as a consequence and say nothing new.
        ASSERT_EQ(censusOf(one, a.game->world), censusOf(two, b.game->world));
        // The client picture is drawn on request, so both must be composed again after the tick
        // before they can be compared.
        composeClient(*a.game);
        composeClient(*b.game);
        ASSERT_TRUE(test::samePicture(a.game->client, b.game->client));
    }
}

// Saves `from` and restores it into a fresh game of another seed, as a new
// process would.
std::unique_ptr<Played> restoredCopy(Played& from) {
    // Seed 999 is none of the seeds the originals are given, so equal play afterwards can come
    // only from the random state carried in the saved bytes.
    auto copy = std::make_unique<Played>(999);
    copy->services.setClock(from.services.tickCount());
    const std::vector<uint8_t> bytes = from.save();
    // An EXPECT rather than an ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_EQ(restoreGame(*copy->game, bytes.data(), bytes.size()), "");
    return copy;
}

TEST(SaveGameTest, ARestoredGameGoesOnTickForTickAndPixelForPixel) {
    enum class Moment { Playing, Paused, AbortAsked, LevelEnd, SetLit };
    struct Case {
        const char* name;
        int32_t set;
        int32_t ticks;
        Moment moment;
    };
    const Case cases[] = {
        {"Grass", 0, 40, Moment::Playing},
        {"Desert", 1, 13, Moment::Playing},
        {"Ice", 2, 77, Moment::Playing},
        {"Hell", 3, 6, Moment::Playing},
        {"paused", 0, 30, Moment::Paused},
        {"abort asked", 1, 25, Moment::AbortAsked},
        {"in the level end", 0, 20, Moment::LevelEnd},
        {"a set's icon lit", 2, 0, Moment::SetLit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Played original(7 + static_cast<uint32_t>(c.set));
        // Starting a set takes two steps: this input, then an advanceFlow. The SetLit row saves
        // between them and takes the second step after the restore, in both games.
        applyInput(*original.game, GameInput{InputKind::StartSet, c.set});
        if (c.moment != Moment::SetLit) {
            advanceFlow(*original.game);
        }
        for (int32_t n = 0; n < c.ticks; ++n) {
            original.tick();
        }
        switch (c.moment) {
        case Moment::Paused:
            applyInput(*original.game, GameInput{InputKind::Pause});
            applyInput(*original.game, GameInput{InputKind::Tap, 100, 100});  // shows only once resumed
            break;
        case Moment::AbortAsked:
            applyInput(*original.game, GameInput{InputKind::Abort});
            break;
        case Moment::LevelEnd: {
            // Brings about a cleared level without playing one: the count of ticks without rats is
            // put at its limit, the tick phase at 0, and every rat's life at 0, so that the next
            // tick reports Cleared.
            World& world = original.game->world;
            world.counters.noRatsTicks = LEVEL_CLEAR_COUNT;
            world.counters.objectTickPhase = 0;
            for (RatRecord& rat : world.rats.rats) {
                rat.life = 0;
            }
            ASSERT_EQ(original.tick().outcome, Outcome::Cleared);
            // Four steps in, the save falls in the middle of the level end rather than at its
            // start, so the restore must bring back how far it had got.
            for (int32_t step = 0; step < 4; ++step) {
                original.services.setClock(original.game->flow.levelEnd.due);
                advanceFlow(*original.game);
            }
            break;
        }
        case Moment::Playing:
        case Moment::SetLit:
            break;
        }
        // The original is composed before it is saved and the copy after it is restored, so the
        // copy's picture is made from what the bytes carried.
        composeClient(*original.game);
        std::unique_ptr<Played> copy = restoredCopy(original);
        composeClient(*copy->game);
        EXPECT_TRUE(test::samePicture(copy->game->client, original.game->client)) << "the picture at once";
        EXPECT_EQ(copy->save(), original.save()) << "every field came back";
        EXPECT_EQ(copy->game->flow.question, original.game->flow.question);

        // Each answers what it was asked, resumes what was paused, and plays on.
        for (Played* both : {&original, copy.get()}) {
            if (c.moment == Moment::AbortAsked) {
                applyInput(*both->game, answerInput(Answer::No));
            }
            if (c.moment == Moment::Paused) {
                applyInput(*both->game, GameInput{InputKind::Pause});
            }
            if (c.moment == Moment::SetLit) {
                advanceFlow(*both->game);
            }
        }
        expectSamePlay(original, *copy, 150);
    }
}

TEST(SaveGameTest, RandomSourceStandsWhereItWas) {
    SeededRandom drawn(42);
    for (int32_t n = 0; n < 1000; ++n) {
        drawn.next();
    }
    SeededRandom restored(1);
    // A source is put back from its seed and the number of draws taken. It is built on seed 1
    // here, so a restore that kept the old seed would give itself away in the next hundred
    // numbers.
    restored.restore(drawn.seed(), drawn.draws());
    for (int32_t n = 0; n < 100; ++n) {
        ASSERT_EQ(restored.next(), drawn.next());
    }
}

TEST(SaveGameTest, DamagedBytesAreRefusedAndTheGameIsLeftAsItWas) {
    Played saved(3);
    startGame(*saved.game, 1);
    for (int32_t n = 0; n < 20; ++n) {
        saved.tick();
    }
    const std::vector<uint8_t> good = saved.save();
    ASSERT_GT(good.size(), SAVE_HEADER_BYTES);
    // Returns a copy of the good save with four bytes replaced, lowest byte first: 0x12345678 at
    // 16 becomes 78 56 34 12 in bytes 16 to 19. Byte 8 holds the version and byte 16 the checksum.
    auto withU32 = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> bytes = good;
        for (int i = 0; i < 4; ++i) {
            bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
        }
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    std::vector<Case> cases = {
        {"empty", {}, "is empty"},
        {"part of the name", std::vector<uint8_t>(good.begin(), good.begin() + 5), "is cut short"},
        {"the header only", std::vector<uint8_t>(good.begin(), good.begin() + SAVE_HEADER_BYTES), "is cut short"},
        {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 1), "is cut short"},
        {"a picture", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 0}, "is not a saved game"},
        {"newer", withU32(8, SAVE_VERSION + 1), "newer version"},
        {"version 0", withU32(8, 0), "is damaged"},
        {"wrong checksum", withU32(16, 0x12345678), "checksum"},
        {"bytes after its end", good, "is damaged"},
    };
    // Makes the last row one byte too long. It relies on that row being last in the list, so it
    // must run before the loop below appends more rows.
    cases.back().bytes.push_back(0);
    // One bit is flipped near the start of the saved records, in the middle and in the very last
    // byte; all three must fail on the checksum, which shows that it reaches to the end.
    for (size_t at : {size_t{30}, good.size() / 2, good.size() - 1}) {
        std::vector<uint8_t> flipped = good;
        flipped[at] ^= 0x10;
        cases.push_back({"a bit flipped", flipped, "checksum"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Played target(5);
        // The target plays another set on another seed than the save, so a restore that wrote even
        // part of its data before refusing would change the bytes compared below.
        startGame(*target.game, 3);
        target.tick();
        const std::vector<uint8_t> before = target.save();
        // In the empty row the vector may give a null pointer along with size 0, so the restore
        // must look at the size before it reads.
        const std::string reason = restoreGame(*target.game, c.bytes.data(), c.bytes.size());
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        EXPECT_EQ(target.save(), before);
    }
}

// Saves whose checksum is right but whose records no game can hold: each is
// refused, naming the part, before any of it reaches the game.
TEST(SaveGameTest, RecordsNoGameCanHoldAreRefused) {
    struct Case {
        const char* name;
        // Edits the live game before it is saved, so the checksum is worked out over the bad
        // record and matches it. The refusal must then come from the check of that record.
        std::function<void(Game&)> spoil;
        const char* part;
    };
    const Case cases[] = {
        {"a rat off the world", [](Game& g) { g.world.rats.rats[0] = RatRecord{5000, 20, Up, 1, Male, 5, 0, 0, 0, 0}; },
         "its rats"},
        {"a rat of no sex", [](Game& g) { g.world.rats.rats[0] = RatRecord{30, 30, Up, 1, 9, 5, 0, 0, 0, 0}; },
         "its rats"},
        {"an object of no kind",
         [](Game& g) {
             g.world.objects.objects[3] = ObjectRecord{40, 40, 17, 1, 0};
         },
         "its objects"},
        {"a stock above the cap", [](Game& g) { g.world.stock.counts[2] = STOCK_CAP + 1; }, "its stock"},
        {"a level past the last", [](Game& g) { g.world.state.levelIndex = LEVEL_COUNT; }, "its game state"},
        {"a score near overflow", [](Game& g) { g.world.state.score = 2'100'000'000; }, "its game state"},
        {"a wall of another kind", [](Game& g) { g.world.grid.cells[40] = 7; }, "its mazes"},
        {"an unplayable library", [](Game& g) { std::memset(g.world.library.bytes, Wall, LIBRARY_BYTES); },
         "its mazes"},
        {"a question never asked", [](Game& g) { g.flow.question = static_cast<Question>(9); }, "its game flow"},
        {"a level end not holding the game",
         [](Game& g) {
             g.flow.levelEnd.running = true;
             g.world.state.halted = 0;
         },
         "its game flow"},
        {"a tile that is not there", [](Game& g) { g.look.variant[5] = 9; }, "its maze's look"},
        {"too many minimap dots", [](Game& g) { g.minimap.dotCount = RAT_SLOTS + 1; }, "its minimap"},
        {"a blast off the world",
         [](Game& g) {
             // The count is raised to 1 so that event 0 is in use; with a count of 0 the position
             // of -900 would lie in an unused slot.
             g.events.count = 1;
             g.events.events[0] = ClockEvent{ClockEventKind::Fire, -900, 0, 0};
         },
         "its blasts"},
        {"a source drawn for ever", [](Game&) {}, "its random source"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Played spoilt(11);
        startGame(*spoilt.game, 0);
        spoilt.tick();
        // The part's name picks the branch. A row named for the random source does nothing in
        // spoil and is edited in its bytes below, so renaming that part would send it down the
        // wrong path.
        if (std::string(c.part) != "its random source") {
            c.spoil(*spoilt.game);
            const std::vector<uint8_t> bytes = spoilt.save();
            Played target(12);
            const std::vector<uint8_t> before = target.save();
            EXPECT_EQ(restoreGame(*target.game, bytes.data(), bytes.size()),
                      std::string("is damaged (") + c.part + ")");
            EXPECT_EQ(target.save(), before);
        } else {
            // Standing a source past the bound would take the test its time:
            // the draw count is written as it is, without drawing.
            std::vector<uint8_t> bytes = spoilt.save();
            const uint64_t tooMany = MOST_SAVED_DRAWS + 1;
            for (int i = 0; i < 8; ++i) {
                // The draw count is eight bytes, lowest first, and starts four bytes into the
                // records. One more than MOST_SAVED_DRAWS is the smallest count that must be
                // refused.
                bytes[SAVE_HEADER_BYTES + 4 + static_cast<size_t>(i)] = static_cast<uint8_t>(tooMany >> (8 * i));
            }
            // Its checksum made right again, so that the bound is what refuses it.
            const uint32_t crc = saveChecksum(bytes.data() + SAVE_HEADER_BYTES, bytes.size() - SAVE_HEADER_BYTES);
            for (int i = 0; i < 4; ++i) {
                bytes[16 + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (8 * i));
            }
            Played fresh(13);
            EXPECT_EQ(restoreGame(*fresh.game, bytes.data(), bytes.size()), "is damaged (its random source)");
        }
    }
}

// The save file beside the table: missing, good, damaged (set aside whole),
// or something that is no file at all.
TEST(SaveGameTest, SaveFileIsOfferedResumedOrSetAsideWhole) {
    // The folder and what is in it go when this object does, at the end of the test.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string dir = folder.path().toStdString() + "/";
    const std::string path = dir + SAVE_FILE;

    Played player(21, dir);
    // Turns on keeping of games for this player. The last test in this file shows that a game
    // without it leaves a waiting save alone.
    player.game->keepsGame = true;
    bool restored = true;
    EXPECT_EQ(offerSavedGame(*player.game), "") << "no save: nothing to say";
    EXPECT_EQ(player.game->resumeLine, "");
    // The flag starts true, so the check after this shows that a resume with nothing to resume
    // sets it to false rather than leaving it.
    EXPECT_EQ(resumeSavedGame(*player.game, &restored), "");
    EXPECT_FALSE(restored);

    startGame(*player.game, 2);
    for (int32_t n = 0; n < 12; ++n) {
        player.tick();
    }
    // Set by hand after the ticks, so that the summary and the resume line have a known score to
    // show whatever the play earned.
    player.game->world.state.score = 1234;
    ASSERT_TRUE(keepGame(*player.game));
    const SaveSummary summary = readSaveSummary(*player.game);
    EXPECT_TRUE(summary.present && summary.playing);
    // Sets have ten levels and start from 0, so the first level of set 2 has index 20, which the
    // resume line shows as Ice 1.
    EXPECT_EQ(summary.levelIndex, 20);
    EXPECT_EQ(summary.score, 1234);

    Played next(22, dir);
    next.game->keepsGame = true;
    EXPECT_EQ(offerSavedGame(*next.game), "");
    EXPECT_EQ(next.game->resumeLine, "Ctrl+R resumes Ice 1, score 1234");
    EXPECT_EQ(resumeSavedGame(*next.game, &restored), "");
    EXPECT_TRUE(restored);
    EXPECT_EQ(next.game->resumeLine, "");
    EXPECT_EQ(next.save(), player.save());

    // The game ends: nothing is left to resume.
    applyInput(*next.game, GameInput{InputKind::Abort});
    applyInput(*next.game, answerInput(Answer::Yes));
    applyInput(*next.game, answerInput(Answer::NoName));
    EXPECT_EQ(next.game->world.state.idle, 1);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));

    // Damaged: one line naming the file, and the bytes kept aside.
    QFile damaged(QString::fromStdString(path));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // These 13 bytes end before the checksum field at byte 16, so this is no whole header. The
    // space after \x1A also ends the hex escape; a hex digit there would become part of it.
    damaged.write("SKURSAV\x1A junk");
    damaged.close();
    Played third(23, dir);
    third.game->keepsGame = true;
    const std::string line = offerSavedGame(*third.game);
    EXPECT_NE(line.find(path), std::string::npos) << line;
    EXPECT_NE(line.find(".damaged"), std::string::npos) << line;
    EXPECT_EQ(third.game->resumeLine, "");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
    QFile aside(QString::fromStdString(path + ".damaged"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), QByteArray("SKURSAV\x1A junk"));
    EXPECT_EQ(third.game->world.state.idle, 1) << "the title screen, as without a save";

    // A folder or a FIFO in its place is left as it is, and never waited on.
    ASSERT_TRUE(QDir(folder.path()).mkdir(SAVE_FILE));
    EXPECT_NE(offerSavedGame(*third.game).find("not a file"), std::string::npos);
    EXPECT_NE(resumeSavedGame(*third.game, &restored).find("not a file"), std::string::npos);
    EXPECT_FALSE(restored);
    // rmdir succeeds only on an empty folder, so this also shows that nothing was put inside it.
    // It has to go before the FIFO can be made at the same path.
    ASSERT_TRUE(QDir(folder.path()).rmdir(SAVE_FILE));
    test::WatchedFifo fifo(path);
    ASSERT_TRUE(fifo.made());
    EXPECT_NE(offerSavedGame(*third.game).find("not a file"), std::string::npos);
    EXPECT_EQ(fifo.readersSeen(), 0);
    startGame(*third.game, 0);
    EXPECT_FALSE(keepGame(*third.game)) << "a save never replaces what is no file";
}

// Starting another set while a game waits to be resumed enters that game's
// score first, so that it is never lost, and lets the save go. A replay or
// a headless run (which keep no games) leaves both alone.
TEST(SaveGameTest, ANewSetEntersTheWaitingGamesScore) {
    for (const bool keeps : {true, false}) {
        SCOPED_TRACE(keeps ? "a player's game" : "a watched game");
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const std::string dir = folder.path().toStdString() + "/";
        Played first(31, dir);
        first.game->keepsGame = true;
        startGame(*first.game, 3);
        first.tick();
        first.game->world.state.score = 4321;
        ASSERT_TRUE(keepGame(*first.game));

        Played second(32, dir);
        // The two runs differ here: the first game always keeps its save, and the second is either
        // a player's game or a watched one.
        second.game->keepsGame = keeps;
        second.game->world.state.idle = 1;
        prepareHighScores(*second.game);
        offerSavedGame(*second.game);
        // The watched run is given a resume line by hand, so the line alone cannot make it enter
        // the score or delete the save; keepsGame has to decide.
        second.game->resumeLine = keeps ? second.game->resumeLine : "a line shown all the same";
        ASSERT_TRUE(applyInput(*second.game, GameInput{InputKind::StartSet, 0}));
        const HighScoreEntry& best = second.game->scores.entries[0];
        // Set 3 begins at level index 30, and 4321 beats every default score, so the entry must be
        // at the top in the player's run and absent in the other.
        EXPECT_EQ(best.score == 4321 && best.level == 30, keeps);
        EXPECT_EQ(QFile::exists(QString::fromStdString(dir + SAVE_FILE)), !keeps);
    }
}

}  // namespace
}  // namespace sk
