// The services the game takes from its platform. The shell provides the Qt
// versions; headless runs and tests provide their own. Game logic reaches
// chance, time, sound and dialogs only through here.
#pragma once

#include <cstdint>
#include <random>

namespace sk {

enum class MessageButtons { Ok, YesNo };
enum class MessageIcon { None, Exclamation, Question };
enum class MessageAnswer { Ok, Yes, No };
enum class Dialog { About, Instructions, Lose, Name };

class Services {
public:
    virtual ~Services() = default;

    // A non-negative pseudo-random integer; every draw is fresh.
    virtual int32_t random() = 0;
    // Milliseconds since some fixed moment, wrapping as an unsigned count.
    virtual uint32_t tickCount() = 0;
    // Lets a few milliseconds pass inside a wait that holds the game, keeping
    // the window alive without handling game input.
    virtual void pauseBriefly() = 0;
    // Starts playing a sound file of the program directory; the newest sound
    // stops the one playing. A missing file is silent.
    virtual void playSound(const char* fileName) = 0;
    // A modal message box owned by the main window.
    virtual MessageAnswer messageBox(const char* text, const char* caption, MessageButtons buttons,
                                     MessageIcon icon) = 0;
    // Runs a modal dialog until it closes.
    virtual void runDialog(Dialog dialog) = 0;
};

// The game's own generator: non-negative 31-bit draws from a seed.
class SeededRandom {
public:
    explicit SeededRandom(uint32_t seed) : engine_(seed) {}
    int32_t next() { return static_cast<int32_t>(engine_() >> 1); }

private:
    std::mt19937 engine_;
};

// Every random choice of the game: a fresh draw, reduced modulo n.
inline int32_t randomBelow(Services& services, int32_t n) {
    return services.random() % n;
}

// Waits until the tick count reaches `target`, comparing as the unsigned
// count wraps.
inline void waitUntil(Services& services, uint32_t target) {
    while (static_cast<int32_t>(services.tickCount() - target) < 0) {
        services.pauseBriefly();
    }
}

}  // namespace sk
