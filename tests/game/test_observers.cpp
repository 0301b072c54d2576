/*
 * Checks how a game keeps its observers. Each Listener adds its letter to one shared string, so
 * the string left by an input spells out who heard it and in what order. Three observers fill the
 * places, adding one again takes no second place, and a freed place is filled before the end of
 * the row.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/game.h"
#include "game/input.h"
#include "support/fake_services.h"

namespace sk {
namespace {

// Writes its letter into a shared log for every input it hears.
struct Listener final : GameObserver {
    Listener(char letter, std::string& log) : letter(letter), log(log) {}
    void inputApplied(const GameInput&, bool) override { log += letter; }
    char letter;
    std::string& log;
};

TEST(ObserverTest, ObserversHearInTheOrderAddedUntilTakenAway) {
    test::FakeServices services;
    auto game = std::make_unique<Game>();
    initGame(*game, services, "/nonexistent/");
    std::string log;
    Listener a('a', log), b('b', log), c('c', log), d('d', log);
    // Empties the log first, so the string returned holds the letters of this one input.
    const auto hear = [&] {
        log.clear();
        applyInput(*game, GameInput{InputKind::ToggleSound});
        return log;
    };

    ASSERT_TRUE(addObserver(*game, &a));
    ASSERT_TRUE(addObserver(*game, &b));
    EXPECT_TRUE(addObserver(*game, &a)) << "already there";
    ASSERT_TRUE(addObserver(*game, &c));
    EXPECT_EQ(hear(), "abc");
    EXPECT_FALSE(addObserver(*game, &d)) << "no place left";
    EXPECT_EQ(hear(), "abc");

    removeObserver(*game, &b);
    EXPECT_EQ(hear(), "ac");
    removeObserver(*game, &b);  // not there: nothing
    ASSERT_TRUE(addObserver(*game, &d));
    // d sits between a and c because b's place stayed open in the middle.
    EXPECT_EQ(hear(), "adc") << "the freed place is taken";
    for (Listener* each : {&a, &c, &d}) {
        removeObserver(*game, each);
    }
    EXPECT_EQ(hear(), "");
}

}  // namespace
}  // namespace sk
