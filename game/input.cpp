#include "game/input.h"

#include <algorithm>

#include "game/commands.h"
#include "objects/stock.h"
#include "render/layout.h"

namespace sk {

namespace {

// A pen that moves further than this between two events drags the view
// instead of tapping.
constexpr int32_t DRAG_LIMIT = 2;

bool takesAnswer(const Game& game, const GameInput& input) {
    const Answer answer = static_cast<Answer>(input.a);
    switch (game.flow.question) {
    case Question::None:
        return false;
    case Question::LoseNotice:
        return answer == Answer::Ok;
    case Question::AbortConfirm:
        return answer == Answer::Yes || answer == Answer::No;
    case Question::NameEntry:
        return answer == Answer::Name || answer == Answer::NoName;
    }
    return false;
}

void deliverAnswer(Game& game, const GameInput& input) {
    const Answer answer = static_cast<Answer>(input.a);
    if (answer == Answer::Name) {
        answerQuestion(game, true, input.name, std::clamp(input.nameLength, 0, NAME_MAX_UNITS));
    } else {
        answerQuestion(game, answer == Answer::Yes, nullptr, 0);
    }
}

// The level end and the questions hold the game: the pen does nothing then,
// not even start a gesture that would finish after them.
bool held(const Game& game) {
    return levelEndRunning(game) || game.flow.question != Question::None;
}

bool takeInput(Game& game, const GameInput& input);

}  // namespace

bool applyInput(Game& game, const GameInput& input) {
    for (GameObserver* observer : game.observers) {
        if (observer != nullptr && !observer->admits(input)) {
            return false;
        }
    }
    const bool taken = takeInput(game, input);
    for (GameObserver* observer : game.observers) {
        if (observer != nullptr) {
            observer->inputApplied(input, taken);
        }
    }
    return taken;
}

namespace {

bool takeInput(Game& game, const GameInput& input) {
    World& world = game.world;
    if (levelEndRunning(game)) {
        return false;
    }
    if (game.flow.question != Question::None || input.kind == InputKind::Answer) {
        if (input.kind != InputKind::Answer || !takesAnswer(game, input)) {
            return false;
        }
        deliverAnswer(game, input);
        return true;
    }
    const bool playing = world.state.idle == 0;
    switch (input.kind) {
    case InputKind::StartSet:
        return chooseSet(game, input.a);
    case InputKind::SelectSlot:
        if (playing) {
            selectKind(world, input.a);
        }
        return playing;
    case InputKind::Tap:
        if (playing) {
            placeObject(world, input.a, input.b);
        }
        return playing;
    case InputKind::ScrollBy:
    case InputKind::ScrollTo:
        if (playing) {
            const bool by = input.kind == InputKind::ScrollBy;
            world.state.viewX = (by ? world.state.viewX : 0) + input.a;
            world.state.viewY = (by ? world.state.viewY : 0) + input.b;
            clampView(world.state, game.commandBarHeight);
        }
        return playing;
    case InputKind::Pause:
        togglePause(game);
        return playing;
    case InputKind::Abort:
        // Only a game in play can be aborted: the menu greys the command on
        // the title screen, and a script's abort after the end would enter
        // the same game again.
        if (playing) {
            askAbort(game);
        }
        return playing;
    case InputKind::ToggleSound:
        world.options.soundOn = world.options.soundOn == 1 ? 0 : 1;
        return true;
    case InputKind::Answer:
        break;
    }
    return false;
}

}  // namespace

GameInput answerInput(Answer answer, const char16_t* name, int32_t nameLength) {
    GameInput input{InputKind::Answer, static_cast<int32_t>(answer)};
    if (answer == Answer::Name && name != nullptr) {
        // The one place a typed name is cut to the longest the table keeps.
        // A surrogate pair is one character: one the cut would split goes
        // whole; a lone surrogate is kept as it came.
        int32_t units = std::clamp(nameLength, 0, NAME_MAX_UNITS);
        if (units > 0 && units < nameLength && (name[units - 1] & 0xfc00) == 0xd800 &&
            (name[units] & 0xfc00) == 0xdc00) {
            --units;
        }
        input.nameLength = units;
        std::copy(name, name + units, input.name);
    }
    return input;
}

void penDown(Game& game, int32_t x, int32_t y) {
    World& world = game.world;
    InputState& pen = world.input;
    const int32_t right = world.state.viewWidth;
    const int32_t bottom = world.state.viewHeight;
    const int32_t bar = game.commandBarHeight;
    if (held(game)) {
        return;
    }
    // The pen points for itself: the keys' cursor steps aside.
    game.cursor.shown = false;
    if (world.state.idle == 1) {
        pen.tapPending = 0;
        const int32_t set = setIconAt(x, y, right, bottom);
        if (set >= 0) {
            applyInput(game, GameInput{InputKind::StartSet, set});
        }
        return;
    }
    if (onMinimap(x, y, right, bar)) {
        applyInput(game, GameInput{InputKind::ScrollTo, minimapViewX(x, right), minimapViewY(y, bottom, bar)});
        pen.tapPending = 0;
        return;
    }
    if (onPanel(y, bottom)) {
        pen.tapPending = 0;
        applyInput(game, GameInput{InputKind::SelectSlot, panelSlotAt(x, right)});
        return;
    }
    pen.tapPending = 1;
    pen.penDown = 1;
    pen.lastPenX = static_cast<int16_t>(x);
    pen.lastPenY = static_cast<int16_t>(y);
}

void penMove(Game& game, int32_t x, int32_t y) {
    InputState& pen = game.world.input;
    if (pen.penDown != 1 || held(game)) {
        return;
    }
    const int32_t dx = pen.lastPenX - x;
    const int32_t dy = pen.lastPenY - y;
    if (dx < -DRAG_LIMIT || dx > DRAG_LIMIT || dy < -DRAG_LIMIT || dy > DRAG_LIMIT) {
        pen.tapPending = 0;
    }
    applyInput(game, GameInput{InputKind::ScrollBy, dx, dy});
    pen.lastPenX = static_cast<int16_t>(x);
    pen.lastPenY = static_cast<int16_t>(y);
}

void penUp(Game& game, int32_t x, int32_t y) {
    World& world = game.world;
    if (held(game)) {
        return;
    }
    world.input.penDown = 0;
    if (world.input.tapPending != 1) {
        return;
    }
    // The row is taken as the pen's 16-bit coordinate below the bar.
    const int32_t worldX = x + world.state.viewX;
    const int32_t worldY = static_cast<int16_t>(y - game.commandBarHeight) + world.state.viewY;
    applyInput(game, GameInput{InputKind::Tap, worldX, worldY});
}

void cancelTap(Game& game) {
    game.world.input.tapPending = 0;
}

void clampView(GameState& state, int32_t commandBarHeight) {
    state.viewX = std::max(state.viewX, 0);
    state.viewY = std::max(state.viewY, 0);
    state.viewX = std::min(state.viewX, WORLD_SIZE - state.viewWidth);
    state.viewY = std::min(state.viewY, commandBarHeight + FRAME_HEIGHT - state.viewHeight);
}

}  // namespace sk
