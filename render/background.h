// The two still pictures of a level, drawn once when it starts: the minimap
// background and the auto-tiled world picture.
#pragma once

#include "render/resources.h"
#include "world/world.h"

namespace sk {

class Services;

// A look choice a cell does not make.
constexpr uint8_t NO_LOOK_CHOICE = 0xFF;

// The random choices that make a level's picture: which variant of its tile
// each cell shows, the decoration of a wall deep in the rock, and how far
// each edge piece slides. They are drawn from the game's random source when
// the level starts, so they belong to the game's state; the picture is then
// drawn from them at any time.
struct LevelLook {
    int32_t serial = 0;  // changes with every plan, so a picture built from an older one is known
    uint8_t variant[CELL_COUNT] = {};
    uint8_t decoration[CELL_COUNT] = {};  // NO_LOOK_CHOICE: none
    uint8_t slide[CELL_COUNT][4] = {};    // by quarter; NO_LOOK_CHOICE: no sliding piece
};

// The tileset and minimap colour of a level; a level index outside the
// library's range still picks one of the four.
int32_t tilesetIndexOf(int32_t levelIndex);

// Makes the choices for the grid, taking its random draws from `services`
// column by column, in the order the pieces are laid.
void planLevelLook(const LevelGrid& grid, Services& services, LevelLook& look);

// Whether every choice of a look read from outside lies in its range.
bool levelLookValid(const LevelLook& look);

// Draws minimapBackground and worldBackground from the grid and its look.
void buildLevelBackground(DrawingResources& resources, const LevelGrid& grid, int32_t levelIndex,
                          const LevelLook& look);

// Plans the look of world.grid from world.services and draws it, as a level
// start does, for a picture of its own: a game keeps its look in its state.
void buildLevelBackground(DrawingResources& resources, World& world);

// The minimap's background of a level: wall colour, floor and tunnel dots.
void drawMinimapBackground(const DrawingResources& resources, Surface& map, const LevelGrid& grid, int32_t levelIndex);

}  // namespace sk
