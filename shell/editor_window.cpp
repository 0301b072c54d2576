/*
 * Edits the mazes of a level pack in a window. Mouse, keys, menu and buttons change a model, and
 * showModel then brings the picture, the checks, the fields and the menu's enabled states into
 * line with it. The computer player's solve check runs step by step from a timer and is dropped
 * once the shown maze differs from the one it was started on. A play-test takes the editor page's
 * place in a stack of pages, and the commands and the solve check wait until it is over. Closing
 * offers to save unsaved changes first.
 */
#include "shell/editor_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "editor/maze_picture.h"
#include "editor/pack_checks.h"
#include "editor/pack_file.h"
#include "game/setup.h"
#include "render_qt/image.h"
#include "shell/trial_view.h"
#include "world/mazecheck.h"

namespace sk {

namespace {

// A row's place in the table must equal its command's number, because buildMenu looks rows up by
// that number. Places left over in keys are null and are skipped.
struct CommandRow {
    EditorCommand command;
    const char* text;
    const char* keys[3];
};

// Keys as Qt writes them portably; the first shows in the menu.
constexpr CommandRow COMMAND_ROWS[EDITOR_COMMANDS] = {
    {EditorCommand::Save, "&Save", {"Ctrl+S"}},
    {EditorCommand::PlayTest, "&Play-Test Maze", {"F5"}},
    {EditorCommand::Close, "&Close Editor", {"Ctrl+W"}},
    {EditorCommand::Undo, "&Undo", {"Ctrl+Z"}},
    {EditorCommand::Redo, "&Redo", {"Ctrl+Shift+Z", "Ctrl+Y"}},
    {EditorCommand::PreviousMaze, "&Previous Maze", {"PgUp"}},
    {EditorCommand::NextMaze, "&Next Maze", {"PgDown"}},
    {EditorCommand::AddMaze, "&Add Maze", {"Ctrl+N"}},
    {EditorCommand::RemoveMaze, "&Remove Maze", {"Ctrl+Del"}},
    {EditorCommand::SolveCheck, "&Solve Check", {"F6"}},
    {EditorCommand::StopSolveCheck, "S&top Solve Check", {"Esc"}},
    {EditorCommand::BrushWall, "&Wall", {"W"}},
    {EditorCommand::BrushFloor, "&Floor", {"F"}},
    {EditorCommand::BrushTunnel, "&Tunnel", {"T"}},
};

// A menu holds the commands from first to last, both included, by their numbers; commands of one
// menu must therefore follow each other without a gap.
struct MenuRow {
    const char* title;
    EditorCommand first;
    EditorCommand last;
};
constexpr MenuRow MENU_ROWS[] = {
    {"&File", EditorCommand::Save, EditorCommand::Close},
    {"&Edit", EditorCommand::Undo, EditorCommand::Redo},
    {"&Maze", EditorCommand::PreviousMaze, EditorCommand::StopSolveCheck},
    {"&Brush", EditorCommand::BrushWall, EditorCommand::BrushTunnel},
};

// In the order of the brush commands: run subtracts BrushWall from the command to get the place
// here, so BrushTunnel gives 2 and with it Tunnel. The names below and the brush buttons use the
// same places.
constexpr uint8_t BRUSH_KINDS[3] = {Wall, Floor, Tunnel};
constexpr const char* BRUSH_NAMES[3] = {"Wall", "Floor", "Tunnel"};
constexpr int32_t MINIMAP_ZOOM = 2;

const char* kindName(uint8_t kind) {
    return kind == Wall ? "Wall" : kind == Floor ? "Floor" : kind == Tunnel ? "Tunnel" : "?";
}

// Mazes are counted from 0 in the model and from 1 on screen: index 0 with the title Cave reads
// "1: Cave".
QString mazeLabel(int32_t index, const PackMaze& maze) {
    return QStringLiteral("%1: %2").arg(index + 1).arg(QString::fromStdString(maze.title));
}

}  // namespace

// The maze at the game's own scale: a world pixel a pixel, the cursor and
// the cells at fault drawn over it. The left button paints with the brush,
// the right one with floor; the keys move the cursor and paint at it.
class MazeView final : public QWidget {
public:
    // Made without a parent; the editor's layout takes it over. With mouse tracking off, move
    // events come only while a button is held. The picture covers the whole widget on each paint,
    // so Qt need not clear the background first.
    MazeView(EditorWindow& editor, const DrawingResources& drawing)
        : QWidget(nullptr), editor_(editor), drawing_(drawing) {
        setFixedSize(WORLD_SIZE, WORLD_SIZE);
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(false);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QImage picture = imageOf(drawing_.frameBuffer);
        painter.drawImage(QPoint(0, 0), picture, QRect(0, 0, WORLD_SIZE, WORLD_SIZE));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(255, 0, 0), 2));
        // Cells are numbered row by row, so the remainder by GRID_SIZE is the column and the
        // quotient the row. Each marked cell gets a cross that stops 4 pixels short of its
        // corners.
        for (const int32_t cell : editor_.markedCells()) {
            const QRect box((cell % GRID_SIZE) * CELL_SIZE, (cell / GRID_SIZE) * CELL_SIZE, CELL_SIZE, CELL_SIZE);
            painter.drawLine(box.topLeft() + QPoint(4, 4), box.bottomRight() - QPoint(4, 4));
            painter.drawLine(box.topRight() + QPoint(-4, 4), box.bottomLeft() + QPoint(4, -4));
        }
        const MazeEditor& model = editor_.model();
        // A one-pixel outline drawn by drawRect reaches one pixel beyond the rectangle's width and
        // height; the size less 1 keeps it inside the cell.
        const QRect cursor(model.cursorX() * CELL_SIZE, model.cursorY() * CELL_SIZE, CELL_SIZE - 1, CELL_SIZE - 1);
        // Yellow while the keys go to the maze, grey while they go elsewhere. A black line just
        // inside it sets it off from the cell's picture.
        painter.setPen(QPen(hasFocus() ? QColor(255, 255, 0) : QColor(160, 160, 160), 1));
        painter.drawRect(cursor);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(cursor.adjusted(1, 1, -1, -1));
    }

    void mousePressEvent(QMouseEvent* event) override {
        const Qt::MouseButton button = event->button();
        if (button != Qt::LeftButton && button != Qt::RightButton) {
            return;
        }
        // Chosen at the press and kept for the whole drag: the right button paints floor without
        // touching the brush chosen in the model.
        brush_ = button == Qt::RightButton ? static_cast<uint8_t>(Floor) : editor_.model().brush();
        const QPoint at = event->position().toPoint();
        editor_.strokeAt(at.x() / CELL_SIZE, at.y() / CELL_SIZE, true, brush_);
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        // A move event names no button of its own, so the buttons held down are asked for instead.
        if (event->buttons() & (Qt::LeftButton | Qt::RightButton)) {
            const QPoint at = event->position().toPoint();
            // Off the maze nothing is painted; x < 0 must not round to column 0.
            if (at.x() >= 0 && at.y() >= 0) {
                editor_.strokeAt(at.x() / CELL_SIZE, at.y() / CELL_SIZE, false, brush_);
            }
        }
    }

    void mouseReleaseEvent(QMouseEvent*) override { editor_.endStroke(); }

    void keyPressEvent(QKeyEvent* event) override {
        // Arrow and Enter keys on the keypad carry this modifier; without taking it off they would
        // count as modified and do nothing here.
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        const bool painting = modifiers == Qt::ShiftModifier;
        // Shift alone means painting. Other combinations go to the base class, which leaves them
        // to the parent widget.
        if (modifiers != Qt::NoModifier && !painting) {
            QWidget::keyPressEvent(event);
            return;
        }
        switch (event->key()) {
        case Qt::Key_Left:
            editor_.moveCursor(-1, 0, painting);
            return;
        case Qt::Key_Right:
            editor_.moveCursor(1, 0, painting);
            return;
        case Qt::Key_Up:
            editor_.moveCursor(0, -1, painting);
            return;
        case Qt::Key_Down:
            editor_.moveCursor(0, 1, painting);
            return;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!painting) {
                editor_.paintAtCursor();
                return;
            }
            break;
        default:
            break;
        }
        QWidget::keyPressEvent(event);
    }

    // The cursor's colour depends on the focus, so gaining or losing it needs a repaint.
    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QWidget::focusOutEvent(event);
        update();
    }

