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

// Lays the minimap, view box, panel, gauge and score into the frame and puts
// it on the target (the window's client surface) below the command bar; the
// title screen instead while no game runs, and the pause box while halted.
// Writes world.state.score only to lift a negative score to 0.
void composeView(DrawingResources& resources, World& world, const HighScoreTable& scores, Surface& target,
                 int32_t commandBarHeight);

// The whole picture of a tick after its rules have run: the panel strip and
// (when due) the minimap, then the frame a band of rows at a time, each band
// drawn from the level picture up through the display and put on the target
// before the next, so that the frame never leaves the processor's cache
// while it is drawn. Leaves in the frame and on the target exactly what the
// drawing steps one after the other and composeView would.
void drawTickFrame(DrawingResources& resources, World& world, const ClockEvents& events,
                   const HighScoreTable& scores, Surface& target, int32_t commandBarHeight);

}  // namespace sk
