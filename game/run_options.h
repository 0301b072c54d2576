// The values a run is started with, checked once for both front ends: the
// desktop reads them from its command line, the page from its address, and
// both refuse the same values with the same words and exit code 2.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/script.h"

namespace sk {

// A whole-number option: its name on the desktop's command line (without
// the dashes) and the values it takes.
struct NumberOption {
    const char* name;
    int64_t low;
    int64_t high;
};

constexpr NumberOption SEED_OPTION{"seed", 0, UINT32_MAX};
constexpr NumberOption SET_OPTION{"set", 0, 3};
constexpr NumberOption LEVEL_OPTION{"level", 0, 39};
constexpr NumberOption TICKS_OPTION{"ticks", 0, INT64_MAX};
constexpr NumberOption TICK_MS_OPTION{"tick-ms", 1, 60000};
constexpr NumberOption SCALE_OPTION{"scale", 1, 8};

// Reads `text` as a whole number of the option: decimal digits after an
// optional minus sign, within its range. Empty when it is one, with the
// number in `value`; else the line refusing it.
std::string readNumberOption(const NumberOption& option, std::string_view text, int64_t& value);

// The largest screen side --screen takes.
constexpr int64_t LARGEST_SCREEN_SIDE = 100000;

// Rows the picture needs below the command bar: the level end's box is
// centred on the client, and with its shadow (64 rows on either side of
// the centre) it must stay clear of the panel (26 rows) both ways. The
// minimap, the gauge and the pause box fit in less.
constexpr int32_t SMALLEST_FRAME_ROWS = 2 * (64 + 26);
// Columns the picture needs: the panel's eight slots, 30 columns each.
constexpr int32_t SMALLEST_CLIENT_WIDTH = 8 * 30;

// Why a client of `width` x `height` with a command bar `bar` rows high
// cannot hold the picture's parts, or an empty string.
std::string clientSizeProblem(int64_t width, int64_t height, int64_t bar);

// Reads --screen WxH, the device screen a window or a run is fitted to: it
// must leave a client that holds the picture below the task bar and the
// menu bar (26 rows each). Empty when it does, with the sides in `width`
// and `height`; else the line refusing it.
constexpr int64_t SMALLEST_SCREEN_WIDTH = SMALLEST_CLIENT_WIDTH;
constexpr int64_t SMALLEST_SCREEN_HEIGHT = 26 + 26 + SMALLEST_FRAME_ROWS;
std::string readScreenOption(std::string_view text, int32_t& width, int32_t& height);

// What would change a replayed game if it were given beside the replay
// `recorded`: the seed, where to start and the computer player, and the
// screen when the replay names its own client (the recorded view bounds
// its scrolling). `given` holds the names of the options or parameters
// given, as the desktop's command line names them without the dashes.
// Empty when the replay may play, else the line refusing what was given,
// each named once in one order whatever order they came in.
std::string replayChangesProblem(const ReplayHeader& recorded, const std::vector<std::string>& given);

}  // namespace sk