private:
    EditorWindow& editor_;
    const DrawingResources& drawing_;
    // The kind the current stroke paints, which may differ from the model's brush.
    uint8_t brush_ = Wall;
};

// The minimap at twice its size. The whole maze is always in the maze view,
// so a click on the map moves the cell cursor to the cell clicked, and a
// drag takes it along: the quick way across the maze for the keys. It
// paints nothing.
class MinimapView final : public QLabel {
public:
    // The size matches the enlarged map that showPicture sets as the pixmap, so a point of the
    // widget is a point of that map.
    explicit MinimapView(EditorWindow& editor) : editor_(editor) {
        setFixedSize(MINIMAP_SIZE * MINIMAP_ZOOM, MINIMAP_SIZE * MINIMAP_ZOOM);
        setCursor(Qt::PointingHandCursor);
    }

    // The cell under a point of the map; a point off it (a drag that has
    // left it) gives the nearest cell on the edge.
    static QPoint cellAt(QPoint at) {
        // Map pixels 2cx+1 and 2cx+2 show column cx, rows 2cy and 2cy+1 row cy.
        const int32_t mapX = at.x() < 0 ? -1 : at.x() / MINIMAP_ZOOM;
        const int32_t mapY = at.y() < 0 ? -1 : at.y() / MINIMAP_ZOOM;
        // A point at (7, 7) is map pixel (3, 3), which gives column (3 - 1) / 2 = 1 and row 3 / 2
        // = 1. Map column 0 lies left of the first cell: (0 - 1) / 2 is cut to 0, so it counts as
        // column 0. The clamp brings points beyond either edge back to the nearest cell.
        return QPoint(std::clamp((mapX - 1) / 2, 0, GRID_SIZE - 1), std::clamp(mapY / 2, 0, GRID_SIZE - 1));
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            moveTo(event->position().toPoint());
        }
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (event->buttons() & Qt::LeftButton) {
            moveTo(event->position().toPoint());
        }
    }

