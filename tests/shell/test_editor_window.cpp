// The maze editor's window, driven with mouse and key events on the
// offscreen platform: a scripted edit saved to a file, the checks, the
// play-test and its way back, and the files it must not write.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "editor/maze_editor.h"
#include "game/level_files.h"
#include "render/fixtures.h"
#include "shell/editor_window.h"
#include "shell/trial_view.h"
#include "shell/window.h"
#include "world/levelpack.h"

namespace sk {
namespace {

struct EditorWindowTest : testing::Test {
    void SetUp() override {
        ASSERT_TRUE(data.isValid());
        ASSERT_TRUE(packs.isValid());
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(SKURROW_BIN_DIR "/level.lvl"), data.filePath(QStringLiteral("level.lvl"))));
        test::makeFixtureResources(drawing, FRAME_WIDTH);
        options.programDirectory = data.path().toStdString() + "/";
        options.packPath = packs.filePath(QStringLiteral("mine.txt")).toStdString();
        options.protectedFolders = {options.programDirectory};
        options.seed = 5;
        options.tickMs = 1000000;  // the tests deliver the ticks
        options.soundOn = false;
    }

    void open() {
        editor = openEditor(drawing, options);
        ASSERT_NE(editor, nullptr);
        editor->show();
        editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
        editor->mazeView()->setFocus();
    }

    QWidget* view() { return editor->mazeView(); }
    const MazeEditor& model() { return editor->model(); }
    uint8_t cell(int32_t cx, int32_t cy) { return model().maze().cells[static_cast<size_t>(cx + GRID_SIZE * cy)]; }

    void mouse(QEvent::Type type, int32_t cx, int32_t cy, Qt::MouseButton button = Qt::LeftButton) {
        const QPointF at(cx * CELL_SIZE + CELL_SIZE / 2, cy * CELL_SIZE + CELL_SIZE / 2);
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, at, view()->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(view(), &event);
    }
    // A key as the player types it: to the editor's window, which a box
    // that has just closed may have left without the keyboard.
    void key(int keyCode, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        if (!editor->isActiveWindow()) {
            editor->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
        }
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target != nullptr ? target : editor.get(), static_cast<Qt::Key>(keyCode), modifiers);
    }

    // Answers the next message box with the given button, and keeps its text.
    void answerNextBox(QMessageBox::StandardButton button) {
        QTimer::singleShot(0, [this, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            boxText = box->text().toStdString();
            box->button(button)->click();
        });
    }

    QTemporaryDir data;
    QTemporaryDir packs;
    DrawingResources drawing;
    EditorOptions options;
    std::unique_ptr<EditorWindow> editor;
    std::string boxText;
};

// Rows of a maze as the pack file writes them.
PackMaze drawnMaze(std::initializer_list<const char*> rows) {
    PackMaze maze = blankMaze("");
    int32_t cy = 0;
    for (const char* row : rows) {
        for (int32_t cx = 0; cx < GRID_SIZE && row[cx] != '\0'; ++cx) {
            maze.cells[static_cast<size_t>(cx + GRID_SIZE * cy)] = row[cx] == '#'   ? Wall
                                                                   : row[cx] == '=' ? Tunnel
                                                                                    : Floor;
        }
        ++cy;
    }
    return maze;
}

TEST_F(EditorWindowTest, AScriptedEditIsSavedAsTheFileSays) {
    open();
    // A stroke of wall dragged along row 3, and one with the right button
    // that takes a wall of the ring down to floor.
    mouse(QEvent::MouseButtonPress, 3, 3);
    mouse(QEvent::MouseMove, 4, 3);
    mouse(QEvent::MouseMove, 5, 3);
    mouse(QEvent::MouseButtonRelease, 5, 3);
    // The tunnel brush, the cursor a row down, painted; then Shift+Right
    // paints as it moves.
    key(Qt::Key_T);
    key(Qt::Key_Down);
    key(Qt::Key_Space);
    key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(cell(5, 4), Tunnel);
    EXPECT_EQ(cell(6, 4), Tunnel);
    // Undo both tunnel steps and the stroke; redo the stroke and one tunnel.
    key(Qt::Key_Z, Qt::ControlModifier);
    key(Qt::Key_Z, Qt::ControlModifier);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cell(4, 3), Floor);
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(editor->windowTitle().startsWith(QLatin1Char('*')));
    key(Qt::Key_S, Qt::ControlModifier);

    LevelPack saved;
    ASSERT_TRUE(readLevelPackFile(options.packPath, saved).ok());
    ASSERT_EQ(saved.mazes.size(), 1u);
    const PackMaze expected = drawnMaze({
        "################################",
        "#..............................#",
        "#..............................#",
        "#..###.........................#",
        "#....=.........................#",
    });
    EXPECT_EQ(saved.mazes[0].cells, expected.cells);
    EXPECT_FALSE(editor->windowTitle().startsWith(QLatin1Char('*')));
}

