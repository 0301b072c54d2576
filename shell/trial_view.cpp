/*
 * Plays one maze as a game inside a widget, its client drawn centred on black. Ticks, presses,
 * releases and play keys change the game and then go through settle(), which either ends the trial
 * or keeps two timers in step with the game: a repeating one for ticks and a one-shot for the
 * timed steps of its flow. The surface that painting shows is made in start(), so that comes
 * first. Once over_ is set, the input handlers and tick() leave the game alone.
 */
#include "shell/trial_view.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>

#include "game/command_table.h"
#include "game/input.h"
#include "game/pacing.h"
#include "game/picture.h"
#include "game/setup.h"
#include "game/trial.h"
#include "render_qt/image.h"
#include "shell/dialogs.h"

namespace sk {

namespace {

// The whole world fits the trial's client: the maze under edit is seen at
// once, as in the editor.
constexpr int32_t TRIAL_CLIENT = LARGEST_CLIENT;

}  // namespace

TrialView::TrialView(const DrawingResources& drawing, const TrialOptions& options, QWidget* parent)
    : QWidget(parent), options_(options), services_(options.seed), game_(std::make_unique<Game>()) {
    // The pictures as given, the working surfaces sized for the trial's client.
    game_->drawing = drawing;
    // Has to follow the copy above, which would overwrite surfaces made earlier.
    createSurfaces(game_->drawing, TRIAL_CLIENT);
    services_.setGame(game_.get());
    services_.setOwner(this);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(TRIAL_CLIENT, TRIAL_CLIENT);
}

TrialView::~TrialView() {
    // services_ is declared before game_ and so destroyed after it: the pointer start() hands to
    // the game's setup outlives the game.
    services_.setOwner(nullptr);
}

bool TrialView::start(const LevelGrid& maze, int32_t levelIndex) {
    GameSetup setup;
    setup.services = &services_;
    setup.programDirectory = options_.programDirectory;
    setup.clientWidth = TRIAL_CLIENT;
    setup.clientHeight = TRIAL_CLIENT;
    setup.commandBarHeight = 0;
    setup.drawing = SetupDrawing::Kept;
    game_->client = makeSurface(TRIAL_CLIENT, TRIAL_CLIENT, COLOUR_BLACK);
    if (!startTrial(*game_, setup, maze, levelIndex)) {
        return false;
    }
    game_->world.options.soundOn = options_.soundOn ? 1 : 0;
    composeClient(*game_);
    // Arms the first timers; without this no tick would come until some input did.
    settle();
    return true;
}

// Undoes the centring of paintEvent, so both must use the same offsets. In a widget 20 pixels
// wider than the client, left is 10 and x 12.7 becomes 2; points on the border come out negative
// or past the client.
QPoint TrialView::clientPointAt(QPointF point) const {
    const int32_t left = (width() - TRIAL_CLIENT) / 2;
    const int32_t top = (height() - TRIAL_CLIENT) / 2;
    return QPoint(static_cast<int>(point.x()) - left, static_cast<int>(point.y()) - top);
}

void TrialView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.drawImage(QPoint((width() - TRIAL_CLIENT) / 2, (height() - TRIAL_CLIENT) / 2), imageOf(game_->client));
}

void TrialView::timerEvent(QTimerEvent* event) {
    if (event->timerId() == tickTimer_) {
        tick();
    } else if (event->timerId() == flowTimer_) {
        // Qt timers repeat, so this one is stopped after one shot. Its id must be 0 again before
        // settle(), which arms the next step only then.
        killTimer(flowTimer_);
        flowTimer_ = 0;
        // The last step of the level end would start the next level: the
        // trial ends there instead.
        if (!trialOver(*game_, services_.tickCount()) && advanceFlow(*game_)) {
            composeClient(*game_);
            update();
        }
        settle();
    }
}

void TrialView::tick() {
    if (over_) {
        return;
    }
    // A tick that did not run leaves the picture as it is, but the timers are still looked at
    // below.
    if (gameTick(*game_).ran) {
        composeClient(*game_);
        update();
    }
    settle();
}

void TrialView::settle() {
    if (over_) {
        return;
    }
    // One reading of the clock serves both the end test and the wait, so they judge the same
    // moment.
    const uint32_t now = services_.tickCount();
    if (trialOver(*game_, now)) {
        finish();
        return;
    }
    if (tickTimerWanted(*game_)) {
        if (tickTimer_ == 0) {
            tickTimer_ = startTimer(options_.tickMs, Qt::PreciseTimer);
        }
    } else if (tickTimer_ != 0) {
        killTimer(tickTimer_);
        tickTimer_ = 0;
    }
    const int32_t wait = flowStepWait(*game_, now);
    // A negative wait means no step is pending. A timer already running keeps its wait, so input
    // in between cannot put the step off.
    if (wait >= 0 && flowTimer_ == 0) {
        flowTimer_ = startTimer(wait, Qt::PreciseTimer);
    }
}

void TrialView::finish() {
    // Set before anything else: settle() and the Esc key both check it, so the end is queued only
    // once.
    over_ = true;
    for (int32_t* timer : {&tickTimer_, &flowTimer_}) {
        if (*timer != 0) {
            killTimer(*timer);
            *timer = 0;
        }
    }
    const bool lost = game_->flow.question == Question::LoseNotice;
    // The editor takes over from the event loop, never from inside a call
    // of this view's own.
    QTimer::singleShot(0, this, [this, lost] {
        if (lost) {
            runLoseDialog(this);
        }
        if (onOver_) {
            onOver_();
        }
    });
}

void TrialView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !over_) {
        const QPoint at = clientPointAt(event->position());
        // A press must land on the client, but moves and releases are passed on from outside too,
        // so a drag that leaves the picture still ends.
        if (at.x() >= 0 && at.y() >= 0 && at.x() < TRIAL_CLIENT && at.y() < TRIAL_CLIENT) {
            penDown(*game_, at.x(), at.y());
            settle();
        }
    }
}

void TrialView::mouseMoveEvent(QMouseEvent* event) {
    if ((event->buttons() & Qt::LeftButton) && !over_) {
        const QPoint at = clientPointAt(event->position());
        penMove(*game_, at.x(), at.y());
    }
}

void TrialView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !over_) {
        const QPoint at = clientPointAt(event->position());
        penUp(*game_, at.x(), at.y());
        settle();
    }
}

void TrialView::keyPressEvent(QKeyEvent* event) {
    // Digits on the keypad count as the plain play keys.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (over_ || modifiers != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        finish();
        return;
    }
    if (event->key() == Qt::Key_P || event->key() == Qt::Key_Pause) {
        runCommand(*game_, CMD_PAUSE);
        // Drawn here, so that the pause shows without waiting for a tick.
        composeClient(*game_);
        update();
        settle();
        return;
    }
    // Portable text is the same in every language: Qt::Key_1 gives "1".
    const QString name = QKeySequence(event->key()).toString(QKeySequence::PortableText);
    if (runPlayKey(*game_, name.toLatin1().constData())) {
        settle();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace sk
