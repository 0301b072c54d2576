// Attract mode in the real window on the offscreen platform: a demo after the
// title screen has waited, played by the computer with the sound off and a
// mark, ended at once by a click or a key, and never touching the player's
// files or table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/menu_commands.h"
#include "game/picture.h"
#include "render/surface.h"
#include "shell/attract.h"
#include "shell/window.h"

namespace sk {
namespace {

// Every file of a folder with its bytes.
std::map<QString, QByteArray> folderBytes(const QString& path) {
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(path).entryList(QDir::Files)) {
        QFile file(QDir(path).filePath(name));
        if (file.open(QIODevice::ReadOnly)) {
            files[name] = file.readAll();
        }
    }
    return files;
}

// What each of a game's first ticks was: its census, its rats, the draws of
// the random source so far and the picture the window shows.
std::vector<std::string> firstGrassTicks(WindowedGame& run, int32_t ticks) {
    Game& game = *run.game;
    run.window->command(CMD_GRASS);
    std::vector<std::string> seen;
    for (int32_t n = 0; n < ticks; ++n) {
        run.window->tick();
        composeClient(game);
        std::string state = std::to_string(game.world.counters.frameCount) + " " +
                            std::to_string(game.world.state.score) + " " +
                            std::to_string(game.world.services->randomSource()->draws()) + " ";
        state.append(reinterpret_cast<const char*>(&game.world.rats), sizeof game.world.rats);
        state.append(reinterpret_cast<const char*>(game.client.pixels.data()), game.client.pixels.size() * 4);
        seen.push_back(std::move(state));
    }
    return seen;
}

struct AttractTest : testing::Test {
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(SKURROW_BIN_DIR "/level.lvl"), dir.filePath(QStringLiteral("level.lvl"))));
        // The player's files as a player leaves them: sound on, a table.
        options.programDirectory = dir.path().toStdString() + "/";
        options.seed = 11;
        options.tickMs = 2;
        options.deviceScreen = true;
        options.screenWidth = 240;
        options.screenHeight = 320;
        ASSERT_TRUE(startWindowedGame(run, options));
        run.game->world.options.soundOn = 1;
        std::memcpy(&tableBefore, &run.game->scores, sizeof tableBefore);
        filesBefore = folderBytes(dir.path());
    }

    Game& game() { return *run.game; }

    bool markShown() {
        // White text on black in the maze's top-left corner.
        const Surface& client = game().client;
        int32_t white = 0;
        for (int32_t y = game().commandBarHeight; y < game().commandBarHeight + 20; ++y) {
            for (int32_t x = 0; x < 40; ++x) {
                white += (client.pixels[static_cast<size_t>(y * client.width + x)] & 0xffffff) == COLOUR_WHITE ? 1 : 0;
            }
        }
        return white > 10;
    }

    void expectTitleAndFilesAsBefore() {
        EXPECT_EQ(game().world.state.idle, 1);
        EXPECT_EQ(game().flow.question, Question::None);
        EXPECT_EQ(game().world.options.soundOn, 1);
        EXPECT_EQ(std::memcmp(&tableBefore, &game().scores, sizeof tableBefore), 0) << "the table in memory changed";
        EXPECT_EQ(folderBytes(dir.path()), filesBefore) << "a file beside the data changed";
    }

    QTemporaryDir dir;
    WindowOptions options;
    WindowedGame run;
    HighScoreTable tableBefore{};
    std::map<QString, QByteArray> filesBefore;
};

TEST_F(AttractTest, ADemoPlaysSilentlyWithItsMarkAndAClickEndsIt) {
    AttractMode attract(*run.window, game(), 50);
    ASSERT_TRUE(QTest::qWaitFor([&] { return attract.demoRunning(); }, 5000)) << "no demo after the wait";
    ASSERT_TRUE(QTest::qWaitFor([&] { return game().world.counters.frameCount > 30; }, 10000));
    EXPECT_EQ(game().world.state.idle, 0);
    EXPECT_EQ(game().world.options.soundOn, 0);
    EXPECT_TRUE(markShown());

    QTest::mouseClick(run.window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(120, 150));
    EXPECT_FALSE(attract.demoRunning());
    expectTitleAndFilesAsBefore();
    // The click only ended the demo: it started nothing.
    QTest::qWait(20);
    EXPECT_EQ(game().world.state.idle, 1);
}

TEST_F(AttractTest, AKeyEndsADemoWithoutActingAsAShortcut) {
    AttractMode attract(*run.window, game(), 50);
    ASSERT_TRUE(QTest::qWaitFor([&] { return attract.demoRunning(); }, 5000));
    QTest::keyClick(run.window.get(), Qt::Key_F, Qt::AltModifier);  // the File menu's key
    EXPECT_FALSE(attract.demoRunning());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the key opened a menu";
    expectTitleAndFilesAsBefore();
}

TEST_F(AttractTest, ADemoTheRatsWinEndsOnTheTitleWithoutTheNoticeOrTheTable) {
    AttractMode attract(*run.window, game(), 50);
    ASSERT_TRUE(QTest::qWaitFor([&] { return attract.demoRunning(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return game().world.counters.frameCount > 2; }, 5000)) << "the level is not in play";
    // A crowd on the first rat's cell: the next tick is lost.
    RatRecord* rats = game().world.rats.rats;
    for (int32_t slot = 1; slot < RAT_SLOTS; ++slot) {
        rats[slot] = rats[0];
        rats[slot].life = 100;
        rats[slot].sex = slot % 2 == 0 ? Male : Female;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !attract.demoRunning(); }, 5000));
    QTest::qWait(20);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a dialog was opened for a demo";
    expectTitleAndFilesAsBefore();
}

// A demo leaves the games to come as they were: the first one played after
// it is, tick for tick and pixel for pixel, the game a fresh start with the
// same seed plays.
TEST_F(AttractTest, TheGameAfterADemoIsTheGameAFreshStartPlays) {
    options.tickMs = 1000000;  // the ticks are the test's to give
    WindowedGame watched;
    ASSERT_TRUE(startWindowedGame(watched, options));
    {
        AttractMode attract(*watched.window, *watched.game, 50);
        ASSERT_TRUE(QTest::qWaitFor([&] { return attract.demoRunning(); }, 5000));
        for (int32_t n = 0; n < 20; ++n) {
            watched.window->tick();
        }
        ASSERT_GT(watched.game->world.counters.frameCount, 10) << "the demo did not play";
        attract.endDemo();
    }
    const std::vector<std::string> afterDemo = firstGrassTicks(watched, 12);

    WindowedGame fresh;
    ASSERT_TRUE(startWindowedGame(fresh, options));
    const std::vector<std::string> freshStart = firstGrassTicks(fresh, 12);
    ASSERT_EQ(afterDemo.size(), freshStart.size());
    for (size_t tick = 0; tick < afterDemo.size(); ++tick) {
        EXPECT_TRUE(afterDemo[tick] == freshStart[tick]) << "tick " << tick + 1 << " differs";
    }
}

}  // namespace
}  // namespace sk
