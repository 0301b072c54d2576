#include "objects/clock.h"

#include <algorithm>

#include "objects/stock.h"
#include "world/cells.h"
#include "world/popups.h"
#include "world/sound.h"

namespace sk {

namespace {

constexpr int32_t SPREAD_ATTEMPTS = 3;

int32_t nextChainValue(int32_t chain) {
    if (chain == 0) {
        return 10;
    }
    return chain < TOP_CHAIN_VALUE ? chain * 2 : chain;
}

bool objectAt(const ObjectTable& objects, const ObjectCells& cells, int32_t x, int32_t y) {
    for (int32_t slot = cells.first[cellListOfPoint(x, y)]; slot != END_OF_LIST; slot = cells.next[slot]) {
        const ObjectRecord& object = objects.objects[slot];
        if (object.kind != FREE_SLOT && object.x == x && object.y == y) {
            return true;
        }
    }
    return false;
}

int32_t absolute(int32_t value) {
    return value < 0 ? -value : value;
}

// Fire along one arm from the bomb's cell to the first wall, taking every
// rat and object of each cell it reaches.
void burnArm(World& world, ClockEvents& events, const RatCells& ratCells, const ObjectCells& objectCells,
             int32_t cellX, int32_t cellY, int32_t dx, int32_t dy) {
    while (cellAt(world.grid, cellX, cellY) != Wall) {
        recordEvent(events, ClockEvent{ClockEventKind::Fire, cellX * CELL_SIZE, cellY * CELL_SIZE, 0});
        const int32_t list = cellListOf(cellX, cellY);
        for (int32_t slot = ratCells.first[list]; slot != END_OF_LIST; slot = ratCells.next[slot]) {
            RatRecord& rat = world.rats.rats[slot];
            if (rat.life <= 0 || rat.x / CELL_SIZE != cellX || rat.y / CELL_SIZE != cellY) {
                continue;
            }
            rat.life = 0;
            if (rat.sex != Killer) {
                world.counters.bombChain = nextChainValue(world.counters.bombChain);
                addScore(world.state, world.counters.bombChain * world.state.multiplier);
                addPopup(world, world.counters.bombChain, rat.x, rat.y);
            }
        }
        for (int32_t slot = objectCells.first[list]; slot != END_OF_LIST; slot = objectCells.next[slot]) {
            ObjectRecord& object = world.objects.objects[slot];
            if (object.x / CELL_SIZE == cellX && object.y / CELL_SIZE == cellY) {
                object.kind = FREE_SLOT;
            }
        }
        cellX += dx;
        cellY += dy;
    }
}

// The four arms of a bomb's blast: left, right, up, down from its cell.
void detonate(World& world, ClockEvents& events, const RatCells& ratCells, const ObjectCells& objectCells,
              int32_t slot) {
    const ObjectRecord& bomb = world.objects.objects[slot];
    const int32_t cellX = bomb.x / CELL_SIZE;
    const int32_t cellY = bomb.y / CELL_SIZE;
    world.counters.bombChain = 0;
    burnArm(world, events, ratCells, objectCells, cellX, cellY, -1, 0);
    burnArm(world, events, ratCells, objectCells, cellX, cellY, 1, 0);
    burnArm(world, events, ratCells, objectCells, cellX, cellY, 0, -1);
    burnArm(world, events, ratCells, objectCells, cellX, cellY, 0, 1);
}

// Three tries of a gas cloud to spread into a neighbouring cell. A child
// cloud takes the lowest free slot, which may still be on the list
// of the cell it held before it was freed.
void spread(World& world, ObjectCells& cells, int32_t slot) {
    for (int32_t attempt = 0; attempt < SPREAD_ATTEMPTS; ++attempt) {
        const ObjectRecord& parent = world.objects.objects[slot];
        int32_t x = parent.x;
        int32_t y = parent.y;
        if (randomBelow(*world.services, 2) == 0) {
            y += randomBelow(*world.services, 2) * 40 - 20;
        } else {
            x += randomBelow(*world.services, 2) * 40 - 20;
        }
        if (cellAtPoint(world.grid, x, y) == Wall || objectAt(world.objects, cells, x, y)) {
            continue;
        }
        for (int32_t free = 0; free < OBJECT_SLOTS; ++free) {
            ObjectRecord& child = world.objects.objects[free];
            if (child.kind == FREE_SLOT) {
                unlinkSlot(cells, cellListOfPoint(child.x, child.y), free);
                child = ObjectRecord{x, y, Gas, parent.count / 2 + 2, 1};
                linkSlot(cells, cellListOfPoint(x, y), free);
                break;
            }
        }
    }
}

}  // namespace

void advanceObjectClock(World& world, ClockEvents& events) {
    agePopups(world);
    world.counters.objectTickPhase += 1;
    if (world.counters.objectTickPhase <= OBJECT_TICK_DIVIDER) {
        return;
    }
    world.counters.objectTickPhase = 0;
    objectTick(world, events);
}

void objectTick(World& world, ClockEvents& events) {
    world.counters.elapsedSeconds = std::min(world.counters.elapsedSeconds + 1, MOST_ELAPSED_SECONDS);
    refillStock(world);
    // Rats stand still through an object tick and objects only go, except
    // the gas children that spreading links in: one listing of each serves
    // every blast and every spread.
    ObjectCells objectCells;
    listObjects(world.objects, objectCells);
    RatCells ratCells;
    bool ratsListed = false;
    for (int32_t slot = 0; slot < OBJECT_SLOTS; ++slot) {
        ObjectRecord& object = world.objects.objects[slot];
        switch (object.kind) {
        case Bomb:
            object.count -= 1;
            if (object.count <= 0) {
                object.kind = FREE_SLOT;
                if (!ratsListed) {
                    listRats(world.rats, ratCells);
                    ratsListed = true;
                }
                detonate(world, events, ratCells, objectCells, slot);
                playSound(world, Sound::Bomb);
            }
            break;
        case Nuclear:
            object.count -= 1;
            if (object.count <= 0) {
                object.kind = FREE_SLOT;
            }
            irradiate(world, events, slot);
            playSound(world, Sound::Nuclear);
            break;
        case Gas:
            object.count -= 1;
            if (object.count <= 0) {
                object.kind = FREE_SLOT;
            } else if (object.phase != 0) {
                object.phase = 0;  // a cloud just born waits one tick before it spreads
            } else {
                spread(world, objectCells, slot);
            }
            break;
        default:
            break;
        }
    }
}

void irradiate(World& world, ClockEvents& events, int32_t slot) {
    const ObjectRecord& waste = world.objects.objects[slot];
    const int32_t reach = waste.count * NUCLEAR_REACH_STEP + NUCLEAR_REACH_BASE;
    const int32_t centreX = waste.x + CELL_SIZE / 2;
    const int32_t centreY = waste.y + CELL_SIZE / 2;
    recordEvent(events, ClockEvent{ClockEventKind::Zone, centreX, centreY, reach});
    // Free slots are marked too: harmless, a birth clears the mark.
    for (RatRecord& rat : world.rats.rats) {
        if (absolute(centreX - rat.x) < reach && absolute(centreY - rat.y) < reach) {
            rat.sterile = 1;
            rat.litter = 0;
        }
    }
}

}  // namespace sk
