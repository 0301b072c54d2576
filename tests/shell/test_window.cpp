// The real window, started as the program starts it, driven with mouse
// events and menu commands on the offscreen platform.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

#include <cstring>
#include <functional>

#include "game/input.h"
#include "game/savefile.h"
#include "game/scores.h"
#include "render/layout.h"
#include "render/title.h"
#include "render_qt/image.h"
#include "shell/view.h"
#include "shell/window.h"
#include "world/sound.h"

namespace sk {
namespace {

struct WindowTest : testing::Test {
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(SKURROW_BIN_DIR "/level.lvl"), dir.filePath(QStringLiteral("level.lvl"))));
    }

    // The tests deliver the ticks themselves unless they ask for a timer
    // that fires.
    void start(int32_t tickMs = 1000000, int32_t screenWidth = 240, int32_t screenHeight = 320,
               bool keepsGames = true) {
        WindowOptions options;
        options.keepsGames = keepsGames;
        options.programDirectory = dir.path().toStdString() + "/";
        options.seed = 11;
        options.tickMs = tickMs;
        options.deviceScreen = true;
        options.screenWidth = screenWidth;
        options.screenHeight = screenHeight;
        ASSERT_TRUE(startWindowedGame(run, options));
    }
    // A device screen small enough that the offscreen screen has room to
    // zoom it: a client of 240 x 174.
    void startSmall() { start(1000000, 240, 200); }

    // Gives the keyboard to the window, as the desktop does when it is
    // clicked.
    void focus() {
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    }

    // Runs `action` and fails if it opens any modal box or dialog, which it
    // then closes.
    static void expectNoModal(const std::function<void()>& action) {
        const QObject watch;
        QTimer::singleShot(0, &watch, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "a modal window opened: " << modal->windowTitle().toStdString();
                modal->close();
            }
        });
        action();
    }

    GameWindow& window() { return *run.window; }
    Game& game() { return *run.game; }
    World& world() { return run.game->world; }
    int32_t bar() { return window().commandBarHeight(); }
    int32_t bottom() { return window().height(); }

    void mouse(QEvent::Type type, int32_t x, int32_t y) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(x, y), window().mapToGlobal(QPointF(x, y)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(&window(), &event);
    }
    void press(int32_t x, int32_t y) { mouse(QEvent::MouseButtonPress, x, y); }
    void move(int32_t x, int32_t y) { mouse(QEvent::MouseMove, x, y); }
    void release(int32_t x, int32_t y) { mouse(QEvent::MouseButtonRelease, x, y); }

    int32_t usedObjectSlots() {
        int32_t used = 0;
        for (const ObjectRecord& object : world().objects.objects) {
            used += object.kind != FREE_SLOT ? 1 : 0;
        }
        return used;
    }

    // Answers the next message box with the given button, keeping its text
    // in `text` when one is given.
    static void answerNextBox(QMessageBox::StandardButton button, QString* text = nullptr) {
        QTimer::singleShot(0, [button, text] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            if (text != nullptr) {
                *text = box->text();
            }
            box->button(button)->click();
        });
    }

    // Runs a menu command that opens a modal box or dialog, closes it with
    // `close`, and tells whether the timer ran while it was open.
    bool tickingBehindModal(int32_t command, std::function<void(QWidget*)> close) {
        bool seen = true;
        QTimer::singleShot(0, [this, &seen, close] {
            seen = window().ticking();
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            close(modal);
        });
        window().command(command);
        return seen;
    }
    static void closeDialog(QWidget* modal) { qobject_cast<QDialog*>(modal)->done(0); }
    static std::function<void(QWidget*)> answer(QMessageBox::StandardButton button) {
        return [button](QWidget* modal) { qobject_cast<QMessageBox*>(modal)->button(button)->click(); };
    }

    // Whether the game moves on by itself, the timer delivering its ticks.
    bool framesAdvance() {
        const int32_t frames = world().counters.frameCount;
        return QTest::qWaitFor([&] { return world().counters.frameCount > frames; }, 20000);
    }

    bool enabled(int32_t command) { return window().action(command)->isEnabled(); }
    bool checked(int32_t command) { return window().action(command)->isChecked(); }

    QTemporaryDir dir;
    WindowedGame run;
};

TEST_F(WindowTest, StartUpWithoutATableWritesTheDefaultOne) {
    start();
    QFile file(dir.filePath(QStringLiteral("skurrow.dat")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    HighScoreTable expected{};
    fillDefaultHighScores(expected);
    const HighScoreBytes bytes = encodeHighScores(expected);
    EXPECT_EQ(file.readAll(), QByteArray(reinterpret_cast<const char*>(bytes.data()), 520));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("skurrow.opt"))));
    // The window is fitted to a 240 x 320 screen and its size is known before any tick.
    EXPECT_EQ(window().width(), 240);
    EXPECT_EQ(window().height(), 294);
    EXPECT_EQ(world().state.viewWidth, 240);
    EXPECT_EQ(world().state.viewHeight, 294);
    EXPECT_EQ(world().state.idle, 1);
    EXPECT_EQ(window().windowTitle(), QStringLiteral("HandheldSkurrow!"));
    // The icon is the game's own 32 x 32 picture.
    const QImage icon(QStringLiteral(":/icons/106"));
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(window().windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
    EXPECT_EQ(window().windowIcon().pixmap(32, 32).toImage().convertToFormat(icon.format()), icon);
}

TEST_F(WindowTest, AnInvalidTableIsReplacedByTheDefault) {
    HighScoreTable broken{};
    fillDefaultHighScores(broken);
    broken.entries[3].level = 101;
    const HighScoreBytes bytes = encodeHighScores(broken);
    QFile file(dir.filePath(QStringLiteral("skurrow.dat")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), 520);
    file.close();
    start();
    EXPECT_EQ(run.game->scores.entries[3].level, 0);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    HighScoreTable reread{};
    const QByteArray written = file.readAll();
    decodeHighScores(reinterpret_cast<const uint8_t*>(written.data()), static_cast<size_t>(written.size()), reread);
    EXPECT_TRUE(isHighScoreTableValid(reread));
    EXPECT_EQ(reread.entries[3].level, 0);
}

