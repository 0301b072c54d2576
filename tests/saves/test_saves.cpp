// Saves that survive faults: the program killed in the middle of saving, a
// full disk, a read-only folder and a folder where the file should be. The
// file on disk is always the old content or the new one, whole; a save that
// fails is said; the game goes on and saves once the fault is gone; the
// temporary files of saves cut short are removed at the next start.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/game.h"
#include "game/savefile.h"
#include "game/scores.h"
#include "platform/files.h"
#include "saves/contents.h"
#include "support/fake_services.h"
#include "support/file_size_limit.h"

namespace sk {
namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

Bytes tableBytes(bool second) {
    const HighScoreBytes image = encodeHighScores(saves::table(second));
    return Bytes(image.begin(), image.end());
}

Bytes optionsBytes(bool second) {
    const OptionsBytes image = encodeOptions(saves::options(second));
    return Bytes(image.begin(), image.end());
}

Bytes readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeAll(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

// Whatever is in the folder beside the two files, such as the temporary
// files of saves cut short.
std::vector<std::string> leftovers(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name != HIGH_SCORE_FILE && name != OPTIONS_FILE) {
            names.push_back(name);
        }
    }
    return names;
}

struct SavesTest : testing::Test {
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        root = folder.path().toStdString();
        use(root);
    }

    // Keeps the player's files in `where` from now on.
    void use(const fs::path& where) {
        directory = where.string() + "/";
        game = std::make_unique<Game>();
        initGame(*game, services, directory);
    }

    fs::path file(const char* name) const { return fs::path(directory) / name; }

    QTemporaryDir folder;
    fs::path root;
    std::string directory;
    test::FakeServices services;
    std::unique_ptr<Game> game;
};

// ---------------------------------------------------------------------------
// Killed while saving

TEST_F(SavesTest, KilledAtRandomMomentsTheFilesAreAlwaysOldOrNewWhole) {
    constexpr int ROUNDS = 300;
    writeAll(file(HIGH_SCORE_FILE), tableBytes(false));
    writeAll(file(OPTIONS_FILE), optionsBytes(false));
    const Bytes tables[] = {tableBytes(false), tableBytes(true)};
    const Bytes options[] = {optionsBytes(false), optionsBytes(true)};

    std::mt19937 random(18);
    std::uniform_int_distribution<int> delayMicroseconds(0, 4000);
    int roundsWithALeftover = 0;
    int seenSecond = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        QProcess victim;
        victim.start(QStringLiteral(SAVE_LOOP), {QString::fromStdString(directory)});
        ASSERT_TRUE(victim.waitForStarted(10000));
        ASSERT_TRUE(victim.waitForReadyRead(10000)) << victim.readAllStandardError().toStdString();
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        victim.kill();
        ASSERT_TRUE(victim.waitForFinished(10000));
        ASSERT_EQ(victim.exitStatus(), QProcess::CrashExit) << "the save loop stopped by itself";

        const Bytes table = readAll(file(HIGH_SCORE_FILE));
        const Bytes option = readAll(file(OPTIONS_FILE));
        ASSERT_TRUE(table == tables[0] || table == tables[1]) << "a torn table of " << table.size() << " bytes";
        ASSERT_TRUE(option == options[0] || option == options[1]) << "torn options of " << option.size() << " bytes";
        seenSecond += table == tables[1] ? 1 : 0;
        roundsWithALeftover += leftovers(directory).empty() ? 0 : 1;
    }
    // Both contents were seen, so the kills fell among saves.
    EXPECT_GT(seenSecond, 0);
    EXPECT_LT(seenSecond, ROUNDS);
    std::printf("kill test: %d rounds, %d left a temporary file behind\n", ROUNDS, roundsWithALeftover);

    // The next start removes what the kills left, and keeps the files.
    use(root);
    prepareHighScores(*game);
    loadOptions(*game);
    EXPECT_EQ(leftovers(directory), std::vector<std::string>{});
    EXPECT_TRUE(readAll(file(HIGH_SCORE_FILE)) == tables[0] || readAll(file(HIGH_SCORE_FILE)) == tables[1]);
}

// ---------------------------------------------------------------------------
// Saves that cannot be made

