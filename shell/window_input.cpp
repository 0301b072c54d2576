// The window's input: the left mouse button as the pen, the play keys, the
// close box, pausing when the player leaves, and the tooltips.
#include "shell/window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QToolTip>

#include "game/command_table.h"
#include "game/input.h"
#include "game/pacing.h"
#include "render/layout.h"
#include "shell/editor_window.h"
#include "shell/gamepads.h"

namespace sk {

namespace {

// What the tooltips say of each object, in ObjectKind order.
struct ObjectTip {
    const char* name;
    const char* does;
};
constexpr ObjectTip OBJECT_TIPS[OBJECT_KINDS] = {
    {"Bomb", "Explodes after a moment, killing every rat in its blast."},
    {"Gas", "A cloud that spreads along the tunnels and chokes the rats in it."},
    {"Nuclear waste", "Sterilizes the rats that pass over it."},
    {"Poison", "Kills the first rat that eats it."},
    {"Sex changer: male", "Turns the rat that touches it into a male."},
    {"Sex changer: female", "Turns the rat that touches it into a female."},
    {"Stop sign", "Blocks the path: rats turn back from it."},
    {"Killer rat", "A male that eats the rats it meets."},
};
constexpr const char* SET_NAMES[4] = {"Grass", "Desert", "Ice", "Hell"};
// The set's score multiplier as the game applies it (game/game.cpp); the
// window test compares each with the game's own.
constexpr int32_t SET_TIP_MULTIPLIERS[4] = {1, 2, 4, 8};

}  // namespace

void GameWindow::mousePressEvent(QMouseEvent* event) {
    // The pen is the player's: a replay's viewer has none.
    if (event->button() == Qt::LeftButton && !game_.watched) {
        const QPoint at = clientPointAt(event->position());
        // The black around the picture is no part of the game.
        if (at.x() < 0 || at.x() >= clientWidth_ || at.y() < game_.commandBarHeight || at.y() >= clientHeight_) {
            return;
        }
        const bool cursorShown = game_.cursor.shown;
        penDown(game_, at.x(), at.y());
        if (cursorShown && !game_.cursor.shown) {
            showPicture();  // the keys' cursor steps aside at once, in a pause too
        }
        settleAfterInput();
    }
}

void GameWindow::mouseMoveEvent(QMouseEvent* event) {
    if ((event->buttons() & Qt::LeftButton) && !game_.watched) {
        const QPoint at = clientPointAt(event->position());
        penMove(game_, at.x(), at.y());
    }
}

void GameWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !game_.watched) {
        const QPoint at = clientPointAt(event->position());
        penUp(game_, at.x(), at.y());
    }
}

void GameWindow::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (key == Qt::Key_Escape && modifiers == Qt::NoModifier && isFullScreen()) {
        setFullScreenView(false);
        return;
    }
    if (modifiers != Qt::NoModifier || levelEndRunning(game_) || game_.watched) {
        QWidget::keyPressEvent(event);
        return;
    }
    const QString name = QKeySequence(key).toString(QKeySequence::PortableText);
    if (!runPlayKey(game_, name.toLatin1().constData())) {
        QWidget::keyPressEvent(event);
        return;
    }
    showPicture();  // the cursor moves at once, in a pause too
    settleAfterInput();
}

namespace {

// How often the pads are looked at: as often as a screen shows a picture
// while one is plugged in, else now and then for one plugged in.
constexpr int32_t PAD_LOOK_MS = 16;
constexpr int32_t PAD_WAIT_MS = 1000;

}  // namespace

void GameWindow::startReadingPads() {
    pads_ = std::make_unique<Gamepads>();
    setPadInterval(PAD_WAIT_MS);
}

void GameWindow::setPadInterval(int32_t ms) {
    if (padTimerId_ != 0 && padIntervalMs_ == ms) {
        return;
    }
    if (padTimerId_ != 0) {
        killTimer(padTimerId_);
        padTimerId_ = 0;
    }
    padIntervalMs_ = ms;
    if (ms > 0) {
        padTimerId_ = startTimer(ms, ms < PAD_WAIT_MS ? Qt::PreciseTimer : Qt::CoarseTimer);
    }
}

void GameWindow::readPads() {
    bool plugged = false;
    const uint32_t held = pads_->held(&plugged);
    // Without the module or SDL there is nothing to look at again.
    setPadInterval(!pads_->available() ? 0 : plugged ? PAD_LOOK_MS : PAD_WAIT_MS);
    const uint32_t presses = padPresses(padReader_, held, services_.tickCount());
    // A pad pressed while the player is in another program is not ours.
    if (away_) {
        return;
    }
    for (int32_t index = 0; index < PAD_BUTTON_COUNT; ++index) {
        if ((presses & 1U << index) != 0) {
            padPressed(static_cast<PadButton>(index));
        }
    }
}