TEST_F(EditorWindowTest, TypedTextsAreSavedAndUndoneARunAtATime) {
    open();
    auto* description = editor->findChild<QPlainTextEdit*>();
    ASSERT_NE(description, nullptr);
    description->setFocus();
    QTest::keyClicks(description, QStringLiteral("Long halls"));
    QTest::keyClick(description, Qt::Key_Return);
    QTest::keyClicks(description, QStringLiteral("and tight turns"));
    EXPECT_EQ(model().pack().description, "Long halls\nand tight turns");
    key(Qt::Key_S, Qt::ControlModifier);
    LevelPack saved;
    ASSERT_TRUE(readLevelPackFile(options.packPath, saved).ok());
    EXPECT_EQ(saved.description, "Long halls\nand tight turns");
    // The whole run of typing is one step of the editor's undo.
    editor->action(EditorCommand::Undo)->trigger();
    EXPECT_EQ(model().pack().description, "");
    EXPECT_EQ(description->toPlainText(), QString());
    EXPECT_FALSE(model().canUndo());
}

TEST_F(EditorWindowTest, TheChecksListAndMarkWhatTheGameWouldRefuse) {
    open();
    auto* checks = editor->findChild<QListWidget*>();
    ASSERT_NE(checks, nullptr);
    EXPECT_TRUE(editor->markedCells().empty());
    // A hole in the ring, by the mouse's right button (floor).
    mouse(QEvent::MouseButtonPress, 0, 5, Qt::RightButton);
    mouse(QEvent::MouseButtonRelease, 0, 5, Qt::RightButton);
    EXPECT_EQ(editor->markedCells(), std::vector<int32_t>{GRID_SIZE * 5});
    ASSERT_GE(checks->count(), 1);
    EXPECT_TRUE(checks->item(0)->text().contains(QStringLiteral("(0, 5)"))) << checks->item(0)->text().toStdString();
    // A play-test of an unfit maze is refused with a word why.
    answerNextBox(QMessageBox::Ok);
    key(Qt::Key_F5);
    EXPECT_EQ(editor->trial(), nullptr);
    EXPECT_FALSE(boxText.empty());
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(editor->markedCells().empty());
}

