// The values both front ends take to start a run, at the edges of what
// each takes: the page refuses exactly what the command line refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/run_options.h"

namespace sk {
namespace {

// Rows sit in pairs at a range's edge: 4294967295 is UINT32_MAX and is taken, 4294967296 is one
// more and is refused. The tick count 9223372036854775808 is one past INT64_MAX, so the reader has
// to notice overflow before it stores a result.
TEST(RunOptions, NumbersAreDigitsWithinTheirRange) {
    const struct {
        const NumberOption& option;
        const char* text;
        bool taken;
        int64_t value;
    } cases[] = {
        {SEED_OPTION, "0", true, 0},
        {SEED_OPTION, "4294967295", true, UINT32_MAX},
        {SEED_OPTION, "4294967296", false, 0},
        {SEED_OPTION, "abc", false, 0},  // not read as 0
        {SEED_OPTION, "", false, 0},
        {SEED_OPTION, "+5", false, 0},
        {SEED_OPTION, " 5", false, 0},
        {SEED_OPTION, "5 ", false, 0},
        {SEED_OPTION, "5.0", false, 0},
        {SEED_OPTION, "0x10", false, 0},
        {SET_OPTION, "3", true, 3},
        {SET_OPTION, "9", false, 0},  // not played as the last set
        {SET_OPTION, "-1", false, 0},
        {TICKS_OPTION, "9223372036854775807", true, INT64_MAX},
        {TICKS_OPTION, "9223372036854775808", false, 0},
        {TICKS_OPTION, "1e3", false, 0},
        {LEVEL_OPTION, "39", true, 39},
        {LEVEL_OPTION, "40", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option.name) + " '" + c.text + "'");
        // Starts at -7, a value no row expects, so a taken row passes only when readNumberOption
        // really stored its result. Starting at 0 would hide a missing store in the rows that
        // expect 0.
        int64_t value = -7;
        const std::string problem = readNumberOption(c.option, c.text, value);
        EXPECT_EQ(problem.empty(), c.taken) << problem;
        if (c.taken) {
            EXPECT_EQ(value, c.value);
        } else {
            // The range in the message comes from the option's own low and high, so a changed
            // limit alters this expectation by itself, while the edge rows above must be moved by
            // hand.
            EXPECT_EQ(problem, "bad value '" + std::string(c.text) + "' for --" + c.option.name + " (expected " +
                                   std::to_string(c.option.low) + ".." + std::to_string(c.option.high) + ")");
        }
    }
}

// The edges are tried one short and one over: 239 columns, 231 rows and 100001 columns are
// refused. The other refused rows break the WxH form with a missing number, a capital X, a third
// number or a sign.
TEST(RunOptions, AScreenMustLeaveRoomForEveryPartOfThePicture) {
    const struct {
        const char* text;
        bool taken;
    } cases[] = {
        {"240x320", true},                         // the device
        {"240x232", true},                         // the fewest rows
        {"100000x100000", true}, {"1x27", false},  // a client of 1 x 1
        {"239x320", false},      {"240x231", false}, {"100001x320", false}, {"240x", false},
        {"x320", false},         {"240X320", false}, {"240x320x1", false},  {"-240x320", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int32_t width = 0;
        int32_t height = 0;
        const std::string problem = readScreenOption(c.text, width, height);
        EXPECT_EQ(problem.empty(), c.taken) << problem;
        if (!c.taken) {
            // The limits are spelt out here as plain text, so a change to the smallest or largest
            // screen must be made in this string too.
            EXPECT_EQ(problem, "bad value '" + std::string(c.text) +
                                   "' for --screen (expected WxH, W 240..100000, H 232..100000)");
        }
    }
    int32_t width = 0;
    int32_t height = 0;
    // Width and height differ, so a reader that stored them the wrong way round would fail here.
    ASSERT_EQ(readScreenOption("320x346", width, height), "");
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 346);
}

// The height that counts is what the bar leaves: with a bar of 26, a height of 206 leaves 180 rows
// and holds, while 205 leaves 179 and does not. Width holds at 240 and 640 and fails one step
// outside either.
TEST(RunOptions, AClientMustHoldThePanelAndTheLevelEndBelowItsBar) {
    const struct {
        int64_t width, height, bar;
        bool holds;
    } cases[] = {
        {240, 294, 26, true},  // the device's
        {640, 640, 26, true},  {240, 206, 26, true},  {240, 205, 26, false},
        {239, 294, 26, false}, {641, 640, 26, false}, {640, 640, 1000, false},  // the bar taller than the client
        {640, 640, -1, false}, {1, 1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " bar " + std::to_string(c.bar));
        EXPECT_EQ(clientSizeProblem(c.width, c.height, c.bar).empty(), c.holds);
    }
}

TEST(RunOptions, AReplayRefusesWhatWouldChangeItsGame) {
    ReplayHeader replay;
    replay.replay = true;
    // Copied once the replay flag is set, so this header is a replay too and differs only in
    // having a recorded client size, which is what makes --screen a change.
    ReplayHeader sized = replay;
    sized.hasClient = true;
    const std::string changes = " would change the replayed game: a replay plays as it was recorded";
    const struct {
        const ReplayHeader& header;
        std::vector<std::string> given;
        std::string refused;  // empty: taken
    } cases[] = {
        {replay, {"ticks", "census", "tick-ms", "data-dir", "levels"}, ""},
        {replay, {"set", "ticks", "seed", "seed"}, "--seed, --set" + changes},  // named once, in one order
        {replay, {"autoplay", "level"}, "--level, --autoplay" + changes},
        {replay, {"screen"}, ""},  // plays on any screen
        {sized, {"screen"}, "--screen" + changes},
        {ReplayHeader{}, {"seed", "set", "level", "autoplay", "screen"}, ""},  // a plain script
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused);
        EXPECT_EQ(replayChangesProblem(c.header, c.given), c.refused);
    }
}

}  // namespace
}  // namespace sk
