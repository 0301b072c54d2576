// When a front end's clocks run and what it owes the player between steps:
// one rule for the tick timer, one for the level end's next step, one for
// holding a game the player has turned away from, and the notices to show.
// The window and the page keep only their timers and their boxes.
#pragma once

#include <cstdint>
#include <string>

#include "game/game.h"

namespace sk {

// Whether the tick timer should run now: only while a tick would do
// something, so that the title screen, a pause and a dialog sleep instead of
// waking to be turned away; through the level end it keeps its beat, so that
// the next level's first tick comes when a tick falls due, as it would had
// the game never stopped.
bool tickTimerWanted(const Game& game);

// Milliseconds from `now` until the level end's next step (0 when it is
// due), or -1 with no level end running.
int32_t flowStepWait(const Game& game, uint32_t now);

// The player has gone to another window, hidden the page or minimised it: a
// game in play is paused and kept in the save file. Returns whether it was
// paused now; nothing is done when nothing runs or something holds the game
// (the level end asks again when it ends).
bool pauseWhileAway(Game& game);

// Where a request to leave (the window's close box, Exit) stands.
enum class LeaveStep : int32_t {
    Leave,          // no game in play: the front end may go
    Kept,           // the game in play was saved and set aside: the front end may go
    AfterLevelEnd,  // the level end holds the game: ask again when it is over
    NotNow,         // a dialog or a question is open: nothing done
    Asked,          // the abort question is asked; leave once it has ended the game
};

// The player asks to leave. A game a player plays is saved and set aside,
// to be resumed; any other game in play (or one that could not be saved,
// which is said) is never ended by that alone: the player is asked as Abort
// asks, and a qualifying score is kept.
LeaveStep askToLeave(Game& game);

// A notice the front end shows on its own account, once.
struct Notice {
    std::string text;
    const char* caption = "";
};

// Takes the next notice waiting, if any: false when none waits.
bool takeNotice(Game& game, Notice& notice);

}  // namespace sk
