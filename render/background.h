// The two still pictures of a level, drawn once when it starts: the minimap
// background and the auto-tiled world picture.
#pragma once

#include "render/resources.h"
#include "world/world.h"

namespace sk {

// The tileset and minimap colour of a level; a level index outside the
// library's range still picks one of the four.
int32_t tilesetIndexOf(int32_t levelIndex);

// Draws minimapBackground and worldBackground from the level grid, taking
// its random tile variants from world.services in the order of the visit.
void buildLevelBackground(DrawingResources& resources, World& world);

}  // namespace sk
