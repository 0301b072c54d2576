// Every input that reaches the game, and the pen that makes most of them.
//
// The pen functions take raw presses in client coordinates and recognise
// what they mean from the screen's layout (render/layout.h): a set icon on
// the title screen, the minimap, a panel slot, a drag of the view or a tap
// on the maze. What they recognise, the menu's commands, scripts and the
// answers to the game's questions all enter through applyInput, the one door
// into the game, so that any game can be recorded and played back.
#pragma once

#include <cstdint>

#include "game/game.h"

namespace sk {

enum class InputKind : int32_t {
    StartSet,     // a: the set 0..3
    SelectSlot,   // a: the panel slot (any value; one outside 0..7 selects nothing)
    Tap,          // a, b: the world point of a recognised tap
    ScrollBy,     // a, b: what a drag moves the view by
    ScrollTo,     // a, b: the view position a minimap tap asks for
    Pause,        // the pause command: pause or resume
    Abort,        // the abort command: asks whether to abort a game in play
    ToggleSound,  // the sound switch
    Answer,       // a: an Answer to the question asked
};

enum class Answer : int32_t {
    Ok,      // the lose notice read
    Yes,     // abort
    No,      // don't abort
    Name,    // the name typed for a new high score, in `name`
    NoName,  // no name given: the entry keeps what it holds
};

// The longest name the name entry takes, in UTF-16 units.
constexpr int32_t NAME_MAX_UNITS = 18;

struct GameInput {
    InputKind kind;
    int32_t a = 0;
    int32_t b = 0;
    int32_t nameLength = 0;  // with Answer::Name: units of `name`, at most NAME_MAX_UNITS
    char16_t name[NAME_MAX_UNITS] = {};
};

// The one door into the game. Returns whether the game took the input: while
// the level end runs nothing is taken, while a question waits only its answer,
// and pen inputs only while a game is on.
bool applyInput(Game& game, const GameInput& input);

// The answer input to the question the game asks now; `name` is read for
// Answer::Name only, cut to NAME_MAX_UNITS units without splitting a
// surrogate pair. Front ends pass the name whole, as typed.
GameInput answerInput(Answer answer, const char16_t* name = nullptr, int32_t nameLength = 0);

// The pen, in client coordinates: the left mouse button in a window. While
// the level end or a question holds the game the pen is ignored.
void penDown(Game& game, int32_t x, int32_t y);
void penMove(Game& game, int32_t x, int32_t y);
void penUp(Game& game, int32_t x, int32_t y);

// A menu choice ends any tap in progress: the release that follows places
// nothing.
void cancelTap(Game& game);

// Keeps the view inside the world and the frame: never left of or above
// them, never so far right that the view passes the world, nor so far down
// that it passes the frame's panel rows.
void clampView(GameState& state, int32_t commandBarHeight);

}  // namespace sk