private:
    // Hands the focus to the maze view after the move, so that the arrow keys and Space go on from
    // the cell just picked.
    void moveTo(QPoint at) {
        const QPoint cell = cellAt(at);
        editor_.cursorTo(cell.x(), cell.y());
        editor_.mazeView()->setFocus();
    }

    EditorWindow& editor_;
};

// The order matters: the menu comes before the side panel, whose buttons take their texts from the
// menu's actions, and the timer and all widgets come before showModel, which uses them.
EditorWindow::EditorWindow(const DrawingResources& drawing, EditorOptions options, LevelPack pack, QWidget* parent)
    : QWidget(parent, Qt::Window), options_(std::move(options)), model_(std::move(pack)), gameDrawing_(drawing) {
    prepareMazeDrawing(drawing_, drawing);
    // Closing only hides the window; whoever holds the pointer from openEditor deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildMenu();
    // A run per shot at 0 ms: the window's paints and input are handled
    // between two shots, so the editor stays live while the check runs.
    solveTimer_ = new QTimer(this);
    solveTimer_->setInterval(0);
    connect(solveTimer_, &QTimer::timeout, this, [this] { solveStep(); });

    editorPage_ = new QWidget;
    auto* row = new QHBoxLayout(editorPage_);
    view_ = new MazeView(*this, drawing_);
    row->addWidget(view_, 0, Qt::AlignTop);
    row->addWidget(buildSidePanel(), 1);

    // Holds the editor page and, during a play-test, the trial's page beside it.
    pages_ = new QStackedWidget;
    pages_->addWidget(editorPage_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setMenuBar(menuBar_);
    column->addWidget(pages_);

    showModel();
    view_->setFocus();
}

// The timer is a child object and outlives the window's own members, so it is stopped before they
// go.
EditorWindow::~EditorWindow() {
    solveTimer_->stop();
}

void EditorWindow::buildMenu() {
    menuBar_ = new QMenuBar(this);
    // Keeps the menu inside the window on platforms that would otherwise move it to a bar of their
    // own.
    menuBar_->setNativeMenuBar(false);
    for (const MenuRow& menuRow : MENU_ROWS) {
        QMenu* menu = menuBar_->addMenu(QString::fromLatin1(menuRow.title));
        for (int32_t i = static_cast<int32_t>(menuRow.first); i <= static_cast<int32_t>(menuRow.last); ++i) {
            const CommandRow& entry = COMMAND_ROWS[i];
            QAction* item = menu->addAction(QString::fromLatin1(entry.text));
            QList<QKeySequence> keys;
            for (const char* key : entry.keys) {
                if (key != nullptr) {
                    keys.append(QKeySequence(QString::fromLatin1(key), QKeySequence::PortableText));
                }
            }
            item->setShortcuts(keys);
            // The keys work whichever widget of this window has the focus, and not in other
            // windows.
            item->setShortcutContext(Qt::WindowShortcut);
            const EditorCommand command = entry.command;
            connect(item, &QAction::triggered, this, [this, command] { run(command); });
            actions_[i] = item;
        }
    }
}

// Needs the actions made by buildMenu. Buttons here run the same commands as the menu, while the
// text fields write straight to the model and then refresh the window.
QWidget* EditorWindow::buildSidePanel() {
    auto* panel = new QWidget;
    // Beside the 640-pixel maze the whole window fits a 1024-pixel screen.
    constexpr int32_t PANEL_WIDTH = 340;
    panel->setFixedWidth(PANEL_WIDTH);
    auto* column = new QVBoxLayout(panel);

    minimap_ = new MinimapView(*this);
    column->addWidget(minimap_);

    auto* brushRow = new QHBoxLayout;
    for (int32_t i = 0; i < 3; ++i) {
        brushes_[i] = new QToolButton;
        brushes_[i]->setText(QString::fromLatin1(BRUSH_NAMES[i]));
        brushes_[i]->setCheckable(true);
        // A click on the button leaves the focus where it was, so the maze view goes on taking the
        // keys.
        brushes_[i]->setFocusPolicy(Qt::NoFocus);
        const EditorCommand command = static_cast<EditorCommand>(static_cast<int32_t>(EditorCommand::BrushWall) + i);
        connect(brushes_[i], &QToolButton::clicked, this, [this, command] { run(command); });
        brushRow->addWidget(brushes_[i]);
    }
    column->addLayout(brushRow);

    auto* mazeRow = new QHBoxLayout;
    mazes_ = new QComboBox;
    mazes_->setFocusPolicy(Qt::ClickFocus);
    // This signal comes only when the user picks an entry, so showModel can set the current index
    // without selecting a maze again.
    connect(mazes_, &QComboBox::activated, this, [this](int index) {
        model_.selectMaze(index);
        showModel();
    });
    mazeRow->addWidget(mazes_, 1);
    for (const EditorCommand command : {EditorCommand::AddMaze, EditorCommand::RemoveMaze}) {
        auto* button = new QToolButton;
        button->setText(command == EditorCommand::AddMaze ? QStringLiteral("+") : QStringLiteral("\u2212"));
        // The text is a copy, so taking out the mark of the menu's access key leaves the menu
        // entry as it is.
        button->setToolTip(actions_[static_cast<int32_t>(command)]->text().remove(QLatin1Char('&')));
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, [this, command] { run(command); });
        mazeRow->addWidget(button);
    }
    column->addLayout(mazeRow);

    auto* form = new QFormLayout;
    title_ = new QLineEdit;
    name_ = new QLineEdit;
    author_ = new QLineEdit;
    // The description may run over several lines, as the pack keeps it.
    description_ = new QPlainTextEdit;
    // Tab goes on to the next widget instead of putting a tab character into the description.
    description_->setTabChangesFocus(true);
    description_->setFixedHeight(description_->fontMetrics().lineSpacing() * 3 + 12);
    for (QLineEdit* field : {title_, name_, author_}) {
        field->setMaxLength(static_cast<int>(PACK_MOST_FIELD_BYTES));
    }
    // Sent for the user's edits and not for setText, so a field that showModel fills does not
    // write back to the model.
    connect(title_, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_.setTitle(text.toStdString());
        showModel();
    });
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_.setName(text.toStdString());
        showModel();
    });
    connect(author_, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_.setAuthor(text.toStdString());
        showModel();
    });
    // This signal also comes when the text is set by the program. The flag, raised by showModel
    // around that call, keeps a mere display from counting as an edit.
    connect(description_, &QPlainTextEdit::textChanged, this, [this] {
        if (!showingModel_) {
            model_.setDescription(description_->toPlainText().toStdString());
            showModel();
        }
    });
    form->addRow(QStringLiteral("Maze &title:"), title_);
    form->addRow(QStringLiteral("Pack &name:"), name_);
    form->addRow(QStringLiteral("&Author:"), author_);
    form->addRow(QStringLiteral("&Description:"), description_);
    column->addLayout(form);

    column->addWidget(new QLabel(QStringLiteral("Checks:")));
    checks_ = new QListWidget;
    checks_->setFocusPolicy(Qt::NoFocus);
    column->addWidget(checks_, 1);

    status_ = new QLabel;
    status_->setWordWrap(true);
    column->addWidget(status_);

    auto* buttons = new QHBoxLayout;
    for (const EditorCommand command : {EditorCommand::PlayTest, EditorCommand::Save}) {
        auto* button = new QPushButton(actions_[static_cast<int32_t>(command)]->text().remove(QLatin1Char('&')));
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this, command] { run(command); });
        buttons->addWidget(button);
    }
    column->addLayout(buttons);
    auto* help = new QLabel(
        QStringLiteral("Left button: paint with the brush; right button: floor. Arrows or a click on the map "
                       "move the cursor, Space paints at it, Shift+arrows paint as they move. F5 plays the maze; "
                       "Esc comes back. F6 has the computer player try it; Esc or F6 stops that."));
    help->setWordWrap(true);
    column->addWidget(help);
    return panel;
}

