// A replay shown in the window at its own pace: the window's timer runs the
// ticks and the replay's lines go in before the tick they were recorded
// before. The player's game input is kept off the game; pausing, the sound,
// aborting and closing still work.
#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <vector>

#include "game/game.h"
#include "game/script.h"

namespace sk {

class GameWindow;

class WindowReplay final : public QObject, public GameObserver {
public:
    // Takes the game's first observer place.
    WindowReplay(GameWindow& window, Game& game, std::vector<ScriptLine> lines);
    ~WindowReplay() override;

    // Whether every line has been played.
    bool finished() const { return next_ >= lines_.size() || ended_; }

    void beforeTick(Game& game) override;
    void tickRan(const Game& game) override;
    bool admits(const GameInput& input) override;

private:
    // Plays the lines due before the next tick.
    void feedDue();
    // Between ticks, and while no tick runs: the lines due, and the window
    // brought in step with what they did.
    void poll();

    GameWindow& window_;
    Game& game_;
    std::vector<ScriptLine> lines_;
    size_t next_ = 0;
    int64_t ticksRun_ = 0;
    bool feeding_ = false;
    bool ended_ = false;
    QTimer poll_;
};

}  // namespace sk