// A small file system of our own where the test may mount one (as root, as
// CI runs); it is unmounted however the test ends.
struct SmallDisk {
    explicit SmallDisk(const fs::path& where) : path(where) {
        fs::create_directory(path);
        mounted = ::mount("tmpfs", path.c_str(), "tmpfs", 0, "size=64k,mode=0755") == 0;
        if (!mounted) {
            why = std::strerror(errno);
            fs::remove(path);
        }
    }
    ~SmallDisk() {
        if (mounted) {
            ::umount2(path.c_str(), MNT_DETACH);
        }
    }
    bool readOnly(bool on) {
        return ::mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | (on ? MS_RDONLY : 0), "size=64k") == 0;
    }
    // Fills the disk to its last byte.
    void fill() {
        std::ofstream filler(path / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
            filler.flush();
        }
    }
    fs::path path;
    bool mounted = false;
    std::string why;
};

TEST_F(SavesTest, ASaveThatFailsIsSaidKeepsTheOldFileAndTheGameGoesOn) {
    // Each fault puts the old files in place and then itself; it returns how
    // to mend it, or nothing when this machine cannot make it.
    using Mend = std::function<void()>;
    struct Case {
        const char* name;
        std::function<Mend(SavesTest&)> fault;
        bool folderInPlace;
    };
    const auto oldFiles = [](SavesTest& t) {
        writeAll(t.file(HIGH_SCORE_FILE), tableBytes(false));
        writeAll(t.file(OPTIONS_FILE), optionsBytes(false));
    };
    std::unique_ptr<SmallDisk> disk;
    std::unique_ptr<FileSizeLimit> limit;
    const Case cases[] = {
        {"full disk",
         [&](SavesTest& t) -> Mend {
             disk = std::make_unique<SmallDisk>(t.root / "full");
             if (!disk->mounted) {
                 t.use(t.root);
                 oldFiles(t);
                 limit = std::make_unique<FileSizeLimit>();
                 return limit->active ? Mend([&] { limit.reset(); }) : Mend();
             }
             t.use(disk->path);
             oldFiles(t);
             disk->fill();
             return [&] { fs::remove(disk->path / "filler"); };
         },
         false},
        {"read-only folder",
         [&](SavesTest& t) -> Mend {
             disk = std::make_unique<SmallDisk>(t.root / "read-only");
             if (!disk->mounted) {
                 // Without a mount only a user other than root is kept out
                 // by the folder's mode.
                 if (geteuid() == 0) {
                     return {};
                 }
                 const fs::path plain = t.root / "read-only-mode";
                 fs::create_directory(plain);
                 t.use(plain);
                 oldFiles(t);
                 fs::permissions(plain, fs::perms::owner_read | fs::perms::owner_exec);
                 return [plain] { fs::permissions(plain, fs::perms::owner_all); };
             }
             t.use(disk->path);
             oldFiles(t);
             return disk->readOnly(true) ? Mend([&] { ASSERT_TRUE(disk->readOnly(false)); }) : Mend();
         },
         false},
        {"folders in place of the files",
         [&](SavesTest& t) -> Mend {
             t.use(t.root / "folders");
             fs::create_directories(t.file(HIGH_SCORE_FILE));
             fs::create_directories(t.file(OPTIONS_FILE));
             return [&t] {
                 // A folder is never removed to make room for the file.
                 EXPECT_TRUE(fs::is_directory(t.file(HIGH_SCORE_FILE)));
                 EXPECT_TRUE(fs::is_directory(t.file(OPTIONS_FILE)));
                 fs::remove(t.file(HIGH_SCORE_FILE));
                 fs::remove(t.file(OPTIONS_FILE));
             };
         },
         true},
    };
    std::vector<std::string> notMade;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.messages.clear();
        const Mend mend = c.fault(*this);
        if (!mend) {
            notMade.push_back(c.name + std::string(disk ? ": " + disk->why : ""));
            continue;
        }

        // A game that earns the top place: the entry is made and kept in
        // memory, the notice names the file, the old file is as it was.
        game->scores = saves::table(false);
        game->world.state.score = 999999;
        game->world.state.levelIndex = 12;
        ASSERT_TRUE(enterHighScore(*game));
        EXPECT_TRUE(game->flow.scoresNotSaved);
        EXPECT_EQ(scoresNotSavedText(*game), std::string(SAVE_SCORES_FAILED_TEXT) + "\n" + directory + HIGH_SCORE_FILE);
        EXPECT_EQ(game->scores.entries[0].score, 999999);

        game->world.options = saves::options(true);
        EXPECT_FALSE(saveOptions(*game));
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0].text, std::string(SAVE_OPTIONS_FAILED_TEXT) + "\n" + directory + OPTIONS_FILE);
        EXPECT_EQ(game->world.options.soundOn, 0);

        if (!c.folderInPlace) {
            EXPECT_EQ(readAll(file(HIGH_SCORE_FILE)), tableBytes(false));
            EXPECT_EQ(readAll(file(OPTIONS_FILE)), optionsBytes(false));
            std::vector<std::string> left = leftovers(directory);
            left.erase(std::remove(left.begin(), left.end(), "filler"), left.end());
            EXPECT_EQ(left, std::vector<std::string>{});
        }
        mend();

        // Once the fault is gone the next saves land.
        game->flow.scoresNotSaved = false;
        EXPECT_TRUE(saveHighScores(*game));
        EXPECT_TRUE(saveOptions(*game));
        const HighScoreBytes saved = encodeHighScores(game->scores);
        EXPECT_EQ(readAll(file(HIGH_SCORE_FILE)), Bytes(saved.begin(), saved.end()));
        EXPECT_EQ(readAll(file(OPTIONS_FILE)), optionsBytes(true));
        disk.reset();
    }
    if (!notMade.empty()) {
        GTEST_SKIP() << "this machine cannot make: " << notMade.front();
    }
}