// Valid after buildMenu, which stores each action under its command's number.
QAction* EditorWindow::action(EditorCommand command) const {
    return actions_[static_cast<int32_t>(command)];
}

QWidget* EditorWindow::mazeView() const {
    return view_;
}

QWidget* EditorWindow::minimap() const {
    return minimap_;
}

// The common way in for menu entries, shortcuts and buttons. Commands that change the model or the
// solve check end in showModel; save, play-test and close return early because they do their own
// refreshing.
void EditorWindow::run(EditorCommand command) {
    if (trial_ != nullptr) {
        return;  // the maze under test stays as it is until the test is over
    }
    switch (command) {
    case EditorCommand::Save:
        save();
        return;
    case EditorCommand::PlayTest:
        playTest();
        return;
    case EditorCommand::Close:
        close();
        return;
    case EditorCommand::Undo:
        model_.undo();
        break;
    case EditorCommand::Redo:
        model_.redo();
        break;
    case EditorCommand::PreviousMaze:
        model_.selectMaze(model_.mazeIndex() - 1);
        break;
    case EditorCommand::NextMaze:
        model_.selectMaze(model_.mazeIndex() + 1);
        break;
    case EditorCommand::AddMaze:
        model_.addMaze();
        break;
    case EditorCommand::RemoveMaze:
        model_.removeMaze();
        break;
    case EditorCommand::SolveCheck:
        // The same command starts and stops the check, so F6 works as a switch.
        if (solveCheckRunning()) {
            stopSolveCheck();
        } else {
            startSolveCheck();
        }
        break;
    case EditorCommand::StopSolveCheck:
        stopSolveCheck();
        break;
    case EditorCommand::BrushWall:
    case EditorCommand::BrushFloor:
    case EditorCommand::BrushTunnel:
        model_.setBrush(BRUSH_KINDS[static_cast<int32_t>(command) - static_cast<int32_t>(EditorCommand::BrushWall)]);
        break;
    }
    showModel();
}

