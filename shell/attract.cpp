#include "shell/attract.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QRandomGenerator>

#include "game/picture.h"
#include "render/surface.h"
#include "shell/window.h"

namespace sk {

// Everything a demo moves on: the records, the picture's own state and the
// random source.
struct DemoSnapshot {
    World world;
    LevelLook look;
    MinimapShown minimap;
    ShownTick shown;
    ClockEvents events;
    SeededRandom random{0};
};

namespace {

bool endsDemo(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
        return true;
    default:
        return false;
    }
}

}  // namespace

AttractMode::AttractMode(GameWindow& window, Game& game, int32_t idleMs)
    : window_(window), game_(game), saved_(std::make_unique<DemoSnapshot>()) {
    addObserver(game_, this);
    idle_.setSingleShot(true);
    idle_.setInterval(idleMs);
    connect(&idle_, &QTimer::timeout, this, [this] { checkIdle(); });
    longest_.setSingleShot(true);
    longest_.setInterval(DEMO_LONGEST_MS);
    connect(&longest_, &QTimer::timeout, this, [this] { endDemo(); });
    qApp->installEventFilter(this);
    idle_.start();
}

AttractMode::~AttractMode() {
    qApp->removeEventFilter(this);
    endDemo();
    removeObserver(game_, this);
}

bool AttractMode::onTitle() const {
    return game_.world.state.idle == 1 && game_.flow.question == Question::None && game_.flow.startingSet < 0 &&
           game_.world.counters.dialogOpen == 0;
}

void AttractMode::checkIdle() {
    if (running_) {
        return;
    }
    if (!onTitle() || QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget() != nullptr) {
        idle_.start();
        return;
    }
    startDemo();
}

void AttractMode::startDemo() {
    running_ = true;
    saved_->world = game_.world;
    saved_->look = game_.look;
    saved_->minimap = game_.minimap;
    saved_->shown = game_.shown;
    saved_->events = game_.events;
    if (const SeededRandom* random = game_.world.services->randomSource()) {
        saved_->random = *random;
    }
    game_.world.options.soundOn = 0;
    // Drawn apart from the game's own source, so that a demo leaves the
    // seed of the games to come as it was.
    const int32_t set = static_cast<int32_t>(QRandomGenerator::global()->bounded(LEVEL_SET_COUNT));
    // Marked before it starts: a demo's game is never kept, and never
    // enters or replaces the player's saved one.
    game_.flow.demo = true;
    window_.command(CMD_GRASS + set);
    longest_.start();
}

void AttractMode::endDemo() {
    if (!running_) {
        return;
    }
    running_ = false;
    longest_.stop();
    // Straight back to the title: the questions that end a game (and enter
    // it in the table) are never asked of a demo.
    game_.flow = GameFlow{};
    game_.world = saved_->world;
    game_.look = saved_->look;
    game_.minimap = saved_->minimap;
    game_.shown = saved_->shown;
    game_.events = saved_->events;
    if (SeededRandom* random = game_.world.services->randomSource()) {
        *random = saved_->random;
    }
    // The demo's level pictures are no longer the state's.
    forgetDrawnPictures(game_.drawing);
    window_.setIdleMenus();
    window_.refresh();
    idle_.start();
}

void AttractMode::beforeTick(Game& game) {
    if (running_) {
        const PlayerMoves moves = player_.decide(game.world, game.commandBarHeight);
        for (int32_t i = 0; i < moves.count; ++i) {
            applyInput(game, moves.inputs[i]);
        }
    }
}

void AttractMode::tickRan(const Game& game) {
    if (!running_) {
        return;
    }
    if (game.flow.question != Question::None) {
        // The rats won the demo: no notice, no table, the title again.
        endDemo();
        return;
    }
}

bool AttractMode::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool key = type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
    if (running_ && (type == QEvent::KeyPress || type == QEvent::ShortcutOverride)) {
        endDemo();
        swallowKeys_ = true;
        keysHeld_ = 0;
    }
    if (swallowKeys_ && key) {
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        if (!keyEvent->isAutoRepeat()) {
            keysHeld_ += type == QEvent::KeyPress ? 1 : type == QEvent::KeyRelease ? -1 : 0;
        }
        if (type == QEvent::KeyRelease && keysHeld_ <= 0) {
            swallowKeys_ = false;
        }
        // Taken, so that no shortcut or menu key fires with it.
        event->accept();
        return true;
    }
    if (running_ && (endsDemo(type) || type == QEvent::Close)) {
        endDemo();
        // The key or click only ends the demo; a close goes on closing.
        return type != QEvent::Close;
    }
    if (endsDemo(type) || type == QEvent::MouseMove) {
        idle_.start();  // somebody is there: the wait starts again
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace sk
