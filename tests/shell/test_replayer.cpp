// A replay watched in the real window on the offscreen platform: it plays
// the game the headless loop plays, whatever the viewer does; its questions
// show and close as recorded; one it never answers, its end line and a lost
// game each end the viewing on the viewer's title screen with word of it;
// and nothing in the player's folder changes.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/census_line.h"
#include "game/command_table.h"
#include "game/headless_run.h"
#include "game/replay_feed.h"
#include "game/scores.h"
#include "game/setup.h"
#include "shell/dialogs.h"
#include "shell/replayer.h"
#include "shell/window.h"

namespace sk {
namespace {

// Plays short replay scripts through a WindowReplay driving a real window and game, then compares
// the outcome with expected values and, for some cases, with a headless run of the same script.
// The fixture's watch() starts the window, attaches the replay and adds observers that log each
// tick or force a loss; the tests then run Qt's event loop until the replay is over or a tick
// count is reached. The window, the script header and the headless services share this one seed,
// without which the two census logs could not be expected to match.
constexpr uint32_t SEED = 31;

// Maps file name to contents, so comparing two snapshots shows a file added, removed or altered.
// Hidden files count; subfolders are not entered, and a file that cannot be opened is left out.
std::map<QString, QByteArray> folderBytes(const QString& path) {
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(path).entryList(QDir::Files | QDir::Hidden)) {
        QFile file(QDir(path).filePath(name));
        if (file.open(QIODevice::ReadOnly)) {
            files[name] = file.readAll();
        }
    }
    return files;
}

// The census line of every tick that runs, as headless runs print it.
struct CensusLog final : GameObserver {
    std::vector<std::string> lines;

    void tickRan(const Game& game) override {
        const World& world = game.world;
        int32_t objects = 0;
        for (const ObjectRecord& object : world.objects.objects) {
            objects += object.kind != FREE_SLOT ? 1 : 0;
        }
        lines.emplace_back(tickCensusLine(world.counters.frameCount, world.state.levelIndex, takeCensus(world.rats),
                                          world.state.score, objects)
                               .text);
    }
};

// Before the tick that makes `lostTick`, every rat crowds onto the first
// one's cell with a score worth an entry: that tick loses the game.
struct Overrun final : GameObserver {
    // 0 turns the observer off. With 9 it acts while frameCount is still 8, just before tick 9
    // runs.
    int32_t lostTick = 0;