// Takes one step of a mouse stroke. The press passes first as true, which opens a stroke in the
// model; the moves that follow add to it until endStroke.
void EditorWindow::strokeAt(int32_t cx, int32_t cy, bool first, uint8_t brush) {
    if (first) {
        model_.beginStroke();
    }
    const uint8_t chosen = model_.brush();
    // The model paints with its own brush, so the stroke's brush is lent to it for this one call.
    // The chosen one must be back before showModel, or the wrong brush button would show as
    // pressed.
    model_.setBrush(brush);
    const bool changed = model_.paint(cx, cy);
    model_.setBrush(chosen);
    if (changed) {
        showModel();
    } else {
        view_->update();
    }
}

void EditorWindow::endStroke() {
    model_.endStroke();
}

// The cursor moves before it paints, so Shift with an arrow paints the cell arrived at and not the
// one left.
void EditorWindow::moveCursor(int32_t dx, int32_t dy, bool painting) {
    model_.moveCursor(dx, dy);
    if (painting && model_.paintAtCursor()) {
        showModel();
        return;
    }
    showModel();
}

void EditorWindow::paintAtCursor() {
    model_.paintAtCursor();
    showModel();
}

void EditorWindow::cursorTo(int32_t cx, int32_t cy) {
    model_.placeCursor(cx, cy);
    showModel();
}