TEST_F(WindowTest, MenuStatesFollowTheGame) {
    start();
    EXPECT_TRUE(checked(CMD_SOUND));  // no options file: sound on
    for (int32_t set = CMD_GRASS; set <= CMD_HELL; ++set) {
        EXPECT_TRUE(enabled(set));
    }
    EXPECT_FALSE(enabled(CMD_ABORT));
    EXPECT_FALSE(enabled(CMD_PAUSE));

    window().command(CMD_DESERT);
    EXPECT_EQ(world().state.idle, 0);
    EXPECT_EQ(world().state.levelIndex, 10);
    EXPECT_EQ(world().state.multiplier, 2);
    EXPECT_FALSE(enabled(CMD_GRASS));
    EXPECT_TRUE(enabled(CMD_ABORT));
    EXPECT_TRUE(enabled(CMD_PAUSE));

    window().command(CMD_PAUSE);
    EXPECT_TRUE(checked(CMD_PAUSE));
    EXPECT_EQ(world().state.halted, 1);
    const int32_t frames = world().counters.frameCount;
    window().tick();
    EXPECT_EQ(world().counters.frameCount, frames);

    // No to the question leaves the paused game as it was.
    answerNextBox(QMessageBox::No);
    window().command(CMD_ABORT);
    EXPECT_EQ(world().state.idle, 0);
    EXPECT_TRUE(checked(CMD_PAUSE));
    EXPECT_EQ(world().counters.dialogOpen, 0);

    answerNextBox(QMessageBox::Yes);
    window().command(CMD_ABORT);
    EXPECT_EQ(world().state.idle, 1);
    EXPECT_FALSE(enabled(CMD_PAUSE));
    EXPECT_FALSE(checked(CMD_PAUSE));
    EXPECT_TRUE(enabled(CMD_GRASS));
    EXPECT_FALSE(enabled(CMD_ABORT));

    // The sound switch is saved at once.
    window().command(CMD_SOUND);
    EXPECT_FALSE(checked(CMD_SOUND));
    EXPECT_EQ(world().options.soundOn, 0);
    EXPECT_EQ(QFile(dir.filePath(QStringLiteral("skurrow.opt"))).size(), 28);
}

// The timer wakes the program only while a game is played; on the title
// screen, in a pause and behind a box or dialog of the menu it sleeps.
TEST_F(WindowTest, TheTimerSleepsUnlessAGameIsPlayed) {
    start(10);
    EXPECT_FALSE(window().ticking()) << "title screen";

    window().command(CMD_GRASS);
    EXPECT_TRUE(window().ticking());
    EXPECT_TRUE(framesAdvance());

    window().command(CMD_PAUSE);
    EXPECT_FALSE(window().ticking()) << "paused";
    // A dialog closing does not wake a paused game, nor does a No to Abort.
    EXPECT_FALSE(tickingBehindModal(CMD_ABOUT, closeDialog));
    EXPECT_FALSE(window().ticking());
    EXPECT_FALSE(tickingBehindModal(CMD_ABORT, answer(QMessageBox::No)));
    EXPECT_FALSE(window().ticking());

    window().command(CMD_PAUSE);
    EXPECT_TRUE(window().ticking()) << "resumed";
    EXPECT_TRUE(framesAdvance());

    struct Case {
        const char* what;
        int32_t command;
        std::function<void(QWidget*)> close;
        bool tickingAfter;
    };
    const Case cases[] = {
        {"about", CMD_ABOUT, closeDialog, true},
        {"instructions", CMD_INSTRUCTIONS, closeDialog, true},
        {"abort, No", CMD_ABORT, answer(QMessageBox::No), true},
        {"abort, Yes", CMD_ABORT, answer(QMessageBox::Yes), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(tickingBehindModal(c.command, c.close));
        EXPECT_EQ(window().ticking(), c.tickingAfter);
    }
    EXPECT_EQ(world().state.idle, 1);

    window().command(CMD_ICE);
    EXPECT_TRUE(window().ticking());
    // Closing during a game keeps it and asks nothing.
    expectNoModal([this] { window().close(); });
    EXPECT_FALSE(window().ticking()) << "closed";
}

// The sounds are read right after the first picture, not before it, and
// all of them, so that play never waits for one.
TEST_F(WindowTest, SoundsAreReadJustAfterTheFirstPicture) {
    for (const char* fileName : SOUND_FILES) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(SKURROW_BIN_DIR "/") + QString::fromLatin1(fileName),
                                dir.filePath(QString::fromLatin1(fileName))));
    }
    start();
    EXPECT_EQ(run.services->loadedSoundCount(), 0);
    const auto all = static_cast<int32_t>(std::size(SOUND_FILES));
    EXPECT_TRUE(QTest::qWaitFor([&] { return run.services->loadedSoundCount() == all; }, 20000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return run.services->readySoundCount() == all; }, 20000));
}

// With the sound switched off no sound file is opened, until the player
// turns it on.
TEST_F(WindowTest, SoundOffOpensNoSoundFileUntilTurnedOn) {
    for (const char* fileName : SOUND_FILES) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(SKURROW_BIN_DIR "/") + QString::fromLatin1(fileName),
                                dir.filePath(QString::fromLatin1(fileName))));
    }
    QFile options(dir.filePath(QStringLiteral("skurrow.opt")));
    ASSERT_TRUE(options.open(QIODevice::WriteOnly));
    options.write(QByteArray(28, '\0'));  // sound off
    options.close();
    start();
    ASSERT_EQ(world().options.soundOn, 0);
    window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    QTest::qWait(300);  // well past the first picture
    EXPECT_EQ(run.services->loadedSoundCount(), 0);
    window().command(CMD_SOUND);
    ASSERT_EQ(world().options.soundOn, 1);
    const auto all = static_cast<int32_t>(std::size(SOUND_FILES));
    EXPECT_TRUE(QTest::qWaitFor([&] { return run.services->loadedSoundCount() == all; }, 20000));
}

TEST_F(WindowTest, SetIconsAreFortyPixelBoxes) {
    start();
    struct Case {
        int32_t x, dyFromBottom;
        int32_t set;  // -1: nothing starts
    };
    const Case cases[] = {
        {10, 50, 0},  {49, 11, 0}, {9, 30, -1},  {50, 30, -1},  {70, 30, 1}, {109, 30, 1},
        {130, 30, 2}, {190, 50, 3}, {229, 11, 3}, {230, 30, -1}, {30, 51, -1}, {30, 10, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x * 1000 + c.dyFromBottom);
        world().state.idle = 1;
        world().state.levelIndex = 0;
        window().setIdleMenus();
        press(c.x, bottom() - c.dyFromBottom);
        release(c.x, bottom() - c.dyFromBottom);
        if (c.set < 0) {
            EXPECT_EQ(world().state.idle, 1);
        } else {
            EXPECT_EQ(world().state.idle, 0);
            EXPECT_EQ(world().state.levelIndex, 10 * c.set);
            EXPECT_EQ(usedObjectSlots(), 0);  // the pen-up puts nothing down
        }
    }
}

