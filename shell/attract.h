// Attract mode: after a while on the title screen with nobody at the
// keyboard or mouse, the computer player plays a demo of a random set, with
// the sound off and a "Demo" mark. Any key, click or menu command ends it at
// once and brings the title screen back, as it was. A demo never touches
// the player's files (it is never entered in the high-score table and
// never changes the options), nor the games to come: the one played next
// is the game a fresh start with the same seed would play.
#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <memory>

#include "game/game.h"
#include "player/player.h"

namespace sk {

class GameWindow;
struct DemoSnapshot;

// How long the title screen waits for the player before a demo.
constexpr int32_t ATTRACT_IDLE_MS = 30000;
// The longest a demo runs before the title screen comes back.
constexpr int32_t DEMO_LONGEST_MS = 120000;

class AttractMode final : public QObject, public GameObserver {
public:
    // Watches the window's game from now on; takes the game's second
    // observer place.
    AttractMode(GameWindow& window, Game& game, int32_t idleMs);
    ~AttractMode() override;

    bool demoRunning() const { return running_; }

    // Ends a running demo: the title screen, as it was, sound as it was.
    void endDemo();

    void beforeTick(Game& game) override;
    void tickRan(const Game& game) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startDemo();
    void checkIdle();
    bool onTitle() const;

    GameWindow& window_;
    Game& game_;
    ComputerPlayer player_;
    QTimer idle_;
    QTimer longest_;
    bool running_ = false;
    // The keys held when a key ended a demo do nothing more until all are
    // let go: Alt then F must not open the File menu.
    bool swallowKeys_ = false;
    int32_t keysHeld_ = 0;
    // The game as the title screen had it before the demo, given back when
    // the demo ends: the next game starts as a fresh one with the same seed.
    std::unique_ptr<DemoSnapshot> saved_;
};

}  // namespace sk
