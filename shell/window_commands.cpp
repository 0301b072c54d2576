// The window's commands and the game flow it drives: the menu built from
// the command table, what a command leaves to the window, the questions
// asked in modal dialogs, the level end's steps and the tick timer.
#include "shell/window.h"

#include <QAction>
#include <QFileDialog>
#include <QMenuBar>
#include <QTimerEvent>

#include <algorithm>
#include <string>

#include "game/command_table.h"
#include "game/commands.h"
#include "game/input.h"
#include "game/pacing.h"
#include "shell/dialogs.h"
#include "shell/editor_window.h"
#include "shell/help_dialog.h"
#include "shell/high_scores_dialog.h"

namespace sk {

// Builds one checkable or plain QAction per table entry and stores the command's number as its
// data, which is how action() and the menu setters find it again. It has to run before
// syncMenus(), setIdleMenus() or setPlayingMenus(), since those use recentMenu_ and the looked-up
// actions without a null check.
void GameWindow::buildMenu() {
    menuBar_ = new QMenuBar(this);
    // A menu bar of its own inside the client area, as on the device, never
    // moved into a desktop-wide global menu.
    menuBar_->setNativeMenuBar(false);
    for (const MenuInfo& info : MENUS) {
        QMenu* menu = menuBar_->addMenu(QString::fromLatin1(info.title));
        for (int32_t i = 0; i < info.count; ++i) {
            const CommandInfo* entry = findCommand(info.commands[i]);
            // A number that findCommand() does not know stands for a separator line and gets no
            // entry in actions_.
            if (entry == nullptr) {
                menu->addSeparator();
                continue;
            }
            QAction* item = menu->addAction(QString::fromLatin1(entry->text));
            const int32_t number = entry->number;
            item->setData(number);
            item->setCheckable(entry->checkable);
            QList<QKeySequence> sequences;
            // Unused key slots in the table are null, so an entry may end up with several
            // shortcuts, one or none.
            for (const char* keys : entry->keys) {
                if (keys != nullptr) {
                    sequences.append(QKeySequence(QString::fromLatin1(keys), QKeySequence::PortableText));
                }
            }
            item->setShortcuts(sequences);
            connect(item, &QAction::triggered, this, [this, number] { command(number); });
            actions_.append(item);
            // The recent packs submenu lands directly below the Open entry because it is added in
            // the same pass; it stays disabled until a list is known.
            if (number == CMD_OPEN_PACK) {
                recentMenu_ = menu->addMenu(QStringLiteral("Recent Level &Packs"));
                recentMenu_->setEnabled(false);
            }
        }
    }
}

// Searches by the number stored in buildMenu() and gives nullptr for a command that no menu holds.
// syncMenus() uses the result unchecked, so the commands it names must stay in MENUS.
QAction* GameWindow::action(int32_t number) const {
    for (QAction* item : actions_) {
        if (item->data().toInt() == number) {
            return item;
        }
    }
    return nullptr;
}

void GameWindow::setIdleMenus() {
    for (QAction* item : actions_) {
        const int32_t number = item->data().toInt();
        // A replay's viewer is judged by viewerMayGive() alone; otherwise the last argument tells
        // whether there is a saved game line to resume.
        item->setEnabled(game_.watched ? viewerMayGive(number)
                                       : commandEnabledWhen(number, false, !game_.resumeLine.empty()));
    }
    recentMenu_->setEnabled(!recentPacks_.empty());
}

void GameWindow::setPlayingMenus() {
    for (QAction* item : actions_) {
        const int32_t number = item->data().toInt();
        item->setEnabled(game_.watched ? viewerMayGive(number) : commandEnabledWhen(number, true));
    }
    // Another pack is opened on the title screen only, as Open Level Pack is.
    recentMenu_->setEnabled(false);
}

// Runs a command in two parts: runCommand() applies it to the game, then the switch carries out
// whatever it left to the window. A command that is not taken returns early, with no redraw and no
// question asked.
void GameWindow::command(int32_t number) {
    FrontEndAction action = FrontEndAction::None;
    if (game_.watched) {
        // The viewer's commands never touch the replayed game: only the
        // window is theirs, and what they may give is the window's alone.
        const CommandInfo* info = findCommand(number);
        if (!viewerMayGive(number) || info == nullptr) {
            return;
        }
        action = info->frontEnd;
    } else {
        const CommandOutcome outcome = runCommand(game_, number);
        if (!outcome.taken) {
            return;
        }
        action = outcome.frontEnd;
    }
    switch (action) {
    case FrontEndAction::None:
        break;
    case FrontEndAction::Close:
        close();
        break;
    case FrontEndAction::ZoomIn:
        setPictureScale(pictureScale() + 1);
        break;
    case FrontEndAction::ZoomOut:
        setPictureScale(pictureScale() - 1);
        break;
    case FrontEndAction::ActualSize:
        setPictureScale(1);
        break;
    case FrontEndAction::FullScreen:
        setFullScreenView(!isFullScreen());
        break;
    case FrontEndAction::OpenPack: {
        // When askPackFile_ is set it supplies the path in place of the file dialog; an empty path
        // from either means nothing was chosen.
        const std::string path =
            askPackFile_ ? askPackFile_()
                         : QFileDialog::getOpenFileName(this, QStringLiteral("Open Level Pack"), QString(),
                                                        QStringLiteral("Level packs (*.pack);;All files (*)"))
                               .toStdString();
        if (!path.empty()) {
            openLevelPack(path);
        }
        break;
    }
    case FrontEndAction::EditPack: {
        // A save dialog also accepts a name that does not exist yet, and DontConfirmOverwrite
        // drops the replace question when an existing pack is picked.
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Edit Level Pack"), QString(),
                                                          QStringLiteral("Level packs (*.pack);;All files (*)"),
                                                          nullptr, QFileDialog::DontConfirmOverwrite);
        if (!path.isEmpty()) {
            editPack(path.toStdString());
        }
        break;
    }
    case FrontEndAction::FillScreen:
        setFillScreen(!fill_);
        break;
    case FrontEndAction::About:
    case FrontEndAction::Instructions:
    case FrontEndAction::HighScores:
    case FrontEndAction::HowToPlay:
        // A modal dialog runs its own event loop, in which the tick timer would still fire and
        // move the game on behind it. In a player's own game settleAfterInput() below starts the
        // ticks again if they are wanted.
        stopTicking();
        if (action == FrontEndAction::About) {
            runAboutDialog(this);
        } else if (action == FrontEndAction::Instructions) {
            runInstructionsDialog(this);
        } else if (action == FrontEndAction::HighScores) {
            runHighScoresDialog(this, game_);
        } else {
            runHowToPlayDialog(this, game_.drawing);
        }
        informationClosed(game_);
        break;
    }
    // A replay stops here, because settleAfterInput() could advance the flow or answer a question
    // in the replayed game.
    if (game_.watched) {
        return;
    }
    // The option is read after the command has run, so this tests the new setting.
    if (number == CMD_SOUND && game_.world.options.soundOn == 1 && painted_) {
        services_.preloadSounds();
    }
    showPicture();  // a pause box, or what the command left
    settleAfterInput();
}

