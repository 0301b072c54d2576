// The player's supply of objects: choosing a kind on the panel, putting one
// down with a tap, refilling over time and filling up when one sex is left.
#pragma once

#include "render/hud.h"
#include "world/world.h"

namespace sk {

// Object ticks between refills are drawn by kind: rarer kinds come back slower.
constexpr int32_t REFILL_RATES[OBJECT_KINDS] = {3, 25, 50, 30, 60, 30, 4, 60};

// Selects the kind under a pen-down at window x on the panel strip. A tap
// right of the eighth slot (on a wide window) selects nothing.
void selectPanelSlot(World& world, int32_t x);

// Puts one unit of the selected kind on the cell under a pen-up at window
// (x, y), when the press was a tap, the stock has one, the cell is free floor.
void placeAtTap(World& world, int32_t x, int32_t y, int32_t menuBarHeight);

// The divisor of a kind's refill draw on a level.
int32_t refillDivisor(int32_t kind, int32_t levelIndex);

// One object tick's chance of one more unit of every kind below the cap.
void refillStock(World& world);

// Tops every kind up to the cap: the remaining rats are all of one sex.
void fillStockOneSex(World& world);

}  // namespace sk
