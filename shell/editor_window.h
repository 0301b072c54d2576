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
#include "render/resources.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QMenuBar;
class QStackedWidget;
class QToolButton;

namespace sk {

class MazeView;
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
    BrushWall,
    BrushFloor,
    BrushTunnel,
};
constexpr int32_t EDITOR_COMMANDS = 12;

class EditorWindow final : public QWidget {
public:
    // `drawing` gives the tilesets and pictures (copied); `pack` is what the
    // file held, or a blank pack for a new file.
    EditorWindow(const DrawingResources& drawing, EditorOptions options, LevelPack pack, QWidget* parent = nullptr);
    ~EditorWindow() override;

    const MazeEditor& model() const { return model_; }
    QAction* action(EditorCommand command) const;
    QWidget* mazeView() const;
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

    EditorOptions options_;
    MazeEditor model_;
    DrawingResources gameDrawing_;  // what a play-test draws with
    DrawingResources drawing_;      // the editor's own pictures of the maze
    QMenuBar* menuBar_ = nullptr;
    QAction* actions_[EDITOR_COMMANDS] = {};
    QStackedWidget* pages_ = nullptr;
    QWidget* editorPage_ = nullptr;
    MazeView* view_ = nullptr;
    QLabel* minimap_ = nullptr;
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
