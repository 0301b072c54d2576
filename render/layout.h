// Where things are on the game's screen: the numbers that drawing and the
// pen's hit tests share, so that what is drawn is what a tap finds.
//
// "Client" coordinates are the window's client area, menu bar included at
// the top; "frame" coordinates start below the menu bar, at the top-left
// corner of the play field.
#pragma once

#include <cstdint>

#include "world/world.h"

namespace sk {

// The frame holds the 640-pixel world plus the panel's 26 rows.
constexpr int32_t FRAME_WIDTH = 640;
constexpr int32_t FRAME_HEIGHT = 666;

// The object panel: the bottom rows of the client area, one slot for each
// object kind from the left. The eight slots share the client's width
// evenly, so that on a wide window the boxes, their icons and the taps line
// up; at the device's 240 columns each slot is PANEL_SLOT_WIDTH wide.
constexpr int32_t PANEL_HEIGHT = 26;
constexpr int32_t PANEL_SLOT_WIDTH = 30;
constexpr int32_t NO_PANEL_SLOT = -1;

// A press below this row of a client area `clientHeight` high is on the panel.
constexpr bool onPanel(int32_t y, int32_t clientHeight) {
    return y > clientHeight - PANEL_HEIGHT;
}

// The first column of a slot (slot OBJECT_KINDS: the column after the last).
constexpr int32_t panelSlotLeft(int32_t slot, int32_t clientWidth) {
    return clientWidth * slot / OBJECT_KINDS;
}

// The slot under client column x, or NO_PANEL_SLOT left of the first slot
// and right of the last.
constexpr int32_t panelSlotAt(int32_t x, int32_t clientWidth) {
    if (x < 0 || x >= clientWidth) {
        return NO_PANEL_SLOT;
    }
    int32_t slot = 0;
    while (slot + 1 < OBJECT_KINDS && panelSlotLeft(slot + 1, clientWidth) <= x) {
        ++slot;
    }
    return slot;
}

// The minimap: two map pixels a cell, so one map pixel is ten world pixels,
// drawn in the frame's top-right corner inside a one-pixel black frame.
constexpr int32_t MINIMAP_SIZE = 65;
constexpr int32_t MINIMAP_SCALE = CELL_SIZE / 2;
constexpr int32_t MINIMAP_RIGHT_INSET = 70;  // the map's left column is frame width - 70
constexpr int32_t MINIMAP_TOP = 5;

// A tap on the map: strictly inside it, leaving out its first column and
// its last row and column. A map column shows the world one column to its
// right: column 1 is world x 0.
constexpr bool onMinimap(int32_t x, int32_t y, int32_t clientWidth, int32_t commandBarHeight) {
    const int32_t left = clientWidth - MINIMAP_RIGHT_INSET;
    const int32_t top = commandBarHeight + MINIMAP_TOP;
    return x > left + 1 && x < left + MINIMAP_SIZE && y > top && y < top + MINIMAP_SIZE - 1;
}

// The view position that a tap on the map at client (x, y) centres on the
// tapped point, before the view is clamped.
constexpr int32_t minimapViewX(int32_t x, int32_t clientWidth) {
    return (x - (clientWidth - MINIMAP_RIGHT_INSET + 1)) * MINIMAP_SCALE - clientWidth / 2;
}
constexpr int32_t minimapViewY(int32_t y, int32_t clientHeight, int32_t commandBarHeight) {
    return (y - commandBarHeight - MINIMAP_TOP) * MINIMAP_SCALE - clientHeight / 2;
}

// The four level-set icons along the bottom of the title screen, each
// answering a tap on its own square.
constexpr int32_t SET_ICON_SIZE = 40;
constexpr int32_t SET_ICON_PITCH = 60;
constexpr int32_t SET_ICON_RISE = 50;  // from the client area's bottom to the icons' top

constexpr int32_t setIconLeft(int32_t set, int32_t clientWidth) {
    return SET_ICON_PITCH * set + clientWidth / 2 - 110;
}
constexpr int32_t setIconTop(int32_t clientHeight) {
    return clientHeight - SET_ICON_RISE;
}

// The set whose icon is under client (x, y), or -1.
constexpr int32_t setIconAt(int32_t x, int32_t y, int32_t clientWidth, int32_t clientHeight) {
    const int32_t top = setIconTop(clientHeight);
    for (int32_t set = 0; set < 4; ++set) {
        const int32_t left = setIconLeft(set, clientWidth);
        if (x >= left && x < left + SET_ICON_SIZE && y >= top && y < top + SET_ICON_SIZE) {
            return set;
        }
    }
    return -1;
}

// The population gauge at the frame's right edge: from GAUGE_TOP down to
// GAUGE_BOTTOM_GAP rows above the client's bottom edge less the bar, full at
// the population that loses the game after (height - bar - GAUGE_FULL_GAP)
// rows.
constexpr int32_t GAUGE_TOP = 74;
constexpr int32_t GAUGE_LEFT_INSET = 16;
constexpr int32_t GAUGE_RIGHT_INSET = 4;
constexpr int32_t GAUGE_BOTTOM_GAP = 31;
constexpr int32_t GAUGE_FULL_GAP = 105;

}  // namespace sk
