// The one aggregate that owns every record of a run, and the game tick that
// drives it. Shared by the window and by headless runs; no widgets here.
#pragma once

#include <string>

#include "render/resources.h"
#include "world/tick.h"
#include "world/world.h"

namespace sk {

constexpr int32_t LEVEL_SET_COUNT = 4;

struct Game {
    World world;
    HighScoreTable scores;
    std::string programDirectory;  // ends with a separator
    DrawingResources drawing;
    Surface client;                // what the window's client area shows
    int32_t commandBarHeight = 0;  // rows of the client area under the menu bar
};

// What one timer event did, for the census of headless runs.
struct TickReport {
    bool ran = false;
    Census census{0, 0, 0};
    Outcome outcome = Outcome::Continue;
    int32_t level = 0;           // at the census, before the outcome
    int32_t score = 0;
    int32_t objects = 0;         // object slots in use
    int32_t clearedSeconds = 0;  // with Cleared: the time the level took
};

// Start-up state of the records, before anything is loaded.
void initGame(Game& game, Services& services, std::string programDirectory);

// Starts a game in level set 0..3: its first level and its multiplier.
void startGame(Game& game, int32_t levelSet);

// One timer event of the running game.
TickReport gameTick(Game& game);

}  // namespace sk
