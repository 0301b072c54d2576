// The game's one window: its client area shows the client surface at a
// whole-number scale below a menu bar, the timer drives the tick, the left
// mouse button is the pen and the keyboard reaches every command.
#pragma once

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/menu_commands.h"
#include "game/pad.h"
#include "game/setup.h"
#include "shell/qtservices.h"
#include "shell/view.h"

class QAction;
class QMenu;
class QMenuBar;

namespace sk {

constexpr int32_t LARGEST_WINDOW = LARGEST_CLIENT;
// Room a desktop keeps for the window's own title bar and frame.
constexpr int32_t DESKTOP_FRAME_ROWS = 40;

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
    int32_t scale = 0;  // device pixels per game pixel; 0: the remembered or largest that fits
    // The player plays: the game in play is kept in skurrow.sav and offered
    // again. Off for a replay, the computer player and a recording, whose
    // games are watched or must start from the title screen.
    bool keepsGames = true;
    // A level pack to play instead of the shipped mazes; empty for none. A
    // pack that is refused is told, and the shipped mazes are played.
    std::string levelsPath;
    // A replay is watched: the window reads the player's files and writes
    // none, the viewer's hands never reach the game, and something else
    // (shell/replayer.h) drives its ticks.
    bool watched = false;
};

class EditorWindow;
class GameWindow;
class Gamepads;

// Everything a windowed run owns, made in the start-up order.
struct WindowedGame {
    std::unique_ptr<QtServices> services;
    std::unique_ptr<Game> game;
    std::unique_ptr<GameWindow> window;

    WindowedGame() = default;
    WindowedGame(WindowedGame&&) noexcept = default;
    // The window still talks to the game and the services while it closes,
    // so a run replaced by another ends in the destructor's order, window
    // first; a member-wise move would free the services under it.
    WindowedGame& operator=(WindowedGame&& other) noexcept {
        window.reset();
        game.reset();
        services.reset();
        services = std::move(other.services);
        game = std::move(other.game);
        window = std::move(other.window);
        return *this;
    }
};

// The start-up sequence up to the shown window and the running timer.
// False (after the message box) when the level library cannot be loaded.
bool startWindowedGame(WindowedGame& run, const WindowOptions& options);

// Starts the windowed game and runs it until the window closes. Returns the
// exit code: 0, or 1 when the level library cannot be loaded.
int runWindow(const WindowOptions& options);

class GameWindow final : public QWidget {
public:
    // `geometry` is the client surface's size in game pixels and where the
    // window goes; it starts showing that surface at scale 1.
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

    // The scale the picture is drawn at now, in device pixels per game pixel.
    int32_t pictureScale() const;
    // Where a point of the window (logical pixels) falls on the client
    // surface: the pen's coordinates. Off the picture it is outside the
    // client surface.
    QPoint clientPointAt(QPointF windowPoint) const;
    // The window's top-left (logical pixels) of a client surface point.
    QPointF windowPointOf(QPoint clientPoint) const;
    // Sizes the window to show the picture at `scale` (clamped to 1 and to
    // what fits the screen's available area) and remembers it.
    void setPictureScale(int32_t scale);
    // Full screen on or off, remembered.
    void setFullScreenView(bool on);
    // Whether full screen fills out a small picture (remembered), and
    // whether it does so now.
    void setFillScreen(bool on);
    bool fillScreen() const { return fill_; }
    bool pictureFilled() const { return placement().smooth; }
    // Where the view settings are kept (empty: nowhere) and what the file
    // held at start: a close writes them only when they have changed.
    void setViewSettingsPath(const std::string& path, const ViewSettings& read) {
        viewSettingsPath_ = path;
        savedView_ = read;
        setFillScreen(read.fill);
        setRecentPacks(read.recentPacks);
    }
    // The largest scale at which the window fits the screen's available area.
    int32_t fittingScale() const;
    // The window's size (logical pixels) that shows the picture at `scale`.
    QSize sizeForScale(int32_t scale) const;
    void rememberWindowedScale(int32_t scale) { windowedScale_ = scale; }

    // What one event of that timer does.
    void tick();

    // Asks the player, in modal dialogs, every question the game waits on,
    // and gives the game each answer; then shows what the game has become.
    void answerQuestions();