TEST_F(WindowTest, ThreePixelsInOneMoveMakeADrag) {
    start();
    window().command(CMD_GRASS);
    world().stock.counts[Bomb] = 4;
    world().state.viewX = 100;
    world().state.viewY = 100;
    press(100, 150);
    move(103, 150);
    release(103, 150);
    EXPECT_EQ(usedObjectSlots(), 0);
    EXPECT_EQ(world().state.viewX, 97);
    EXPECT_EQ(world().stock.counts[Bomb], 4);

    // One pixel, then two: still a tap, placed where the pen comes up.
    press(100, 150);
    move(101, 150);
    move(103, 150);
    release(103, 150);
    EXPECT_EQ(world().state.viewX, 94);
    const int32_t worldX = 103 + 94;
    const int32_t worldY = 150 - bar() + 100;
    if (cellAtPoint(world().grid, worldX, worldY) == Floor) {
        EXPECT_EQ(world().stock.counts[Bomb], 3);
        EXPECT_EQ(world().objects.objects[0].x, worldX / 20 * 20);
        EXPECT_EQ(world().objects.objects[0].y, worldY / 20 * 20);
    } else {
        EXPECT_EQ(world().stock.counts[Bomb], 4);  // a wall refuses, silently
    }
}

TEST_F(WindowTest, DragAndMinimapStopAtTheClamp) {
    start();
    window().command(CMD_GRASS);
    press(100, 150);
    move(100 + 900, 150 + 900);  // the maze follows the pen up and left
    release(1000, 1050);
    EXPECT_EQ(world().state.viewX, 0);
    EXPECT_EQ(world().state.viewY, 0);
    press(100, 150);
    move(100 - 900, 150 - 900);
    release(-800, -750);
    EXPECT_EQ(world().state.viewX, 640 - 240);
    EXPECT_EQ(world().state.viewY, bar() + 666 - 294);

    // A minimap tap near its bottom-right corner, and one near its top-left.
    press(240 - 6, bar() + 68);
    release(240 - 6, bar() + 68);
    EXPECT_EQ(world().state.viewX, 640 - 240);
    EXPECT_EQ(world().state.viewY, bar() + 666 - 294);
    press(240 - 68, bar() + 6);
    release(240 - 68, bar() + 6);
    EXPECT_EQ(world().state.viewX, 0);
    EXPECT_EQ(world().state.viewY, 0);
    EXPECT_EQ(usedObjectSlots(), 0);
}

TEST_F(WindowTest, APanelTapAfterPlacingPlacesNothing) {
    start();
    window().command(CMD_GRASS);
    world().stock.counts[Poison] = 4;
    world().state.selectedKind = Poison;
    // Find a floor cell in view and tap it.
    int32_t x = -1;
    int32_t y = -1;
    for (int32_t cy = 3; cy < 10 && x < 0; ++cy) {
        for (int32_t cx = 1; cx < 10 && x < 0; ++cx) {
            const int32_t wx = world().state.viewX + cx * 20 + 10;
            const int32_t wy = world().state.viewY + cy * 20 + 10;
            if (cellAtPoint(world().grid, wx, wy) == Floor) {
                x = cx * 20 + 10;
                y = cy * 20 + 10 + bar();
            }
        }
    }
    ASSERT_GE(x, 0);
    press(x, y);
    release(x, y);
    EXPECT_EQ(usedObjectSlots(), 1);
    // The panel's top row is still play field; one row lower selects.
    press(35, bottom() - 25);
    release(35, bottom() - 25);
    EXPECT_EQ(world().state.selectedKind, Gas);
    EXPECT_EQ(usedObjectSlots(), 1);
    EXPECT_EQ(world().stock.counts[Poison], 3);
}

TEST_F(WindowTest, LevelEndBoxShowsWhileTheWindowWaits) {
    start();
    window().command(CMD_GRASS);
    for (RatRecord& rat : world().rats.rats) {
        rat.life = 0;
    }
    world().counters.elapsedSeconds = 150;  // no bonus: the box holds for two seconds
    // Half a second into the hold, what the window shows.
    QImage seen;
    QTimer::singleShot(500, [this, &seen] { seen = window().grab().toImage(); });
    for (int32_t tick = 0; tick < 8; ++tick) {
        window().tick();
    }
    // The tick returned at once; the window's own clock runs the level end,
    // and nothing the player does reaches the game meanwhile.
    EXPECT_TRUE(levelEndRunning(game()));
    EXPECT_EQ(world().state.levelIndex, 0);
    window().command(CMD_PAUSE);
    window().command(CMD_ABORT);
    EXPECT_EQ(world().counters.dialogOpen, 0);
    EXPECT_FALSE(window().action(CMD_PAUSE)->isChecked());
    EXPECT_TRUE(QTest::qWaitFor([this] { return !levelEndRunning(game()); }, 5000));
    EXPECT_EQ(world().state.levelIndex, 1);
    EXPECT_EQ(world().state.halted, 0);
    EXPECT_TRUE(window().ticking()) << "the next level is played";
    ASSERT_FALSE(seen.isNull()) << "the window was not kept alive during the wait";
    // The white box around the centre (120, 147), its black shadow below right.
    EXPECT_EQ(seen.pixel(30, 95) & 0xffffff, 0xffffffu);
    EXPECT_EQ(seen.pixel(222, 208) & 0xffffff, 0u);
}

