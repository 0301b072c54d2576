// The world records of one running game: fixed-size plain data, one instance
// for the whole run. Every table slot is used or free by its marker, and every
// pass over a table runs from slot 0 upward.
#pragma once

#include <cstdint>

namespace sk {

class Services;

// Geometry.
constexpr int32_t GRID_SIZE = 32;
constexpr int32_t CELL_SIZE = 20;
constexpr int32_t WORLD_SIZE = GRID_SIZE * CELL_SIZE;  // 640
constexpr int32_t CELL_COUNT = GRID_SIZE * GRID_SIZE;  // 1024

// Level library.
constexpr int32_t LEVEL_COUNT = 40;
constexpr int32_t LEVEL_BYTES = CELL_COUNT;
constexpr int32_t LIBRARY_BYTES = LEVEL_COUNT * LEVEL_BYTES;  // 40 960
constexpr int32_t LEVELS_PER_SET = 10;
constexpr int32_t LAST_LEVEL = LEVEL_COUNT - 1;

// Table capacities and markers.
constexpr int32_t RAT_SLOTS = 70;
constexpr int32_t OBJECT_SLOTS = 200;
constexpr int32_t POPUP_SLOTS = 10;
constexpr int32_t OBJECT_KINDS = 8;
constexpr int32_t FREE_SLOT = 999;
constexpr int32_t NO_RAT = RAT_SLOTS;

// Rules shared by several subsystems.
constexpr int32_t STOCK_CAP = 4;
constexpr int32_t ADULT_AGE = 400;
constexpr int32_t POPUP_TICKS = 80;
constexpr int32_t LOSE_POPULATION = 50;
constexpr int32_t LEVEL_CLEAR_COUNT = 7;
constexpr int32_t RAT_STEPS_PER_TICK = 3;
constexpr int32_t MINIMAP_PERIOD = 6;
constexpr int32_t OBJECT_TICK_DIVIDER = 8;  // objectTickPhase runs 0..8
constexpr int32_t TICK_MS = 120;

// Bounds on what grows for as long as a game goes on (the last level repeats
// for ever). The score stops at nine digits, which the panel and the table
// show whole; the time on a level stops where its bonus is long gone; the
// tick count starts again from 0 at a multiple of every period read from it,
// so that each keeps its rhythm across the wrap.
constexpr int32_t MOST_SCORE = 999'999'999;
constexpr int32_t MOST_ELAPSED_SECONDS = (1 << 24) - 1;
constexpr int32_t FRAME_COUNT_WRAP = 600'000'000;
static_assert(FRAME_COUNT_WRAP % MINIMAP_PERIOD == 0);

enum CellKind : uint8_t { Floor = 0, Wall = 1, Tunnel = 2 };

enum ObjectKind : int32_t {
    Bomb = 0,
    Gas = 1,
    Nuclear = 2,
    Poison = 3,
    MakeMale = 4,
    MakeFemale = 5,
    StopSign = 6,
    KillerRat = 7,
};

enum Sex : int32_t { Male = 0, Female = 1, Killer = 2 };

enum Direction : int32_t { Left = 0, Down = 1, Right = 2, Up = 3 };

struct LevelLibrary {
    uint8_t bytes[LIBRARY_BYTES];
};

struct LevelGrid {
    uint8_t cells[CELL_COUNT];  // index cx + 32 * cy
};

struct RatRecord {
    int32_t x;
    int32_t y;
    int32_t dir;
    int32_t age;
    int32_t sex;
    int32_t life;
    int32_t litter;
    int32_t gestation;
    int32_t wait;
    int32_t sterile;
};

struct RatTable {
    RatRecord rats[RAT_SLOTS];
};

struct ObjectRecord {
    int32_t x;
    int32_t y;
    int32_t kind;
    int32_t count;
    int32_t phase;
};

struct ObjectTable {
    ObjectRecord objects[OBJECT_SLOTS];
};

struct ObjectStock {
    int32_t counts[OBJECT_KINDS];
};

struct BonusPopup {
    int32_t x;
    int32_t y;
    int32_t kind;
    int32_t timer;
};

struct PopupTable {
    BonusPopup popups[POPUP_SLOTS];
};

struct OccupancyGrid {
    int32_t cells[CELL_COUNT];
};

struct GameState {
    int32_t score;
    int32_t multiplier;
    int32_t levelIndex;
    int32_t viewX;
    int32_t viewY;
    int32_t selectedKind;
    int32_t viewWidth;
    int32_t viewHeight;
    int32_t idle;
    int32_t halted;
};

// Adds points to the score, which stops at MOST_SCORE.
constexpr void addScore(GameState& state, int32_t points) {
    const int64_t sum = static_cast<int64_t>(state.score) + points;
    state.score = sum > MOST_SCORE ? MOST_SCORE : static_cast<int32_t>(sum);
}

struct TickCounters {
    int32_t frameCount;
    int32_t objectTickPhase;
    int32_t noRatsTicks;
    int32_t elapsedSeconds;
    int32_t bombChain;
    int32_t dialogOpen;
};

// The options file's image: soundOn, the reserved values kept as read, and
// the marked-rats switch that newer files carry after them.
struct Options {
    int32_t soundOn;
    int32_t reserved32[4];
    int16_t reserved16[4];
    int32_t markedRats;  // 1: males and females carry a shape mark; any other value: off
};

// Pen state kept between pen events.
struct InputState {
    int32_t tapPending;
    int32_t penDown;
    int16_t lastPenX;
    int16_t lastPenY;
};

// The high-score board: the same 52-byte entries as in the file, index 0 the
// best. Names are UTF-16 code units, zero-terminated when shorter than 22.
constexpr int32_t HIGH_SCORE_ENTRIES = 10;
constexpr int32_t HIGH_SCORE_NAME_UNITS = 22;

struct HighScoreEntry {
    char16_t name[HIGH_SCORE_NAME_UNITS];
    int16_t level;
    int16_t padding;
    int32_t score;
};

struct HighScoreTable {
    HighScoreEntry entries[HIGH_SCORE_ENTRIES];
    int32_t insertIndex;
};

// Everything the rules of the game read and write. Trivially copyable, so a
// test can snapshot it with one assignment.
struct World {
    LevelLibrary library;
    LevelGrid grid;
    RatTable rats;
    ObjectTable objects;
    ObjectStock stock;
    PopupTable popups;
    OccupancyGrid occupancy;
    GameState state;
    TickCounters counters;
    Options options;
    InputState input;
    Services* services;  // random source, clock, sound and dialogs
};

// Puts a world into its start-up state: title screen, nothing loaded yet.
void resetWorld(World& world, Services& services);

// The cell kind at (cx, cy). Cells outside the grid read as Wall, so a maze
// that lacks its wall ring can never send a rat or a blast off the grid.
inline uint8_t cellAt(const LevelGrid& grid, int32_t cx, int32_t cy) {
    if (cx < 0 || cy < 0 || cx >= GRID_SIZE || cy >= GRID_SIZE) {
        return Wall;
    }
    return grid.cells[cx + GRID_SIZE * cy];
}

// The cell kind under a world point.
inline uint8_t cellAtPoint(const LevelGrid& grid, int32_t x, int32_t y) {
    return cellAt(grid, x / CELL_SIZE, y / CELL_SIZE);
}

inline int32_t reverseOf(int32_t dir) {
    return (dir + 2) % 4;
}

// Cell offsets of a step in each Direction, indexed by Direction.
constexpr int32_t DIR_DX[4] = {-1, 0, 1, 0};
constexpr int32_t DIR_DY[4] = {0, 1, 0, -1};

inline int32_t levelSetOf(int32_t levelIndex) {
    return (levelIndex % LEVEL_COUNT) / LEVELS_PER_SET;
}

}  // namespace sk
