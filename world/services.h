// The services the game takes from its platform. The shell provides the Qt
// versions; headless runs and tests provide their own. Game logic reaches
// chance, time and sound only through here; none of them waits.
#pragma once

#include <cstdint>
#include <random>

namespace sk {

enum class MessageButtons { Ok, YesNo };
enum class MessageIcon { None, Exclamation, Question };
enum class MessageAnswer { Ok, Yes, No };

// The game's own generator: non-negative 31-bit draws from a seed. It counts
// its draws, so that where it stands is two numbers a saved game can keep
// in the same bytes on every platform.
class SeededRandom {
public:
    explicit SeededRandom(uint32_t seed) : engine_(seed), seed_(seed) {}
    int32_t next() {
        ++draws_;
        return static_cast<int32_t>(engine_() >> 1);
    }

    uint32_t seed() const { return seed_; }
    uint64_t draws() const { return draws_; }

    // Stands where a source of `seed` stands after `draws` draws.
    void restore(uint32_t seed, uint64_t draws) {
        engine_.seed(seed);
        engine_.discard(draws);
        seed_ = seed;
        draws_ = draws;
    }

private:
    std::mt19937 engine_;
    uint32_t seed_;
    uint64_t draws_ = 0;
};

class Services {
public:
    virtual ~Services() = default;

    // A non-negative pseudo-random integer; every draw is fresh.
    virtual int32_t random() = 0;
    // Milliseconds since some fixed moment, wrapping as an unsigned count.
    virtual uint32_t tickCount() = 0;
    // Starts playing a sound file of the program directory; the newest sound
    // stops the one playing. A missing file is silent.
    virtual void playSound(const char* fileName) = 0;
    // A notice from start-up or from a front end's own command, such as a
    // file that could not be read or saved. The game's questions are never
    // asked here: they are steps of the game flow, answered as inputs.
    virtual MessageAnswer messageBox(const char* text, const char* caption, MessageButtons buttons,
                                     MessageIcon icon) = 0;
    // The seeded source behind random(), for a game that is saved and
    // restored; null when the draws come from elsewhere (a test's script).
    virtual SeededRandom* randomSource() { return nullptr; }
};

// Every random choice of the game: a fresh draw, reduced modulo n.
inline int32_t randomBelow(Services& services, int32_t n) {
    return services.random() % n;
}

// True once the tick count has reached `target`, comparing as the unsigned
// count wraps.
inline bool timeReached(uint32_t now, uint32_t target) {
    return static_cast<int32_t>(now - target) >= 0;
}

}  // namespace sk
