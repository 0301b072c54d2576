// What the player sees, drawn from the game's state at any moment: the
// title screen with a lit set icon, or the play field as the last tick left
// it, with the level-end box or the pause box over it. Front ends call
// composeClient whenever they are about to show the client surface; the game
// itself never draws.
#pragma once

#include "game/game.h"

namespace sk {

// Notes what the tick that just ran shows (called by gameTick once its rules
// have run), and takes the minimap's dots when they are due.
void recordShownTick(Game& game);

// Draws the whole client picture into game.client from the game's state.
// Rebuilds the level picture and the minimap only when the state they show
// has changed since they were last drawn.
void composeClient(Game& game);

// Forgets which level picture and minimap the drawing resources hold, as
// after a game is restored into them: the next composeClient redraws both.
void forgetDrawnPictures(DrawingResources& resources);

}  // namespace sk
