// The player's supply of objects: choosing a kind on the panel, putting one
// down with a tap, refilling over time and filling up when one sex is left.
#pragma once

#include "world/world.h"

namespace sk {

// Object ticks between refills are drawn by kind: rarer kinds come back slower.
constexpr int32_t REFILL_RATES[OBJECT_KINDS] = {3, 25, 50, 30, 60, 30, 4, 60};

// Selects the kind of panel slot 0..7; any other slot selects nothing.
void selectKind(World& world, int32_t slot);

// Puts one unit of the selected kind on the cell under world point (x, y),
// when the stock has one and the cell is free floor inside the maze. True
// when a unit was spent.
bool placeObject(World& world, int32_t x, int32_t y);

// The divisor of a kind's refill draw on a level.
int32_t refillDivisor(int32_t kind, int32_t levelIndex);

// One object tick's chance of one more unit of every kind below the cap.
void refillStock(World& world);

// Tops every kind up to the cap: the remaining rats are all of one sex.
void fillStockOneSex(World& world);

}  // namespace sk
