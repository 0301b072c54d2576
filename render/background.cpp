#include "render/background.h"

#include "world/services.h"

namespace sk {

namespace {

constexpr int32_t TILE_PITCH = 21;
constexpr int32_t FLOOR_ROW_Y = 1;
constexpr int32_t WALL_ROW_Y = 22;
constexpr int32_t DECORATED_ROW_Y = 43;
constexpr int32_t QUARTER = 10;
constexpr int32_t TILE_VARIANTS = 4;
constexpr int32_t DECORATION_ODDS = 6;
constexpr int32_t EDGE_OFFSETS = 10;
// Levels whose index % 32 reaches this get white tunnel dots on the minimap.
constexpr int32_t WHITE_TUNNEL_DOTS_FROM = 24;

// One quarter of a cell and the 10 x 10 pieces it can take from the edge
// blocks. The first and second neighbours are the two sides of the quarter,
// in the order its rules test them; the edge pieces slide by a random
// 0..9 pixels along their step.
struct QuarterRule {
    int32_t offsetX, offsetY;  // inside the cell
    int32_t firstDx, firstDy;
    int32_t secondDx, secondDy;
    int32_t diagonalDx, diagonalDy;
    int32_t cornerX, cornerY;  // outer corner
    int32_t firstX, firstY, firstStepX, firstStepY;
    int32_t secondX, secondY, secondStepX, secondStepY;
    int32_t innerX, innerY;  // inner corner
};

constexpr QuarterRule QUARTERS[4] = {
    // top-left: U, then L
    {0, 0, 0, -1, -1, 0, -1, -1, 43, 106, 1, 106, 1, 0, 22, 106, 0, 1, 64, 106},
    // top-right: U, then R
    {10, 0, 0, -1, 1, 0, 1, -1, 53, 106, 11, 106, -1, 0, 32, 106, 0, 1, 74, 106},
    // bottom-left: D, then L
    {0, 10, 0, 1, -1, 0, -1, 1, 43, 116, 1, 116, 1, 0, 22, 116, 0, -1, 64, 116},
    // bottom-right: R, then D
    {10, 10, 1, 0, 0, 1, 1, 1, 53, 116, 32, 116, 0, -1, 11, 116, -1, 0, 74, 116},
};

enum class Piece { None, Corner, First, Second, Inner };

void copyTile(DrawingResources& resources, const Surface& tiles, int32_t srcX, int32_t srcY, int32_t x, int32_t y,
              int32_t size) {
    copyBlock(resources.worldBackground, x, y, size, size, tiles, srcX, srcY, RasterOp::Copy);
}

void copyQuarter(DrawingResources& resources, World& world, const Surface& tiles, const QuarterRule& rule,
                 Piece piece, int32_t x, int32_t y) {
    int32_t srcX = 0;
    int32_t srcY = 0;
    switch (piece) {
    case Piece::None:
        return;
    case Piece::Corner:
        srcX = rule.cornerX;
        srcY = rule.cornerY;
        break;
    case Piece::First: {
        const int32_t slide = randomBelow(*world.services, EDGE_OFFSETS);
        srcX = rule.firstX + rule.firstStepX * slide;
        srcY = rule.firstY + rule.firstStepY * slide;
        break;
    }
    case Piece::Second: {
        const int32_t slide = randomBelow(*world.services, EDGE_OFFSETS);
        srcX = rule.secondX + rule.secondStepX * slide;
        srcY = rule.secondY + rule.secondStepY * slide;
        break;
    }
    case Piece::Inner:
        srcX = rule.innerX;
        srcY = rule.innerY;
        break;
    }
    copyTile(resources, tiles, srcX, srcY, x + rule.offsetX, y + rule.offsetY, QUARTER);
}

bool isFloor(const LevelGrid& grid, int32_t cx, int32_t cy) {
    return cellAt(grid, cx, cy) == Floor;
}

bool quarterInsideGrid(const QuarterRule& rule, int32_t cx, int32_t cy) {
    const int32_t nx = cx + rule.diagonalDx;
    const int32_t ny = cy + rule.diagonalDy;
    return nx >= 0 && ny >= 0 && nx < GRID_SIZE && ny < GRID_SIZE;
}

bool insideRing(int32_t cx, int32_t cy) {
    return cx >= 1 && cy >= 1 && cx <= GRID_SIZE - 2 && cy <= GRID_SIZE - 2;
}

void drawWall(DrawingResources& resources, World& world, const Surface& tiles, int32_t cx, int32_t cy) {
    const LevelGrid& grid = world.grid;
    const int32_t x = cx * CELL_SIZE;
    const int32_t y = cy * CELL_SIZE;
    copyTile(resources, tiles, TILE_PITCH * randomBelow(*world.services, TILE_VARIANTS) + 1, WALL_ROW_Y, x, y, CELL_SIZE);

    if (insideRing(cx, cy)) {
        bool touchesFloor = false;
        for (int32_t dy = -1; dy <= 1; ++dy) {
            for (int32_t dx = -1; dx <= 1; ++dx) {
                touchesFloor = touchesFloor || ((dx != 0 || dy != 0) && isFloor(grid, cx + dx, cy + dy));
            }
        }
        if (!touchesFloor && randomBelow(*world.services, DECORATION_ODDS) == 0) {
            copyTile(resources, tiles, TILE_PITCH * randomBelow(*world.services, TILE_VARIANTS) + 1, DECORATED_ROW_Y, x, y,
                     CELL_SIZE);
        }
    }

    for (const QuarterRule& rule : QUARTERS) {
        if (!quarterInsideGrid(rule, cx, cy)) {
            continue;
        }
        const bool first = isFloor(grid, cx + rule.firstDx, cy + rule.firstDy);
        const bool second = isFloor(grid, cx + rule.secondDx, cy + rule.secondDy);
        const bool diagonal = isFloor(grid, cx + rule.diagonalDx, cy + rule.diagonalDy);
        const Piece piece = first && second && diagonal ? Piece::Corner
                            : first                     ? Piece::First
                            : second                    ? Piece::Second
                            : diagonal                  ? Piece::Inner
                                                        : Piece::None;
        copyQuarter(resources, world, tiles, rule, piece, x, y);
    }
}

// A tunnel is drawn as a ridge of wall whose bevels face the sides where the
// passage does not go on. Cells beside floor get their mouth every frame
// instead.
void drawTunnel(DrawingResources& resources, World& world, const Surface& tiles, int32_t cx, int32_t cy) {
    const LevelGrid& grid = world.grid;
    if (!insideRing(cx, cy) || isFloor(grid, cx, cy - 1) || isFloor(grid, cx, cy + 1) ||
        isFloor(grid, cx - 1, cy) || isFloor(grid, cx + 1, cy)) {
        return;
    }
    for (const QuarterRule& rule : QUARTERS) {
        const bool firstOpen = cellAt(grid, cx + rule.firstDx, cy + rule.firstDy) != Tunnel;
        const bool secondOpen = cellAt(grid, cx + rule.secondDx, cy + rule.secondDy) != Tunnel;
        const Piece piece = firstOpen && secondOpen ? Piece::Corner
                            : firstOpen             ? Piece::First
                            : secondOpen            ? Piece::Second
                                                    : Piece::Inner;
        copyQuarter(resources, world, tiles, rule, piece, cx * CELL_SIZE, cy * CELL_SIZE);
    }
}

void buildMinimap(DrawingResources& resources, const World& world) {
    Surface& map = resources.minimapBackground;
    fillRect(map, Rect{0, 0, 96, 96}, resources.minimapWallBrush[tilesetIndexOf(world.state.levelIndex)]);
    const Colour tunnelDot =
        world.state.levelIndex % 32 < WHITE_TUNNEL_DOTS_FROM ? COLOUR_BLACK : COLOUR_WHITE;
    for (int32_t cy = 0; cy < GRID_SIZE; ++cy) {
        for (int32_t cx = 0; cx < GRID_SIZE; ++cx) {
            const int32_t i = 2 * cx + 1;
            const int32_t j = 2 * cy + 1;
            const uint8_t cell = cellAt(world.grid, cx, cy);
            if (cell == Floor) {
                fillRect(map, Rect{i, j - 1, i + 1, j + 1}, LIGHT_GREY_BRUSH);
            } else if (cell == Tunnel) {
                setPixel(map, i, j, tunnelDot);
            }
        }
    }
}

}  // namespace

int32_t tilesetIndexOf(int32_t levelIndex) {
    const int32_t set = levelSetOf(levelIndex);
    return set < 0 ? 0 : set >= TILESET_COUNT ? TILESET_COUNT - 1 : set;
}

void buildLevelBackground(DrawingResources& resources, World& world) {
    buildMinimap(resources, world);

    const Surface& tiles = resources.tilesets[tilesetIndexOf(world.state.levelIndex)];
    fillRect(resources.worldBackground, Rect{20, 20, 620, 620}, GREY_BRUSH);
    // Column by column: the order of the random draws depends on it.
    for (int32_t cx = 0; cx < GRID_SIZE; ++cx) {
        for (int32_t cy = 0; cy < GRID_SIZE; ++cy) {
            switch (cellAt(world.grid, cx, cy)) {
            case Floor:
                copyTile(resources, tiles, TILE_PITCH * randomBelow(*world.services, TILE_VARIANTS) + 1, FLOOR_ROW_Y,
                         cx * CELL_SIZE, cy * CELL_SIZE, CELL_SIZE);
                break;
            case Wall:
                drawWall(resources, world, tiles, cx, cy);
                break;
            case Tunnel:
                drawTunnel(resources, world, tiles, cx, cy);
                break;
            default:
                break;
            }
        }
    }
}

}  // namespace sk
