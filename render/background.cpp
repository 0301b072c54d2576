/*
 * Plans and paints the still picture of a level, its floor, walls and tunnels, and the small map
 * beside it. Planning walks the grid once and stores each random choice in a LevelLook; painting
 * from a given look draws no random numbers, so the same grid and look give the same picture
 * again. Both passes ask the same rules which edge piece a quarter of a cell takes, so they must
 * be given the same grid. The look's serial is stored with the finished picture to tell which look
 * it shows.
 */
#include "render/background.h"

#include <cstring>

#include "world/services.h"

namespace sk {

namespace {

// Tiles in the sheet start at 1 and repeat every 21 pixels, across and down: variant 2 is read
// from x = 21 * 2 + 1 = 43, and the three rows lie at y = 1, 22 and 43.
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

// The first three quarters test the vertical neighbour first, the last one the right-hand
// neighbour, and its edge pieces are listed in that order too. The order matters when both sides
// are floor but the diagonal is not, because the first side then wins. The steps point inwards: a
// piece starting at x = 1 slides right to 10 at most, one starting at 11 slides left to 2, so the
// 10 pixels read stay within 1..20.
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

// Lays one 10 x 10 piece over whatever the cell already shows; None leaves that as it is. Only
// First and Second use the slide, so the NO_LOOK_CHOICE stored for the other pieces never reaches
// a source position. For the top-right quarter, First with slide 3 reads from x = 11 - 3 = 8, y =
// 106 and lands 10 pixels right of the cell's left edge.
void copyQuarter(DrawingResources& resources, int32_t slide, const Surface& tiles, const QuarterRule& rule, Piece piece,
                 int32_t x, int32_t y) {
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
        srcX = rule.firstX + rule.firstStepX * slide;
        srcY = rule.firstY + rule.firstStepY * slide;
        break;
    }
    case Piece::Second: {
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

// The diagonal is the farthest cell a quarter looks at, so when it is on the grid both side
// neighbours are too. The top-left quarter of a cell in column 0 looks at column -1 and fails.
bool quarterInsideGrid(const QuarterRule& rule, int32_t cx, int32_t cy) {
    const int32_t nx = cx + rule.diagonalDx;
    const int32_t ny = cy + rule.diagonalDy;
    return nx >= 0 && ny >= 0 && nx < GRID_SIZE && ny < GRID_SIZE;
}

// True for cells that have all eight neighbours on the grid.
bool insideRing(int32_t cx, int32_t cy) {
    return cx >= 1 && cy >= 1 && cx <= GRID_SIZE - 2 && cy <= GRID_SIZE - 2;
}

// Looks at all eight neighbours without a bounds test of its own, so the caller tests insideRing
// first.
bool wallTouchesFloor(const LevelGrid& grid, int32_t cx, int32_t cy) {
    bool touchesFloor = false;
    for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            touchesFloor = touchesFloor || ((dx != 0 || dy != 0) && isFloor(grid, cx + dx, cy + dy));
        }
    }
    return touchesFloor;
}

// The piece a wall's quarter takes from the floor around it; None for a
// quarter whose diagonal lies off the grid.
Piece wallPiece(const LevelGrid& grid, const QuarterRule& rule, int32_t cx, int32_t cy) {
    if (!quarterInsideGrid(rule, cx, cy)) {
        return Piece::None;
    }
    const bool first = isFloor(grid, cx + rule.firstDx, cy + rule.firstDy);
    const bool second = isFloor(grid, cx + rule.secondDx, cy + rule.secondDy);
    const bool diagonal = isFloor(grid, cx + rule.diagonalDx, cy + rule.diagonalDy);
    // Corner needs all three cells to be floor. With both sides floor and the diagonal not, the
    // quarter takes First, and the second side gets no edge piece here.
    return first && second && diagonal ? Piece::Corner
           : first                     ? Piece::First
           : second                    ? Piece::Second
           : diagonal                  ? Piece::Inner
                                       : Piece::None;
}

// A tunnel is drawn as a ridge of wall whose bevels face the sides where the
// passage does not go on. Cells beside floor get their mouth every frame
// instead, so they take no ridge.
bool tunnelHasRidge(const LevelGrid& grid, int32_t cx, int32_t cy) {
    // insideRing stands first so that the four lookups after it stay on the grid; a tunnel on the
    // outer ring therefore has no ridge.
    return insideRing(cx, cy) && !isFloor(grid, cx, cy - 1) && !isFloor(grid, cx, cy + 1) &&
           !isFloor(grid, cx - 1, cy) && !isFloor(grid, cx + 1, cy);
}

// Call it only for a cell that has a ridge, which keeps the neighbours on the grid. Unlike a
// wall's quarter it ignores the diagonal and never gives None, so the four pieces cover the whole
// cell. In a tunnel running left to right, the top-left quarter finds no tunnel above but one to
// the left and takes First; where both sides go on it takes Inner.
Piece tunnelPiece(const LevelGrid& grid, const QuarterRule& rule, int32_t cx, int32_t cy) {
    const bool firstOpen = cellAt(grid, cx + rule.firstDx, cy + rule.firstDy) != Tunnel;
    const bool secondOpen = cellAt(grid, cx + rule.secondDx, cy + rule.secondDy) != Tunnel;
    return firstOpen && secondOpen ? Piece::Corner
           : firstOpen             ? Piece::First
           : secondOpen            ? Piece::Second
                                   : Piece::Inner;
}

// Planning draws a random offset for just these pieces, the two whose source position depends on
// it.
bool slides(Piece piece) {
    return piece == Piece::First || piece == Piece::Second;
}

// Lays the plain tile, then a decorated tile over all of it if one was chosen, then the edge
// pieces on top. The look must come from this same grid: a quarter that slides here but did not
// when planned would use NO_LOOK_CHOICE as its offset.
void drawWall(DrawingResources& resources, const LevelGrid& grid, const LevelLook& look, const Surface& tiles,
              int32_t cx, int32_t cy) {
    const int32_t cell = cx + GRID_SIZE * cy;
    const int32_t x = cx * CELL_SIZE;
    const int32_t y = cy * CELL_SIZE;
    copyTile(resources, tiles, TILE_PITCH * look.variant[cell] + 1, WALL_ROW_Y, x, y, CELL_SIZE);
    if (look.decoration[cell] != NO_LOOK_CHOICE) {
        copyTile(resources, tiles, TILE_PITCH * look.decoration[cell] + 1, DECORATED_ROW_Y, x, y, CELL_SIZE);
    }
    for (int32_t q = 0; q < 4; ++q) {
        copyQuarter(resources, look.slide[cell][q], tiles, QUARTERS[q], wallPiece(grid, QUARTERS[q], cx, cy), x, y);
    }
}

void drawTunnel(DrawingResources& resources, const LevelGrid& grid, const LevelLook& look, const Surface& tiles,
                int32_t cx, int32_t cy) {
    // Without a ridge the cell keeps the plain fill painted before the tiles.
    if (!tunnelHasRidge(grid, cx, cy)) {
        return;
    }
    const int32_t cell = cx + GRID_SIZE * cy;
    for (int32_t q = 0; q < 4; ++q) {
        copyQuarter(resources, look.slide[cell][q], tiles, QUARTERS[q], tunnelPiece(grid, QUARTERS[q], cx, cy),
                    cx * CELL_SIZE, cy * CELL_SIZE);
    }
}

void buildMinimap(DrawingResources& resources, const LevelGrid& grid, int32_t levelIndex) {
    drawMinimapBackground(resources, resources.minimapBackground, grid, levelIndex);
}

}  // namespace

