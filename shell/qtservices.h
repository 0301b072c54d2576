// The platform services of the windowed game, on Qt: the seeded random
// source, a monotonic millisecond clock, sound effects and message boxes.
#pragma once

#include <QElapsedTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "world/services.h"

class QSoundEffect;
class QWidget;

namespace sk {

struct Game;
struct SoundEffectsModule;

class QtServices final : public Services {
public:
    explicit QtServices(uint32_t seed);
    ~QtServices() override;

    QtServices(const QtServices&) = delete;
    QtServices& operator=(const QtServices&) = delete;

    // The window that owns message boxes; null leaves them without an owner.
    void setOwner(QWidget* owner) { owner_ = owner; }
    // The game whose program directory holds the sounds. Set once, after
    // initGame.
    void setGame(Game* game) { game_ = game; }

    int32_t random() override { return random_.next(); }
    SeededRandom* randomSource() override { return &random_; }
    uint32_t tickCount() override;
    void playSound(const char* fileName) override;
    MessageAnswer messageBox(const char* text, const char* caption, MessageButtons buttons,
                             MessageIcon icon) override;

    // Reads every sound file of the game now, so that no sound is read
    // during play; the window calls it just after its first picture. A
    // sound played before then is read when it is first played.
    void preloadSounds();

    // Sound files read so far, each with its one effect; a missing or
    // unreadable file is not counted.
    int32_t loadedSoundCount() const;
    // Of those, the ones whose samples are in memory, ready to play at once.
    int32_t readySoundCount() const;
    // The effect started last, or null when none was or its file is missing.
    const QSoundEffect* currentSound() const { return playing_; }

private:
    QSoundEffect* soundFor(const char* fileName);
    const SoundEffectsModule* soundModule();

    SeededRandom random_;
    QElapsedTimer clock_;
    QWidget* owner_ = nullptr;
    Game* game_ = nullptr;
    // Loaded on the first sound, never before: see soundeffects.h.
    const SoundEffectsModule* module_ = nullptr;
    bool moduleLookedFor_ = false;
    // By file name: the program directory does not change during a run. A
    // missing or unreadable file keeps a null entry, so it is looked for
    // only once.
    std::map<std::string, QSoundEffect*, std::less<>> sounds_;
    QSoundEffect* playing_ = nullptr;
};

}  // namespace sk