    // Tells the player, once, that the high-score table could not be saved.
    void tellUnsavedScores();

    // Shows what a replay's lines have made of the game: the menus, their
    // check marks and the picture.
    void showReplayedState();

    // Moves the game flow on as its steps fall due (a set's first level, the
    // level end), showing each step, and keeps its timer set for the next.
    void advanceGameFlow();

    // Opens the maze editor on a pack file (a new pack when there is none
    // yet), or brings forward the one open on it; the File menu asks for
    // the file first.
    void editPack(const std::string& path);
    EditorWindow* editor() const { return editor_.get(); }

    // Opens the level pack at `path` in place of the mazes in play, as a
    // pack file dropped on the window does. Only on the title screen: a pack
    // refused, or one offered during a game, is told in a message box and
    // the mazes in play stay. True when the pack was taken.
    bool openLevelPack(const std::string& path);

    // File > Open Level Pack asks for the file with this; empty: the player
    // cancelled. A file dialog unless a test sets another.
    void setPackFileAsker(std::function<std::string()> ask) { askPackFile_ = std::move(ask); }
    // The packs the window opened last, the latest first, kept with the
    // view settings; and the File menu's list of them.
    const std::vector<std::string>& recentPacks() const { return recentPacks_; }
    QMenu* recentPacksMenu() const { return recentMenu_; }
    // Opens a pack from that list; one no longer there is told and dropped.
    void openRecentPack(const std::string& path);

    // Looks at the game pads from now on, through the pad module, loaded a
    // moment after the window shows.
    void startReadingPads();

    // What a press of a pad button does: in an open dialog, what Enter (A)
    // or Esc (B) would; else its part in the game, or its menu command.
    void padPressed(PadButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildMenu();
    // After an input: the question it raised, the set it started, the menu
    // states of what the game has become.
    void settleAfterInput();
    void syncMenus();
    void updateTicking();
    void stopTicking();
    // The player has gone to another window or minimised this one: a game
    // in play is paused, now or as soon as the level end lets it be.
    void holdWhileAway();
    void readPads();
    void setPadInterval(int32_t ms);
    bool awayFromWindow() const;
    void saveViewSettings();
    // The recent packs shown in the menu and written to the view settings
    // at once, so that a crash does not lose them.
    void setRecentPacks(const std::vector<std::string>& list);
    void writeRecentPacks();
    // The picture area below the menu bar and the picture's place in it, in
    // device pixels.
    QRect pictureArea() const;
    PicturePlacement placement() const;
    // Puts the game's picture on the screen, at once or with the next
    // paint: the one place the window does, whatever changed it (a tick, a
    // step of the flow, a pause, a set chosen, the title screen).
    void showPicture(bool now = false);
    // Asks for a repaint of what changed in the picture.
    void updatePicture();
    // Notes what a paint has put on the screen, so that the next tick sends
    // only what differs from it.
    void rememberShown(const QRegion& painted);
    // The tooltip text for a client point, empty when none.
    QString toolTipAt(QPoint clientPoint) const;

    Game& game_;
    QtServices& services_;
    QMenuBar* menuBar_ = nullptr;
    QList<QAction*> actions_;
    int32_t timerId_ = 0;
    int32_t flowTimerId_ = 0;  // the level end's next step
    bool tickingAllowed_ = false;
    bool painted_ = false;  // the first picture is shown
    int32_t tickMs_;
    int32_t clientWidth_;  // the client surface, in game pixels
    int32_t clientHeight_;
    bool away_ = false;         // another window has the focus, or this one is minimised
    bool closeWanted_ = false;  // a close came while the level end ran
    std::string viewSettingsPath_;
    std::vector<uint32_t> shown_;  // the client surface as last painted
    ViewSettings savedView_;
    int32_t windowedScale_ = 1;  // the scale of the window when not full screen
    std::unique_ptr<EditorWindow> editor_;
    bool fill_ = true;  // full screen fills out a small picture
    std::function<std::string()> askPackFile_;
    std::vector<std::string> recentPacks_;
    QMenu* recentMenu_ = nullptr;
    std::unique_ptr<Gamepads> pads_;
    PadReader padReader_;
    int32_t padTimerId_ = 0;
    int32_t padIntervalMs_ = 0;
};

}  // namespace sk
