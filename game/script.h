// Scripted input for headless runs, and replays of recorded games: one input
// per line, each run just before a numbered timer event. A line is an input
// of the game (see game/input.h); a tap enters where the pen's taps do, as a
// world point.
//
//   # comment
//   <n> select <kind>          kind 0..7 or bomb, gas, nuclear, poison,
//                              male, female, stop, killer; none for a press
//                              on the panel beside every slot
//   <n> tap <worldX> <worldY>  a whole pen gesture on that world point
//   <n> pause                  the pause command (pause or resume)
//   <n> abort                  the abort command (in a plain script its
//                              question is answered by the front end)
//   <n> start <set>            set 0..3 or grass, desert, ice, hell, chosen
//                              on the title screen
//   <n> scroll <dx> <dy>       a drag moving the view by (dx, dy)
//   <n> view <x> <y>           a minimap press moving the view to (x, y)
//   <n> sound                  the sound switch
//   <n> answer <what>          ok, yes, no or noname: the answer to the
//                              question the game asks
//   <n> name [<text>]          the name typed for a new high score, UTF-8
//                              with %XX for spaces, '%', '#' and controls
//   <n> end                    where a recording stopped
//
// A replay is a script that starts with a header of comment lines:
//
//   # skurrow replay 1         the format; a newer one is refused
//   # seed <n>                 the seed of the recorded game (a replay
//                              without it is refused)
//   # tick-ms <n>              the timer period it was played at
//   # program <version>        the program that recorded it
//   # client <w> <h> <bar>     its client area and command bar height
//
// In a replay, <n> counts the ticks that ran: a line tagged n ran before the
// n-th tick that moved the game, so time spent paused, in a dialog or in a
// level end does not shift it. Its lines are in order and it closes with an
// end line, so that a cut-off file is told from a whole one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/input.h"

namespace sk {

// The newest replay format this program reads and the one it writes.
constexpr int32_t REPLAY_FORMAT = 1;

enum class ScriptAction { Select, Tap, Pause, Abort, Start, ScrollBy, ScrollTo, Sound, Answer, Name, End };

struct ScriptLine {
    int64_t event;  // timer event, counted from 1
    ScriptAction action;
    int32_t a;  // kind, set, answer, or x
    int32_t b;  // y
    int32_t nameLength = 0;  // with Name: units of `name`
    char16_t name[NAME_MAX_UNITS] = {};
};

// What a replay's header says; `replay` is false for a plain script.
struct ReplayHeader {
    bool replay = false;
    int32_t format = 0;
    bool hasSeed = false;
    uint32_t seed = 0;
    int32_t tickMs = TICK_MS;
    std::string program;
    bool hasClient = false;
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    int32_t commandBarHeight = 0;
    // The ID of the level pack the game was played on (libraryId's 16 hex
    // digits); empty for the shipped mazes.
    std::string levels;
};

// A whole script or replay as read from a text buffer.
struct ParsedScript {
    ReplayHeader header;
    std::vector<ScriptLine> lines;  // ordered by event
    std::string error;              // "line N: problem", or empty
    int32_t errorLine = 0;          // the N of the error, 0 when none
};

// Parses the text of a script or a replay. Touches no file, so that any
// buffer (a file's bytes, a fuzzer's) can be given.
ParsedScript parseScriptText(std::string_view text);

// Parses a script into lines ordered by event (lines of one event keep their
// order). Returns an empty string, or "line N: problem".
std::string parseScript(const std::string& text, std::vector<ScriptLine>& lines);

// The game input of a line (End has none: it gives a Pause, never applied).
GameInput inputOf(const ScriptLine& line);

// The line of an input run before `event`, as a replay writes it.
ScriptLine scriptLineOf(const GameInput& input, int64_t event);

// The replay header's comment lines, and one line of a replay's body; each
// text ends with a newline.
std::string formatReplayHeader(const ReplayHeader& header);
std::string formatScriptLine(const ScriptLine& line);

// The same line written into `buffer` (with its newline and a terminating
// zero), allocating nothing, as a recording during play needs; a name line
// is written only when it fits. Returns the length, or 0 when it does not
// fit.
int32_t formatScriptLineInto(const ScriptLine& line, char* buffer, int32_t size);

// UTF-16 units as one word of a script: UTF-8, with what would end or split
// the word escaped as %XX. A lone surrogate (which no UTF-8 can hold)
// becomes U+FFFD.
std::string nameWord(const char16_t* name, int32_t length);

// Whether the game's question is to be left to this line.
inline bool answersQuestion(const ScriptLine& line) {
    return line.action == ScriptAction::Answer || line.action == ScriptAction::Name;
}

}  // namespace sk