// The pad in the window: Back asks to abort and the dialog answers the pad
// as it answers Enter and Esc (B: No, the game goes on; A: Yes); in play the
// d-pad moves the cursor, A puts down and Start pauses through the menu, so
// that its check follows.
TEST_F(WindowTest, ThePadPlaysAndAnswersTheAbortQuestion) {
    start();
    window().command(CMD_GRASS);
    window().tick();
    world().stock.counts[StopSign] = 2;
    world().state.selectedKind = StopSign;
    window().padPressed(PadButton::Down);
    ASSERT_TRUE(game().cursor.shown);
    const CellCursor shown = game().cursor;
    window().padPressed(PadButton::Right);
    EXPECT_EQ(game().cursor.cellX, shown.cellX + 1);
    window().padPressed(PadButton::A);
    EXPECT_EQ(world().stock.counts[StopSign], 1);
    window().padPressed(PadButton::Start);
    EXPECT_EQ(world().state.halted, 1);
    EXPECT_TRUE(window().action(CMD_PAUSE)->isChecked());
    window().padPressed(PadButton::Start);
    EXPECT_EQ(world().state.halted, 0);

    world().state.score = 0;  // no high score: nothing but the question is asked
    struct Case {
        PadButton answer;
        int32_t idle;
    };
    for (const Case& c : {Case{PadButton::B, 0}, Case{PadButton::A, 1}}) {
        QTimer::singleShot(0, &window(), [this, c] {
            ASSERT_NE(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()), nullptr);
            window().padPressed(PadButton::Left);  // nothing to a dialog
            ASSERT_NE(QApplication::activeModalWidget(), nullptr);
            window().padPressed(c.answer);
        });
        window().padPressed(PadButton::Back);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(world().state.idle, c.idle);
    }
}

// Types `name` into the name dialog and presses Enter once the dialog is the
// modal widget; any box before it is someone else's to answer. The watch
// ends with `owner`, so a dialog that never came cannot be typed into by a
// later test, and a dialog that stays open is ended after a while, as a
// failure, so that a fault cannot hang the test program.
void typeNameWhenAsked(QObject* owner, const QString& name) {
    auto* timer = new QTimer(owner);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, name] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || qobject_cast<QMessageBox*>(modal) != nullptr) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        auto* edit = modal->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, name);
        QTest::keyClick(edit, Qt::Key_Return);
        QTimer::singleShot(2000, modal, [modal] {
            ADD_FAILURE() << "the name dialog stayed open";
            qobject_cast<QDialog*>(modal)->done(-1);
        });
    });
    timer->start();
}

TEST_F(WindowTest, AbortingWithAHighScoreTakesTheNameAndShowsTheBoard) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(SKURROW_BIN_DIR "/") + QString::fromLatin1(SOUND_VICTORY),
                            dir.filePath(QString::fromLatin1(SOUND_VICTORY))));
    start();
    window().command(CMD_GRASS);
    window().tick();
    world().state.score = 500;
    // The victory sound is the only one with a file: the window's current
    // sound is it or nothing.
    ASSERT_EQ(run.services->currentSound(), nullptr);

    answerNextBox(QMessageBox::Yes);
    typeNameWhenAsked(&window(), QStringLiteral("Zoe"));
    window().command(CMD_ABORT);

    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_NE(run.services->currentSound(), nullptr) << "the victory sound was not played";
    const HighScoreEntry& best = game().scores.entries[0];
    EXPECT_EQ(std::u16string(best.name, static_cast<size_t>(nameLength(best))), u"Zoe");
    EXPECT_EQ(best.score, 500);
    EXPECT_EQ(best.level, 0);

    QFile file(dir.filePath(QStringLiteral("skurrow.dat")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    ASSERT_EQ(written.size(), 520);
    HighScoreTable saved{};
    decodeHighScores(reinterpret_cast<const uint8_t*>(written.data()), static_cast<size_t>(written.size()), saved);
    EXPECT_EQ(std::u16string(saved.entries[0].name, static_cast<size_t>(nameLength(saved.entries[0]))), u"Zoe");
    EXPECT_EQ(saved.entries[0].score, 500);
    EXPECT_EQ(saved.entries[1].score, 100);  // the old best, one place down

    // The board with the new name, on the whole client surface.
    Surface board = makeSurface(window().width(), window().height(), COLOUR_BLACK);
    drawTitleScreen(game().drawing, game().scores, board);
    EXPECT_EQ(game().client.pixels, board.pixels);

    EXPECT_EQ(world().state.idle, 1);
    EXPECT_EQ(world().counters.dialogOpen, 0);
    EXPECT_FALSE(window().ticking());
    for (int32_t set = CMD_GRASS; set <= CMD_HELL; ++set) {
        EXPECT_TRUE(enabled(set));
    }
    EXPECT_FALSE(enabled(CMD_ABORT));
    EXPECT_FALSE(enabled(CMD_PAUSE));
    EXPECT_FALSE(checked(CMD_PAUSE));
}

// Each key given in the menus, and the other keys of a command, runs that
// command: seen by what the command does.
TEST_F(WindowTest, EveryShortcutRunsItsCommand) {
    startSmall();
    focus();
    const auto abortGame = [this] {
        answerNextBox(QMessageBox::Yes);
        window().command(CMD_ABORT);
    };
    struct Step {
        const char* name;
        QKeyCombination key;
        std::function<void()> before;
        std::function<bool()> done;
    };
    const auto startsLevel = [this](int32_t level) {
        return [this, level] { return world().state.idle == 0 && world().state.levelIndex == level; };
    };
    const auto halted = [this](int32_t value) {
        return [this, value] { return world().state.halted == value && checked(CMD_PAUSE) == (value == 1); };
    };
    const auto sound = [this](int32_t value) {
        return [this, value] { return world().options.soundOn == value && checked(CMD_SOUND) == (value == 1); };
    };
    const auto scale = [this](int32_t value) { return [this, value] { return window().pictureScale() == value; }; };
    const auto fullScreen = [this](bool value) {
        return [this, value] { return window().isFullScreen() == value && checked(CMD_FULL_SCREEN) == value; };
    };
    const std::function<void()> nothing = [] {};
    const Step steps[] = {
        {"F2: Grass", QKeyCombination(Qt::Key_F2), nothing, startsLevel(0)},
        {"Ctrl+N: Grass", Qt::CTRL | Qt::Key_N, abortGame, startsLevel(0)},
        {"Ctrl+1: Grass", Qt::CTRL | Qt::Key_1, abortGame, startsLevel(0)},
        {"Ctrl+2: Desert", Qt::CTRL | Qt::Key_2, abortGame, startsLevel(10)},
        {"Ctrl+3: Ice", Qt::CTRL | Qt::Key_3, abortGame, startsLevel(20)},
        {"Ctrl+4: Hell", Qt::CTRL | Qt::Key_4, abortGame, startsLevel(30)},
        {"P: pause", QKeyCombination(Qt::Key_P), nothing, halted(1)},
        {"Pause: resume", QKeyCombination(Qt::Key_Pause), nothing, halted(0)},
        {"M: sound off", QKeyCombination(Qt::Key_M), nothing, sound(0)},
        {"M: sound on", QKeyCombination(Qt::Key_M), nothing, sound(1)},
        {"Ctrl++: zoom in", Qt::CTRL | Qt::Key_Plus, nothing, scale(2)},
        {"Ctrl+=: zoom in", Qt::CTRL | Qt::Key_Equal, nothing, scale(3)},
        {"Ctrl+-: zoom out", Qt::CTRL | Qt::Key_Minus, nothing, scale(2)},
        {"Ctrl+0: actual size", Qt::CTRL | Qt::Key_0, nothing, scale(1)},
        {"F11: full screen", QKeyCombination(Qt::Key_F11), nothing, fullScreen(true)},
        {"Esc: leaves full screen", QKeyCombination(Qt::Key_Escape), nothing, fullScreen(false)},
        {"Alt+Return: full screen", Qt::ALT | Qt::Key_Return, nothing, fullScreen(true)},
        {"Alt+Enter: leaves full screen", Qt::ALT | Qt::Key_Enter, nothing, fullScreen(false)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.before();
        focus();  // back from the box the step before may have shown
        QTest::keyClick(&window(), step.key.key(), step.key.keyboardModifiers());
        EXPECT_TRUE(step.done());
    }

    // F1 opens How to Play.
    focus();
    QString opened;
    QTimer::singleShot(0, [&opened] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        opened = modal->windowTitle();
        qobject_cast<QDialog*>(modal)->done(0);
    });
    QTest::keyClick(&window(), Qt::Key_F1);
    EXPECT_EQ(opened, QStringLiteral("How to Play"));

    // Ctrl+Q in a game keeps it to be resumed and ends at once, asking
    // nothing; with no game it ends at once too.
    ASSERT_EQ(world().state.idle, 0);
    focus();
    expectNoModal([this] { QTest::keyClick(&window(), Qt::Key_Q, Qt::ControlModifier); });
    EXPECT_FALSE(window().isVisible());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("skurrow.sav"))));
}

