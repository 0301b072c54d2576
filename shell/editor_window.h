// The maze editor's window: the maze under edit drawn as the game draws it,
// painted with the mouse or the cell cursor and the keys, the minimap, the
// pack's mazes and texts, the checks with their cells marked, the
// play-test and the save. What an edit does is the model's
// (editor/maze_editor.h); this window only shows it and passes input on.
#pragma once

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/maze_editor.h"
#include "player/solvecheck.h"
#include "render/resources.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QMenuBar;
class QStackedWidget;
class QTimer;
class QToolButton;

namespace sk {

class MazeView;
class MinimapView;
class TrialView;

struct EditorOptions {
    std::string programDirectory;  // the data files; ends with a separator
    std::string packPath;          // where the pack is saved
    // Files the editor must never write over: the game's own data and the
    // player's files.
    std::vector<std::string> protectedFolders;
    uint32_t seed = 0;
    int32_t tickMs = TICK_MS;
    bool soundOn = true;
    // The seeds the solve check plays (the players' check plays the same
    // number as --check-pack; the tests fewer).
    int32_t solveSeeds = SOLVE_CHECK_SEEDS;
};

// The editor's commands, each a menu item with its keys.
enum class EditorCommand : int32_t {
    Save,
    PlayTest,
    Close,
    Undo,
    Redo,
    PreviousMaze,
    NextMaze,
    AddMaze,
    RemoveMaze,
    SolveCheck,
    StopSolveCheck,
    BrushWall,
    BrushFloor,
    BrushTunnel,
};
constexpr int32_t EDITOR_COMMANDS = 14;

class EditorWindow final : public QWidget {
public:
    // `drawing` gives the tilesets and pictures (copied); `pack` is what the
    // file held, or a blank pack for a new file.
    EditorWindow(const DrawingResources& drawing, EditorOptions options, LevelPack pack, QWidget* parent = nullptr);
    ~EditorWindow() override;

    const MazeEditor& model() const { return model_; }
    QAction* action(EditorCommand command) const;
    QWidget* mazeView() const;
    // The minimap; a click or a drag on it moves the cell cursor.
    QWidget* minimap() const;
    // The play-test under way, or null.
    TrialView* trial() const { return trial_; }
    const std::string& packPath() const { return options_.packPath; }

    // Saves the pack to its file; false (after saying why) when it could not.
    bool save();
    // Plays the maze under edit; back here when it is over.
    void playTest();

    // The maze view's input, in cells.
    void strokeAt(int32_t cx, int32_t cy, bool first, uint8_t brush);
    void endStroke();
    void moveCursor(int32_t dx, int32_t dy, bool painting);
    void paintAtCursor();
    void cursorTo(int32_t cx, int32_t cy);

    // The cells the checks find fault with in the maze under edit.
    const std::vector<int32_t>& markedCells() const { return marked_; }

    // The computer player tries the maze under edit over the check's seeds,
    // a run per shot of a timer so that the window stays live; the list of
    // checks says how far it has got, then what it found, until the maze is
    // changed or another chosen. A play-test pauses it; closing the editor
    // drops it. Starting it again while it runs stops it.
    void startSolveCheck();
    void stopSolveCheck();
    // Whether a check is under way (paused during a play-test or not).
    bool solveCheckRunning() const;
    // The check of the maze under edit (under way, stopped or done), or null.
    const MazeSolveCheck* solveCheck() const { return solve_.get(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenu();
    QWidget* buildSidePanel();
    void run(EditorCommand command);
    // Shows the model as it is now: picture, map, lists, fields and menus.
    void showModel();
    void showPicture();
    void showChecks();
    void trialOver();
    void solveStep();
    // Runs the check's timer exactly while a check is under way and no
    // play-test is.
    void paceSolveCheck();
    // Whether the check (running or done) is of the maze as it is now.
    bool solveCheckCurrent() const;
    void showSolveCheck();
    void dropSolveCheck();

    EditorOptions options_;
    MazeEditor model_;
    DrawingResources gameDrawing_;  // what a play-test draws with
    DrawingResources drawing_;      // the editor's own pictures of the maze
    QMenuBar* menuBar_ = nullptr;
    QAction* actions_[EDITOR_COMMANDS] = {};
    QStackedWidget* pages_ = nullptr;
    QWidget* editorPage_ = nullptr;
    MazeView* view_ = nullptr;
    MinimapView* minimap_ = nullptr;
    QToolButton* brushes_[3] = {};
    QComboBox* mazes_ = nullptr;
    QLineEdit* title_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* author_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    bool showingModel_ = false;  // the fields are being set from the model, not typed in
    QListWidget* checks_ = nullptr;
    QLabel* status_ = nullptr;
    TrialView* trial_ = nullptr;
    std::vector<int32_t> marked_;
    std::unique_ptr<MazeSolveCheck> solve_;
    int32_t solveMaze_ = -1;      // the maze index the check was started on
    bool solveStopped_ = false;   // stopped before it was done
    int32_t solveLinesFrom_ = 0;  // the check's first line in the list
    QTimer* solveTimer_ = nullptr;
};

// Opens the editor on a pack file, a blank pack when the file does not
// exist yet. Null, after a message box naming the problem, when the file
// is there but cannot be used as a pack.
std::unique_ptr<EditorWindow> openEditor(const DrawingResources& drawing, const EditorOptions& options,
                                         QWidget* parent = nullptr);

// The editor on its own, as `--edit FILE` runs it: the pictures read from
// the data folder, the window shown until it closes. Returns the exit code:
// 0, or 2 when the file is there but is no pack.
int runEditor(const EditorOptions& options);

}  // namespace sk
