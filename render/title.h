// The title screen with the high-score board, and the mark on the chosen
// level set when a game starts.
#pragma once

#include "render/resources.h"
#include "world/world.h"

namespace sk {

// Colour of a board row by the level its entry reached.
Colour boardRowColour(int32_t levelIndex);

// The whole title screen onto the target: logo, the ten entries with
// shadowed texts, and the four set icons.
void drawTitleScreen(const DrawingResources& resources, const HighScoreTable& scores, Surface& target);

// The highlighted icon of set s on the spot of its normal icon.
void drawSetHighlight(const DrawingResources& resources, const World& world, Surface& target, int32_t set);

}  // namespace sk