// Keeps at most one editor open: the same path brings the visible one to the front, and another
// path must first get it to close.
void GameWindow::editPack(const std::string& path) {
    if (editor_ != nullptr && editor_->isVisible()) {
        if (editor_->packPath() == path) {
            editor_->raise();
            editor_->activateWindow();
            return;
        }
        if (!editor_->close()) {
            return;  // the player kept the pack that is open
        }
    }
    EditorOptions options;
    options.programDirectory = game_.programDirectory;
    options.packPath = path;
    options.protectedFolders = {game_.programDirectory, game_.scoresDirectory, game_.optionsDirectory};
    options.seed = services_.randomSource() != nullptr ? services_.randomSource()->seed() : 0;
    options.tickMs = tickMs_;
    options.soundOn = game_.world.options.soundOn == 1;
    std::unique_ptr<EditorWindow> opened = openEditor(game_.drawing, options, this);
    // With no new editor made, editor_ is left as it was.
    if (opened == nullptr) {
        return;
    }
    editor_ = std::move(opened);
    editor_->show();
    editor_->activateWindow();
}

// Brings the window in line with the game after input. The order matters: a chosen set is started
// first, then questions are answered, and only then is the tick timer decided from the state they
// leave.
void GameWindow::settleAfterInput() {
    if (game_.flow.startingSet >= 0) {
        showPicture(true);  // the set's highlight shows while its level is prepared
        advanceFlow(game_);
    }
    if (game_.flow.question != Question::None) {
        stopTicking();  // nothing to tick while a question is open
    }
    // Called even with no question open, since its None case also tells unsaved scores and syncs
    // the menus.
    answerQuestions();
    updateTicking();
}

void GameWindow::syncMenus() {
    // The menus say which the window shows now: Abort is offered only in play.
    const bool showingIdle = !action(CMD_ABORT)->isEnabled();
    // The enabled states are rewritten only when the game has changed between idle and playing,
    // while the check marks below are set on every call.
    if (game_.world.state.idle == 1 && !showingIdle) {
        refresh();
        setIdleMenus();
    } else if (game_.world.state.idle == 0 && showingIdle) {
        setPlayingMenus();
    }
    for (const int32_t number : {CMD_SOUND, CMD_PAUSE, CMD_MARKED_RATS}) {
        // setChecked() does not emit triggered, so this cannot run the command again.
        action(number)->setChecked(commandChecked(game_, number));
    }
}

