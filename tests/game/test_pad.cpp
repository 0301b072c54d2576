// The pad's one table and its reader: presses and held directions over
// time, the stick taken as the d-pad, what each button does in a game.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>

#include "game/pad.h"
#include "support/device_game.h"
#include "support/fake_services.h"

namespace sk {
namespace {

using test::FakeServices;

constexpr uint32_t A = padBit(PadButton::A);
constexpr uint32_t START = padBit(PadButton::Start);
constexpr uint32_t UP = padBit(PadButton::Up);
constexpr uint32_t LEFT = padBit(PadButton::Left);
constexpr uint32_t RIGHT = padBit(PadButton::Right);
constexpr uint32_t DOWN = padBit(PadButton::Down);

TEST(PadTable, OneRowAButtonInOrderWithDistinctNumbersOnEachSide) {
    std::set<int32_t> sdl;
    std::set<int32_t> standard;
    for (int32_t i = 0; i < PAD_BUTTON_COUNT; ++i) {
        const PadButtonInfo& info = PAD_BUTTONS[i];
        EXPECT_EQ(static_cast<int32_t>(info.button), i);
        EXPECT_TRUE(sdl.insert(info.sdlButton).second) << info.name;
        EXPECT_TRUE(standard.insert(info.standardButton).second) << info.name;
        EXPECT_FALSE(info.action != PlayAction::None && info.command != 0) << info.name << " does two things";
        EXPECT_NE(std::strlen(info.does), 0U) << info.name;
    }
}

// The numbers each side reads its pads by: SDL's game controller buttons
// on the desktop, the browser's standard layout on the page.
TEST(PadLayouts, EachSideNumbersTheButtonsAsItsOwnLayoutDoes) {
    struct Case {
        PadLayout layout;
        uint64_t raw;
        int32_t stickX, stickY;
        uint32_t held;
    };
    const auto bit = [](int32_t n) { return uint64_t{1} << n; };
    const uint32_t B = padBit(PadButton::B);
    const uint32_t BACK = padBit(PadButton::Back);
    const uint32_t LB = padBit(PadButton::LeftShoulder);
    const uint32_t RB = padBit(PadButton::RightShoulder);
    const Case cases[] = {
        {PadLayout::Sdl, bit(0), 0, 0, A},
        {PadLayout::Sdl, bit(1), 0, 0, B},
        {PadLayout::Sdl, bit(2) | bit(3) | bit(5), 0, 0, 0},  // X, Y and the guide do nothing
        {PadLayout::Sdl, bit(4) | bit(6), 0, 0, BACK | START},
        {PadLayout::Sdl, bit(9) | bit(10), 0, 0, LB | RB},
        {PadLayout::Sdl, bit(11) | bit(12) | bit(13) | bit(14), 0, 0, UP | DOWN | LEFT | RIGHT},
        {PadLayout::Sdl, bit(63), 0, 0, 0},
        {PadLayout::Sdl, bit(0), 0, 32767, A | DOWN},
        {PadLayout::Sdl, bit(13), STICK_FULL, 0, LEFT | RIGHT},
        {PadLayout::Standard, bit(0) | bit(1), 0, 0, A | B},
        {PadLayout::Standard, bit(4) | bit(5), 0, 0, LB | RB},
        {PadLayout::Standard, bit(8) | bit(9), 0, 0, BACK | START},
        {PadLayout::Standard, bit(12) | bit(15), 0, 0, UP | RIGHT},
        {PadLayout::Standard, bit(6) | bit(7) | bit(16), 0, 0, 0},  // the triggers and the home button
    };
    for (const Case& c : cases) {
        EXPECT_EQ(padButtonsHeld(c.layout, c.raw, c.stickX, c.stickY), c.held)
            << (c.layout == PadLayout::Sdl ? "SDL " : "standard ") << std::hex << c.raw;
    }
}

TEST(PadReader, PressesActOnceAndHeldDirectionsRepeat) {
    struct Look {
        uint32_t now;
        uint32_t held;
        uint32_t acting;
    };
    const Look looks[] = {
        {0, 0, 0},
        {16, A, A},  // pressed
        {32, A, 0},  // held: a press acts once
        {48, 0, 0},  // let go
        {64, A | START, A | START},
        {80, RIGHT, RIGHT},  // A and Start let go, a direction pressed
        {80 + PAD_REPEAT_DELAY_MS - 1, RIGHT, 0},
        {80 + PAD_REPEAT_DELAY_MS, RIGHT, RIGHT},  // held long enough: repeats
        {80 + PAD_REPEAT_DELAY_MS + PAD_REPEAT_MS - 1, RIGHT, 0},
        {80 + PAD_REPEAT_DELAY_MS + PAD_REPEAT_MS, RIGHT | DOWN, DOWN},              // a new direction acts at once
        {80 + PAD_REPEAT_DELAY_MS + PAD_REPEAT_MS + 1, RIGHT | DOWN | A, A},         // and starts the delay again
        {80 + 2 * PAD_REPEAT_DELAY_MS + PAD_REPEAT_MS, RIGHT | DOWN, RIGHT | DOWN},  // a diagonal repeats whole
        {1000, 0, 0},
        {1016, 1U << PAD_BUTTON_COUNT, 0},  // no button the table has
    };
    PadReader reader;
    for (const Look& look : looks) {
        EXPECT_EQ(padPresses(reader, look.held, look.now), look.acting) << "at " << look.now << " ms";
    }
}

TEST(PadReader, TheClockWrappingRoundKeepsTheRepeat) {
    PadReader reader;
    const uint32_t start = 0xffffffffU - 100;
    EXPECT_EQ(padPresses(reader, LEFT, start), LEFT);
    EXPECT_EQ(padPresses(reader, LEFT, start + 50), 0U);
    EXPECT_EQ(padPresses(reader, LEFT, start + PAD_REPEAT_DELAY_MS), LEFT);
}

TEST(PadStick, LeaningPastHalfWayIsTheDPad) {
    struct Case {
        int32_t x, y;
        uint32_t buttons;
    };
    const Case cases[] = {
        {0, 0, 0},
        {STICK_LEAN - 1, -(STICK_LEAN - 1), 0},  // the dead middle
        {STICK_LEAN, 0, RIGHT},
        {-STICK_LEAN, 0, LEFT},
        {0, -STICK_FULL, UP},
        {-32768, 32767, LEFT | DOWN},  // SDL's full range, one more to the left
        {1 << 30, -(1 << 30), RIGHT | UP},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stickButtons(c.x, c.y), c.buttons) << c.x << ", " << c.y;
    }
}

struct PadGameTest : testing::Test {
    void SetUp() override {
        test::setUpFloorGame(*game, services);
        game->cursor = CellCursor{true, 11, 11, 0};
    }