TEST_F(WindowTest, MenusShowTheirKeysAndTheViewMenuComesBeforeHelp) {
    start();
    QStringList titles;
    for (const QAction* menu : window().menuBar()->actions()) {
        titles << menu->text();
    }
    EXPECT_EQ(titles, (QStringList{"&File", "&Options", "&View", "&Help"}));
    struct Shown {
        int32_t command;
        const char* keys;
    };
    const Shown shown[] = {
        {CMD_GRASS, "Ctrl+1"},
        {CMD_DESERT, "Ctrl+2"},
        {CMD_ICE, "Ctrl+3"},
        {CMD_HELL, "Ctrl+4"},
        {CMD_EXIT, "Ctrl+Q"},
        {CMD_SOUND, "M"},
        {CMD_PAUSE, "P"},
        {CMD_ZOOM_IN, "Ctrl++"},
        {CMD_ZOOM_OUT, "Ctrl+-"},
        {CMD_ACTUAL_SIZE, "Ctrl+0"},
        {CMD_FULL_SCREEN, "F11"},
        {CMD_HOW_TO_PLAY, "F1"},
        {CMD_HIGH_SCORES, "Ctrl+H"},
    };
    for (const Shown& s : shown) {
        EXPECT_EQ(window().action(s.command)->shortcut().toString(), QString::fromLatin1(s.keys)) << s.command;
    }
}

// In play the number keys choose a slot and the arrows move the view a
// cell, exactly as a tap on the slot and a drag do.
TEST_F(WindowTest, NumberKeysChooseSlotsArrowsMoveTheCursorAndSpacePutsDown) {
    start();
    focus();
    window().command(CMD_GRASS);
    for (int32_t slot = OBJECT_KINDS - 1; slot >= 0; --slot) {
        QTest::keyClick(&window(), static_cast<Qt::Key>(Qt::Key_1 + slot));
        EXPECT_EQ(world().state.selectedKind, slot);
    }
    QTest::keyClick(&window(), Qt::Key_9);
    EXPECT_EQ(world().state.selectedKind, 0) << "there is no ninth slot";

    // The first arrow shows the cursor, the next move it; the view stays.
    world().state.viewX = 0;
    world().state.viewY = 0;
    QTest::keyClick(&window(), Qt::Key_Right);
    ASSERT_TRUE(game().cursor.shown);
    const CellCursor shown = game().cursor;
    QTest::keyClick(&window(), Qt::Key_Right);
    QTest::keyClick(&window(), Qt::Key_Down);
    EXPECT_EQ(game().cursor.cellX, shown.cellX + 1);
    EXPECT_EQ(game().cursor.cellY, shown.cellY + 1);
    EXPECT_EQ(world().state.viewX, 0);
    EXPECT_EQ(world().state.viewY, 0);
    // Far to the right and down the view follows it to where a long drag
    // stops, and the cursor to the last cell.
    for (int32_t i = 0; i < GRID_SIZE; ++i) {
        QTest::keyClick(&window(), Qt::Key_Right);
        QTest::keyClick(&window(), Qt::Key_Down);
    }
    GameState dragged = world().state;
    dragged.viewX = 100000;
    dragged.viewY = 100000;
    clampView(dragged, bar());
    EXPECT_EQ(world().state.viewX, dragged.viewX);
    EXPECT_EQ(world().state.viewY, dragged.viewY);
    EXPECT_EQ(game().cursor.cellX, GRID_SIZE - 1);
    EXPECT_EQ(game().cursor.cellY, GRID_SIZE - 1);

    // Space and Enter put the chosen object down on the cursor's cell.
    world().grid.cells[(GRID_SIZE - 2) + GRID_SIZE * (GRID_SIZE - 2)] = Floor;
    world().grid.cells[(GRID_SIZE - 3) + GRID_SIZE * (GRID_SIZE - 2)] = Floor;
    world().stock.counts[StopSign] = 2;
    QTest::keyClick(&window(), Qt::Key_7);
    QTest::keyClick(&window(), Qt::Key_Left);
    QTest::keyClick(&window(), Qt::Key_Up);
    QTest::keyClick(&window(), Qt::Key_Space);
    QTest::keyClick(&window(), Qt::Key_Left);
    QTest::keyClick(&window(), Qt::Key_Return);
    EXPECT_EQ(world().stock.counts[StopSign], 0);

    // The pen hides the cursor.
    QTest::mouseClick(&window(), Qt::LeftButton, {}, window().windowPointOf(QPoint(50, bar() + 50)).toPoint());
    EXPECT_FALSE(game().cursor.shown);

    // On the title screen the number keys do nothing.
    answerNextBox(QMessageBox::Yes);
    window().command(CMD_ABORT);
    focus();
    const int32_t chosen = world().state.selectedKind;
    QTest::keyClick(&window(), Qt::Key_3);
    EXPECT_EQ(world().state.selectedKind, chosen);
}

