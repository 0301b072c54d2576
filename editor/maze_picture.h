// A maze under edit drawn as the game draws it: the level picture of its
// set's tileset, auto-tiled, with the tunnel mouths the play field lays over
// it, and the minimap's background.
#pragma once

#include <cstdint>

#include "render/background.h"
#include "render/resources.h"
#include "world/world.h"

namespace sk {

// The look the game would choose for the grid, with every random choice
// taken from the cell it belongs to instead of from a running source: a
// painted cell changes its own pieces and its neighbours' edges, and the
// rest of the picture stays as it was.
void planSteadyLook(const LevelGrid& grid, LevelLook& look);

// Surfaces of the editor's own, with the tilesets and brushes of the game's
// resources, so that drawing a maze never disturbs the game's pictures.
void prepareMazeDrawing(DrawingResources& mine, const DrawingResources& game);

// Draws the maze's 1024 cells as level `levelIndex` shows them: the world
// picture with its tunnel mouths into frameBuffer (world coordinates,
// 640 x 640 used) and the map into minimapBackground.
void drawMazePicture(DrawingResources& resources, const uint8_t* cells, int32_t levelIndex);

}  // namespace sk
