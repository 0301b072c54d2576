// The numbers of the menu's commands. The window's menu and the page's menu
// bar (which sends them from its script) must agree on them.
#pragma once

#include <cstdint>

namespace sk {

enum Command : int32_t {
    CMD_GRASS = 210,
    CMD_DESERT = 211,
    CMD_ICE = 212,
    CMD_HELL = 213,
    CMD_RESUME = 214,
    CMD_EDIT_PACK = 215,
    CMD_OPEN_PACK = 216,
    CMD_ABORT = 220,
    CMD_EXIT = 221,
    CMD_HIGH_SCORES = 222,
    CMD_SOUND = 300,
    CMD_PAUSE = 301,
    CMD_MARKED_RATS = 302,
    CMD_ZOOM_IN = 400,
    CMD_ZOOM_OUT = 401,
    CMD_ACTUAL_SIZE = 402,
    CMD_FULL_SCREEN = 403,
    CMD_FILL_SCREEN = 404,
    // The replay viewer's own: the pace of the viewing, never the game.
    CMD_REPLAY_FASTER = 500,
    CMD_REPLAY_SLOWER = 501,
    CMD_REPLAY_PAUSE = 502,
    CMD_REPLAY_STEP = 503,
    CMD_ABOUT = 40004,
    CMD_INSTRUCTIONS = 40005,
    CMD_HOW_TO_PLAY = 40006,
};

}  // namespace sk