TEST_F(EditorWindowTest, APlayTestComesBackToTheMazeAsItWas) {
    LevelPack pack = blankPack();
    pack.mazes.push_back(blankMaze("Second"));
    pack.mazes[1].cells[static_cast<size_t>(7 + GRID_SIZE * 7)] = Wall;
    QFile file(QString::fromStdString(options.packPath));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(writeLevelPack(pack)));
    file.close();
    open();
    key(Qt::Key_PageDown);
    key(Qt::Key_Left);
    mouse(QEvent::MouseButtonPress, 9, 9);
    mouse(QEvent::MouseButtonRelease, 9, 9);
    key(Qt::Key_Up);
    const LevelPack before = model().pack();
    const int32_t cursorX = model().cursorX();
    const int32_t cursorY = model().cursorY();

    // Esc leaves the test at once.
    key(Qt::Key_F5);
    TrialView* trial = editor->trial();
    ASSERT_NE(trial, nullptr);
    EXPECT_TRUE(trial->isVisible());
    EXPECT_EQ(trial->game().world.state.levelIndex, 1);
    EXPECT_EQ(trial->game().world.grid.cells[7 + GRID_SIZE * 7], Wall);
    EXPECT_EQ(trial->game().world.grid.cells[9 + GRID_SIZE * 9], Wall);
    // The editor's keys do nothing to the maze under test.
    key(Qt::Key_Z, Qt::ControlModifier);
    for (int32_t i = 0; i < 5; ++i) {
        trial->tick();
    }
    key(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->trial() == nullptr; }, 5000));
    EXPECT_TRUE(view()->isVisible());
    EXPECT_EQ(model().mazeIndex(), 1);
    EXPECT_EQ(model().cursorX(), cursorX);
    EXPECT_EQ(model().cursorY(), cursorY);
    EXPECT_EQ(model().pack().mazes[1].cells, before.mazes[1].cells);
    EXPECT_EQ(model().pack().mazes[0].cells, before.mazes[0].cells);
    EXPECT_TRUE(model().canUndo());

    // A test the rats win ends with their notice, and back again.
    key(Qt::Key_F5);
    trial = editor->trial();
    ASSERT_NE(trial, nullptr);
    bool noticed = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* dialog = QApplication::activeModalWidget()) {
            noticed = true;
            dialog->close();
        }
    });
    watch.start(10);
    for (int32_t tick = 0; tick < 5000 && !trial->over(); ++tick) {
        trial->tick();
    }
    ASSERT_TRUE(trial->over());
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->trial() == nullptr; }, 5000));
    EXPECT_TRUE(noticed);
    EXPECT_EQ(model().pack().mazes[1].cells, before.mazes[1].cells);
    EXPECT_EQ(model().mazeIndex(), 1);
    // Nothing of the tests was kept or scored.
    EXPECT_FALSE(QFile::exists(data.filePath(QStringLiteral("skurrow.dat"))));
    EXPECT_FALSE(QFile::exists(data.filePath(QStringLiteral("skurrow.sav"))));
}

TEST_F(EditorWindowTest, APlayTestWithoutTheGamesMazesSaysSoAndStays) {
    open();
    ASSERT_TRUE(QFile::remove(data.filePath(QStringLiteral("level.lvl"))));
    std::vector<std::string> texts;
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            texts.push_back(box->text().toStdString());
            box->button(QMessageBox::Ok)->click();
        }
    });
    boxes.start(10);
    key(Qt::Key_F5);
    EXPECT_EQ(editor->trial(), nullptr);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find("level.lvl"), std::string::npos) << texts[0];
    EXPECT_NE(texts[1].find("could not start"), std::string::npos) << texts[1];
    EXPECT_TRUE(view()->isVisible());
}

TEST_F(EditorWindowTest, TheGamesOwnFolderIsNeverWritten) {
    options.packPath = data.filePath(QStringLiteral("mine.txt")).toStdString();
    open();
    key(Qt::Key_Space);
    answerNextBox(QMessageBox::Ok);
    EXPECT_FALSE(editor->save());
    EXPECT_NE(boxText.find("somewhere else"), std::string::npos) << boxText;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(options.packPath)));
    EXPECT_TRUE(editor->windowTitle().startsWith(QLatin1Char('*')));
}

TEST_F(EditorWindowTest, ADamagedPackIsNotOpened) {
    QFile file(QString::fromStdString(options.packPath));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("skurrow level pack 1\nname: x\nauthor: y\n\nmaze: short\n####\n");
    file.close();
    answerNextBox(QMessageBox::Ok);
    EXPECT_EQ(openEditor(drawing, options), nullptr);
    EXPECT_NE(boxText.find("mine.txt"), std::string::npos) << boxText;
    EXPECT_NE(boxText.find("line 6"), std::string::npos) << boxText;
}

TEST_F(EditorWindowTest, ClosingWithChangesAsksFirst) {
    open();
    key(Qt::Key_Space);
    answerNextBox(QMessageBox::Cancel);
    EXPECT_FALSE(editor->close());
    answerNextBox(QMessageBox::Save);
    EXPECT_TRUE(editor->close());
    LevelPack saved;
    EXPECT_TRUE(readLevelPackFile(options.packPath, saved).ok());
}

