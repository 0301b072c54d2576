#include "player/player.h"

#include <algorithm>

#include "render/layout.h"

namespace sk {

// Rats counted by the cell they stand in, as the screen shows them.
struct RatMap {
    int32_t rats[CELL_COUNT];     // ordinary rats
    int32_t females[CELL_COUNT];
    bool taken[CELL_COUNT];       // an object lies there
    // Sums over the rectangle from (0, 0) up to but not including (x, y),
    // at x + (GRID_SIZE + 1) * y: any square's count in four reads.
    int32_t ratSums[(GRID_SIZE + 1) * (GRID_SIZE + 1)];
    int32_t femaleSums[(GRID_SIZE + 1) * (GRID_SIZE + 1)];
    bool sumsReady = false;
    int32_t males = 0;
    int32_t femaleTotal = 0;
    int32_t killers = 0;
};

// The maze cut into runs: the open cells of a row (or a column) between two
// walls. A blast from a cell reaches its row run and its column run, so the
// rats it would take are two run counts. Worked out again only when the maze
// changes.
struct MazeRuns {
    LevelGrid grid;
    bool known = false;
    int16_t rowRun[CELL_COUNT];  // -1 on walls
    int16_t colRun[CELL_COUNT];
    int32_t runs = 0;
    int32_t ratsInRun[2 * CELL_COUNT];
    int16_t floors[CELL_COUNT];  // the floor cells inside the ring, in reading order
    int32_t floorCount = 0;
};

// What was marked in the maps on the last look, to be cleared on the next.
struct Marks {
    int32_t ratCells[RAT_SLOTS];
    int32_t ratCount = 0;
    int32_t objectCells[OBJECT_SLOTS];
    int32_t objectCount = 0;
};

namespace {

constexpr int32_t THINKING_PERIOD = 2;
static_assert(FRAME_COUNT_WRAP % THINKING_PERIOD == 0);

int32_t cellIndex(int32_t cx, int32_t cy) {
    return cx + GRID_SIZE * cy;
}

void mapRats(const World& world, RatMap& map, Marks& marks) {
    for (int32_t i = 0; i < marks.ratCount; ++i) {
        map.rats[marks.ratCells[i]] = 0;
        map.females[marks.ratCells[i]] = 0;
    }
    for (int32_t i = 0; i < marks.objectCount; ++i) {
        map.taken[marks.objectCells[i]] = false;
    }
    marks.ratCount = 0;
    marks.objectCount = 0;
    map.sumsReady = false;
    map.males = 0;
    map.femaleTotal = 0;
    map.killers = 0;
    for (const ObjectRecord& object : world.objects.objects) {
        if (object.kind != FREE_SLOT) {
            const int32_t cx = std::clamp(object.x / CELL_SIZE, 0, GRID_SIZE - 1);
            const int32_t cy = std::clamp(object.y / CELL_SIZE, 0, GRID_SIZE - 1);
            map.taken[cellIndex(cx, cy)] = true;
            marks.objectCells[marks.objectCount++] = cellIndex(cx, cy);
        }
    }
    for (const RatRecord& rat : world.rats.rats) {
        if (rat.life <= 0) {
            continue;
        }
        if (rat.sex == Killer) {
            ++map.killers;
            continue;
        }
        const int32_t cx = std::clamp(rat.x / CELL_SIZE, 0, GRID_SIZE - 1);
        const int32_t cy = std::clamp(rat.y / CELL_SIZE, 0, GRID_SIZE - 1);
        map.rats[cellIndex(cx, cy)] += 1;
        marks.ratCells[marks.ratCount++] = cellIndex(cx, cy);
        if (rat.sex == Female) {
            map.females[cellIndex(cx, cy)] += 1;
            ++map.femaleTotal;
        } else {
            ++map.males;
        }
    }
}

// The square sums, made the first time a look needs them.
void makeSums(RatMap& map) {
    if (map.sumsReady) {
        return;
    }
    map.sumsReady = true;
    constexpr int32_t W = GRID_SIZE + 1;
    for (int32_t x = 0; x < W; ++x) {
        map.ratSums[x] = 0;
        map.femaleSums[x] = 0;
    }
    for (int32_t y = 1; y < W; ++y) {
        int32_t rowRats = 0;
        int32_t rowFemales = 0;
        map.ratSums[W * y] = 0;
        map.femaleSums[W * y] = 0;
        for (int32_t x = 1; x < W; ++x) {
            rowRats += map.rats[cellIndex(x - 1, y - 1)];
            rowFemales += map.females[cellIndex(x - 1, y - 1)];
            map.ratSums[x + W * y] = map.ratSums[x + W * (y - 1)] + rowRats;
            map.femaleSums[x + W * y] = map.femaleSums[x + W * (y - 1)] + rowFemales;
        }
    }
}

void cutIntoRuns(const LevelGrid& grid, MazeRuns& runs) {
    if (runs.known && std::equal(std::begin(grid.cells), std::end(grid.cells), std::begin(runs.grid.cells))) {
        return;
    }
    runs.grid = grid;
    runs.known = true;
    runs.runs = 0;
    runs.floorCount = 0;
    for (int32_t cy = 1; cy < GRID_SIZE - 1; ++cy) {
        for (int32_t cx = 1; cx < GRID_SIZE - 1; ++cx) {
            if (grid.cells[cellIndex(cx, cy)] == Floor) {
                runs.floors[runs.floorCount++] = static_cast<int16_t>(cellIndex(cx, cy));
            }
        }
    }
    for (int32_t pass = 0; pass < 2; ++pass) {
        int16_t* ids = pass == 0 ? runs.rowRun : runs.colRun;
        for (int32_t line = 0; line < GRID_SIZE; ++line) {
            bool open = false;
            for (int32_t i = 0; i < GRID_SIZE; ++i) {
                const int32_t at = pass == 0 ? cellIndex(i, line) : cellIndex(line, i);
                if (grid.cells[at] == Wall) {
                    ids[at] = -1;
                    open = false;
                    continue;
                }
                if (!open) {
                    open = true;
                    ++runs.runs;
                }
                ids[at] = static_cast<int16_t>(runs.runs - 1);
            }
        }
    }
}

// The ordinary rats in each run.
void countRuns(const World& world, MazeRuns& runs) {
    std::fill(runs.ratsInRun, runs.ratsInRun + runs.runs, 0);
    for (const RatRecord& rat : world.rats.rats) {
        if (rat.life <= 0 || rat.sex == Killer) {
            continue;
        }
        const int32_t at = cellIndex(std::clamp(rat.x / CELL_SIZE, 0, GRID_SIZE - 1),
                                     std::clamp(rat.y / CELL_SIZE, 0, GRID_SIZE - 1));
        if (runs.rowRun[at] >= 0) {
            runs.ratsInRun[runs.rowRun[at]] += 1;
        }
        if (runs.colRun[at] >= 0) {
            runs.ratsInRun[runs.colRun[at]] += 1;
        }
    }
}

// The ordinary rats a blast from an open cell would reach.
int32_t blastReach(const MazeRuns& runs, const RatMap& map, int32_t at) {
    return runs.ratsInRun[runs.rowRun[at]] + runs.ratsInRun[runs.colRun[at]] - map.rats[at];
}

// The rats counted in `sums` on the square of cells within `radius` of a cell.
int32_t ratsAround(const int32_t* sums, int32_t cx, int32_t cy, int32_t radius) {
    constexpr int32_t W = GRID_SIZE + 1;
    const int32_t left = std::max(cx - radius, 0);
    const int32_t top = std::max(cy - radius, 0);
    const int32_t right = std::min(cx + radius + 1, GRID_SIZE);
    const int32_t bottom = std::min(cy + radius + 1, GRID_SIZE);
    return sums[right + W * bottom] - sums[left + W * bottom] - sums[right + W * top] + sums[left + W * top];
}

bool freeFloor(const World& world, const RatMap& map, int32_t cx, int32_t cy) {
    return cellAt(world.grid, cx, cy) == Floor && !map.taken[cellIndex(cx, cy)];
}

// The cell a rat walks into next.
void cellAhead(const RatRecord& rat, int32_t& cx, int32_t& cy) {
    const int32_t dir = std::clamp(rat.dir, 0, 3);
    cx = rat.x / CELL_SIZE + DIR_DX[dir];
    cy = rat.y / CELL_SIZE + DIR_DY[dir];
}

struct Target {
    int32_t kind = -1;
    int32_t cx = 0;
    int32_t cy = 0;
    int32_t score = 0;
};

// The best cell by `score`, among free floor cells scoring at least `least`.
template <typename Score>
Target bestCell(const MazeRuns& runs, const RatMap& map, int32_t kind, int32_t least, Score score) {
    Target best;
    for (int32_t i = 0; i < runs.floorCount; ++i) {
        const int32_t at = runs.floors[i];
        if (map.taken[at]) {
            continue;
        }
        const int32_t cx = at % GRID_SIZE;
        const int32_t cy = at / GRID_SIZE;
        const int32_t value = score(cx, cy);
        if (value >= least && value > best.score) {
            best = Target{kind, cx, cy, value};
        }
    }
    return best;
}

// The cell ahead of a rat of the given sex (any ordinary rat for -1), where
// the most others of that kind stand near.
Target aheadOfRat(const World& world, RatMap& map, int32_t kind, int32_t sex) {
    makeSums(map);
    Target best;
    for (const RatRecord& rat : world.rats.rats) {
        if (rat.life <= 0 || rat.sex == Killer || (sex >= 0 && rat.sex != sex)) {
            continue;
        }
        int32_t cx = 0;
        int32_t cy = 0;
        cellAhead(rat, cx, cy);
        if (!freeFloor(world, map, cx, cy)) {
            continue;
        }
        const int32_t* sums = sex == Female ? map.femaleSums : map.ratSums;
        const int32_t value = 1 + ratsAround(sums, cx, cy, 1);
        if (value > best.score) {
            best = Target{kind, cx, cy, value};
        }
    }
    return best;
}

// Whether a world point is on the maze as the view shows it: not under the
// panel, not under the minimap.
bool tappable(const GameState& view, int32_t commandBarHeight, int32_t x, int32_t y) {
    const int32_t fx = x - view.viewX;
    const int32_t fy = y - view.viewY;
    const int32_t shownRows = view.viewHeight - commandBarHeight - PANEL_HEIGHT;
    if (fx < 0 || fy < 0 || fx >= view.viewWidth || fy >= shownRows) {
        return false;
    }
    const int32_t mapLeft = view.viewWidth - MINIMAP_RIGHT_INSET - 1;
    const bool onMap = fx >= mapLeft && fx <= mapLeft + MINIMAP_SIZE + 2 && fy >= MINIMAP_TOP - 1 &&
                       fy <= MINIMAP_TOP + MINIMAP_SIZE + 1;
    return !onMap;
}

Target chooseTarget(const World& world, RatMap& map, const MazeRuns& runs) {
    const ObjectStock& stock = world.stock;
    const int32_t ordinary = map.males + map.femaleTotal;
    if (ordinary == 0) {
        return {};
    }
    const bool oneSex = map.males == 0 || map.femaleTotal == 0;
    const int32_t few = ordinary <= 4 ? 1 : 2;

    // Starve the smaller sex out: once it is gone nothing breeds and the
    // stock fills up.
    if (!oneSex) {
        const bool femalesFewer = map.femaleTotal <= map.males;
        const int32_t changer = femalesFewer ? MakeMale : MakeFemale;
        const int32_t minority = femalesFewer ? map.femaleTotal : map.males;
        if (stock.counts[changer] > 0 && minority <= 3) {
            const Target t = aheadOfRat(world, map, changer, femalesFewer ? Female : Male);
            if (t.kind >= 0) {
                return t;
            }
        }
    }
    if (stock.counts[Bomb] > 0) {
        const Target t = bestCell(runs, map, Bomb, few, [&](int32_t cx, int32_t cy) {
            return blastReach(runs, map, cellIndex(cx, cy));
        });
        if (t.kind >= 0) {
            return t;
        }
    }
    if (stock.counts[Gas] > 0) {
        makeSums(map);
        const Target t = bestCell(runs, map, Gas, ordinary <= 4 ? 1 : 3, [&](int32_t cx, int32_t cy) {
            return ratsAround(map.ratSums, cx, cy, 1);
        });
        if (t.kind >= 0) {
            return t;
        }
    }
    if (stock.counts[Poison] > 0) {
        const Target t = aheadOfRat(world, map, Poison, -1);
        if (t.kind >= 0) {
            return t;
        }
    }
    if (stock.counts[Nuclear] > 0 && !oneSex) {
        makeSums(map);
        const Target t = bestCell(runs, map, Nuclear, 4, [&](int32_t cx, int32_t cy) {
            return ratsAround(map.femaleSums, cx, cy, 2);
        });
        if (t.kind >= 0) {
            return t;
        }
    }
    if (stock.counts[KillerRat] > 0 && ordinary >= 12) {
        makeSums(map);
        const Target t = bestCell(runs, map, KillerRat, 3, [&](int32_t cx, int32_t cy) {
            return ratsAround(map.ratSums, cx, cy, 2);
        });
        if (t.kind >= 0) {
            return t;
        }
    }
    return {};
}

}  // namespace

struct PlayerSight {
    RatMap map;
    MazeRuns runs;
    Marks marks;
};

ComputerPlayer::ComputerPlayer() : sight_(std::make_unique<PlayerSight>()) {
    std::fill(std::begin(sight_->map.rats), std::end(sight_->map.rats), 0);
    std::fill(std::begin(sight_->map.females), std::end(sight_->map.females), 0);
    std::fill(std::begin(sight_->map.taken), std::end(sight_->map.taken), false);
}

ComputerPlayer::~ComputerPlayer() = default;

PlayerMoves ComputerPlayer::decide(const World& world, int32_t commandBarHeight) {
    PlayerMoves moves;
    // A move at most every other tick, about as fast as a quick hand, and
    // half the thinking.
    if (world.state.idle != 0 || world.state.halted != 0 || world.counters.frameCount % THINKING_PERIOD != 0) {
        return moves;
    }
    RatMap& map = sight_->map;
    MazeRuns& runs = sight_->runs;
    mapRats(world, map, sight_->marks);
    cutIntoRuns(world.grid, runs);
    countRuns(world, runs);
    const Target target = chooseTarget(world, map, runs);
    if (target.kind < 0) {
        return moves;
    }
    const int32_t x = target.cx * CELL_SIZE + CELL_SIZE / 2;
    const int32_t y = target.cy * CELL_SIZE + CELL_SIZE / 2;
    GameState view = world.state;
    if (!tappable(view, commandBarHeight, x, y)) {
        // Centre the target in the maze rows the view shows, as a press on
        // the minimap would.
        const int32_t shownRows = view.viewHeight - commandBarHeight - PANEL_HEIGHT;
        const int32_t toX = x - view.viewWidth / 2;
        const int32_t toY = y - shownRows / 2;
        view.viewX = toX;
        view.viewY = toY;
        clampView(view, commandBarHeight);
        if (!tappable(view, commandBarHeight, x, y)) {
            return moves;
        }
        moves.inputs[moves.count++] = GameInput{InputKind::ScrollTo, toX, toY};
    }
    if (world.state.selectedKind != target.kind) {
        moves.inputs[moves.count++] = GameInput{InputKind::SelectSlot, target.kind};
    }
    moves.inputs[moves.count++] = GameInput{InputKind::Tap, x, y};
    return moves;
}

void ComputerPlayer::beforeTick(Game& game) {
    const PlayerMoves moves = decide(game.world, game.commandBarHeight);
    for (int32_t i = 0; i < moves.count; ++i) {
        applyInput(game, moves.inputs[i]);
    }
}

}  // namespace sk
