// A game as the game's own tests play it: a device's 240 x 320 client under a
// 26-row bar, drawn with fixture pictures, in a library of open rooms with
// a pillar or two, so that rats meet, breed and can be blown up.
#pragma once

#include <cstring>
#include <memory>
#include <string>

#include "game/game.h"
#include "render/fixtures.h"
#include "support/mazes.h"

namespace sk::test {

constexpr int32_t DEVICE_WIDTH = 240;
constexpr int32_t DEVICE_HEIGHT = 320;
constexpr int32_t DEVICE_BAR = 26;

inline void setUpDeviceGame(Game& game, Services& services, const std::string& folder = "/nonexistent/") {
    initGame(game, services, folder);
    World& world = game.world;
    for (int32_t level = 0; level < LEVEL_COUNT; ++level) {
        drawLibraryLevel(world.library, level,
                         {"################", "#..............#", "#..#......#....#", "#..............#",
                          "#......=.......#", "#..............#", "#....#.....#...#", "################"});
    }
    world.state.viewWidth = DEVICE_WIDTH;
    world.state.viewHeight = DEVICE_HEIGHT;
    world.options.soundOn = 1;
    makeFixtureResources(game.drawing, DEVICE_WIDTH);
    game.client = makeSurface(DEVICE_WIDTH, DEVICE_HEIGHT, COLOUR_GREY);
    game.commandBarHeight = DEVICE_BAR;
}

// A game in play on an all-floor maze, the player's files in a folder that
// is not there: a 240 x 294 client under a 26-row bar with the view at
// world (100, 100), so the play field shows world columns 100..339 and rows
// 100..341. Sound off; nothing drawn.
inline void setUpFloorGame(Game& game, Services& services) {
    initGame(game, services, "/nonexistent/");
    World& world = game.world;
    std::memset(world.grid.cells, Floor, sizeof world.grid.cells);
    world.state.viewWidth = 240;
    world.state.viewHeight = 294;
    world.state.viewX = 100;
    world.state.viewY = 100;
    world.state.idle = 0;
    world.state.halted = 0;
    world.state.multiplier = 1;
    world.options.soundOn = 0;
    game.commandBarHeight = DEVICE_BAR;
}

// A game holding the same state with drawing resources of its own, as a
// game restored in a new process has it: whatever it draws comes from the
// state alone.
inline std::unique_ptr<Game> pictureTwin(const Game& game) {
    auto twin = std::make_unique<Game>();
    twin->world = game.world;
    twin->scores = game.scores;
    twin->flow = game.flow;
    twin->events = game.events;
    twin->look = game.look;
    twin->minimap = game.minimap;
    twin->shown = game.shown;
    twin->commandBarHeight = game.commandBarHeight;
    makeFixtureResources(twin->drawing, game.client.width);
    twin->client = makeSurface(game.client.width, game.client.height, COLOUR_GREY);
    return twin;
}

}  // namespace sk::test
