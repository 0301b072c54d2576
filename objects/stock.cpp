#include "objects/stock.h"

#include "world/sound.h"

namespace sk {

namespace {

// What `count` starts at for each kind that becomes an object record.
constexpr int32_t PLACED_COUNT[OBJECT_KINDS] = {6, 16, 4, 0, 1, 1, 4, 0};

constexpr int32_t KILLER_LIFE = 5;
constexpr int32_t KILLER_WAIT = 60;

bool cellIsTaken(const ObjectTable& objects, int32_t x, int32_t y) {
    for (const ObjectRecord& object : objects.objects) {
        // A gas cloud never blocks: objects may be put down inside one.
        if (object.kind != FREE_SLOT && object.kind != Gas && object.x == x && object.y == y) {
            return true;
        }
    }
    return false;
}

void putDownKiller(World& world, int32_t cellX, int32_t cellY) {
    for (RatRecord& rat : world.rats.rats) {
        if (rat.life < 1) {
            rat.life = KILLER_LIFE;
            rat.x = cellX * CELL_SIZE + CELL_SIZE / 2;
            rat.y = cellY * CELL_SIZE + CELL_SIZE / 2;
            rat.sex = Killer;
            rat.dir = Up;
            rat.wait = KILLER_WAIT;
            rat.age = ADULT_AGE;
            rat.litter = 0;
            rat.gestation = 0;
            playSound(world, Sound::PutDown);
            return;
        }
    }
}

void putDownObject(World& world, int32_t kind, int32_t cellX, int32_t cellY) {
    for (ObjectRecord& object : world.objects.objects) {
        if (object.kind == FREE_SLOT) {
            playSound(world, kind == Gas ? Sound::Gas : Sound::PutDown);
            object.x = cellX * CELL_SIZE;
            object.y = cellY * CELL_SIZE;
            object.kind = kind;
            object.count = PLACED_COUNT[kind];
            if (kind == Gas) {
                object.phase = 0;
            }
            return;
        }
    }
}

}  // namespace

void selectKind(World& world, int32_t slot) {
    if (slot >= 0 && slot < OBJECT_KINDS) {
        world.state.selectedKind = slot;
    }
}

bool placeObject(World& world, int32_t x, int32_t y) {
    const int32_t kind = world.state.selectedKind;
    const int32_t stock = world.stock.counts[kind];
    if (stock < 1) {
        return false;
    }
    // A press on the panel's top row at the lowest scroll maps below the maze.
    if (x < 0 || y < 0 || x >= WORLD_SIZE || y >= WORLD_SIZE) {
        return false;
    }
    const int32_t cellX = x / CELL_SIZE;
    const int32_t cellY = y / CELL_SIZE;
    if (cellIsTaken(world.objects, cellX * CELL_SIZE, cellY * CELL_SIZE)) {
        return false;
    }
    if (cellAt(world.grid, cellX, cellY) != Floor) {
        return false;
    }
    // The unit is spent even when no slot is free to hold it.
    world.stock.counts[kind] = stock - 1;
    if (kind == KillerRat) {
        putDownKiller(world, cellX, cellY);
    } else {
        putDownObject(world, kind, cellX, cellY);
    }
    return true;
}

int32_t refillDivisor(int32_t kind, int32_t levelIndex) {
    // Single precision, as the refill rates were tuned with it.
    const float divisor = static_cast<float>(REFILL_RATES[kind]) * (static_cast<float>(levelIndex) + 110.0f) *
                              0.0016666667f +
                          1.0f;
    return static_cast<int32_t>(divisor);
}

void refillStock(World& world) {
    for (int32_t kind = 0; kind < OBJECT_KINDS; ++kind) {
        if (world.stock.counts[kind] >= STOCK_CAP) {
            continue;
        }
        const int32_t draw = world.services->random();
        if (draw % refillDivisor(kind, world.state.levelIndex) == 0) {
            world.stock.counts[kind] += 1;
        }
    }
}

void fillStockOneSex(World& world) {
    for (int32_t& count : world.stock.counts) {
        count = STOCK_CAP;
    }
}

}  // namespace sk