void GameWindow::padPressed(PadButton button) {
    const int32_t index = static_cast<int32_t>(button);
    if (index < 0 || index >= PAD_BUTTON_COUNT) {
        return;
    }
    const PadButtonInfo& info = PAD_BUTTONS[index];
    if (game_.flow.demo) {
        // A demo ends at any key; the pad's press is one.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier);
        QApplication::sendEvent(this, &press);
        QApplication::sendEvent(this, &release);
        return;
    }
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr) {
        if (info.answer == PadAnswer::None) {
            return;
        }
        // The dialog answers as it answers the keys: Enter its default
        // button, Esc its No or Cancel.
        const int key = info.answer == PadAnswer::Accept ? Qt::Key_Return : Qt::Key_Escape;
        QWidget* target = modal->focusWidget() != nullptr ? modal->focusWidget() : modal;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
        return;
    }
    const int32_t number = runPadButton(game_, button);
    if (number != 0) {
        command(number);
        return;
    }
    showPicture();
    settleAfterInput();
}

void GameWindow::closeEvent(QCloseEvent* event) {
    // The pack under edit is saved or given up first; the player may stay.
    if (editor_ != nullptr && editor_->isVisible() && !editor_->close()) {
        event->ignore();
        return;
    }
    // A replay's viewer leaves at once: the game is theirs only to watch.
    switch (game_.watched ? LeaveStep::Leave : askToLeave(game_)) {
    case LeaveStep::Leave:
    case LeaveStep::Kept:
        break;
    case LeaveStep::AfterLevelEnd:
        closeWanted_ = true;  // asked as soon as the level end is over
        event->ignore();
        return;
    case LeaveStep::NotNow:
        event->ignore();
        return;
    case LeaveStep::Asked:
        showPicture();
        settleAfterInput();
        if (game_.world.state.idle == 0) {
            event->ignore();  // No: the game goes on
            return;
        }
        break;
    }
    tickingAllowed_ = false;
    stopTicking();
    if (flowTimerId_ != 0) {
        killTimer(flowTimerId_);
        flowTimerId_ = 0;
    }
    saveViewSettings();
    event->accept();
}

bool GameWindow::awayFromWindow() const {
    if (isMinimized()) {
        return true;
    }
    // Our own dialogs and boxes take the focus without the player leaving.
    for (const QWidget* active = QApplication::activeWindow(); active != nullptr; active = active->parentWidget()) {
        if (active == this) {
            return false;
        }
    }
    return QApplication::activeModalWidget() == nullptr;
}

void GameWindow::holdWhileAway() {
    // Nothing running, or the level end that holds it calls again when it is
    // over. A replay goes on: its pauses are the recorded ones.
    if (!game_.watched && pauseWhileAway(game_)) {
        showPicture();
        settleAfterInput();
    }
}

void GameWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowStateChange) {
        away_ = awayFromWindow();
        if (away_) {
            holdWhileAway();
        }
    }
    if (event->type() == QEvent::WindowStateChange) {
        action(CMD_FULL_SCREEN)->setChecked(isFullScreen());
    }
}

bool GameWindow::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = toolTipAt(clientPointAt(help->pos()));
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, this);
        }
        return true;
    }
    return QWidget::event(event);
}

QString GameWindow::toolTipAt(QPoint clientPoint) const {
    const World& world = game_.world;
    const int32_t x = clientPoint.x();
    const int32_t y = clientPoint.y();
    if (y < game_.commandBarHeight || y >= clientHeight_) {
        return {};
    }
    if (world.state.idle == 1) {
        const int32_t set = setIconAt(x, y, clientWidth_, clientHeight_);
        if (set < 0) {
            return {};
        }
        return QStringLiteral("%1 (key Ctrl+%2)\nEvery score counts %3\u00d7")
            .arg(QString::fromLatin1(SET_NAMES[set]))
            .arg(set + 1)
            .arg(SET_TIP_MULTIPLIERS[set]);
    }
    const int32_t slot = onPanel(y, clientHeight_) ? panelSlotAt(x, clientWidth_) : NO_PANEL_SLOT;
    if (slot == NO_PANEL_SLOT) {
        return {};
    }
    return QStringLiteral("%1 (key %2)\n%3\n%4 left")
        .arg(QString::fromLatin1(OBJECT_TIPS[slot].name))
        .arg(slot + 1)
        .arg(QString::fromLatin1(OBJECT_TIPS[slot].does))
        .arg(world.stock.counts[slot]);
}

}  // namespace sk
