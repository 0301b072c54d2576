// The game's one window: its client area shows the client surface, a menu
// bar covers its top strip, the timer drives the tick and the left mouse
// button is the pen.
#pragma once

#include <QWidget>

#include <QList>

#include <cstdint>
#include <memory>
#include <string>

#include "game/game.h"
#include "shell/qtservices.h"

class QAction;
class QMenuBar;

namespace sk {

// Menu command numbers.
enum Command : int32_t {
    CMD_GRASS = 210,
    CMD_DESERT = 211,
    CMD_ICE = 212,
    CMD_HELL = 213,
    CMD_ABORT = 220,
    CMD_EXIT = 221,
    CMD_SOUND = 300,
    CMD_PAUSE = 301,
    CMD_ABOUT = 40004,
    CMD_INSTRUCTIONS = 40005,
};

// Where the window goes on a screen and how big its client area is.
struct WindowGeometry {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// A device screen of W x H keeps 26 rows for its task bar: the window is at
// most 640 x 640 and centred in what is left.
WindowGeometry deviceWindowGeometry(int32_t screenWidth, int32_t screenHeight);

struct WindowOptions {
    std::string programDirectory;  // the data files; ends with a separator
    std::string scoresDirectory;   // skurrow.dat's folder; empty: the data folder
    std::string optionsDirectory;  // skurrow.opt's folder; empty: the data folder
    uint32_t seed = 0;
    int32_t tickMs = TICK_MS;
    bool deviceScreen = false;     // fit to the screen below, not the real one
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
};

class GameWindow;

// Everything a windowed run owns, made in the start-up order.
struct WindowedGame {
    std::unique_ptr<QtServices> services;
    std::unique_ptr<Game> game;
    std::unique_ptr<GameWindow> window;
};

// The start-up sequence up to the shown window and the running timer.
// False (after the message box) when the level library cannot be loaded.
bool startWindowedGame(WindowedGame& run, const WindowOptions& options);

// Starts the windowed game and runs it until the window closes. Returns the
// exit code: 0, or 1 when the level library cannot be loaded.
int runWindow(const WindowOptions& options);

class GameWindow final : public QWidget {
public:
    GameWindow(Game& game, QtServices& services, const WindowGeometry& geometry, int32_t tickMs);
    ~GameWindow() override;

    // Handles a menu command as the menu does, numbers it does not know
    // ignored.
    void command(int32_t number);

    // The menu state with no game running, and while one runs.
    void setIdleMenus();
    void setPlayingMenus();

    QAction* action(int32_t number) const;
    QMenuBar* menuBar() const { return menuBar_; }
    int32_t commandBarHeight() const { return game_.commandBarHeight; }

    // Draws what the window shows now into the client surface and asks for
    // a repaint: the title screen while idle, else the last frame.
    void refresh();

    // Lets the timer drive the game from now on. It runs only while a game
    // is in play (not idle, not halted, no dialog open) and sleeps otherwise.
    void startTicking();

    // Whether the timer is running now.
    bool ticking() const { return timerId_ != 0; }

    // What one event of that timer does.
    void tick();

    // Asks the player, in modal dialogs, every question the game waits on,
    // and gives the game each answer; then shows what the game has become.
    void answerQuestions();

    // Tells the player, once, that the high-score table could not be saved.
    void tellUnsavedScores();

    // Moves the game flow on as its steps fall due (a set's first level, the
    // level end), showing each step, and keeps its timer set for the next.
    void advanceGameFlow();

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenu();
    // After an input: the question it raised, the set it started, the menu
    // states of what the game has become.
    void settleAfterInput();
    void syncMenus();
    void updateTicking();
    void stopTicking();

    Game& game_;
    QtServices& services_;
    QMenuBar* menuBar_ = nullptr;
    QList<QAction*> actions_;
    int32_t timerId_ = 0;
    int32_t flowTimerId_ = 0;  // the level end's next step
    bool tickingAllowed_ = false;
    bool painted_ = false;  // the first picture is shown
    int32_t tickMs_;
};

}  // namespace sk
