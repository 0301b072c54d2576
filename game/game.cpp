#include "game/game.h"

#include <algorithm>

#include "game/commands.h"
#include "game/picture.h"
#include "game/savefile.h"
#include "objects/clock.h"
#include "objects/levelend.h"
#include "objects/stock.h"
#include "render/background.h"
#include "world/levels.h"
#include "world/rats.h"
#include "world/sound.h"

namespace sk {

namespace {

// The rats have won: the game holds while the player reads the notice.
void loseGame(Game& game) {
    World& world = game.world;
    world.state.halted = 1;
    playSound(world, Sound::WeWin);
    game.flow.question = Question::LoseNotice;
}

// A level's records are set up: its look is chosen, from the random source
// as the records' own draws go before it, and it shows as it starts.
void beginLevel(Game& game) {
    World& world = game.world;
    setupLevel(world);
    planLevelLook(world.grid, *world.services, game.look);
    game.events.count = 0;
    game.shown.drawn = false;
}

// The box over the last frame, the sound, and the bonus to count up, all
// timed from now.
void beginLevelEnd(Game& game) {
    World& world = game.world;
    LevelEndSteps& end = game.flow.levelEnd;
    world.state.halted = 1;
    playSound(world, Sound::WellDone);
    const uint32_t now = world.services->tickCount();
    end.running = true;
    end.step = 0;
    end.bonus = levelBonus(world.state.levelIndex, world.counters.elapsedSeconds);
    end.counting = end.bonus > 0;
    end.due = now + (end.counting ? BONUS_STEP_MS : LEVEL_END_HOLD_MS);
}

// One step of the level end, due now. Each step is timed from when it ran,
// not from when it was due, so a late step delays the rest.
void stepLevelEnd(Game& game, uint32_t now) {
    World& world = game.world;
    LevelEndSteps& end = game.flow.levelEnd;
    if (end.counting) {
        addScore(world.state, BONUS_STEP * world.state.multiplier);
        end.step += 1;
        end.counting = BONUS_STEP * end.step < end.bonus;
        end.due = now + (end.counting ? BONUS_STEP_MS : LEVEL_END_HOLD_MS);
        return;
    }
    end.running = false;
    world.state.levelIndex += 1;
    if (world.state.levelIndex > LAST_LEVEL) {
        world.state.levelIndex = LAST_LEVEL;
    }
    beginLevel(game);
    world.state.halted = 0;
    world.counters.elapsedSeconds = 0;
    keepGame(game);  // a kill from here on loses at most this level's play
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
    game.scoresDirectory = game.programDirectory;
    game.optionsDirectory = game.programDirectory;
    game.flow = GameFlow{};
    game.events.count = 0;
    game.levelsId.clear();
    game.pack = LevelPack{};
    game.packPath.clear();
    // Resources kept from another game hold its pictures, not this one's.
    forgetDrawnPictures(game.drawing);
}

void keepPlayerFilesIn(Game& game, const std::string& scoresDirectory, const std::string& optionsDirectory) {
    game.scoresDirectory = scoresDirectory.empty() ? game.programDirectory : scoresDirectory;
    game.optionsDirectory = optionsDirectory.empty() ? game.programDirectory : optionsDirectory;
}

bool addObserver(Game& game, GameObserver* observer) {
    for (GameObserver* there : game.observers) {
        if (there == observer) {
            return true;
        }
    }
    for (GameObserver*& place : game.observers) {
        if (place == nullptr) {
            place = observer;
            return true;
        }
    }
    return false;
}

void removeObserver(Game& game, GameObserver* observer) {
    for (GameObserver*& place : game.observers) {
        if (place == observer) {
            place = nullptr;
        }
    }
}

void GameObserver::beforeTick(Game&) {}
void GameObserver::tickRan(const Game&) {}
void GameObserver::inputApplied(const GameInput&, bool) {}
bool GameObserver::admits(const GameInput&) {
    return true;
}

void startGame(Game& game, int32_t levelSet) {
    startGameAtLevel(game, levelSet * LEVELS_PER_SET);
}

void startGameAtLevel(Game& game, int32_t levelIndex) {
    World& world = game.world;
    world.state.levelIndex = levelIndex;
    world.state.multiplier = SET_MULTIPLIERS[levelSetOf(levelIndex)];
    beginLevel(game);
    game.flow.paused = false;
    world.state.idle = 0;
    world.state.halted = 0;
    world.state.score = 0;
    world.counters.elapsedSeconds = 0;
    keepGame(game);
}

TickReport gameTick(Game& game) {
    World& world = game.world;
    TickReport report{};
    if (!tickMayRun(world)) {
        return report;
    }
    for (GameObserver* observer : game.observers) {
        if (observer != nullptr) {
            observer->beforeTick(game);
        }
    }
    // What was done before the tick may have held the game.
    if (!tickMayRun(world)) {
        return report;
    }
    report.ran = true;
    world.counters.frameCount = world.counters.frameCount + 1 == FRAME_COUNT_WRAP ? 0 : world.counters.frameCount + 1;
    for (int32_t step = 0; step < RAT_STEPS_PER_TICK; ++step) {
        ratStep(world);
    }
    game.events.count = 0;
    advanceObjectClock(world, game.events);
    // The score never shows below 0, and never counts below it after.
    world.state.score = std::max(world.state.score, 0);
    recordShownTick(game);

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
        beginLevelEnd(game);
        break;
    case Outcome::Continue:
    case Outcome::Waiting:
        break;
    }
    for (GameObserver* observer : game.observers) {
        if (observer != nullptr) {
            observer->tickRan(game);
        }
    }
    return report;
}

bool levelEndRunning(const Game& game) {
    return game.flow.levelEnd.running;
}

bool advanceFlow(Game& game) {
    if (game.flow.startingSet >= 0) {
        const int32_t set = game.flow.startingSet;
        game.flow.startingSet = -1;
        startGame(game, set);
        return true;
    }
    if (!game.flow.levelEnd.running) {
        return false;
    }
    const uint32_t now = game.world.services->tickCount();
    if (!timeReached(now, game.flow.levelEnd.due)) {
        return false;
    }
    stepLevelEnd(game, now);
    return true;
}

}  // namespace sk
