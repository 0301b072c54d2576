// One way to make a ready game: every front end, tool and benchmark says
// what it wants in a GameSetup and gets the same records in the same order,
// so that a window, a page and a headless run of one seed start alike.
#pragma once

#include <cstdint>
#include <string>

#include "game/game.h"
#include "render/surface.h"
#include "world/services.h"

namespace sk {

// The largest client area either way, in game pixels.
constexpr int32_t LARGEST_CLIENT = 640;
// Rows a device's screen keeps for its task bar.
constexpr int32_t TASK_BAR_ROWS = 26;
// Rows of a menu bar the front end draws itself (the page's), and of a
// headless run's.
constexpr int32_t MENU_BAR_ROWS = 26;

// What the drawing needs before the first picture.
enum class SetupDrawing : int32_t {
    Pictures,  // the sheets, tilesets and glyphs and every surface: a run that shows or saves pictures
    Surfaces,  // the surfaces alone: a run that draws no frame
    Kept,  // the resources and the client surface the game already holds (made beside a window, or kept across runs)
};

// Which of the player's files the game starts from.
enum class SetupFiles : int32_t {
    None,              // neither: the sound as the records leave it
    Scores,            // the high-score table; the sound on, as with no options file
    ScoresAndOptions,  // the table and the options file, as a player's game starts
};

// Where the game stands once it is set up.
enum class SetupStart : int32_t {
    Nothing,      // records reset, nothing started: a replay or a script starts it
    TitleScreen,  // idle and halted, the first object chosen, the clocks at 0
    Set,          // a game in set `startAt`
    Level,        // a game at level `startAt`, with its set's multiplier
};

struct GameSetup {
    Services* services = nullptr;
    std::string programDirectory;  // the data files; ends with a separator
    std::string scoresDirectory;   // empty: beside the data
    std::string optionsDirectory;  // empty: beside the data
    int32_t clientWidth = 640;
    int32_t clientHeight = 640;
    int32_t viewHeight = 0;  // 0: the client's height
    int32_t commandBarHeight = MENU_BAR_ROWS;
    Colour clientFill = COLOUR_BLACK;  // a window's client starts grey, a headless run's black
    SetupDrawing drawing = SetupDrawing::Pictures;
    // A player plays the game: it is kept in the save file.
    bool keepsGame = false;
    // A replay is watched: the player's files are read, never written.
    bool watched = false;
    SetupFiles files = SetupFiles::None;
    SetupStart start = SetupStart::Nothing;
    int32_t startAt = 0;  // the set or level of Set and Level
    // A level pack to play instead of level.lvl (not kept: the game holds a
    // copy), and the file it came from; null for the shipped mazes.
    const LevelPack* levels = nullptr;
    std::string levelsPath;
};

// Sets the game up as `setup` says. False when the level library cannot be
// loaded (its loader has told the services why; a pack given is always
// taken): the records, the folders
// and the drawing are ready then, but nothing after the library is.
bool setUpGame(Game& game, const GameSetup& setup);

}  // namespace sk
