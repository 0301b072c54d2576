#include "shell/replayer.h"

#include "game/input.h"
#include "shell/window.h"
#include "world/tick.h"

namespace sk {

namespace {

// Often enough that a set start or an answer shows at once.
constexpr int32_t POLL_MS = 15;

}  // namespace

WindowReplay::WindowReplay(GameWindow& window, Game& game, std::vector<ScriptLine> lines)
    : window_(window), game_(game), lines_(std::move(lines)) {
    addObserver(game_, this);
    poll_.setInterval(POLL_MS);
    connect(&poll_, &QTimer::timeout, this, [this] { poll(); });
    poll_.start();
}

WindowReplay::~WindowReplay() {
    removeObserver(game_, this);
}

bool WindowReplay::admits(const GameInput& input) {
    switch (input.kind) {
    case InputKind::StartSet:
    case InputKind::SelectSlot:
    case InputKind::Tap:
    case InputKind::ScrollBy:
    case InputKind::ScrollTo:
        return feeding_;
    case InputKind::Pause:
    case InputKind::Abort:
    case InputKind::ToggleSound:
    case InputKind::Answer:
        break;
    }
    return true;
}

void WindowReplay::feedDue() {
    feeding_ = true;
    for (; next_ < lines_.size() && !ended_ && lines_[next_].event <= ticksRun_ + 1; ++next_) {
        if (lines_[next_].action == ScriptAction::End) {
            ended_ = true;
            break;
        }
        applyInput(game_, inputOf(lines_[next_]));
    }
    feeding_ = false;
}

void WindowReplay::beforeTick(Game&) {
    feedDue();
}

void WindowReplay::tickRan(const Game&) {
    ++ticksRun_;
}

void WindowReplay::poll() {
    // While the level end runs the recording took nothing; while a tick is
    // to come, its lines go in just before it.
    if (finished() || levelEndRunning(game_) || tickMayRun(game_.world)) {
        return;
    }
    const size_t before = next_;
    feedDue();
    if (next_ == before) {
        return;
    }
    if (game_.flow.startingSet >= 0) {
        window_.advanceGameFlow();
    }
    if (game_.world.state.idle == 1) {
        window_.setIdleMenus();
    } else {
        window_.setPlayingMenus();
        window_.startTicking();
    }
    window_.refresh();
}

}  // namespace sk
