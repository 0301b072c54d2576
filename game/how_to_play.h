// The How to Play pages: what a new player needs, in sections with
// pictures from the game's own sheets, and the keys listed from the command
// table, so that both front ends show the same help and it cannot fall
// behind the keys the game takes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/resources.h"

namespace sk {

constexpr const char* HOW_TO_PLAY_CAPTION = "How to Play";
// How many screen pixels a sprite's pixel takes in the help.
constexpr int32_t HELP_PICTURE_SCALE = 2;

// A sprite of a sheet: its top-left corner and that of its mask, whose black
// pixels are the sprite's and white ones let the page show through.
struct HelpPicture {
    Sheet sheet;
    int32_t x;
    int32_t y;
    int32_t maskY;
    const char* caption;  // what it shows; null: nothing under it
};

constexpr int32_t HELP_PICTURES = OBJECT_KINDS;

struct HelpSection {
    const char* title;
    std::string text;  // paragraphs split by "\n\n"
    HelpPicture pictures[HELP_PICTURES];
    int32_t pictureCount;
};

// The sections in reading order, before the keys and the gamepad.
std::vector<HelpSection> howToPlaySections();

// One line of the keys: what the keys do, and the keys as the menus show
// them ("Ctrl+1, F2, Ctrl+N").
struct HelpKey {
    std::string keys;
    std::string action;
};

// Every key the game takes: the menu commands that have keys, in menu order,
// then the play keys grouped (the slot keys, the arrows). `onPage` leaves
// out the commands the page does not offer.
std::vector<HelpKey> howToPlayKeys(bool onPage = false);

// A gamepad's buttons and what they do.
struct HelpButton {
    const char* button;
    const char* action;
};
std::vector<HelpButton> howToPlayButtons();

// The titles of the closing sections.
constexpr const char* HELP_KEYS_TITLE = "Keys";
constexpr const char* HELP_BUTTONS_TITLE = "Gamepad";

}  // namespace sk
