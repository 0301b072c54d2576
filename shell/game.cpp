#include "shell/game.h"

#include "objects/stock.h"
#include "world/levels.h"
#include "world/sound.h"

namespace sk {

namespace {

constexpr int32_t SET_MULTIPLIERS[LEVEL_SET_COUNT] = {1, 2, 4, 8};

void loseGame(Game& game) {
    World& world = game.world;
    world.state.halted = 1;
    if (world.options.soundOn == 1) {
        playSound(world, SOUND_WE_WIN);
    }
    world.services->runDialog(Dialog::Lose);
    world.state.idle = 1;
}

}  // namespace

void initGame(Game& game, Services& services, std::string programDirectory) {
    resetWorld(game.world, services);
    game.programDirectory = std::move(programDirectory);
}

void startGame(Game& game, int32_t levelSet) {
    World& world = game.world;
    world.state.levelIndex = levelSet * LEVELS_PER_SET;
    world.state.multiplier = SET_MULTIPLIERS[levelSet];
    setupLevel(world);
    world.state.idle = 0;
    world.state.halted = 0;
    world.state.score = 0;
    world.counters.elapsedSeconds = 0;
}

TickReport gameTick(Game& game) {
    World& world = game.world;
    TickReport report{false, {0, 0, 0}, Outcome::Continue};
    if (!tickMayRun(world)) {
        return report;
    }
    report.ran = true;
    world.counters.frameCount += 1;

    report.census = takeCensus(world.rats);
    report.outcome = decideOutcome(world, report.census);
    switch (report.outcome) {
    case Outcome::Lost:
        loseGame(game);
        break;
    case Outcome::OneSexLeft:
        fillStockOneSex(world);
        break;
    case Outcome::Continue:
    case Outcome::Waiting:
    case Outcome::Cleared:
        break;
    }
    return report;
}

}  // namespace sk
