/*
 * Starts a run of the game and moves it on one timer event at a time. startGame sets up the first
 * level of a set and clears the counters; gameTick then moves the rats, lets the object clock act,
 * draws the frame, takes a census and acts on the outcome decided from it. The idle and halted
 * flags link the two: startGame clears them and loseGame sets them. initGame must come before
 * both, since it resets the world.
 */
#include "shell/game.h"

#include "objects/clock.h"
#include "objects/levelend.h"
#include "objects/stock.h"
#include "render/background.h"
#include "shell/commands.h"
#include "render/frame.h"
#include "render/hud.h"
#include "world/levels.h"
#include "world/rats.h"
#include "world/sound.h"

namespace sk {

namespace {

// Indexed by level set: startGame with set 2 takes multiplier 4. The index is not checked, so the
// set must be 0..3.
constexpr int32_t SET_MULTIPLIERS[LEVEL_SET_COUNT] = {1, 2, 4, 8};

void loseGame(Game& game) {
    World& world = game.world;
    world.state.halted = 1;
    if (world.options.soundOn == 1) {
        playSound(world, SOUND_WE_WIN);
    }
    world.services->runDialog(Dialog::Lose);
    enterFinishedGame(game);
    world.state.idle = 1;
}

int32_t usedObjectSlots(const ObjectTable& objects) {
    int32_t used = 0;
    for (const ObjectRecord& object : objects.objects) {
        used += object.kind != FREE_SLOT ? 1 : 0;
    }
    return used;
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
    buildLevelBackground(game.drawing, world);
    world.state.idle = 0;
    world.state.halted = 0;
    world.state.score = 0;
    world.counters.elapsedSeconds = 0;
}

TickReport gameTick(Game& game) {
    World& world = game.world;
    TickReport report{};
    if (!tickMayRun(world)) {
        // A refused tick hands back the untouched report: ran is false and frameCount has not
        // moved.
        return report;
    }
    report.ran = true;
    world.counters.frameCount += 1;
    for (int32_t step = 0; step < RAT_STEPS_PER_TICK; ++step) {
        ratStep(world);
    }
    // Emptied before the object clock gets the list, so that no mark of the last tick is still
    // counted when the frame is drawn.
    game.drawing.marks.count = 0;
    advanceObjectClock(world, game.drawing.marks);
    drawTickFrame(game.drawing, world, game.scores, game.client, game.commandBarHeight);

    report.census = takeCensus(world.rats);
    report.level = world.state.levelIndex;
    report.score = world.state.score;
    report.objects = usedObjectSlots(world.objects);
    report.outcome = decideOutcome(world, report.census);
    switch (report.outcome) {
    case Outcome::Lost:
        loseGame(game);
        break;
    case Outcome::OneSexLeft:
        fillStockOneSex(world);
        break;
    case Outcome::Cleared:
        report.clearedSeconds = world.counters.elapsedSeconds;
        completeLevel(world, game.drawing, game.client);
        break;
    case Outcome::Continue:
    case Outcome::Waiting:
        break;
    }
    return report;
}

}  // namespace sk
