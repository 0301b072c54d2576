// The heaviest state a tick can meet, shared by the benchmarks: a full rat
// table on floor cells, every object slot used by every kind (bombs about to
// go off, waste about to draw its zone, gas about to spread), ten popups, a
// full stock, on the largest client with the view over the whole world.
#pragma once

#include <QCoreApplication>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/setup.h"
#include "render/background.h"
#include "render/text.h"
#include "shell/headless.h"
#include "world/levels.h"

namespace sk::bench {

constexpr int32_t CLIENT_SIZE = 640;
// Ordinary rats stay one below the losing count; the rest of the table is
// killers, who do not count.
constexpr int32_t MOST_ORDINARY_RATS = LOSE_POPULATION - 1;

// The data files the build puts beside the program.
inline std::string binDirectory() {
    return QCoreApplication::applicationDirPath().toStdString() + "/../bin/";
}

// A maze of pillars and a few tunnels, for when level.lvl is not at hand.
inline void drawPillarMaze(LevelGrid& grid) {
    for (int32_t cy = 0; cy < GRID_SIZE; ++cy) {
        for (int32_t cx = 0; cx < GRID_SIZE; ++cx) {
            const bool ring = cx == 0 || cy == 0 || cx == GRID_SIZE - 1 || cy == GRID_SIZE - 1;
            const bool pillar = cx % 4 == 0 && cy % 4 == 0;
            const bool tunnel = cx % 8 == 2 && cy % 8 == 4;
            grid.cells[cx + GRID_SIZE * cy] = ring || pillar ? Wall : tunnel ? Tunnel : Floor;
        }
    }
}

inline bool isMouth(const LevelGrid& grid, int32_t cx, int32_t cy) {
    if (cellAt(grid, cx, cy) != Tunnel) {
        return false;
    }
    for (int32_t dir = 0; dir < 4; ++dir) {
        if (cellAt(grid, cx + DIR_DX[dir], cy + DIR_DY[dir]) == Floor) {
            return true;
        }
    }
    return false;
}

inline std::vector<int32_t> floorCells(const LevelGrid& grid) {
    std::vector<int32_t> cells;
    for (int32_t cy = 1; cy < GRID_SIZE - 1; ++cy) {
        for (int32_t cx = 1; cx < GRID_SIZE - 1; ++cx) {
            if (cellAt(grid, cx, cy) == Floor) {
                cells.push_back(cx + GRID_SIZE * cy);
            }
        }
    }
    return cells;
}

// The level whose tunnel overlay costs most (the most mouths) among those
// with room for every rat and object on a cell of its own.
inline int32_t heaviestLevel(const LevelLibrary& library) {
    int32_t best = 0;
    int32_t bestMouths = -1;
    for (int32_t level = 0; level < LEVEL_COUNT; ++level) {
        LevelGrid grid;
        std::copy(library.bytes + level * LEVEL_BYTES, library.bytes + (level + 1) * LEVEL_BYTES, grid.cells);
        if (static_cast<int32_t>(floorCells(grid).size()) < RAT_SLOTS + OBJECT_SLOTS) {
            continue;
        }
        int32_t mouths = 0;
        for (int32_t cy = 1; cy < GRID_SIZE - 1; ++cy) {
            for (int32_t cx = 1; cx < GRID_SIZE - 1; ++cx) {
                mouths += isMouth(grid, cx, cy) ? 1 : 0;
            }
        }
        if (mouths > bestMouths) {
            best = level;
            bestMouths = mouths;
        }
    }
    return best;
}

// Rats and objects on floor cells spread evenly over the world, each on a
// cell of its own while the level has room: rats at cell centres, where they
// decide, so every rat scans the object table in the first step.
inline void populate(World& world, int32_t rats, int32_t objects) {
    for (RatRecord& rat : world.rats.rats) {
        rat.life = 0;
    }
    for (ObjectRecord& object : world.objects.objects) {
        object.kind = FREE_SLOT;
    }
    rats = std::min(rats, RAT_SLOTS);
    objects = std::min(objects, OBJECT_SLOTS);
    const std::vector<int32_t> cells = floorCells(world.grid);
    const int32_t places = rats + objects;
    const int32_t cellCount = static_cast<int32_t>(cells.size());
    const int32_t ordinary = std::min(rats, MOST_ORDINARY_RATS);
    // Every kind in turn, so bombs going off early in the table blast the
    // later slots, as they would in play.
    constexpr int32_t KINDS[] = {Bomb, Gas, Nuclear, Poison, MakeMale, MakeFemale, StopSign};
    int32_t rat = 0;
    int32_t object = 0;
    for (int32_t n = 0; n < places && cellCount > 0; ++n) {
        const int32_t cell = cells[static_cast<size_t>(int64_t{n} * cellCount / places % cellCount)];
        const int32_t x = CELL_SIZE * (cell % GRID_SIZE);
        const int32_t y = CELL_SIZE * (cell / GRID_SIZE);
        // The rats' places are spread evenly among the objects'.
        const bool ratPlace = rat < rats && (object >= objects || int64_t{rat} * places <= int64_t{n} * rats);
        if (ratPlace) {
            const bool killer = rat >= ordinary;
            world.rats.rats[rat] = RatRecord{x + 10,
                                             y + 10,
                                             rat % 4,
                                             rat % 5 == 0 ? 100 : ADULT_AGE,
                                             killer ? Killer : rat % 2 == 0 ? Male : Female,
                                             killer ? 5 : 20,
                                             0,
                                             0,
                                             0,
                                             0};
            ++rat;
            continue;
        }
        const int32_t kind = KINDS[object % 7];
        const int32_t round = object / 7;
        int32_t count = 0;
        switch (kind) {
        case Bomb:
            count = 1 + round % 6;  // one in six goes off in the next object tick
            break;
        case Gas:
            count = 2 + round % 15;
            break;
        case Nuclear:
            count = 1 + round % 4;
            break;
        case MakeMale:
        case MakeFemale:
            count = 1;
            break;
        case StopSign:
            count = 1 + round % 4;
            break;
        default:
            break;
        }
        world.objects.objects[object] = ObjectRecord{x, y, kind, count, 0};
        ++object;
    }
    for (int32_t p = 0; p < POPUP_SLOTS; ++p) {
        world.popups.popups[p] = BonusPopup{60 + 55 * p, 40 + 57 * p, p % 6, POPUP_TICKS - 7 * p};
    }
    for (int32_t& count : world.stock.counts) {
        count = STOCK_CAP;
    }
}

// Puts back what a tick of play writes, without the level library and the
// maze, which no tick touches.
inline void restoreTickState(World& world, const World& saved) {
    world.rats = saved.rats;
    world.objects = saved.objects;
    world.stock = saved.stock;
    world.popups = saved.popups;
    world.occupancy = saved.occupancy;
    world.state = saved.state;
    world.counters = saved.counters;
}

// A game on the largest client, started on the heaviest level, with the
// given numbers of rats and objects; the next tick refreshes the minimap and
// runs the object clock, the dearest tick of all.
struct HeavyGame {
    explicit HeavyGame(int32_t rats = RAT_SLOTS, int32_t objects = OBJECT_SLOTS)  {
        GameSetup setup;
        setup.services = &services;
        setup.programDirectory = binDirectory();
        setup.clientWidth = CLIENT_SIZE;
        setup.clientHeight = CLIENT_SIZE;
        setup.commandBarHeight = HEADLESS_COMMAND_BAR_HEIGHT;
        // Without level.lvl the pillar maze below stands in for the level.
        levelsFound = setUpGame(*game, setup);
        World& world = game->world;
        world.state.multiplier = 1;
        if (levelsFound) {
            world.state.levelIndex = heaviestLevel(world.library);
            setupLevel(world);
        } else {
            drawPillarMaze(world.grid);
        }
        world.state.viewX = 0;
        world.state.viewY = 0;
        planLevelLook(world.grid, services, game->look);
        world.state.idle = 0;
        world.state.halted = 0;
        world.options.soundOn = 1;
        populate(world, rats, objects);
        world.counters.frameCount = MINIMAP_PERIOD - 1;
        world.counters.objectTickPhase = OBJECT_TICK_DIVIDER;
        world.counters.elapsedSeconds = 10;
        snapshot = std::make_unique<World>(world);
        savedServices = services;
        // The title screen has drawn text before any tick of a real run, so
        // whatever the first text costs once is paid here.
        Surface scratch = makeSurface(64, 20);
        drawText(scratch, "0", Rect{0, 0, 64, 20}, ALIGN_CENTRE, COLOUR_WHITE, TextBackground::Transparent,
                 COLOUR_BLACK);
    }

    // Puts back everything a tick changes (not the level library or the
    // maze, which no tick of play writes) and the random source, so that
    // every measured tick is the same tick: about 14 kB, cheap enough to run
    // inside the measured loop instead of pausing the timer around it.
    void restore() {
        services = savedServices;
        World& world = game->world;
        const World& saved = *snapshot;
        restoreTickState(world, saved);
        world.options = saved.options;
        world.input = saved.input;
    }

    // Silent, so that the desktop's measurements and the page's say the same.
    RunServices services{1, RunOutput{}};
    RunServices savedServices{1, RunOutput{}};
    std::unique_ptr<Game> game = std::make_unique<Game>();
    std::unique_ptr<World> snapshot;
    bool levelsFound = false;
};

}  // namespace sk::bench
