// Every command of the menus in one table: its number, its menu text with
// the access key after "&", its keys, when it is offered and checked, and
// what it does. The window builds its menu bar from it, the page's menu bar
// and keys are generated from it, and both hand a chosen command to
// runCommand, so that a command does the same wherever it is chosen.
#pragma once

#include <cstdint>

#include "game/cursor.h"
#include "game/game.h"
#include "game/input.h"
#include "game/menu_commands.h"

namespace sk {

// What is left to the front end once the game has done its part.
enum class FrontEndAction : int32_t {
    None,
    Close,  // leave as the window's close box does
    ZoomIn,
    ZoomOut,
    ActualSize,
    FullScreen,    // full screen on or off
    About,         // show the dialog; the game holds until informationClosed
    Instructions,  // likewise
    EditPack,      // open the maze editor on a pack file; the window's alone
    FillScreen,    // the fill of a small full screen on or off
    HighScores,    // show the table; the game holds until informationClosed
    HowToPlay,     // likewise, the help pages
    OpenPack,      // ask for a level pack file to play
};

// Whether the page offers a command: the maze editor is the window's.
constexpr bool offeredOnPage(FrontEndAction action) {
    return action != FrontEndAction::EditPack;
}

constexpr int32_t COMMAND_KEYS = 3;

struct CommandInfo {
    int32_t number;
    const char* text;  // "&" before the access key
    bool checkable;
    // Key names as Qt writes them portably ("Ctrl+1", "Alt+Return", "F2");
    // the first shows in the menu, null ends the list.
    const char* keys[COMMAND_KEYS];
    FrontEndAction frontEnd;
};

struct MenuInfo {
    const char* title;
    const int32_t* commands;  // 0 is a separator
    int32_t count;
};

constexpr int32_t MENU_COUNT = 4;
extern const MenuInfo MENUS[MENU_COUNT];
constexpr int32_t COMMAND_COUNT = 21;
extern const CommandInfo COMMANDS[COMMAND_COUNT];

// The replay viewer's own entries, shown only while a replay is watched:
// the pace of the viewing, which the front end's timer keeps. None of them
// reaches the game.
constexpr int32_t VIEWER_COMMAND_COUNT = 4;
extern const CommandInfo VIEWER_COMMANDS[VIEWER_COMMAND_COUNT];

// Whether the viewer of a replay may give the command: leaving, the view
// and the pace of the viewing. Whatever would reach the replayed game (a
// set, Abort, Pause, Sound) or hold it (About, Instructions) is not theirs.
bool viewerMayGive(int32_t number);

// The keys that reach the game without a menu: 1 to 8 choose a panel slot
// as a tap on it does, the arrows move the cell cursor (and the view with
// it at the edges), Space and Enter put the chosen object down on it.
struct PlayKey {
    const char* key;  // as CommandInfo::keys, without modifiers
    PlayAction action;
    int32_t slot = 0;  // with PlayAction::SelectSlot
};
constexpr int32_t PLAY_KEY_COUNT = OBJECT_KINDS + 7;
extern const PlayKey PLAY_KEYS[PLAY_KEY_COUNT];

// The command's row; null for a number no menu has.
const CommandInfo* findCommand(int32_t number);

// Whether the menu offers the command with a game in play or without one:
// a set or another level pack only on the title screen, Resume Game only there and while a saved
// game waits (`resumable`), Abort and Pause only in a game, the rest always;
// never a number no menu has.
bool commandEnabledWhen(int32_t number, bool playing, bool resumable = false);

// Whether the menu offers the command now.
bool commandEnabled(const Game& game, int32_t number);

// Whether its check mark shows: Sound while the sound is on, Marked Rats
// while the marks are on, Pause while a game is paused. Full screen and the
// fill are the front end's to say.
bool commandChecked(const Game& game, int32_t number);

struct CommandOutcome {
    bool taken = false;  // false: turned away, nothing to settle
    FrontEndAction frontEnd = FrontEndAction::None;
};

// Does what the command does to the game, through the game's one door, and
// says what is left to the front end. While the level end runs only leaving
// and the view are taken. A menu choice also ends any tap in progress.
CommandOutcome runCommand(Game& game, int32_t number);

// Whether a front-end action opens a dialog that holds the game until
// informationClosed: About, Instructions, High Scores and How to Play.
bool opensInformation(FrontEndAction action);

// About, Instructions, High Scores or How to Play has been closed: the game
// goes on.
void informationClosed(Game& game);

// Gives the game what a play key asks for; false for a key that is none, or
// when the game took nothing (runPlayAction).
bool runPlayKey(Game& game, const char* key);

}  // namespace sk
