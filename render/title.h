// The title screen with the high-score board, and the mark on the chosen
// level set when a game starts.
#pragma once

#include "render/resources.h"
#include "world/world.h"

namespace sk {

// Colour of a board row by the level its entry reached.
Colour boardRowColour(int32_t levelIndex);

// What a new player is told to do; shown where the board and the set icons
// leave room for it.
constexpr const char* TITLE_PROMPT = "Click a maze set to start";

// Where the prompt goes on a title screen of w x h, between the board's last
// row and the icons; an empty rectangle when there is no room (the device's
// small screens).
Rect titlePromptRect(int32_t w, int32_t h);

// The whole title screen onto the target: logo, the ten entries with
// shadowed texts, the prompt and the four set icons. A saved game's line,
// when given, takes the prompt's place, or the logo's on a screen with no
// room for the prompt.
void drawTitleScreen(const DrawingResources& resources, const HighScoreTable& scores, Surface& target,
                     const char* resumeLine = nullptr);

// The highlighted icon of set s on the spot of its normal icon.
void drawSetHighlight(const DrawingResources& resources, const World& world, Surface& target, int32_t set);

}  // namespace sk
