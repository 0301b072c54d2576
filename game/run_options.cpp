/*
 * Checks the values a run is started with and words each refusal. The functions here return an
 * empty string for a value that may be used and otherwise a finished line for the user, so a
 * caller tests for emptiness before it touches the result. Numbers from the options and from the
 * screen size go through wholeNumber, which does the parsing and the range check in one place.
 */
#include "game/run_options.h"

#include <algorithm>
#include <charconv>

#include "game/game.h"
#include "game/setup.h"
#include "render/layout.h"

namespace sk {

// The header writes these sizes and limits out as plain numbers. The asserts tie them to the
// constants of the game and the layout, so a change on one side stops the build.
static_assert(SMALLEST_CLIENT_WIDTH == OBJECT_KINDS * PANEL_SLOT_WIDTH);
static_assert(SET_OPTION.high == LEVEL_SET_COUNT - 1 && LEVEL_OPTION.high == LEVEL_COUNT - 1);
static_assert(SMALLEST_SCREEN_HEIGHT == TASK_BAR_ROWS + MENU_BAR_ROWS + SMALLEST_FRAME_ROWS);

namespace {

bool wholeNumber(std::string_view text, int64_t low, int64_t high, int64_t& value) {
    // Digits alone, as a script's numbers: no sign but minus, no spaces.
    const char* end = text.data() + text.size();
    // from_chars stops at the first character that is no part of the number, so "12x" parses as 12
    // and is refused because stop falls short of end. A number too big for 64 bits sets error. One
    // that parses but is out of range, such as 70000 for tick-ms, is still left in value, so value
    // counts only after a true result.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end && value >= low && value <= high;
}

}  // namespace

std::string readNumberOption(const NumberOption& option, std::string_view text, int64_t& value) {
    if (wholeNumber(text, option.low, option.high, value)) {
        return {};
    }
    return "bad value '" + std::string(text) + "' for --" + option.name + " (expected " + std::to_string(option.low) +
           ".." + std::to_string(option.high) + ")";
}

std::string clientSizeProblem(int64_t width, int64_t height, int64_t bar) {
    // The bar comes off the height before the test: with a bar of 26 rows the client needs 206
    // rows, as 180 must remain below it.
    if (width < SMALLEST_CLIENT_WIDTH || width > LARGEST_CLIENT || bar < 0 || height - bar < SMALLEST_FRAME_ROWS) {
        return "a client of " + std::to_string(width) + " x " + std::to_string(height) + " with a bar of " +
               std::to_string(bar) + " rows cannot hold the picture (it needs " +
               std::to_string(SMALLEST_CLIENT_WIDTH) + ".." + std::to_string(LARGEST_CLIENT) + " columns and " +
               std::to_string(SMALLEST_FRAME_ROWS) + " rows below the bar)";
    }
    return {};
}

std::string readScreenOption(std::string_view text, int32_t& width, int32_t& height) {
    const size_t x = text.find('x');
    int64_t w = 0;
    int64_t h = 0;
    // The split is at the first x, so in "800x600x2" the second half is "600x2", which fails as a
    // number. The locals keep width and height untouched until both sides pass, and the upper
    // limit of 100000 makes the casts lossless.
    if (x != std::string_view::npos && wholeNumber(text.substr(0, x), SMALLEST_SCREEN_WIDTH, LARGEST_SCREEN_SIDE, w) &&
        wholeNumber(text.substr(x + 1), SMALLEST_SCREEN_HEIGHT, LARGEST_SCREEN_SIDE, h)) {
        width = static_cast<int32_t>(w);
        height = static_cast<int32_t>(h);
        return {};
    }
    const std::string largest = std::to_string(LARGEST_SCREEN_SIDE);
    return "bad value '" + std::string(text) + "' for --screen (expected WxH, W " +
           std::to_string(SMALLEST_SCREEN_WIDTH) + ".." + largest + ", H " + std::to_string(SMALLEST_SCREEN_HEIGHT) +
           ".." + largest + ")";
}

std::string replayChangesProblem(const ReplayHeader& recorded, const std::vector<std::string>& given) {
    if (!recorded.replay) {
        return {};
    }
    std::string named;
    // The loop runs over this list and not over given, which fixes the order and drops repeats:
    // level, seed, level comes out as "--seed, --level".
    for (const char* name : {SEED_OPTION.name, SET_OPTION.name, LEVEL_OPTION.name, "autoplay", "screen"}) {
        if (std::string_view(name) == "screen" && !recorded.hasClient) {
            continue;  // a replay of no client size plays on any screen
        }
        if (std::find(given.begin(), given.end(), name) != given.end()) {
            named += (named.empty() ? "--" : ", --") + std::string(name);
        }
    }
    return named.empty() ? std::string() : named + " would change the replayed game: a replay plays as it was recorded";
}

}  // namespace sk
