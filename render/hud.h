// The heads-up display around the play field: the object panel, the
// population gauge, the score, the minimap dots and the pause box.
#pragma once

#include "render/resources.h"
#include "world/tick.h"
#include "world/world.h"

namespace sk {

// The OBJECTS sheet column of each kind's panel icon, indexed by ObjectKind.
constexpr int32_t PANEL_ICON_COLUMNS[OBJECT_KINDS] = {0, 9, 7, 8, 10, 11, 12, 16};
constexpr int32_t PANEL_ICON_FAN = 3;

// The panel strip: a box for each slot with the strip's two ends kept whole,
// the stock of every kind fanned out in its slot, and the selection box.
void drawControlPanel(DrawingResources& resources, const World& world);

// The column where a kind's fan of icons starts in a panel `panelWidth`
// wide: its slot's 30 device columns centred in the slot.
int32_t panelIconLeft(int32_t kind, int32_t panelWidth);

// Blue bar of males over a magenta bar of females at the frame's right edge,
// full at the population that loses the game; with the marks on, a white
// divider between the two bars.
void drawPopulationGauge(DrawingResources& resources, const World& world, int32_t commandBarHeight);

// The same for a census already taken, as a frame drawn in bands needs it
// once for all its bands.
void drawPopulationGauge(DrawingResources& resources, const GameState& state, const Census& census,
                         int32_t commandBarHeight, bool marked = false);

// The score's black box, in the play field's rows below the bar.
constexpr Rect SCORE_BOX{4, 5, 64, 23};

// The score in its black box.
void drawScore(DrawingResources& resources, int32_t score);

// A live rat's dot on the minimap: its cell's map pixel pair and its sex.
struct MinimapDot {
    int32_t i;
    int32_t j;
    int32_t sex;
};

// What the minimap shows: the rats as they stood at its last refresh, over
// the maze of that moment (a new level keeps the last one's map until its
// first refresh).
struct MinimapShown {
    int32_t serial = 0;      // 0 until the first refresh; changes with each
    int32_t lookSerial = 0;  // the level look it was taken over
    int32_t levelIndex = 0;
    LevelGrid grid{};
    int32_t dotCount = 0;
    MinimapDot dots[RAT_SLOTS] = {};
};

// Takes the dots of the live rats, over the maze of the level look
// `lookSerial`, as the minimap's next picture.
void takeMinimapDots(const World& world, int32_t serial, int32_t lookSerial, MinimapShown& shown);

// Draws minimapFrame: the background of the shown maze with its dots, or
// black before the first refresh. The background is copied from
// minimapBackground while that shows the same level look. `marked` gives
// males and females dots of their own shapes.
void refreshMinimap(DrawingResources& resources, const MinimapShown& shown, bool marked = false);

// The "Paused" box with its shadow, centred on the target.
void drawPauseOverlay(Surface& target);

}  // namespace sk
