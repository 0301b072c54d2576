/*
 * Plays a recorded game in the window at the viewer's pace. The pace_ timer calls advance, which
 * does one thing per beat: move a starting set on, show a question or wait on it, or feed the
 * recorded lines and run a tick. The viewer's commands change speed_ and paused_, and showPace
 * then brings the menu, the window title and the timer into line with them. endViewing sets over_,
 * after which commands and beats do nothing, and gives back the scores and sound setting saved by
 * the constructor.
 */
#include "shell/replayer.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>

#include <algorithm>

#include "game/command_table.h"
#include "game/commands.h"
#include "shell/dialogs.h"
#include "shell/window.h"

namespace sk {

namespace {

// The menu that holds the game's Pause: the viewer's pace goes beside it.
QMenu* optionsMenu(const GameWindow& window) {
    for (const MenuInfo& info : MENUS) {
        // std::find returning the end means that this menu does not hold Pause.
        if (std::find(info.commands, info.commands + info.count, CMD_PAUSE) == info.commands + info.count) {
            continue;
        }
        for (QAction* entry : window.menuBar()->actions()) {
            // The menu is found by its title, so the text in the menu bar must match the table
            // exactly. Without a match the caller adds no entries.
            if (entry->menu() != nullptr && entry->text() == QString::fromLatin1(info.title)) {
                return entry->menu();
            }
        }
    }
    return nullptr;
}

}  // namespace

WindowReplay::WindowReplay(GameWindow& window, Game& game, std::vector<ScriptLine> lines, int32_t tickMs)
    : window_(window), game_(game), feed_(std::move(lines)), tickMs_(tickMs) {
    addObserver(game_, &feed_);
    // Saved before the timer starts and any line is fed, since the replayed game may change both;
    // endViewing puts them back.
    viewerScores_ = game_.scores;
    viewerSound_ = game_.world.options.soundOn;
    if (QMenu* menu = optionsMenu(window_)) {
        menu->addSeparator();
        for (const CommandInfo& info : VIEWER_COMMANDS) {
            QAction* item = menu->addAction(QString::fromLatin1(info.text));
            item->setCheckable(info.checkable);
            QList<QKeySequence> keys;
            for (const char* key : info.keys) {
                if (key != nullptr) {
                    keys.append(QKeySequence(QString::fromLatin1(key), QKeySequence::PortableText));
                }
            }
            item->setShortcuts(keys);
            item->setData(info.number);
            const int32_t number = info.number;
            connect(item, &QAction::triggered, this, [this, number] { command(number); });
            actions_.append(item);
        }
    }
    connect(&pace_, &QTimer::timeout, this, [this] { advance(false); });
    window_.setIdleMenus();
    showPace();
}

WindowReplay::~WindowReplay() {
    closeQuestion();
    // The menu would keep these entries after this object is gone, so they are deleted here, while
    // the window still exists.
    for (QAction* item : actions_) {
        delete item;
    }
    removeObserver(game_, &feed_);
}

void WindowReplay::command(int32_t number) {
    if (over_) {
        return;
    }
    switch (number) {
    case CMD_REPLAY_FASTER:
        speed_ = fasterReplaySpeed(speed_);
        break;
    case CMD_REPLAY_SLOWER:
        speed_ = slowerReplaySpeed(speed_);
        break;
    case CMD_REPLAY_PAUSE:
        paused_ = !paused_;
        break;
    case CMD_REPLAY_STEP:
        paused_ = true;  // a step is taken from a held viewing
        // Passing true gets past the pause just set. The showPace below then stops the timer, so
        // the viewing stays held after the step.
        advance(true);
        break;
    default:
        return;
    }
    showPace();
}

void WindowReplay::advance(bool stepping) {
    if (over_ || (paused_ && !stepping) || levelEndRunning(game_)) {
        return;  // the window's own timer runs the level end
    }
    // Comes before the feed, so no recorded line goes in while a set is still waiting to start.
    if (game_.flow.startingSet >= 0) {
        window_.advanceGameFlow();  // the lit set's first level, shown a beat after its icon
        window_.showReplayedState();
        return;
    }
    if (game_.flow.question != Question::None) {
        // Shown again if the dialog has gone or the game now asks something else. Returning here
        // leaves the answer to a later beat, even when stepping.
        if (question_ == nullptr || questionAsked_ != game_.flow.question) {
            showQuestion();
            return;
        }
        // The time on show shrinks with the speed: at 4x a question stays for a quarter of its
        // time at 1x. A step does not wait for it.
        const int64_t shownMs = REPLAY_QUESTION_SHOWN_MS / speed_;
        if (!stepping && questionClock_.elapsed() < shownMs) {
            return;
        }
    }
    const FeedStep step = feed_.feed(game_);
    // The feed may have answered the question or raised another. In both cases the old dialog
    // goes, and a new question gets its own on the next beat.
    if (questionAsked_ != game_.flow.question) {
        closeQuestion();  // answered as recorded
    }
    switch (step) {
    case FeedStep::Over:
        endViewing(REPLAY_OVER_TEXT);
        return;
    case FeedStep::Unanswered:
        endViewing(REPLAY_UNANSWERED_TEXT);
        return;
    case FeedStep::Settle:
        window_.showReplayedState();  // the lit set, or the picture behind the question
        return;
    case FeedStep::Tick:
        window_.showReplayedState();  // the menus as the lines left them: the sound's check mark
        window_.tick();
        return;
    }
}

void WindowReplay::showQuestion() {
    closeQuestion();
    QWidget* shown = nullptr;
    switch (game_.flow.question) {
    case Question::None:
        return;
    case Question::LoseNotice: {
        auto* dialog = new LoseDialog(&window_, QPixmap(QString::fromUtf8(WE_WIN_RESOURCE)));
        dialog->place();
        shown = dialog;
        break;
    }
    case Question::AbortConfirm:
        shown = new QMessageBox(QMessageBox::Question, QString::fromUtf8(ABORT_QUESTION.caption),
                                QString::fromUtf8(ABORT_QUESTION.text), QMessageBox::Yes | QMessageBox::No, &window_);
        break;
    case Question::NameEntry: {
        // The dialog is given shownName_ and not a name of the game's, so what it shows stays out
        // of the score table.
        auto* dialog = new NameDialog(&window_, shownName_);
        // The name as it was typed, when the replay's next line gives it.
        const ScriptLine* next = feed_.nextLine();
        if (next != nullptr && next->action == ScriptAction::Name) {
            dialog->nameEdit()->setText(QString::fromUtf16(next->name, next->nameLength));
        }
        dialog->place();
        shown = dialog;
        break;
    }
    }
    // Shown, never asked: the viewer cannot answer for the recording.
    shown->setEnabled(false);
    // show() returns at once, unlike exec(), so the pace timer keeps running and can close the
    // dialog when the answer is fed.
    shown->show();
    question_ = shown;
    // Remembered so that advance can tell when the game has moved on from this question; the clock
    // starts with it.
    questionAsked_ = game_.flow.question;
    questionClock_.start();
}

void WindowReplay::closeQuestion() {
    questionAsked_ = Question::None;
    if (question_ != nullptr) {
        // Deleting the dialog also clears the QPointer, so a second call finds nothing to delete.
        delete question_.data();
    }
}

void WindowReplay::endViewing(const char* text) {
    // Set first, so that a command or a beat arriving during the rest of this does nothing.
    over_ = true;
    pace_.stop();
    closeQuestion();
    // The title screen as the viewer had it: the replayed game's entry and
    // sound switch were never theirs.
    World& world = game_.world;
    // A fresh flow drops a question or a starting set that the replay left pending.
    game_.flow = GameFlow{};
    world.state.idle = 1;
    world.state.halted = 1;
    world.counters.dialogOpen = 0;
    game_.scores = viewerScores_;
    world.options.soundOn = viewerSound_;
    window_.setIdleMenus();
    window_.showReplayedState();
    for (QAction* item : actions_) {
        item->setEnabled(false);
    }
    auto* box = new QMessageBox(QMessageBox::Information, QString::fromLatin1(REPLAY_CAPTION), QString::fromUtf8(text),
                                QMessageBox::Ok, &window_);
    // The box deletes itself when closed, which sets notice_ to null. Not being modal, it leaves
    // the window usable.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
    notice_ = box;
    showPace();
}

void WindowReplay::showPace() {
    for (QAction* item : actions_) {
        if (item->data().toInt() == CMD_REPLAY_PAUSE) {
            // A step pauses without a click on this entry, so the mark is set from paused_.
            // setChecked does not emit triggered, so command is not called again.
            item->setChecked(paused_);
        }
    }
    QString state =
        over_ ? QStringLiteral("replay over")
              : QStringLiteral("replay %1\u00d7%2").arg(speed_).arg(paused_ ? QStringLiteral(", paused") : QString());
    window_.setWindowTitle(QStringLiteral("HandheldSkurrow! \u2013 ") + state);
    if (over_ || paused_) {
        pace_.stop();
    } else {
        // Starting a running timer restarts it, so a new speed takes effect at once with a full
        // period before the next beat.
        pace_.start(replayPeriodMs(tickMs_, speed_));
    }
}

}  // namespace sk