// ---------------------------------------------------------------------------
// Leftovers of saves cut short

TEST_F(SavesTest, TheNextStartRemovesOnlyTheTemporaryFilesOfCutSaves) {
    writeAll(file(HIGH_SCORE_FILE), tableBytes(true));
    writeAll(file(OPTIONS_FILE), optionsBytes(true));
    writeAll(root / "elsewhere", {1});
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        bool removed;
    };
    const auto regular = [](const fs::path& p) { writeAll(p, {1, 2, 3}); };
    const Case cases[] = {
        {"skurrow.dat.skurrow-saving-a1B2c3", regular, true},
        {"skurrow.opt.skurrow-saving-ZZ9zz9", regular, true},
        {"skurrow.sav.skurrow-saving-000000", regular, true},
        // The player's own files beside the table, however alike.
        {"skurrow.dat.backup", regular, false},
        {"skurrow.opt.2024ok", regular, false},
        {"skurrow.dat.a1B2c3", regular, false},                  // the old pattern: any six letters or digits
        {"skurrow.dat.skurrow-saving-abcde", regular, false},    // five characters
        {"skurrow.dat.skurrow-saving-abcdefg", regular, false},  // seven
        {"skurrow.dat.skurrow-saving-ab-def", regular, false},   // not a letter or digit
        {"skurrow.dat.skurrow-saving-b\xc3\xa4"
         "cde",
         regular, false},  // a letter beyond ASCII
        {"skurrow.dat.skurrow-saving-abcdef~", regular, false},
        {"skurrow.datskurrow-saving-abcdef", regular, false},  // no dot
        {"skurrow.dat.Skurrow-Saving-abcdef", regular, false},
        {"other.dat.skurrow-saving-abcdef", regular, false},
        {"skurrow.dat.skurrow-saving-FOLDER", [](const fs::path& p) { fs::create_directory(p); }, false},
        {"skurrow.opt.skurrow-saving-LINK00", [&](const fs::path& p) { fs::create_symlink(root / "elsewhere", p); },
         false},
    };
    for (const Case& c : cases) {
        c.make(root / c.name);
    }

    prepareHighScores(*game);
    loadOptions(*game);
    offerSavedGame(*game);
    for (const Case& c : cases) {
        EXPECT_EQ(!fs::exists(fs::symlink_status(root / c.name)), c.removed) << c.name;
    }
    // The files themselves were read, not removed.
    EXPECT_EQ(encodeHighScores(game->scores), encodeHighScores(saves::table(true)));
    EXPECT_EQ(game->world.options.soundOn, 0);
    EXPECT_EQ(readAll(root / "elsewhere"), Bytes{1});
}

}  // namespace
}  // namespace sk