// Leaving for another window or minimising pauses a game as Options, Pause
// does, and coming back does not resume it.
TEST_F(WindowTest, LosingTheFocusOrMinimisingPauses) {
    start();
    focus();
    window().command(CMD_GRASS);
    ASSERT_EQ(world().state.halted, 0);

    QWidget other;
    other.setWindowTitle(QStringLiteral("another program"));
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(world().state.halted, 1);
    EXPECT_TRUE(checked(CMD_PAUSE));
    EXPECT_FALSE(window().ticking());
    focus();
    EXPECT_EQ(world().state.halted, 1) << "never resumed by itself";

    window().command(CMD_PAUSE);
    ASSERT_EQ(world().state.halted, 0);
    window().showMinimized();
    EXPECT_EQ(world().state.halted, 1);
    EXPECT_TRUE(checked(CMD_PAUSE));
    window().showNormal();
    EXPECT_EQ(world().state.halted, 1);

    // Our own dialog taking the focus is not the player leaving.
    window().command(CMD_PAUSE);
    focus();
    ASSERT_EQ(world().state.halted, 0);
    EXPECT_TRUE(tickingBehindModal(CMD_INSTRUCTIONS, closeDialog) == false);
    EXPECT_EQ(world().state.halted, 0);
}

// A close during a game asks the abort question: No plays on, Yes aborts
// and closes. With no game the window closes without a word.
// Closed in a game, the window keeps the game and leaves without a
// question; the next start offers it, and Resume Game brings it back with
// its score and its picture.
TEST_F(WindowTest, ClosingDuringAGameKeepsItForTheNextStart) {
    start();
    window().command(CMD_DESERT);
    for (int32_t tick = 0; tick < 30; ++tick) {
        window().tick();
    }
    world().state.score = 770;
    window().refresh();
    const Surface before = game().client;
    expectNoModal([this] { EXPECT_TRUE(window().close()); });
    EXPECT_FALSE(window().isVisible());
    ASSERT_TRUE(QFile::exists(dir.filePath(QStringLiteral("skurrow.sav"))));

    run = WindowedGame{};
    start();
    EXPECT_EQ(game().resumeLine, "Ctrl+R resumes Desert 1, score 770");
    EXPECT_TRUE(window().action(CMD_RESUME)->isEnabled());
    window().command(CMD_RESUME);
    EXPECT_EQ(world().state.idle, 0);
    EXPECT_EQ(world().state.score, 770);
    EXPECT_FALSE(window().action(CMD_RESUME)->isEnabled());
    window().refresh();
    EXPECT_EQ(game().client.pixels, before.pixels);

    // Kept again; another set started instead enters the kept score into
    // the table and lets the save go.
    expectNoModal([this] { EXPECT_TRUE(window().close()); });
    run = WindowedGame{};
    start();
    ASSERT_FALSE(game().resumeLine.empty());
    window().command(CMD_GRASS);
    const SaveSummary kept = readSaveSummary(game());
    EXPECT_TRUE(kept.present) << "the new game, kept at its level's start";
    EXPECT_EQ(kept.levelIndex, 0);
    EXPECT_EQ(kept.score, 0);
    EXPECT_EQ(game().resumeLine, "");
    EXPECT_EQ(game().scores.entries[0].score, 770);
    EXPECT_FALSE(window().action(CMD_RESUME)->isEnabled());
}

// A game that is watched (a replay, the computer player, a recording) is
// never kept: closing it asks first, as Abort does.
TEST_F(WindowTest, ClosingDuringAWatchedGameAsksFirst) {
    start(1000000, 240, 320, false);
    window().command(CMD_GRASS);
    answerNextBox(QMessageBox::No);
    EXPECT_FALSE(window().close());
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(world().state.idle, 0);
    EXPECT_EQ(world().counters.dialogOpen, 0);

    answerNextBox(QMessageBox::Yes);
    EXPECT_TRUE(window().close());
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(world().state.idle, 1);

    window().show();
    expectNoModal([this] { EXPECT_TRUE(window().close()); });
}

// The picture is drawn at the largest whole scale the window allows,
// centred on black, and the pen finds through it what is drawn under it.
TEST_F(WindowTest, PictureAtWholeScalesCentredOnBlackAndPenMappedBack) {
    startSmall();
    window().command(CMD_GRASS);
    window().refresh();
    struct Case {
        int32_t scale;
        int32_t extraW;
        int32_t extraH;
    };
    for (const Case c : {Case{1, 0, 0}, Case{2, 0, 0}, Case{2, 37, 23}, Case{3, 1, 60}}) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " +" << c.extraW << "x" << c.extraH);
        window().setPictureScale(c.scale);
        const QSize exact = window().sizeForScale(c.scale);
        window().resize(exact + QSize(c.extraW, c.extraH));
        ASSERT_EQ(window().pictureScale(), c.scale);
        const QImage shown = window().grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage client = imageOf(game().client);
        const int32_t left = c.extraW / 2;
        const int32_t top = bar() + c.extraH / 2;
        for (const QPoint p : {QPoint(0, bar()), QPoint(239, 173), QPoint(120, 100), QPoint(5, 160)}) {
            for (const QPoint d : {QPoint(0, 0), QPoint(c.scale - 1, c.scale - 1)}) {
                const QPoint at(left + p.x() * c.scale + d.x(), top + (p.y() - bar()) * c.scale + d.y());
                EXPECT_EQ(shown.pixel(at), client.pixel(p)) << p.x() << "," << p.y();
                EXPECT_EQ(window().clientPointAt(QPointF(at) + QPointF(0.5, 0.5)), p);
            }
        }
        if (c.extraW > 1 && c.extraH > 1) {
            EXPECT_EQ(shown.pixel(0, shown.height() - 1), qRgb(0, 0, 0));
            EXPECT_EQ(shown.pixel(shown.width() - 1, bar()), qRgb(0, 0, 0));
        }
        // A tap on each slot, drawn where the slot's box is, selects it.
        for (int32_t slot = 0; slot < OBJECT_KINDS; ++slot) {
            const QPoint centre(panelSlotLeft(slot, 240) + 15, 174 - 10);
            const QPointF at = window().windowPointOf(centre) + QPointF(0.5, 0.5);
            press(static_cast<int32_t>(at.x()), static_cast<int32_t>(at.y()));
            release(static_cast<int32_t>(at.x()), static_cast<int32_t>(at.y()));
            EXPECT_EQ(world().state.selectedKind, slot);
        }
    }
    // A press on the black around the picture is no tap.
    window().setPictureScale(1);
    window().resize(window().sizeForScale(1) + QSize(100, 0));
    const int32_t before = usedObjectSlots();
    press(10, bar() + 60);
    release(10, bar() + 60);
    EXPECT_EQ(usedObjectSlots(), before);
}