// A pack whose one maze is a walled room of tunnels with a single floor
// cell in a corner: the rats are out of reach nearly everywhere, so the
// computer player never clears it, and with no input they overrun it in a
// few hundred ticks, which keeps each run of the check short.
void writeTunnelRoomPack(const std::string& path) {
    LevelPack pack;
    pack.name = "Tunnels";
    pack.author = "Tests";
    PackMaze room = blankMaze("Tunnel room");
    for (int32_t cy = 1; cy < GRID_SIZE - 1; ++cy) {
        for (int32_t cx = 1; cx < GRID_SIZE - 1; ++cx) {
            room.cells[static_cast<size_t>(cx + GRID_SIZE * cy)] = Tunnel;
        }
    }
    room.cells[static_cast<size_t>(1 + GRID_SIZE * 1)] = Floor;
    pack.mazes.push_back(room);
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(writeLevelPack(pack)));
}

// Notes how many runs the check had done when a key reached the maze view.
struct KeyWitness final : QObject {
    const EditorWindow* editor = nullptr;
    int32_t runsDoneAtKey = -1;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && editor->solveCheck() != nullptr) {
            runsDoneAtKey = editor->solveCheck()->runsDone();
        }
        return false;
    }
};

TEST_F(EditorWindowTest, TheSolveCheckRunsBesideTheEditingAndSaysWhatItFound) {
    options.solveSeeds = 3;
    writeTunnelRoomPack(options.packPath);
    open();
    auto* checks = editor->findChild<QListWidget*>();
    ASSERT_NE(checks, nullptr);
    const auto lines = [checks] {
        QStringList texts;
        for (int i = 0; i < checks->count(); ++i) {
            texts << checks->item(i)->text();
        }
        return texts.join('\n');
    };
    const auto runsDone = [this] { return editor->solveCheck() != nullptr ? editor->solveCheck()->runsDone() : -1; };
    QAction* stop = editor->action(EditorCommand::StopSolveCheck);
    EXPECT_FALSE(stop->isEnabled());

    // F6 comes back at once: the check runs a run at a time from the
    // window's timer, and the list says how far it has got.
    key(Qt::Key_F6);
    ASSERT_TRUE(editor->solveCheckRunning());
    EXPECT_EQ(runsDone(), 0);
    EXPECT_TRUE(stop->isEnabled());
    EXPECT_TRUE(lines().contains(QStringLiteral("Solve check: 0 of 3 seeds tried, 0 cleared\u2026")))
        << lines().toStdString();
    // Input that comes while it runs is handled between two runs, not
    // after the whole check.
    KeyWitness witness;
    witness.editor = editor.get();
    view()->installEventFilter(&witness);
    const int32_t cursorX = model().cursorX();
    QCoreApplication::postEvent(view(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier));
    QTRY_COMPARE_WITH_TIMEOUT(model().cursorX(), cursorX + 1, 60000);
    view()->removeEventFilter(&witness);
    EXPECT_GE(witness.runsDoneAtKey, 0);
    EXPECT_LT(witness.runsDoneAtKey, 6);
    for (int32_t i = 0; i < 10000 && runsDone() < 2; ++i) {
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(editor->solveCheckRunning()) << "the check ran through in one go";
    const int32_t seedsDone = editor->solveCheck()->seedsDone();
    EXPECT_TRUE(lines().contains(QStringLiteral("Solve check: %1 of 3 seeds tried, 0 cleared").arg(seedsDone)))
        << lines().toStdString();

    // Esc stops it where it is, and so does F6 a second time.
    key(Qt::Key_Escape);
    EXPECT_FALSE(editor->solveCheckRunning());
    EXPECT_FALSE(stop->isEnabled());
    const int32_t stoppedAt = runsDone();
    QTest::qWait(100);
    EXPECT_EQ(runsDone(), stoppedAt);
    EXPECT_TRUE(lines().contains(QStringLiteral("Solve check stopped after %1 of 3 seeds.").arg(seedsDone)))
        << lines().toStdString();
    key(Qt::Key_F6);
    ASSERT_TRUE(editor->solveCheckRunning());
    EXPECT_EQ(runsDone(), 0);
    key(Qt::Key_F6);
    EXPECT_FALSE(editor->solveCheckRunning());

    // A play-test pauses it; it goes on after.
    key(Qt::Key_F6);
    key(Qt::Key_F5);
    ASSERT_NE(editor->trial(), nullptr);
    const int32_t pausedAt = runsDone();
    QTest::qWait(100);
    EXPECT_EQ(runsDone(), pausedAt);
    EXPECT_TRUE(editor->solveCheckRunning());
    key(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->trial() == nullptr; }, 5000));
    EXPECT_TRUE(editor->solveCheckRunning()) << "Esc leaving the play-test must not stop the check";

    QTRY_VERIFY_WITH_TIMEOUT(!editor->solveCheckRunning(), 120000);
    const MazeSolveCheck* check = editor->solveCheck();
    ASSERT_NE(check, nullptr);
    ASSERT_TRUE(check->done());
    const SolveReport report = check->report();
    EXPECT_EQ(report.seeds, 3);
    EXPECT_EQ(report.clears, 0);
    EXPECT_EQ(report.medianClearTick, -1);
    EXPECT_GT(report.medianOverrunTick, 0);
    EXPECT_TRUE(lines().endsWith(QStringLiteral("Solve check: cleared 0 of 3 seeds\nMedian clear tick: none\n"
                                                "Overrun tick with no input: %1\n"
                                                "The computer player never cleared this maze.")
                                     .arg(report.medianOverrunTick)))
        << lines().toStdString();
    // Each run's news took the place of the one before.
    EXPECT_EQ(lines().count(QStringLiteral("Solve check")), 1) << lines().toStdString();
    EXPECT_FALSE(stop->isEnabled());

    // A change to the maze makes the result stale: it goes. So does a check
    // under way when the maze changes.
    mouse(QEvent::MouseButtonPress, 5, 5);
    mouse(QEvent::MouseButtonRelease, 5, 5);
    EXPECT_EQ(editor->solveCheck(), nullptr);
    EXPECT_FALSE(lines().contains(QStringLiteral("Solve check"))) << lines().toStdString();
    key(Qt::Key_F6);
    ASSERT_TRUE(editor->solveCheckRunning());
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(editor->solveCheckRunning());
    EXPECT_EQ(editor->solveCheck(), nullptr);
    EXPECT_FALSE(lines().contains(QStringLiteral("Solve check"))) << lines().toStdString();

    // A maze the rats cannot live in is not tried at all.
    mouse(QEvent::MouseButtonPress, 0, 5, Qt::RightButton);
    mouse(QEvent::MouseButtonRelease, 0, 5, Qt::RightButton);
    answerNextBox(QMessageBox::Ok);
    key(Qt::Key_F6);
    EXPECT_EQ(boxText, "This maze cannot be played until the checks pass.");
    EXPECT_FALSE(editor->solveCheckRunning());
    answerNextBox(QMessageBox::Discard);
    EXPECT_TRUE(editor->close());
}

