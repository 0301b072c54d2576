// Scripted input for headless runs: one action per line, each run just
// before a numbered timer event. A line is an input of the game (see
// game/input.h); a tap enters where the pen's taps do, as a world point.
//
//   # comment
//   <n> select <kind>          kind 0..7 or bomb, gas, nuclear, poison,
//                              male, female, stop, killer
//   <n> tap <worldX> <worldY>  a whole pen gesture on that world point
//   <n> pause                  the pause command (pause or resume)
//   <n> abort                  the abort command (its question is answered
//                              by the front end that runs the script)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/input.h"

namespace sk {

enum class ScriptAction { Select, Tap, Pause, Abort };

struct ScriptLine {
    int64_t event;  // timer event, counted from 1
    ScriptAction action;
    int32_t a;  // kind, or world x
    int32_t b;  // world y
};

// Parses a script into lines ordered by event (lines of one event keep their
// order). Returns an empty string, or "line N: problem".
std::string parseScript(const std::string& text, std::vector<ScriptLine>& lines);

// The game input of a line.
GameInput inputOf(const ScriptLine& line);

}  // namespace sk