// On a 640-wide window every slot's box answers taps anywhere across it.
TEST_F(WindowTest, PanelTapsAtSixHundredFortyHitTheDrawnSlot) {
    start(1000000, 640, 666);
    ASSERT_EQ(window().width(), 640);
    window().command(CMD_GRASS);
    for (int32_t slot = 0; slot < OBJECT_KINDS; ++slot) {
        for (const int32_t x : {slot * 80 + 1, slot * 80 + 40, slot * 80 + 78}) {
            press(x, bottom() - 10);
            release(x, bottom() - 10);
            EXPECT_EQ(world().state.selectedKind, slot) << x;
        }
    }
}

// The zoom and full screen chosen are kept for the next start, in a file of
// their own, never in the options file.
TEST_F(WindowTest, TheViewIsRememberedForTheNextStart) {
    startSmall();
    window().close();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("view.conf")))) << "nothing changed, nothing written";
    run = WindowedGame{};

    startSmall();
    window().command(CMD_ZOOM_IN);
    window().command(CMD_ZOOM_IN);
    ASSERT_EQ(window().pictureScale(), 3);
    window().close();
    run = WindowedGame{};
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("skurrow.opt"))));

    startSmall();
    EXPECT_EQ(window().pictureScale(), 3);
    EXPECT_FALSE(window().isFullScreen());
    window().command(CMD_FULL_SCREEN);
    window().close();
    run = WindowedGame{};

    startSmall();
    EXPECT_TRUE(window().isFullScreen());
    window().command(CMD_FULL_SCREEN);
    EXPECT_EQ(window().pictureScale(), 3) << "leaving full screen goes back to the window's zoom";
}

// The tooltips tell a new player what each set icon and each slot is.
TEST_F(WindowTest, TooltipsNameSetsAndObjects) {
    start();
    window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    const auto tipAt = [this](int32_t x, int32_t y) {
        QToolTip::hideText();
        QHelpEvent help(QEvent::ToolTip, QPoint(x, y), window().mapToGlobal(QPoint(x, y)));
        QApplication::sendEvent(&window(), &help);
        return help.isAccepted() ? QToolTip::text() : QString();
    };
    const char* sets[] = {"Grass", "Desert", "Ice", "Hell"};
    for (int32_t set = 0; set < 4; ++set) {
        SCOPED_TRACE(sets[set]);
        const QString tip = tipAt(setIconLeft(set, 240) + 20, setIconTop(window().height()) + 20);
        EXPECT_TRUE(tip.startsWith(QString::fromLatin1(sets[set]))) << tip.toStdString();
        window().command(CMD_GRASS + set);
        EXPECT_TRUE(tip.contains(QStringLiteral("%1\u00d7").arg(world().state.multiplier))) << tip.toStdString();
        answerNextBox(QMessageBox::Yes);
        window().command(CMD_ABORT);
    }
    EXPECT_TRUE(tipAt(120, 100).isEmpty()) << "nothing under the board";

    window().command(CMD_GRASS);
    const char* names[] = {
        "Bomb",      "Gas",       "Nuclear waste", "Poison", "Sex changer: male", "Sex changer: female",
        "Stop sign", "Killer rat"};
    for (int32_t slot = 0; slot < OBJECT_KINDS; ++slot) {
        SCOPED_TRACE(names[slot]);
        world().stock.counts[slot] = slot + 1;
        const QString tip = tipAt(30 * slot + 15, bottom() - 10);
        EXPECT_TRUE(tip.startsWith(QStringLiteral("%1 (key %2)").arg(QString::fromLatin1(names[slot])).arg(slot + 1)))
            << tip.toStdString();
        EXPECT_TRUE(tip.endsWith(QStringLiteral("%1 left").arg(slot + 1))) << tip.toStdString();
    }
}

// The program directory without its level library.
struct WindowWithoutLevelsTest : WindowTest {
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
};