// Reads the open question afresh after each answer, because applying one may raise the next; the
// loop leaves only when none is open.
void GameWindow::answerQuestions() {
    for (;;) {
        switch (game_.flow.question) {
        case Question::None:
            tellUnsavedScores();
            syncMenus();
            return;
        case Question::LoseNotice:
            runLoseDialog(this);
            applyInput(game_, answerInput(Answer::Ok));
            break;
        case Question::AbortConfirm: {
            const MessageAnswer answer = services_.messageBox(ABORT_QUESTION.text, ABORT_QUESTION.caption,
                                                              MessageButtons::YesNo, MessageIcon::Question);
            // Anything but Yes counts as No.
            applyInput(game_, answerInput(answer == MessageAnswer::Yes ? Answer::Yes : Answer::No));
            break;
        }
        case Question::NameEntry: {
            const std::u16string typed = runNameDialog(this);
            // The input is built from a pointer into typed and its length in UTF-16 units, so
            // typed must outlive the call.
            applyInput(game_, answerInput(Answer::Name, typed.data(), static_cast<int32_t>(typed.size())));
            break;
        }
        }
    }
}

// Only shows the state: unlike settleAfterInput() it neither advances the flow nor answers
// questions.
void GameWindow::showReplayedState() {
    syncMenus();
    showPicture();
}

void GameWindow::tellUnsavedScores() {
    Notice notice;
    while (takeNotice(game_, notice)) {
        services_.messageBox(notice.text.c_str(), notice.caption, MessageButtons::Ok, MessageIcon::Exclamation);
    }
}

// Takes one step of the level end, then arms a timer for the next. Qt timers repeat, so the old
// one is killed first to make each wait fire once.
void GameWindow::advanceGameFlow() {
    if (flowTimerId_ != 0) {
        killTimer(flowTimerId_);
        flowTimerId_ = 0;
    }
    if (advanceFlow(game_)) {
        showPicture();  // each step of the level end shows as it comes
    }
    const int32_t wait = flowStepWait(game_, services_.tickCount());
    // Zero or more is the wait in milliseconds before the next step; a negative value means no
    // step is due, and the game is handed back to the menus and ticks below.
    if (wait >= 0) {
        flowTimerId_ = startTimer(wait, Qt::PreciseTimer);
        return;
    }
    syncMenus();
    updateTicking();
    // What the player asked for while the level end held the game.
    if (away_) {
        holdWhileAway();
    }
    if (closeWanted_) {
        // Cleared before close(), because closeEvent() may set it again and that request must not
        // be lost.
        closeWanted_ = false;
        close();
    }
}

void GameWindow::startTicking() {
    tickingAllowed_ = true;
    updateTicking();
}

void GameWindow::updateTicking() {
    if (tickingAllowed_ && tickTimerWanted(game_)) {
        // A running timer is left alone, as restarting it would begin its interval anew: with a
        // 100 ms tick and input every 50 ms, it would never fire.
        if (timerId_ == 0) {
            timerId_ = startTimer(tickMs_, Qt::PreciseTimer);
        }
    } else {
        stopTicking();
    }
}

// An id of 0 means no timer, so repeated calls do nothing.
void GameWindow::stopTicking() {
    if (timerId_ != 0) {
        killTimer(timerId_);
        timerId_ = 0;
    }
}

void GameWindow::timerEvent(QTimerEvent* event) {
    if (event->timerId() == timerId_) {
        tick();
    } else if (event->timerId() == flowTimerId_) {
        advanceGameFlow();
    } else if (event->timerId() == padTimerId_) {
        readPads();
    }
}

// Runs one game tick and picks what follows: a loss goes to the questions, a finished level to
// advanceGameFlow(), anything else just redraws.
void GameWindow::tick() {
    const TickReport report = gameTick(game_);
    if (!report.ran) {
        return;
    }
    if (report.outcome == Outcome::Lost) {
        showPicture();  // the overrun maze behind the notice
        if (game_.watched) {
            return;  // the replay shows the notice and gives its own answer
        }
        answerQuestions();
        updateTicking();
        return;
    }
    if (levelEndRunning(game_)) {
        showPicture();  // the box over the last frame
        // The first step is taken at once; later ones come from the flow timer.
        advanceGameFlow();
        return;
    }
    showPicture();
}

}  // namespace sk
