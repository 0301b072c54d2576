// The texts of the game's dialogs and boxes, in one place for the window's
// dialogs and the page's (whose copies are generated from these).
#pragma once

#include "world/world.h"

namespace sk {

constexpr const char* ABOUT_CAPTION = "About Skurrow";
constexpr const char* ABOUT_TITLE = "PocketSkurrow 1.0a";
constexpr const char* ABOUT_CREDITS[] = {
    "Code by the rat team",
    "Art drawn pixel by pixel",
    "Sounds synthesised",
};
constexpr const char* ABOUT_NOTICE = "Keep the maze clear:\nrats never stop breeding!";

constexpr const char* INSTRUCTIONS_CAPTION = "Instructions";
constexpr const char* INSTRUCTIONS_INTRO =
    "Kill all the rats before they mate and overrun the maze by placing objects in their paths.";
constexpr const char* INSTRUCTIONS_YOU_CAN_USE = "You can use:";
// What the Instructions say of each object, in the panel's order.
constexpr const char* INSTRUCTIONS_OBJECTS[OBJECT_KINDS] = {
    "Bombs which explode",
    "Gas which chokes them",
    "Nuclear waste to sterilize them",
    "Poison",
    "Change their gender to male",
    "Change their gender to female",
    "Stop signs to block their paths",
    "Killer rats which eat them",
};

constexpr const char* LOSE_CAPTION = "We win!";
constexpr const char* LOSE_TEXT = "You have been overrun!";
constexpr const char* NAME_CAPTION = "Good Score!";
constexpr const char* NAME_PROMPT = "Please enter your name:";
constexpr const char* OK_TEXT = "OK";

}  // namespace sk
