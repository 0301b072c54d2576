// Everything rats do by themselves: walking and steering at cell centres,
// meeting the objects of their cell, growing up, mating, giving birth, and
// killer rats eating the others.
#pragma once

#include "world/world.h"

namespace sk {

constexpr int32_t ADULT_SPEED = 1;  // pixels per step
constexpr int32_t FAST_SPEED = 2;   // young rats and killers
constexpr int32_t GAS_DAMAGE = 8;

constexpr int32_t LITTER_BASE = 2;  // 2..4 babies
constexpr int32_t LITTER_SPREAD = 3;
constexpr int32_t GESTATION_BASE = 130;  // 130..159 steps to the first birth
constexpr int32_t GESTATION_SPREAD = 30;
constexpr int32_t BIRTH_INTERVAL = 20;
constexpr int32_t BIRTH_STOP = 10;  // the mother stands still before each birth
constexpr int32_t FEMALE_MATING_WAIT = 100;
constexpr int32_t MALE_MATING_WAIT = 50;
constexpr int32_t NEWBORN_LIFE = 20;
constexpr int32_t NEWBORN_WAIT = 20;
constexpr int32_t MEAL_POPUP = 5;  // what a killer's meal shows, not what it pays

// One step of every rat: the movement pass, then killers eat, then adults
// mate, each pass from slot 0 upward.
void ratStep(World& world);

// Encounters and steering of rat `i`; nothing unless it stands on a cell
// centre.
void centreStep(World& world, int32_t i);

// One baby of the rat in slot `mother`, in the lowest free slot; with the
// table full the baby is lost.
void giveBirth(World& world, int32_t mother);

// Is rat `i` inside the view? The right and bottom edges are outside.
bool isRatVisible(const World& world, int32_t i);

}  // namespace sk