void EditorWindow::showPicture() {
    drawMazePicture(drawing_, model_.maze().cells.data(), model_.mazeIndex());
    // The image from imageOf only borrows the surface's pixels; the copy has its own, independent
    // of later drawing.
    const QImage map = imageOf(drawing_.minimapBackground).copy();
    // Fast scaling repeats pixels without blending them, so each map pixel stays a sharp square of
    // MINIMAP_ZOOM by MINIMAP_ZOOM.
    minimap_->setPixmap(QPixmap::fromImage(map.scaled(MINIMAP_SIZE * MINIMAP_ZOOM, MINIMAP_SIZE * MINIMAP_ZOOM,
                                                      Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    view_->update();
}

// Rebuilds the whole list: first the faults of the pack, then the solve check's lines. It also
// drops an outdated solve check and sets the timer going or at rest.
void EditorWindow::showChecks() {
    const std::vector<EditorFault> faults = checkEditedPack(model_.pack());
    // Kept for the maze view, which crosses out these cells the next time it paints.
    marked_ = faultyCells(faults, model_.mazeIndex());
    checks_->clear();
    if (faults.empty()) {
        checks_->addItem(QStringLiteral("Every maze is fit to play."));
    }
    for (const EditorFault& fault : faults) {
        checks_->addItem(QString::fromStdString(fault.text));
    }
    // Going to another maze counts as a change too, since the maze's index is compared as well as
    // its cells.
    if (solve_ != nullptr && !solveCheckCurrent()) {
        // The maze has changed since: what was found is of another maze.
        solve_.reset();
    }
    paceSolveCheck();
    // The first row that belongs to the solve check. With three faults it is 3; with none it is 1,
    // as the line saying so takes row 0.
    solveLinesFrom_ = checks_->count();
    showSolveCheck();
}

// Replaces only the rows from solveLinesFrom_ on, so a step of the check can refresh its own lines
// without checking the pack again.
void EditorWindow::showSolveCheck() {
    action(EditorCommand::StopSolveCheck)->setEnabled(solveCheckRunning() && trial_ == nullptr);
    while (checks_->count() > solveLinesFrom_) {
        // takeItem gives the row up to the caller, so it must be deleted here.
        delete checks_->takeItem(checks_->count() - 1);
    }
    if (solve_ == nullptr) {
        return;
    }
    const SolveReport report = solve_->report();
    // Covers both a check still running and one stopped early; the stopped one keeps its object so
    // that its count can still be shown.
    if (!solve_->done()) {
        const QString tried = QStringLiteral("%1 of %2 seeds").arg(solve_->seedsDone()).arg(report.seeds);
        checks_->addItem(solveStopped_
                             ? QStringLiteral("Solve check stopped after %1.").arg(tried)
                             : QStringLiteral("Solve check: %1 tried, %2 cleared\u2026").arg(tried).arg(report.clears));
        return;
    }
    // A negative tick stands for no value and is shown as "none".
    const auto tick = [](int32_t value) { return value < 0 ? QStringLiteral("none") : QString::number(value); };
    checks_->addItem(QStringLiteral("Solve check: cleared %1 of %2 seeds").arg(report.clears).arg(report.seeds));
    checks_->addItem(QStringLiteral("Median clear tick: %1").arg(tick(report.medianClearTick)));
    checks_->addItem(QStringLiteral("Overrun tick with no input: %1").arg(tick(report.medianOverrunTick)));
    if (report.clears == 0) {
        checks_->addItem(QStringLiteral("The computer player never cleared this maze."));
    }
}

void EditorWindow::startSolveCheck() {
    model_.endStroke();
    // Only the maze shown has to pass; faults in other mazes of the pack do not hold the check
    // back.
    if (!checkMaze(model_.maze().cells.data()).fit()) {
        QMessageBox::warning(this, QStringLiteral("Solve check"),
                             QStringLiteral("This maze cannot be played until the checks pass."));
        view_->setFocus();
        return;
    }
    solve_ = std::make_unique<MazeSolveCheck>(options_.programDirectory, model_.maze(), model_.mazeIndex(),
                                              options_.solveSeeds);
    // Must be set before showChecks runs, which would otherwise take the new check for one of
    // another maze and drop it.
    solveMaze_ = model_.mazeIndex();
    solveStopped_ = false;
    showChecks();
}

// A stopped check is not taken up again: the next start makes a new one that begins from its first
// seed.
void EditorWindow::stopSolveCheck() {
    if (solveCheckRunning()) {
        solveStopped_ = true;
    }
    showChecks();
}

// One timer shot. When the step finishes the check, paceSolveCheck stops the timer and
// showSolveCheck writes the final report.
void EditorWindow::solveStep() {
    if (!solveCheckRunning()) {
        paceSolveCheck();
        return;
    }
    solve_->step();
    // The maze is as it was: only the check's own lines change (the whole
    // pack's checks would add a tenth to every run).
    paceSolveCheck();
    showSolveCheck();
}

// Call this after any change to the check or to trial_: it is the one place that starts the timer.
// A timer already running is left alone, and a play-test holds it back without ending the check.
void EditorWindow::paceSolveCheck() {
    const bool due = solveCheckRunning() && trial_ == nullptr;
    if (due && !solveTimer_->isActive()) {
        solveTimer_->start();
    } else if (!due) {
        solveTimer_->stop();
    }
}

void EditorWindow::dropSolveCheck() {
    // A closed editor is kept hidden until another is opened: nothing of
    // it may go on running.
    solve_.reset();
    // With the check gone, this also stops the timer and takes its lines off the list.
    showChecks();
}

// Compares cells and index but not the title, so renaming the maze does not throw the result away.
bool EditorWindow::solveCheckCurrent() const {
    return solve_ != nullptr && solveMaze_ == model_.mazeIndex() && solve_->maze().cells == model_.maze().cells;
}

// False in three cases: no check, one that has tried all it had to, and one stopped by the user.
bool EditorWindow::solveCheckRunning() const {
    return solve_ != nullptr && !solve_->done() && !solveStopped_;
}

void EditorWindow::showModel() {
    // This only asks for a repaint, which comes later from the event loop; by then showChecks has
    // renewed the marked cells.
    showPicture();
    showChecks();
    const LevelPack& pack = model_.pack();
    const int32_t count = model_.mazeCount();
    // Only what differs is set, so that a field being typed in keeps its
    // cursor and the list its open state.
    while (mazes_->count() > count) {
        mazes_->removeItem(mazes_->count() - 1);
    }
    for (int32_t i = 0; i < count; ++i) {
        const QString label = mazeLabel(i, pack.mazes[static_cast<size_t>(i)]);
        if (i >= mazes_->count()) {
            mazes_->addItem(label);
        } else if (mazes_->itemText(i) != label) {
            mazes_->setItemText(i, label);
        }
    }
    mazes_->setCurrentIndex(model_.mazeIndex());
    const auto setField = [](QLineEdit* field, const std::string& text) {
        const QString value = QString::fromStdString(text);
        if (field->text() != value) {
            field->setText(value);
        }
    };
    setField(title_, model_.maze().title);
    setField(name_, pack.name);
    setField(author_, pack.author);
    const QString description = QString::fromStdString(pack.description);
    if (description_->toPlainText() != description) {
        showingModel_ = true;
        description_->setPlainText(description);
        showingModel_ = false;
    }
    for (int32_t i = 0; i < 3; ++i) {
        // A click on the brush already chosen would leave its button unpressed; this presses it
        // again. Setting the state sends no clicked signal, so no command runs.
        brushes_[i]->setChecked(model_.brush() == BRUSH_KINDS[i]);
    }
    // The limits of the commands are kept here: adding ends at EDITOR_MOST_MAZES, removing leaves
    // at least one maze, and the first and last maze have no neighbour to step to.
    action(EditorCommand::Undo)->setEnabled(model_.canUndo());
    action(EditorCommand::Redo)->setEnabled(model_.canRedo());
    action(EditorCommand::AddMaze)->setEnabled(count < EDITOR_MOST_MAZES);
    action(EditorCommand::RemoveMaze)->setEnabled(count > 1);
    action(EditorCommand::PreviousMaze)->setEnabled(model_.mazeIndex() > 0);
    action(EditorCommand::NextMaze)->setEnabled(model_.mazeIndex() + 1 < count);
    // The cells lie row by row, so column 3 of row 2 is at 3 + 2 * GRID_SIZE.
    const uint8_t under = model_.maze().cells[static_cast<size_t>(model_.cursorX() + GRID_SIZE * model_.cursorY())];
    status_->setText(QStringLiteral("Maze %1 of %2, played as level %3 \u00b7 cell (%4, %5): %6 \u00b7 brush: %7")
                         .arg(model_.mazeIndex() + 1)
                         .arg(count)
                         .arg(model_.mazeIndex() + 1)
                         .arg(model_.cursorX())
                         .arg(model_.cursorY())
                         .arg(QString::fromLatin1(kindName(under)))
                         .arg(QString::fromLatin1(kindName(model_.brush()))));
    setWindowTitle(QStringLiteral("%1%2 \u2013 Maze Editor")
                       .arg(model_.modified() ? QStringLiteral("*") : QString())
                       .arg(QString::fromStdString(options_.packPath)));
}

// Returns whether the pack was written. An empty text from savePackFile means success; on a
// failure the model stays marked as modified, and closeEvent uses the result to keep the window
// open.
bool EditorWindow::save() {
    model_.endStroke();
    const std::string problem = savePackFile(model_.pack(), options_.packPath, options_.protectedFolders);
    if (!problem.empty()) {
        QMessageBox::warning(this, QStringLiteral("Pack not saved"), QString::fromStdString(problem));
        view_->setFocus();
        return false;
    }
    model_.markSaved();
    showModel();
    return true;
}

void EditorWindow::playTest() {
    if (trial_ != nullptr) {
        return;
    }
    model_.endStroke();
    const PackMaze& maze = model_.maze();
    LevelGrid grid;
    // The test plays a grid of its own, filled from the maze's cells.
    std::copy(maze.cells.begin(), maze.cells.end(), grid.cells);
    TrialOptions trialOptions;
    trialOptions.programDirectory = options_.programDirectory;
    // Each try takes the next seed: starting from 7, the first gets 7 and the second 8. The number
    // moves on even when the maze then fails its check.
    trialOptions.seed = options_.seed++;
    trialOptions.tickMs = options_.tickMs;
    trialOptions.soundOn = options_.soundOn;
    // A maze the rats cannot live in would never let the game start.
    if (!checkMaze(maze.cells.data()).fit()) {
        QMessageBox::warning(this, QStringLiteral("Play-test"),
                             QStringLiteral("This maze cannot be played until the checks pass."));
        view_->setFocus();
        return;
    }
    auto* trial = new TrialView(gameDrawing_, trialOptions);
    // The game's own files have said what is missing, if anything is.
    if (!trial->start(grid, model_.mazeIndex())) {
        // The trial has not been put into the pages yet, so nothing else would delete it.
        delete trial;
        QMessageBox::warning(this, QStringLiteral("Play-test"), QStringLiteral("The play-test could not start."));
        view_->setFocus();
        return;
    }
    // Set before paceSolveCheck, which reads it to decide that the solve check must rest.
    trial_ = trial;
    paceSolveCheck();  // one game at a time: the check goes on after the test
    trial_->setOnOver([this] { trialOver(); });
    pages_->addWidget(trial_);
    pages_->setCurrentWidget(trial_);
    // A disabled action gives up its shortcuts, so plain keys such as Esc, W, F and T reach the
    // trial instead of the editor's menu.
    for (QAction* item : actions_) {
        item->setEnabled(false);
    }
    trial_->setFocus();
}

// Called by the trial when it ends and by closeEvent; a second call finds no trial and does
// nothing.
void EditorWindow::trialOver() {
    if (trial_ == nullptr) {
        return;
    }
    pages_->setCurrentWidget(editorPage_);
    pages_->removeWidget(trial_);
    // The call may come from within the trial itself, so its deletion waits for the event loop.
    trial_->deleteLater();
    trial_ = nullptr;
    // All are enabled first; showModel then disables those that do not apply, and through
    // showChecks lets a waiting solve check go on.
    for (QAction* item : actions_) {
        item->setEnabled(true);
    }
    showModel();
    view_->setFocus();
}

void EditorWindow::closeEvent(QCloseEvent* event) {
    // The test ends first, so that the question about saving comes over the editor page.
    if (trial_ != nullptr) {
        trialOver();
    }
    if (!model_.modified()) {
        dropSolveCheck();
        event->accept();
        return;
    }
    const QMessageBox::StandardButton answer =
        QMessageBox::question(this, QStringLiteral("Maze Editor"),
                              QStringLiteral("Save the changes to the pack before closing?"),
                              QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    // save runs only when that was the answer. If it fails the window stays open, so the changes
    // are not lost with it.
    if (answer == QMessageBox::Cancel || (answer == QMessageBox::Save && !save())) {
        event->ignore();
        return;
    }
    dropSolveCheck();
    event->accept();
}

// Gives null when the pack cannot be opened, after telling the user why. Otherwise the caller owns
// the window and has to show it.
std::unique_ptr<EditorWindow> openEditor(const DrawingResources& drawing, const EditorOptions& options,
                                         QWidget* parent) {
    LevelPack pack;
    const std::string problem = openPackForEditing(options.packPath, pack);
    if (!problem.empty()) {
        QMessageBox::warning(parent, QStringLiteral("Pack not opened"), QString::fromStdString(problem));
        return nullptr;
    }
    return std::make_unique<EditorWindow>(drawing, options, std::move(pack), parent);
}

// Runs the editor on its own and needs the QApplication to exist already. Returns 2 when the pack
// could not be opened, else the exit code of the event loop.
int runEditor(const EditorOptions& options) {
    // Declared before the editor and so destroyed after it.
    auto drawing = std::make_unique<DrawingResources>();
    loadDrawingResources(*drawing, options.programDirectory, LARGEST_CLIENT);
    std::unique_ptr<EditorWindow> editor = openEditor(*drawing, options);
    if (editor == nullptr) {
        return 2;
    }
    editor->show();
    return QApplication::exec();
}

}  // namespace sk