    void beforeTick(Game& game) override {
        if (lostTick == 0 || game.world.counters.frameCount + 1 != lostTick) {
            return;
        }
        RatRecord* rats = game.world.rats.rats;
        for (int32_t slot = 1; slot < RAT_SLOTS; ++slot) {
            // The whole record is copied first, position included, and then life and sex are
            // overwritten. Slot 0 stays as it was, being the source of the copies.
            rats[slot] = rats[0];
            rats[slot].life = 100;
            rats[slot].sex = slot % 2 == 0 ? Male : Female;
        }
        game.world.state.score = 5000;
    }
};

struct ReplayerTest : testing::Test {
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(SKURROW_BIN_DIR "/level.lvl"), dir.filePath(QStringLiteral("level.lvl"))));
    }

    std::vector<ScriptLine> linesOf(const std::string& body) {
        // The header's seed line is built from SEED, so a test body holds only the numbered input
        // lines.
        const ParsedScript parsed = parseScriptText("# skurrow replay 1\n# seed " + std::to_string(SEED) + "\n" + body);
        EXPECT_EQ(parsed.error, "");
        return parsed.lines;
    }

    // A watched window with the replay; the folder as it was just before.
    void watch(const std::string& body, int32_t tickMs = 2) {
        WindowOptions options;
        options.programDirectory = dir.path().toStdString() + "/";
        options.seed = SEED;
        options.tickMs = tickMs;
        options.deviceScreen = true;
        options.screenWidth = 240;
        options.screenHeight = 320;
        options.keepsGames = false;
        options.watched = true;
        // Taken before the window starts, so a file written during startup also counts as a
        // change.
        filesBefore = folderBytes(dir.path());
        ASSERT_TRUE(startWindowedGame(run, options));
        replay = std::make_unique<WindowReplay>(*run.window, *run.game, linesOf(body), tickMs);
        addObserver(*run.game, &overrun);
        addObserver(*run.game, &census);
    }

    // The same replay in the headless loop, on the window's client.
    std::vector<std::string> headlessCensus(const std::string& body) {
        // Needs watch() to have run and run.game to be still alive, because the view size and
        // command bar height are copied from that game.
        RunOutput output;
        std::vector<std::string> lines;
        output.context = &lines;
        // The callback captures nothing; the vector reaches it through the context pointer. Only
        // lines beginning with "tick=" are kept, to match what CensusLog gathers.
        output.census = [](void* context, const char* line) {
            if (std::strncmp(line, "tick=", 5) == 0) {
                static_cast<std::vector<std::string>*>(context)->emplace_back(line);
            }
        };
        RunServices services(SEED, output);
        Game game;
        GameSetup setup;
        setup.services = &services;
        setup.programDirectory = dir.path().toStdString() + "/";
        setup.clientWidth = run.game->world.state.viewWidth;
        setup.clientHeight = run.game->world.state.viewHeight;
        setup.commandBarHeight = run.game->commandBarHeight;
        setup.drawing = SetupDrawing::Surfaces;
        setup.files = SetupFiles::Scores;
        setup.watched = true;
        EXPECT_TRUE(setUpGame(game, setup));
        // Uses TICK_MS whatever tick length the window was given, so equal logs also show that the
        // viewing's pace does not alter the game.
        playReplay(game, services, linesOf(body), TICK_MS, -1, true);
        return lines;
    }

    QString noticeText() {
        // The cast gives null both when there is no notice and when it is not a message box;
        // either way the text comes back empty and the comparison with the expected notice fails.
        auto* box = qobject_cast<QMessageBox*>(replay->endNotice());
        return box == nullptr ? QString() : box->text();
    }

    QTemporaryDir dir;
    // Heard by the game, so they outlive it.
    Overrun overrun;
    CensusLog census;
    WindowedGame run;
    // Declared after run and therefore destroyed before it, since it was built on run's window and
    // game.
    std::unique_ptr<WindowReplay> replay;
    std::map<QString, QByteArray> filesBefore;
};

TEST_F(ReplayerTest, EachWayAReplayEndsLeavesTheViewersTitleScreenWithWordOfIt) {
    const struct {
        const char* name;
        const char* body;
        // A script line numbered n takes effect before tick n runs, so "30 end" leaves 29 ticks
        // and an abort at 5 that is never answered leaves 4.
        int32_t lostTick;  // 0: the rats are left alone
        bool viewerActs;   // the viewer tries Abort, the pen, the keys, Sound
        size_t ticks;
        Question shown;         // the last question seen on show
        const char* nameShown;  // in the name dialog
        const char* notice;
        // False for the lost game, because Overrun is added only to the window's game and the
        // headless run would not lose at that tick.
        bool sameAsHeadless;
    } cases[] = {
        {"unanswered question", "1 start grass\n5 abort\n100 answer yes\n101 end\n", 0, false, 4,
         Question::AbortConfirm, "", REPLAY_UNANSWERED_TEXT, true},
        {"end line mid-game", "1 start grass\n5 select gas\n6 tap 100 100\n30 end\n", 0, false, 29, Question::None, "",
         REPLAY_OVER_TEXT, true},
        {"the viewer's Abort, No", "1 start grass\n3 abort\n3 answer no\n40 end\n", 0, true, 39, Question::AbortConfirm,
         "", REPLAY_OVER_TEXT, true},
        {"a lost game", "1 start grass\n10 answer ok\n10 name Bo\n10 end\n", 9, false, 9, Question::NameEntry, "Bo",
         REPLAY_OVER_TEXT, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old replay goes before the window and game it was built on. The log is emptied too,
        // as the observers outlive each case.
        replay.reset();
        run = WindowedGame{};
        census.lines.clear();
        overrun.lostTick = c.lostTick;
        watch(c.body);
        // A copy, taken before any tick runs, to check later that the replay's own score entry did
        // not stay in the viewer's table.
        const HighScoreTable viewersTable = run.game->scores;
        Question lastShown = Question::None;
        QString nameShown;
        bool viewerTried = false;
        const bool ended = QTest::qWaitFor(
            [&] {
                // The dialog is gone once the replay is over, so its text is picked up on each
                // poll while it is showing; the last text seen is kept.
                if (auto* dialog = dynamic_cast<NameDialog*>(replay->questionShown())) {
                    nameShown = dialog->nameEdit()->text();
                }
                if (replay->questionShown() != nullptr) {
                    lastShown = run.game->flow.question;
                }
                // Tick 10 is well past the recorded question at tick 3, so a question open after
                // these attempts could only come from the viewer. The flag makes them happen once,
                // although the condition is polled repeatedly.
                if (c.viewerActs && !viewerTried && run.game->world.counters.frameCount >= 10) {
                    viewerTried = true;
                    GameWindow& window = *run.window;
                    const int32_t kind = run.game->world.state.selectedKind;
                    for (const int32_t number : {CMD_ABORT, CMD_PAUSE, CMD_SOUND, CMD_HELL}) {
                        EXPECT_FALSE(window.action(number)->isEnabled()) << number;
                        // Called directly because a disabled action only blocks menus and
                        // shortcuts; the window itself has to ignore the command as well.
                        window.command(number);
                    }
                    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(45, 281));
                    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(120, 150));
                    QTest::keyClick(&window, Qt::Key_3);
                    EXPECT_EQ(run.game->flow.question, Question::None);
                    EXPECT_EQ(run.game->world.state.selectedKind, kind);
                }
                return replay->over();
            },
            20000);
        ASSERT_TRUE(ended) << "the replay did not end";
        EXPECT_EQ(census.lines.size(), c.ticks);
        EXPECT_EQ(lastShown, c.shown);
        EXPECT_EQ(nameShown.toStdString(), c.nameShown);
        EXPECT_EQ(noticeText().toStdString(), c.notice);
        if (c.sameAsHeadless) {
            EXPECT_EQ(census.lines, headlessCensus(c.body));
        }
        // The viewer's title screen, and their folder, as they were.
        EXPECT_EQ(run.game->world.state.idle, 1);
        EXPECT_EQ(run.game->flow.question, Question::None);
        EXPECT_EQ(std::memcmp(&run.game->scores.entries, &viewersTable.entries, sizeof viewersTable.entries), 0);
        EXPECT_EQ(replay->questionShown(), nullptr);
        // Closed before the folder is compared, so that anything written on closing is caught too.
        run.window->close();
        EXPECT_EQ(folderBytes(dir.path()), filesBefore) << "a file in the player's folder changed";
    }
}