// Holds the set within 0..TILESET_COUNT - 1, so the result can index both the tilesets and the
// minimap brushes.
int32_t tilesetIndexOf(int32_t levelIndex) {
    const int32_t set = levelSetOf(levelIndex);
    return set < 0 ? 0 : set >= TILESET_COUNT ? TILESET_COUNT - 1 : set;
}

void planLevelLook(const LevelGrid& grid, Services& services, LevelLook& look) {
    // Counted round before it could overflow; 0 stays "no look yet".
    const int32_t serial = look.serial % (1 << 30) + 1;
    // This wipes the serial as well, which is why the next one was worked out beforehand.
    look = LevelLook{};
    look.serial = serial;
    // memset writes single bytes, so these two fills rely on the entries being one byte each.
    std::memset(look.decoration, NO_LOOK_CHOICE, sizeof look.decoration);
    std::memset(look.slide, NO_LOOK_CHOICE, sizeof look.slide);
    // Column by column, and within a cell in the order the pieces are laid:
    // the order of the random draws is part of the game.
    for (int32_t cx = 0; cx < GRID_SIZE; ++cx) {
        for (int32_t cy = 0; cy < GRID_SIZE; ++cy) {
            const int32_t cell = cx + GRID_SIZE * cy;
            switch (cellAt(grid, cx, cy)) {
            case Floor:
                look.variant[cell] = static_cast<uint8_t>(randomBelow(services, TILE_VARIANTS));
                break;
            case Wall:
                look.variant[cell] = static_cast<uint8_t>(randomBelow(services, TILE_VARIANTS));
                // The tests run from left to right, so the one-in-six draw is made only for an
                // inner wall with no floor around it. Moving the draw forward would use up extra
                // random numbers and change every choice after it. Such a wall has no edge pieces
                // either, so a cell gets a decoration or slides, never both.
                if (insideRing(cx, cy) && !wallTouchesFloor(grid, cx, cy) &&
                    randomBelow(services, DECORATION_ODDS) == 0) {
                    look.decoration[cell] = static_cast<uint8_t>(randomBelow(services, TILE_VARIANTS));
                }
                for (int32_t q = 0; q < 4; ++q) {
                    // Asks the same question as the drawing does, so each sliding quarter has an
                    // offset of 0..9 and the others use up no random number.
                    if (slides(wallPiece(grid, QUARTERS[q], cx, cy))) {
                        look.slide[cell][q] = static_cast<uint8_t>(randomBelow(services, EDGE_OFFSETS));
                    }
                }
                break;
            case Tunnel:
                if (tunnelHasRidge(grid, cx, cy)) {
                    for (int32_t q = 0; q < 4; ++q) {
                        if (slides(tunnelPiece(grid, QUARTERS[q], cx, cy))) {
                            look.slide[cell][q] = static_cast<uint8_t>(randomBelow(services, EDGE_OFFSETS));
                        }
                    }
                }
                break;
            default:
                break;
            }
        }
    }
}