TEST_F(EditorWindowTest, ClosingTheEditorStopsItsSolveCheck) {
    writeTunnelRoomPack(options.packPath);
    open();
    // A close the player takes back leaves the check running.
    mouse(QEvent::MouseButtonPress, 5, 5);
    mouse(QEvent::MouseButtonRelease, 5, 5);
    key(Qt::Key_F6);
    ASSERT_TRUE(editor->solveCheckRunning());
    answerNextBox(QMessageBox::Cancel);
    EXPECT_FALSE(editor->close());
    EXPECT_TRUE(editor->solveCheckRunning());
    // A closed editor is kept hidden: its check must not go on in it.
    answerNextBox(QMessageBox::Discard);
    EXPECT_TRUE(editor->close());
    EXPECT_FALSE(editor->solveCheckRunning());
    EXPECT_EQ(editor->solveCheck(), nullptr);
    QTest::qWait(50);
    // Nor may a window deleted mid-check leave its timer behind.
    open();
    key(Qt::Key_F6);
    ASSERT_TRUE(editor->solveCheckRunning());
    QCoreApplication::processEvents();
    editor.reset();
    QTest::qWait(50);
}

TEST_F(EditorWindowTest, AClickOrADragOnTheMinimapTakesTheCursorThere) {
    // A lone tunnel at (20, 7): its dot is the one dark pixel of the map.
    LevelPack pack = blankPack();
    pack.mazes[0].cells[static_cast<size_t>(20 + GRID_SIZE * 7)] = Tunnel;
    QFile file(QString::fromStdString(options.packPath));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(writeLevelPack(pack)));
    file.close();
    open();
    auto* map = qobject_cast<QLabel*>(editor->minimap());
    ASSERT_NE(map, nullptr);
    const LevelPack before = model().pack();
    // The keys were in a text field: the map hands them to the maze.
    auto* title = editor->findChild<QLineEdit*>();
    ASSERT_NE(title, nullptr);
    title->setFocus();
    const auto mapMouse = [map](QEvent::Type type, QPoint at, Qt::MouseButton button) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(at), map->mapToGlobal(QPointF(at)),
                          type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
        QApplication::sendEvent(map, &event);
    };

    // Where the map shows the tunnel is where a click puts the cursor.
    const QImage shown = map->pixmap().toImage();
    QPoint dot(-1, -1);
    for (int y = 0; y < shown.height() && dot.x() < 0; ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (qGray(shown.pixel(x, y)) < 32) {
                dot = QPoint(x, y);
                break;
            }
        }
    }
    ASSERT_GE(dot.x(), 0) << "no tunnel dot on the map";
    mapMouse(QEvent::MouseButtonPress, dot, Qt::LeftButton);
    EXPECT_EQ(model().cursorX(), 20);
    EXPECT_EQ(model().cursorY(), 7);
    EXPECT_EQ(QApplication::focusWidget(), view());

    // A drag takes the cursor along, the edges of a cell and points off the
    // map included (two screen pixels a map pixel, two map pixels a cell,
    // the map's first column its frame).
    struct Step {
        QPoint at;
        int32_t cx;
        int32_t cy;
    };
    const Step drag[] = {
        {{85, 31}, 20, 7},     // the cell's last screen pixel
        {{86, 32}, 21, 8},     // the next cell's first
        {{0, 0}, 0, 0},        // the frame
        {{129, 129}, 31, 31},  // the map's last pixel
        {{-30, 500}, 0, 31},   // dragged off the map
    };
    for (const Step& step : drag) {
        mapMouse(QEvent::MouseMove, step.at, Qt::LeftButton);
        EXPECT_EQ(model().cursorX(), step.cx) << step.at.x() << "," << step.at.y();
        EXPECT_EQ(model().cursorY(), step.cy) << step.at.x() << "," << step.at.y();
    }
    mapMouse(QEvent::MouseButtonRelease, QPoint(-30, 500), Qt::LeftButton);
    // With no button held, a move over the map does nothing; nor does the
    // right button.
    QMouseEvent hover(QEvent::MouseMove, QPointF(60, 60), map->mapToGlobal(QPointF(60, 60)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(map, &hover);
    mapMouse(QEvent::MouseButtonPress, QPoint(60, 60), Qt::RightButton);
    mapMouse(QEvent::MouseButtonRelease, QPoint(60, 60), Qt::RightButton);
    EXPECT_EQ(model().cursorX(), 0);
    EXPECT_EQ(model().cursorY(), 31);
    // The map moved the cursor and painted nothing; the keys go on from there.
    EXPECT_EQ(model().pack().mazes[0].cells, before.mazes[0].cells);
    EXPECT_FALSE(model().canUndo());
    key(Qt::Key_Right);
    key(Qt::Key_Up);
    key(Qt::Key_Space);
    EXPECT_EQ(cell(1, 30), Wall);
}

TEST_F(EditorWindowTest, TheGameWindowOpensTheEditor) {
    WindowOptions windowOptions;
    windowOptions.programDirectory = options.programDirectory;
    windowOptions.seed = 3;
    windowOptions.tickMs = 1000000;
    windowOptions.deviceScreen = true;
    windowOptions.screenWidth = 240;
    windowOptions.screenHeight = 320;
    windowOptions.keepsGames = false;
    WindowedGame run;
    ASSERT_TRUE(startWindowedGame(run, windowOptions));
    ASSERT_NE(run.window->action(CMD_EDIT_PACK), nullptr);
    run.window->editPack(options.packPath);
    ASSERT_NE(run.window->editor(), nullptr);
    EXPECT_TRUE(run.window->editor()->isVisible());
    EXPECT_EQ(run.window->editor()->packPath(), options.packPath);
    EXPECT_TRUE(run.window->editor()->close());
}

}  // namespace
}  // namespace sk