    FakeServices services;
    std::unique_ptr<Game> game = std::make_unique<Game>();
};

// Each button of the table in a game in play: what it left to the front
// end, and what it did to the game.
TEST_F(PadGameTest, EachButtonDoesWhatTheTableSays) {
    struct Case {
        PadButton button;
        int32_t command;
        int32_t cellX, cellY;
        int32_t selected;
        int32_t stopSigns;  // left in stock
    };
    const Case cases[] = {
        {PadButton::A, 0, 11, 11, StopSign, 2},
        {PadButton::B, 0, 11, 11, StopSign, 3},
        {PadButton::Back, CMD_ABORT, 11, 11, StopSign, 3},
        {PadButton::Start, CMD_PAUSE, 11, 11, StopSign, 3},
        {PadButton::LeftShoulder, 0, 11, 11, MakeFemale, 3},
        {PadButton::RightShoulder, 0, 11, 11, KillerRat, 3},
        {PadButton::Up, 0, 11, 10, StopSign, 3},
        {PadButton::Down, 0, 11, 12, StopSign, 3},
        {PadButton::Left, 0, 10, 11, StopSign, 3},
        {PadButton::Right, 0, 12, 11, StopSign, 3},
    };
    for (const Case& c : cases) {
        SetUp();
        game->world.stock.counts[StopSign] = 3;
        game->world.state.selectedKind = StopSign;
        EXPECT_EQ(runPadButton(*game, c.button), c.command) << PAD_BUTTONS[static_cast<int32_t>(c.button)].name;
        EXPECT_EQ(game->cursor.cellX, c.cellX);
        EXPECT_EQ(game->cursor.cellY, c.cellY);
        EXPECT_EQ(game->world.state.selectedKind, c.selected);
        EXPECT_EQ(game->world.stock.counts[StopSign], c.stopSigns);
    }
}

TEST_F(PadGameTest, OnTheTitleScreenStartBeginsTheMarkedSet) {
    game->world.state.idle = 1;
    game->world.state.halted = 1;
    game->cursor = CellCursor{true, 0, 0, 1};
    EXPECT_EQ(runPadButton(*game, PadButton::Start), 0);
    EXPECT_EQ(game->flow.startingSet, 1);
    EXPECT_EQ(runPadButton(*game, static_cast<PadButton>(PAD_BUTTON_COUNT)), 0) << "no such button";
}

}  // namespace
}  // namespace sk
