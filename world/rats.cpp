#include "world/rats.h"

#include "world/cells.h"
#include "world/popups.h"
#include "world/services.h"
#include "world/sound.h"
#include "world/tick.h"

namespace sk {

namespace {

constexpr int32_t CELL_CENTRE = CELL_SIZE / 2;

// Birth, mating and meal sounds belong to what the player is looking at.
void soundIfSeen(World& world, int32_t i, Sound sound) {
    if (isRatVisible(world, i)) {
        playSound(world, sound);
    }
}

void awardKill(World& world, const RatRecord& rat, int32_t popupValue) {
    addScore(world.state, KILL_SCORE * world.state.multiplier);
    addPopup(world, popupValue, rat.x, rat.y);
}

// A changer or stop sign is used up by its last use.
void wear(ObjectRecord& object) {
    object.count -= 1;
    if (object.count <= 0) {
        object.kind = FREE_SLOT;
    }
}

bool isAtCentre(const RatRecord& rat) {
    return rat.x % CELL_SIZE == CELL_CENTRE && rat.y % CELL_SIZE == CELL_CENTRE;
}

// The occupancy entry of a world point, or -1 off the grid. Rats never leave
// the grid, but the index must not trust that.
int32_t occupancyIndex(int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= WORLD_SIZE || y >= WORLD_SIZE) {
        return -1;
    }
    return x / CELL_SIZE + GRID_SIZE * (y / CELL_SIZE);
}

void clearOccupancy(OccupancyGrid& occupancy) {
    for (int32_t& cell : occupancy.cells) {
        cell = NO_RAT;
    }
}

void mark(OccupancyGrid& occupancy, const RatRecord& rat, int32_t slot) {
    const int32_t index = occupancyIndex(rat.x, rat.y);
    if (index >= 0) {
        occupancy.cells[index] = slot;
    }
}

int32_t occupant(const OccupancyGrid& occupancy, const RatRecord& rat) {
    const int32_t index = occupancyIndex(rat.x, rat.y);
    return index >= 0 ? occupancy.cells[index] : NO_RAT;
}

// Returns false when the rat died of what it met, which ends its turn.
bool meetObjects(World& world, const ObjectCells& cells, int32_t i) {
    RatRecord& rat = world.rats.rats[i];
    for (int32_t slot = cells.first[cellListOfPoint(rat.x, rat.y)]; slot != END_OF_LIST; slot = cells.next[slot]) {
        ObjectRecord& object = world.objects.objects[slot];
        if (object.kind == FREE_SLOT || object.x + CELL_CENTRE != rat.x || object.y + CELL_CENTRE != rat.y) {
            continue;
        }
        switch (object.kind) {
        case Poison:
            playSound(world, Sound::Poison);
            rat.life = 0;
            if (rat.sex != Killer) {
                awardKill(world, rat, KILL_SCORE);
            }
            object.kind = FREE_SLOT;
            return false;
        case Gas:
            // A cloud is not used up: a rat standing in it keeps choking.
            rat.life -= GAS_DAMAGE;
            if (rat.life <= 0) {
                playSound(world, Sound::Choke);
                if (rat.sex != Killer) {
                    awardKill(world, rat, KILL_SCORE);
                }
                return false;
            }
            break;
        case MakeMale:
            playSound(world, Sound::NewSex);
            rat.sex = Male;
            rat.litter = 0;
            wear(object);
            break;
        case MakeFemale:
            playSound(world, Sound::NewSex);
            rat.sex = Female;
            wear(object);
            break;
        default:
            break;
        }
    }
    return true;
}

// May rat `i` go from its cell into the next one in direction `dir`? A stop
// sign on that cell answers no and wears by one for every question it meets.
bool enterable(World& world, const ObjectCells& cells, int32_t i, int32_t dir) {
    if (dir < Left || dir > Up) {
        return false;
    }
    const RatRecord& rat = world.rats.rats[i];
    const int32_t cx = rat.x / CELL_SIZE + DIR_DX[dir];
    const int32_t cy = rat.y / CELL_SIZE + DIR_DY[dir];
    for (int32_t slot = cells.first[cellListOf(cx, cy)]; slot != END_OF_LIST; slot = cells.next[slot]) {
        ObjectRecord& object = world.objects.objects[slot];
        if (object.kind == StopSign && object.x / CELL_SIZE == cx && object.y / CELL_SIZE == cy) {
            wear(object);
            return false;
        }
    }
    return cellAt(world.grid, cx, cy) != Wall;
}

// Never back the way it came unless the way ahead and both sides are shut;
// the way back is not even asked, so a stop sign behind a rat does not wear.
void steer(World& world, const ObjectCells& cells, int32_t i) {
    RatRecord& rat = world.rats.rats[i];
    const int32_t back = reverseOf(rat.dir);
    int32_t open[3];
    int32_t openCount = 0;
    for (int32_t dir = Left; dir <= Up; ++dir) {
        if (dir != back && enterable(world, cells, i, dir)) {
            open[openCount++] = dir;
        }
    }
    if (openCount == 0) {
        rat.dir = back;
    } else if (openCount == 1) {
        rat.dir = open[0];
    } else {
        rat.dir = open[randomBelow(*world.services, openCount)];
    }
}

void centre(World& world, const ObjectCells& cells, int32_t i) {
    if (!isAtCentre(world.rats.rats[i])) {
        return;
    }
    if (meetObjects(world, cells, i)) {
        steer(world, cells, i);
    }
}

void move(RatRecord& rat, int32_t speed) {
    switch (rat.dir) {
    case Left:
        rat.x -= speed;
        break;
    case Down:
        rat.y += speed;
        break;
    case Right:
        rat.x += speed;
        break;
    case Up:
        rat.y -= speed;
        break;
    default:
        break;
    }
}

// Rats only use objects up here, never add them, so one listing serves the
// whole pass.
void movementPass(World& world) {
    ObjectCells cells;
    listObjects(world.objects, cells);
    for (int32_t i = 0; i < RAT_SLOTS; ++i) {
        RatRecord& rat = world.rats.rats[i];
        if (rat.life <= 0) {
            continue;
        }
        if (rat.litter > 0) {
            rat.gestation -= 1;
            if (rat.gestation <= 0) {
                rat.litter -= 1;
                rat.gestation = BIRTH_INTERVAL;
                giveBirth(world, i);
            }
        }
        centre(world, cells, i);
        if (rat.life <= 0) {
            continue;
        }
        if (rat.wait > 0) {
            rat.wait -= 1;
            continue;
        }
        if (rat.litter > 0 && rat.gestation == BIRTH_STOP) {
            rat.wait = BIRTH_STOP;
        }
        int32_t speed = ADULT_SPEED;
        if (rat.age < ADULT_AGE || rat.sex == Killer) {
            rat.age += 1;
            speed = FAST_SPEED;
        }
        move(rat, speed);
    }
}

// Only a killer at its hunting age, no longer standing where it was put
// down, eats; of two in one cell the later slot does the eating.
void killerPass(World& world) {
    RatRecord* rats = world.rats.rats;
    clearOccupancy(world.occupancy);
    for (int32_t k = 0; k < RAT_SLOTS; ++k) {
        const RatRecord& rat = rats[k];
        if (rat.sex == Killer && rat.age >= ADULT_AGE && rat.wait == 0 && rat.life > 0) {
            mark(world.occupancy, rat, k);
        }
    }
    // The grid stays as marked, so a killer that has eaten its last life
    // still finishes the rest of its cell in this pass.
    for (int32_t j = 0; j < RAT_SLOTS; ++j) {
        RatRecord& prey = rats[j];
        if (prey.life <= 0 || prey.sex == Killer) {
            continue;
        }
        const int32_t k = occupant(world.occupancy, prey);
        if (k == NO_RAT) {
            continue;
        }
        soundIfSeen(world, j, Sound::Death);
        prey.life = 0;
        rats[k].life -= 1;
        awardKill(world, prey, MEAL_POPUP);
    }
}

void matingPass(World& world) {
    RatRecord* rats = world.rats.rats;
    clearOccupancy(world.occupancy);
    for (int32_t m = 0; m < RAT_SLOTS; ++m) {
        const RatRecord& rat = rats[m];
        if (rat.sex == Male && rat.age >= ADULT_AGE && rat.wait == 0 && rat.life > 0 && rat.sterile == 0) {
            mark(world.occupancy, rat, m);
        }
    }
    // A female standing still may still conceive; one male serves every
    // female of his cell.
    for (int32_t f = 0; f < RAT_SLOTS; ++f) {
        RatRecord& rat = rats[f];
        if (rat.sex != Female || rat.life <= 0 || rat.age < ADULT_AGE || rat.litter != 0 || rat.sterile != 0) {
            continue;
        }
        const int32_t m = occupant(world.occupancy, rat);
        if (m == NO_RAT) {
            continue;
        }
        soundIfSeen(world, f, Sound::Sex);
        rat.wait = FEMALE_MATING_WAIT;
        rat.litter = randomBelow(*world.services, LITTER_SPREAD) + LITTER_BASE;
        rat.gestation = randomBelow(*world.services, GESTATION_SPREAD) + GESTATION_BASE;
        rats[m].wait = MALE_MATING_WAIT;
    }
}

}  // namespace

