// Recording a game as a replay (the script format of game/script.h with a
// header): every input that reaches the game, each tagged with the tick it
// ran before.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/game.h"
#include "game/script.h"

namespace sk {

// Watches a game and hands each finished line of its replay to `write`.
// Inputs the game turned away changed nothing and are written as comments,
// so that a playback, which never meets the holds they met, cannot take them.
class ReplayRecorder : public GameObserver {
public:
    // Writes the header at once.
    void begin(const ReplayHeader& header);
    // Writes the end line; nothing is written after it.
    void finish();

    void tickRan(const Game& game) override;
    void inputApplied(const GameInput& input, bool taken) override;

    // The tag the next input gets: the number of the tick it runs before.
    int64_t nextEvent() const { return ticksRun_ + 1; }

protected:
    // Called during play: an implementation should not allocate.
    virtual void write(std::string_view text) = 0;

private:
    int64_t ticksRun_ = 0;
    bool finished_ = false;
};

// A recorder that keeps the replay in memory.
class TextRecorder final : public ReplayRecorder {
public:
    const std::string& text() const { return text_; }

protected:
    void write(std::string_view text) override { text_ += text; }

private:
    std::string text_;
};

}  // namespace sk
