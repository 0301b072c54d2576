/*
 * Checks how the game reads its two kinds of level file from disk, the fixed-size library
 * level.lvl and the text level pack, mostly by offering files that must be turned away. The
 * library tests share a fixture that makes a fresh directory and world for each test. They write a
 * good or spoilt file there, call loadLevelLibrary and then look at its result, the messages
 * caught by the fake services and the bytes in the world. The pack test has no fixture: it
 * rebuilds its own folder for each case and judges readLevelPackFile by the problem it returns and
 * by what became of the caller's pack.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/level_files.h"
#include "support/fake_services.h"
#include "support/watched_fifo.h"
#include "world/levels.h"

namespace sk {
namespace {

using test::FakeServices;

// An open 30 x 30 room, with one byte marking which level it is.
void openRoomLevel(LevelLibrary& library, int32_t level) {
    // Levels lie back to back and cells run row by row, so with a 32-wide grid level 2 starts at
    // byte 2048 and its cell (7, 5) is 167 bytes further on. The level is not range-checked:
    // callers must keep it from 0 to LEVEL_COUNT - 1.
    uint8_t* cells = library.bytes + level * LEVEL_BYTES;
    for (int32_t cy = 0; cy < GRID_SIZE; ++cy) {
        for (int32_t cx = 0; cx < GRID_SIZE; ++cx) {
            const bool ring = cx == 0 || cy == 0 || cx == GRID_SIZE - 1 || cy == GRID_SIZE - 1;
            cells[cx + GRID_SIZE * cy] = ring ? Wall : Floor;
        }
    }
}

// --- Loading the library ----------------------------------------------------

struct LoaderTest : testing::Test {
    void SetUp() override {
        directory = std::filesystem::temp_directory_path() /
                    ("skurrow-levels-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed never reaches TearDown, so leftovers under the same name are
        // cleared before the directory is made.
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory);
        resetWorld(*world, services);
    }
    void TearDown() override { std::filesystem::remove_all(directory); }

    std::string programDirectory() const { return directory.string() + "/"; }

    void writeLibrary(const std::vector<uint8_t>& bytes) {
        // Opening truncates, so a test that loops over cases replaces the previous file whole. The
        // stream closes on return, which puts all the bytes in the file before the loader reads
        // it.
        std::ofstream out(directory / "level.lvl", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // A library whose every level is an open room, each byte pattern unique.
    static std::vector<uint8_t> goodLibrary() {
        auto library = std::make_unique<LevelLibrary>();
        for (int32_t level = 0; level < LEVEL_COUNT; ++level) {
            openRoomLevel(*library, level);
            // Byte 33 is cell (1, 1), the first one inside the ring. The remainder keeps the mark
            // at 0, 1 or 2, because a value of 3 would get the library refused.
            library->bytes[level * LEVEL_BYTES + 33] = static_cast<uint8_t>(level % 3);
        }
        return {library->bytes, library->bytes + LIBRARY_BYTES};
    }

    // Wants exactly one message in total, so a test that loads more than once must clear
    // services.messages before each load. The size is asserted first because the lines after it
    // index element 0.
    void expectRefused() {
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0].text, "Couldn't open level.lvl");
        EXPECT_EQ(services.messages[0].caption, "Error");
        EXPECT_EQ(services.messages[0].buttons, MessageButtons::Ok);
        EXPECT_EQ(services.messages[0].icon, MessageIcon::Exclamation);
    }

    std::filesystem::path directory;
    // Declared before the world, which is set up with it, so that it is destroyed after the world.
    FakeServices services;
    std::unique_ptr<World> world = std::make_unique<World>();
};

TEST_F(LoaderTest, MissingFileIsRefusedWithTheMessage) {
    EXPECT_FALSE(loadLevelLibrary(*world, programDirectory()));
    expectRefused();
}

TEST_F(LoaderTest, ShortFileIsRefusedWithTheMessage) {
    // An empty file, a single level's worth, and one byte less than a whole library, the closest a
    // short file can come to passing.
    for (size_t size : {size_t{0}, size_t{1024}, size_t{LIBRARY_BYTES - 1}}) {
        SCOPED_TRACE(size);
        services.messages.clear();
        std::vector<uint8_t> bytes = goodLibrary();
        bytes.resize(size);
        writeLibrary(bytes);
        EXPECT_FALSE(loadLevelLibrary(*world, programDirectory()));
        expectRefused();
    }
}

TEST_F(LoaderTest, GoodFileLoadsByteForByte) {
    const std::vector<uint8_t> bytes = goodLibrary();
    writeLibrary(bytes);
    ASSERT_TRUE(loadLevelLibrary(*world, programDirectory()));
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(std::memcmp(world->library.bytes, bytes.data(), LIBRARY_BYTES), 0);
}

TEST_F(LoaderTest, LongFileLoadsItsFirstFortyLevels) {
    std::vector<uint8_t> bytes = goodLibrary();
    // The 500 extra bytes hold 0xAB, far from the 0 to 2 that goodLibrary writes, so this load
    // succeeds only if the tail is not checked as cells.
    bytes.resize(LIBRARY_BYTES + 500, 0xAB);
    writeLibrary(bytes);
    ASSERT_TRUE(loadLevelLibrary(*world, programDirectory()));
    EXPECT_EQ(std::memcmp(world->library.bytes, bytes.data(), LIBRARY_BYTES), 0);
}

TEST_F(LoaderTest, LevelWalledUpInsideIsRefused) {
    // Starting rats are redrawn until they leave the walls: a level with no
    // open cell inside its ring would never finish its set-up.
    std::vector<uint8_t> bytes = goodLibrary();
    std::fill(bytes.begin() + 17 * LEVEL_BYTES, bytes.begin() + 18 * LEVEL_BYTES, Wall);
    // This is cell (0, 0). A check that counted open cells over the whole grid would find this one
    // and let the level through.
    bytes[17 * LEVEL_BYTES] = Floor;  // open only on the ring, where no rat starts
    writeLibrary(bytes);
    EXPECT_FALSE(loadLevelLibrary(*world, programDirectory()));
    expectRefused();
}

TEST_F(LoaderTest, BytesThatAreNoCellAreRefused) {
    struct Case {
        const char* name;
        int32_t at;
        uint8_t value;
    };
    // The places are cell (7, 5) of a middle level and the very last and first bytes, so a scan
    // that stops short at either end is caught. 3 is the nearest value above the accepted ones,
    // while 255 and 128 would be -1 and -128 as signed bytes and slip under a check of the upper
    // bound alone.
    const Case cases[] = {
        {"3 inside level 25", 25 * LEVEL_BYTES + 5 * GRID_SIZE + 7, 3},
        {"255 on the ring of the last level", LIBRARY_BYTES - 1, 255},
        {"128 in the first cell", 0, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.messages.clear();
        std::vector<uint8_t> bytes = goodLibrary();
        bytes[static_cast<size_t>(c.at)] = c.value;
        writeLibrary(bytes);
        EXPECT_FALSE(loadLevelLibrary(*world, programDirectory()));
        expectRefused();
    }
    // A file of random bytes, as a damaged download would be.
    services.messages.clear();
    // A fixed seed gives the same bytes on each run. About 253 in 256 of them fall outside 0 to 2.
    std::mt19937 random(40960);
    std::vector<uint8_t> noise(LIBRARY_BYTES);
    for (uint8_t& byte : noise) {
        byte = static_cast<uint8_t>(random());
    }
    writeLibrary(noise);
    EXPECT_FALSE(loadLevelLibrary(*world, programDirectory()));
    expectRefused();
}

TEST_F(LoaderTest, OnlyARegularFileIsReadAndAnythingElseIsRefused) {
    // /dev/zero would pass for forty empty rooms, and a FIFO would hold the
    // start until something wrote to it.
    enum class Kind { Fifo, LinkToFifo, Folder, LinkToZeroDevice, LinkToGoodFile };
    // The links show that the type is judged at the link's target: one to a regular file loads,
    // one to a FIFO does not.
    const struct {
        const char* name;
        Kind kind;
        bool loads;
    } cases[] = {
        {"FIFO", Kind::Fifo, false},
        {"link to a FIFO", Kind::LinkToFifo, false},
        {"folder", Kind::Folder, false},
        {"link to /dev/zero", Kind::LinkToZeroDevice, false},
        {"link to a good library", Kind::LinkToGoodFile, true},
    };
    const std::filesystem::path library = directory / "level.lvl";
    const std::filesystem::path elsewhere = directory / "elsewhere";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing a symbolic link leaves its target alone, so clearing up after the /dev/zero
        // case does not touch the device.
        std::filesystem::remove_all(library);
        std::filesystem::remove_all(elsewhere);
        services.messages.clear();
        // Held outside the switch so that the FIFO is still watched during the load and when its
        // readers are counted.
        std::unique_ptr<test::WatchedFifo> fifo;
        switch (c.kind) {
        case Kind::Fifo:
            fifo = std::make_unique<test::WatchedFifo>(library);
            break;
        case Kind::LinkToFifo:
            fifo = std::make_unique<test::WatchedFifo>(elsewhere);
            std::filesystem::create_symlink(elsewhere, library);
            break;
        case Kind::Folder:
            std::filesystem::create_directory(library);
            break;
        case Kind::LinkToZeroDevice:
            std::filesystem::create_symlink("/dev/zero", library);
            break;
        case Kind::LinkToGoodFile: {
            const std::vector<uint8_t> bytes = goodLibrary();
            std::ofstream out(elsewhere, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            out.close();
            std::filesystem::create_symlink(elsewhere, library);
            break;
        }
        }
        // Without this, a FIFO that could not be made would leave no file to read, and the refusal
        // would pass for the wrong reason.
        ASSERT_TRUE(fifo == nullptr || fifo->made());
        EXPECT_EQ(loadLevelLibrary(*world, programDirectory()), c.loads);
        if (c.loads) {
            EXPECT_TRUE(services.messages.empty());
        } else {
            expectRefused();
        }
        if (fifo != nullptr) {
            // Being refused is not enough: the loader has to tell the type before it opens the
            // file, since the open itself is what can block.
            EXPECT_EQ(fifo->readersSeen(), 0) << "the FIFO was opened";
        }
    }
}

// --- Reading a level pack ---------------------------------------------------

// A pack of one open room.
std::string roomPack() {
    std::string text = "skurrow level pack 1\nname: Room\nauthor: Tests\n\nmaze: Room\n";
    for (int32_t row = 0; row < GRID_SIZE; ++row) {
        // The 30 dots and two walls must add up to GRID_SIZE, as the solid first and last rows do.
        text += (row == 0 || row == GRID_SIZE - 1) ? std::string(GRID_SIZE, '#') : "#" + std::string(30, '.') + "#";
        text += "\n";
    }
    return text;
}

TEST(LevelPackFile, OnlyARegularFileIsReadAndThePackKeptOtherwise) {
    enum class Kind { Missing, Folder, Fifo, LinkToZeroDevice, TooLong, LinkToGoodFile };
    const struct {
        const char* name;
        Kind kind;
        const char* problem;  // empty: read
    } cases[] = {
        {"missing", Kind::Missing, "cannot be read"},
        {"folder", Kind::Folder, "cannot be read"},
        {"FIFO", Kind::Fifo, "cannot be read"},
        {"link to /dev/zero", Kind::LinkToZeroDevice, "cannot be read"},
        {"one byte too long", Kind::TooLong, "the file is longer than a pack can be (1024 KiB)"},
        {"link to a good pack", Kind::LinkToGoodFile, ""},
    };
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("skurrow-pack-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    const std::filesystem::path path = folder / "rooms.pack";
    const std::filesystem::path elsewhere = folder / "elsewhere.pack";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, so nothing left by the case before can be read in
        // its place.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::unique_ptr<test::WatchedFifo> fifo;
        switch (c.kind) {
        case Kind::Missing:
            break;
        case Kind::Folder:
            std::filesystem::create_directory(path);
            break;
        case Kind::Fifo:
            fifo = std::make_unique<test::WatchedFifo>(path);
            ASSERT_TRUE(fifo->made());
            break;
        case Kind::LinkToZeroDevice:
            std::filesystem::create_symlink("/dev/zero", path);
            break;
        case Kind::TooLong: {
            std::string text = roomPack();
            // Pads to exactly one byte over the limit. The room text is 1114 bytes, far below it,
            // so the unsigned subtraction cannot wrap.
            text.append(PACK_MOST_BYTES + 1 - text.size(), '\n');
            // The temporary stream closes at the end of the statement, so the file is complete
            // before it is read.
            std::ofstream(path, std::ios::binary) << text;
            break;
        }
        case Kind::LinkToGoodFile:
            std::ofstream(elsewhere, std::ios::binary) << roomPack();
            std::filesystem::create_symlink(elsewhere, path);
            break;
        }
        LevelPack pack;
        // A marker for the caller's own pack: a refused read must leave it, and a good one must
        // replace it with the file's "Room".
        pack.name = "kept";
        const PackProblem problem = readLevelPackFile(path.string(), pack);
        EXPECT_EQ(problem.what, c.problem);
        EXPECT_EQ(pack.name, problem.ok() ? "Room" : "kept");
        if (fifo != nullptr) {
            EXPECT_EQ(fifo->readersSeen(), 0) << "the FIFO was opened";
        }
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace sk