TEST_F(WindowWithoutLevelsTest, StartUpStopsAfterSayingSo) {
    WindowOptions options;
    options.programDirectory = dir.path().toStdString() + "/";
    options.deviceScreen = true;
    options.screenWidth = 240;
    options.screenHeight = 320;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    const QObject watch;  // a box that never came is not waited for after the test
    QTimer::singleShot(0, &watch, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_FALSE(startWindowedGame(run, options));
    EXPECT_EQ(text, QStringLiteral("Couldn't open level.lvl"));
    EXPECT_EQ(caption, QStringLiteral("Error"));
    EXPECT_EQ(icon, QMessageBox::Warning);
    // Nothing after the library: no table written, no window shown.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("skurrow.dat"))));
    ASSERT_NE(run.window, nullptr);
    EXPECT_FALSE(run.window->isVisible());
}

// A pack of one ringed room; `hole` opens its left ring at row 3.
QByteArray roomPackText(bool hole) {
    QByteArray text = "skurrow level pack 1\nname: Room\nauthor: Tests\nmaze: Room\n";
    for (int row = 0; row < 32; ++row) {
        QByteArray line = (row == 0 || row == 31) ? QByteArray(32, '#') : "#" + QByteArray(30, '.') + "#";
        if (hole && row == 3) {
            line[0] = '.';
        }
        text += line + "\n";
    }
    return text;
}

TEST_F(WindowTest, APackDroppedOnTheTitleScreenIsPlayedAndADamagedOneRefused) {
    start();
    const auto drop = [this](const QString& path) {
        // As a drag does: the drop goes where the drag's entry was taken.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(10, 60), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent event(QPointF(10, 60), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window(), &event);
    };
    const auto write = [this](const QString& name, const QByteArray& text) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    };
    const QString bad = write(QStringLiteral("bad.pack"), roomPackText(true));
    const QString good = write(QStringLiteral("good.pack"), roomPackText(false));
    const LevelLibrary shipped = world().library;

    QString told;
    answerNextBox(QMessageBox::Ok, &told);
    drop(bad);
    EXPECT_TRUE(told.contains(bad + QStringLiteral(": maze 1, line 8: cell (0, 3) breaks the wall ring")))
        << told.toStdString();
    EXPECT_TRUE(game().levelsId.empty());
    EXPECT_EQ(std::memcmp(world().library.bytes, shipped.bytes, LIBRARY_BYTES), 0);

    expectNoModal([&] { drop(good); });
    ASSERT_EQ(game().levelsId.size(), 16u);
    EXPECT_EQ(world().library.bytes[1 + 32 * 3], Floor);
    EXPECT_EQ(world().library.bytes[5 + 32 * 5 + LEVEL_BYTES * 39], Floor);
    EXPECT_TRUE(QFile::exists(dir.filePath(QString::fromStdString("skurrow-" + game().levelsId + ".dat"))));
    EXPECT_EQ(world().state.idle, 1);
}

TEST_F(WindowTest, FileOpenLevelPackPlaysItAndTheRecentListKeepsTheLatestFive) {
    start();
    const auto write = [this](const QString& name, bool hole) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(roomPackText(hole));
        return file.fileName();
    };
    std::string asked;
    window().setPackFileAsker([&asked] { return asked; });
    const auto openThroughMenu = [&](const QString& path) {
        asked = path.toStdString();
        window().action(CMD_OPEN_PACK)->trigger();
    };
    const auto menuTexts = [this] {
        QStringList texts;
        for (QAction* item : window().recentPacksMenu()->actions()) {
            texts << item->text();
        }
        return texts;
    };
    EXPECT_FALSE(window().recentPacksMenu()->isEnabled());

    // A damaged pack: told with file, maze and line, nothing changed, not remembered.
    const QString bad = write(QStringLiteral("bad.pack"), true);
    const LevelLibrary shipped = world().library;
    QString told;
    answerNextBox(QMessageBox::Ok, &told);
    openThroughMenu(bad);
    EXPECT_TRUE(told.contains(bad + QStringLiteral(": maze 1, line 8: cell (0, 3) breaks the wall ring")))
        << told.toStdString();
    EXPECT_TRUE(game().levelsId.empty());
    EXPECT_EQ(std::memcmp(world().library.bytes, shipped.bytes, LIBRARY_BYTES), 0);
    EXPECT_TRUE(window().recentPacks().empty());

    // A cancelled dialog changes nothing either.
    expectNoModal([&] { openThroughMenu(QString()); });
    EXPECT_TRUE(game().levelsId.empty());

    // Six good packs opened: the latest five are remembered, latest first,
    // and a pack opened again moves to the top instead of showing twice.
    QStringList packs;
    for (int i = 0; i < 6; ++i) {
        packs << write(QStringLiteral("room %1.pack").arg(i), false);
        expectNoModal([&] { openThroughMenu(packs.back()); });
        ASSERT_EQ(game().levelsId.size(), 16u);
        EXPECT_EQ(game().packPath, packs.back().toStdString());
    }
    expectNoModal([&] { openThroughMenu(packs[2]); });
    const std::vector<std::string> expected = {packs[2].toStdString(), packs[5].toStdString(), packs[4].toStdString(),
                                               packs[3].toStdString(), packs[1].toStdString()};
    EXPECT_EQ(window().recentPacks(), expected);
    EXPECT_TRUE(window().recentPacksMenu()->isEnabled());
    ASSERT_EQ(menuTexts().size(), 5);
    EXPECT_EQ(menuTexts()[0], QStringLiteral("&1 ") + QDir::toNativeSeparators(packs[2]));
    // Written at once, not only when the window closes.
    EXPECT_EQ(readViewSettings(dir.filePath(QStringLiteral("view.conf")).toStdString()).recentPacks, expected);

    // A new run shows the same list; a pack since removed is told and dropped
    // when chosen, and the game stays on what it had.
    expectNoModal([this] { window().close(); });
    start();
    EXPECT_EQ(window().recentPacks(), expected);
    ASSERT_EQ(menuTexts().size(), 5);
    ASSERT_TRUE(QFile::remove(packs[5]));
    const std::string before = game().levelsId;
    told.clear();
    answerNextBox(QMessageBox::Ok, &told);
    window().recentPacksMenu()->actions()[1]->trigger();
    EXPECT_EQ(told,
              packs[5] + QStringLiteral(": this level pack is no longer there, and is taken off the recent list."));
    EXPECT_EQ(game().levelsId, before);
    const std::vector<std::string> left = {packs[2].toStdString(), packs[4].toStdString(), packs[3].toStdString(),
                                           packs[1].toStdString()};
    EXPECT_EQ(window().recentPacks(), left);
    EXPECT_EQ(menuTexts().size(), 4);
    EXPECT_EQ(readViewSettings(dir.filePath(QStringLiteral("view.conf")).toStdString()).recentPacks, left);

    // One still there opens from the list.
    expectNoModal([this] { window().recentPacksMenu()->actions()[2]->trigger(); });
    EXPECT_EQ(game().packPath, packs[3].toStdString());
    EXPECT_EQ(window().recentPacks().front(), packs[3].toStdString());

    // In a game neither the command nor the list is offered.
    window().command(CMD_GRASS);
    ASSERT_EQ(world().state.idle, 0);
    EXPECT_FALSE(window().action(CMD_OPEN_PACK)->isEnabled());
    EXPECT_FALSE(window().recentPacksMenu()->isEnabled());
}

}  // namespace
}  // namespace sk
