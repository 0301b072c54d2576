// The one aggregate that owns every record of a run, and the game tick that
// drives it. Shared by the window and by headless runs; no widgets here.
#pragma once

#include <string>

#include "world/tick.h"
#include "world/world.h"

namespace sk {

constexpr int32_t LEVEL_SET_COUNT = 4;

struct Game {
    World world;
    HighScoreTable scores;
    std::string programDirectory;  // ends with a separator
};

// What one timer event did, for the census of headless runs.
struct TickReport {
    bool ran;
    Census census;
    Outcome outcome;
};

// Start-up state of the records, before anything is loaded.
void initGame(Game& game, Services& services, std::string programDirectory);

// Starts a game in level set 0..3: its first level and its multiplier.
void startGame(Game& game, int32_t levelSet);

// One timer event of the running game.
TickReport gameTick(Game& game);

}  // namespace sk