TEST_F(ReplayerTest, TheViewerSpeedsPausesAndStepsTheViewingNotTheGame) {
    // The end line lies far beyond the ticks this test needs, so the replay does not finish while
    // it is being checked.
    watch("1 start grass\n500 end\n", 40);
    ASSERT_TRUE(QTest::qWaitFor([&] { return run.game->world.counters.frameCount >= 2; }, 5000));
    // More steps than the range should allow, to show that the speed stops at its maximum. One
    // step down then halves it, which the title gives as 8×.
    for (int32_t i = 0; i < 6; ++i) {
        replay->command(CMD_REPLAY_FASTER);
    }
    EXPECT_EQ(replay->speed(), FASTEST_REPLAY_SPEED);
    replay->command(CMD_REPLAY_SLOWER);
    EXPECT_EQ(replay->speed(), FASTEST_REPLAY_SPEED / 2);
    EXPECT_TRUE(run.window->windowTitle().contains(QStringLiteral("8\u00d7")));

    replay->command(CMD_REPLAY_PAUSE);
    EXPECT_TRUE(replay->viewingPaused());
    const size_t held = census.lines.size();
    // Long enough to notice a pause that fails: at 8× a 40 ms tick takes about 5 ms, leaving room
    // for some 20 ticks.
    QTest::qWait(100);
    EXPECT_EQ(census.lines.size(), held) << "a paused viewing ran ticks";
    EXPECT_EQ(run.game->flow.paused, false) << "the viewing's pause reached the game";
    // Each step runs its tick within the call. No events are processed before the count is read,
    // so exactly two more lines are expected.
    replay->command(CMD_REPLAY_STEP);
    replay->command(CMD_REPLAY_STEP);
    EXPECT_EQ(census.lines.size(), held + 2);
    // The same command resumes the viewing. After the two steps, passing held + 10 takes at least
    // nine more ticks run by the event loop.
    replay->command(CMD_REPLAY_PAUSE);
    ASSERT_TRUE(QTest::qWaitFor([&] { return census.lines.size() > held + 10; }, 5000)) << "the viewing did not go on";
}

}  // namespace
}  // namespace sk