// Checks that the values stay within the tile sheet's choices. NO_LOOK_CHOICE is accepted for
// decorations and slides but not for variants, which must be 0..3. The look is not compared with a
// grid.
bool levelLookValid(const LevelLook& look) {
    for (int32_t cell = 0; cell < CELL_COUNT; ++cell) {
        if (look.variant[cell] >= TILE_VARIANTS ||
            (look.decoration[cell] != NO_LOOK_CHOICE && look.decoration[cell] >= TILE_VARIANTS)) {
            return false;
        }
        for (const uint8_t slide : look.slide[cell]) {
            if (slide != NO_LOOK_CHOICE && slide >= EDGE_OFFSETS) {
                return false;
            }
        }
    }
    return true;
}

void drawMinimapBackground(const DrawingResources& resources, Surface& map, const LevelGrid& grid, int32_t levelIndex) {
    fillRect(map, Rect{0, 0, 96, 96}, resources.minimapWallBrush[tilesetIndexOf(levelIndex)]);
    // The count starts again every 32 levels: index 24 to 31 gives white dots, 32 gives black ones
    // again.
    const Colour tunnelDot = levelIndex % 32 < WHITE_TUNNEL_DOTS_FROM ? COLOUR_BLACK : COLOUR_WHITE;
    for (int32_t cy = 0; cy < GRID_SIZE; ++cy) {
        for (int32_t cx = 0; cx < GRID_SIZE; ++cx) {
            // Each cell takes a 2 x 2 step on the map. Cell (3, 5) gives i = 7 and j = 11: floor
            // fills the rectangle 7, 10, 8, 12, a tunnel sets the one pixel 7, 11, and a wall
            // keeps the brush colour underneath.
            const int32_t i = 2 * cx + 1;
            const int32_t j = 2 * cy + 1;
            const uint8_t cell = cellAt(grid, cx, cy);
            if (cell == Floor) {
                fillRect(map, Rect{i, j - 1, i + 1, j + 1}, LIGHT_GREY_BRUSH);
            } else if (cell == Tunnel) {
                setPixel(map, i, j, tunnelDot);
            }
        }
    }
}

// Repaints the minimap and the whole world picture. The look must have been planned on this grid,
// since the edge pieces are worked out again from the grid and only their offsets come from the
// look.
void buildLevelBackground(DrawingResources& resources, const LevelGrid& grid, int32_t levelIndex,
                          const LevelLook& look) {
    buildMinimap(resources, grid, levelIndex);
    const Surface& tiles = resources.tilesets[tilesetIndexOf(levelIndex)];
    // The ring around the grey field is cleared, so that what a missing
    // tileset or a ring cell leaves undrawn never shows an earlier level's
    // picture.
    Surface& picture = resources.worldBackground;
    const int32_t w = picture.width;
    const int32_t h = picture.height;
    // The top and bottom strips run the full width and take the corners, so the side strips need
    // only cover 20 to 620.
    for (const Rect& strip : {Rect{0, 0, w, 20}, Rect{0, 620, w, h}, Rect{0, 20, 20, 620}, Rect{620, 20, w, 620}}) {
        fillRect(picture, strip, BLACK_BRUSH);
    }
    // This has to come before the tiles: inner tunnel cells without a ridge are not drawn over and
    // show this grey.
    fillRect(picture, Rect{20, 20, 620, 620}, GREY_BRUSH);
    for (int32_t cx = 0; cx < GRID_SIZE; ++cx) {
        for (int32_t cy = 0; cy < GRID_SIZE; ++cy) {
            switch (cellAt(grid, cx, cy)) {
            case Floor:
                copyTile(resources, tiles, TILE_PITCH * look.variant[cx + GRID_SIZE * cy] + 1, FLOOR_ROW_Y,
                         cx * CELL_SIZE, cy * CELL_SIZE, CELL_SIZE);
                break;
            case Wall:
                drawWall(resources, grid, look, tiles, cx, cy);
                break;
            case Tunnel:
                drawTunnel(resources, grid, look, tiles, cx, cy);
                break;
            default:
                break;
            }
        }
    }
    // Set last, once the picture really shows this look.
    resources.backgroundSerial = look.serial;
}

// Plans a throwaway look for the world's grid, which uses up random numbers from the world's own
// services.
void buildLevelBackground(DrawingResources& resources, World& world) {
    LevelLook look;
    planLevelLook(world.grid, *world.services, look);
    buildLevelBackground(resources, world.grid, world.state.levelIndex, look);
    // Must follow the call above, which stores the throwaway look's serial. That count starts
    // afresh with each new look, so left in place it could equal the serial of a game's look and
    // pass for its picture.
    resources.backgroundSerial = 0;  // no game's look: a game's picture draws its own
}

}  // namespace sk
