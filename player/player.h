// The computer player. It reads only what the screen shows a player (the
// maze, where the rats are and of which sex, the objects down and the stock)
// and plays only through applyInput, as a player's pen and menu do: it picks
// a panel slot, scrolls the view to where it wants to act and taps a world
// point inside the view.
#pragma once

#include <cstdint>
#include <memory>

#include "game/game.h"
#include "game/input.h"

namespace sk {

// What the player does before one tick.
struct PlayerMoves {
    static constexpr int32_t MOST = 3;  // a scroll, a selection and a tap
    int32_t count = 0;
    GameInput inputs[MOST];
};

// What the player has made of the screen; made once, so that thinking
// allocates nothing.
struct PlayerSight;

class ComputerPlayer final : public GameObserver {
public:
    ComputerPlayer();
    ~ComputerPlayer() override;
    ComputerPlayer(const ComputerPlayer&) = delete;
    ComputerPlayer& operator=(const ComputerPlayer&) = delete;

    // Decides the moves before the next tick from what is shown. Const: the
    // world is only looked at.
    PlayerMoves decide(const World& world, int32_t commandBarHeight);

    // Plays the moves decided through the one door.
    void beforeTick(Game& game) override;

private:
    std::unique_ptr<PlayerSight> sight_;
};

}  // namespace sk