void ratStep(World& world) {
    movementPass(world);
    killerPass(world);
    matingPass(world);
}

void centreStep(World& world, int32_t i) {
    ObjectCells cells;
    listObjects(world.objects, cells);
    centre(world, cells, i);
}

void giveBirth(World& world, int32_t mother) {
    const Census census = takeCensus(world.rats);
    int32_t slot = 0;
    while (slot < RAT_SLOTS && world.rats.rats[slot].life > 0) {
        ++slot;
    }
    if (slot == RAT_SLOTS) {
        return;
    }
    const RatRecord& mum = world.rats.rats[mother];
    RatRecord& baby = world.rats.rats[slot];
    // Babies walk 2 pixels a step, so they must start an even distance from
    // the centres to land on every centre of their way.
    baby.x = (mum.x - CELL_CENTRE) / 4 * 4 + CELL_CENTRE;
    baby.y = (mum.y - CELL_CENTRE) / 4 * 4 + CELL_CENTRE;
    soundIfSeen(world, slot, Sound::Birth);
    baby.life = NEWBORN_LIFE;
    baby.sterile = 0;
    baby.wait = NEWBORN_WAIT;
    // Each baby evens out the sexes; a tie gives a male.
    baby.sex = census.males > census.females ? Female : Male;
    baby.age = 0;
    baby.litter = 0;
    baby.dir = reverseOf(mum.dir);
}

bool isRatVisible(const World& world, int32_t i) {
    const RatRecord& rat = world.rats.rats[i];
    const GameState& state = world.state;
    return rat.x >= state.viewX && rat.x < state.viewX + state.viewWidth && rat.y >= state.viewY &&
           rat.y < state.viewY + state.viewHeight;
}

}  // namespace sk
