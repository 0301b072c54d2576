// The play field of one tick: the view of the level picture with the moving
// things over it, laid out with the display and put on the window.
#pragma once

#include "objects/events.h"
#include "render/resources.h"
#include "world/world.h"

namespace sk {

constexpr int32_t VIEW_MARGIN = 10;

// True when a thing at view position (sx, sy) is near enough to the view to
// be drawn; all four comparisons are strict.
bool insideViewMargin(const GameState& state, int32_t sx, int32_t sy);

// The view's part of the level picture into the frame, at (0, 0).
void copyViewToFrame(DrawingResources& resources, const World& world);

void drawObjects(DrawingResources& resources, const World& world);

// True when a rat at world point (x, y) shows outside a tunnel: its own cell,
// or the neighbour on the side of each centre line where the rat stands, is
// floor.
bool ratOutsideTunnel(const LevelGrid& grid, int32_t x, int32_t y);

void drawRats(DrawingResources& resources, const World& world);
void drawGasClouds(DrawingResources& resources, const World& world);
void drawTunnelOverlay(DrawingResources& resources, const World& world);
void drawPopups(DrawingResources& resources, const World& world);

// True when a cell shows on the level picture: it is floor or borders floor.
// Deeper tunnel cells stay under their cover, and so do the gas and the fire
// in them.
bool floorAround(const LevelGrid& grid, int32_t cx, int32_t cy);

// The object clock's fire and zones of this tick, in the order they came,
// over the view's picture and under everything that moves.
void drawClockEvents(DrawingResources& resources, const World& world, const ClockEvents& events);

// The view box, the minimap, the panel, the gauge and the score, laid over
// the frame: the score as `world` shows it, the view box and the gauge as
// `live` has them.
void layDisplay(DrawingResources& resources, const World& world, const World& live, int32_t commandBarHeight);

// The play field as a tick left it, put on the target (the window's client
// surface) below the command bar: the view of the level picture with what
// lies and moves on it, then the display over it, drawn a band of rows at a
// time, each band from the level picture up through the display and put on
// the target before the next, so that the frame never leaves the processor's
// cache while it is drawn. `world` is what the tick showed; the view box and
// the gauge follow `live`, the records as they are now. The panel and
// minimap are laid in as panelBuffer and minimapFrame hold them.
void drawPlayFrame(DrawingResources& resources, const World& world, const World& live, const ClockEvents& events,
                   Surface& target, int32_t commandBarHeight);

}  // namespace sk
