#include "editor/maze_picture.h"

#include <cstring>
#include <memory>

#include "render/frame.h"
#include "world/services.h"

namespace sk {

namespace {

// Answers every draw with 0, so that the planner marks every choice the
// maze can take (a 0 in six decorates every wall it may); the choices are
// then made again from the cells.
class ZeroDraws final : public Services {
public:
    int32_t random() override { return 0; }
    uint32_t tickCount() override { return 0; }
    void playSound(const char*) override {}
    MessageAnswer messageBox(const char*, const char*, MessageButtons, MessageIcon) override {
        return MessageAnswer::Ok;
    }
};

// A fixed scramble of a cell and a purpose: the same every time for that cell.
uint32_t cellChoice(int32_t cell, uint32_t purpose) {
    uint32_t x = static_cast<uint32_t>(cell) * 0x9E3779B1u ^ (purpose + 1) * 0x85EBCA77u;
    x ^= x >> 15;
    x *= 0x2C1B3C6Du;
    x ^= x >> 12;
    x *= 0x297A2D39u;
    x ^= x >> 15;
    return x;
}

constexpr int32_t VARIANTS = 4;
constexpr int32_t DECORATION_ODDS = 6;
constexpr int32_t SLIDES = 10;

}  // namespace

void planSteadyLook(const LevelGrid& grid, LevelLook& look) {
    ZeroDraws zero;
    planLevelLook(grid, zero, look);
    for (int32_t cell = 0; cell < CELL_COUNT; ++cell) {
        look.variant[cell] = static_cast<uint8_t>(cellChoice(cell, 0) % VARIANTS);
        if (look.decoration[cell] != NO_LOOK_CHOICE) {
            look.decoration[cell] = cellChoice(cell, 1) % DECORATION_ODDS == 0
                                        ? static_cast<uint8_t>(cellChoice(cell, 2) % VARIANTS)
                                        : NO_LOOK_CHOICE;
        }
        for (uint32_t q = 0; q < 4; ++q) {
            if (look.slide[cell][q] != NO_LOOK_CHOICE) {
                look.slide[cell][q] = static_cast<uint8_t>(cellChoice(cell, 3 + q) % SLIDES);
            }
        }
    }
}

void prepareMazeDrawing(DrawingResources& mine, const DrawingResources& game) {
    createSurfaces(mine, FRAME_WIDTH);
    for (int32_t set = 0; set < TILESET_COUNT; ++set) {
        mine.tilesets[set] = game.tilesets[set];
    }
}

void drawMazePicture(DrawingResources& resources, const uint8_t* cells, int32_t levelIndex) {
    LevelGrid grid;
    std::memcpy(grid.cells, cells, sizeof grid.cells);
    LevelLook look;
    planSteadyLook(grid, look);
    buildLevelBackground(resources, grid, levelIndex, look);
    copyBlock(resources.frameBuffer, 0, 0, WORLD_SIZE, WORLD_SIZE, resources.worldBackground, 0, 0, RasterOp::Copy);
    // The mouths are the play field's, drawn over the view each frame; a
    // world seen from its corner with nothing in it shows them alone.
    auto world = std::make_unique<World>();
    world->grid = grid;
    world->state.levelIndex = levelIndex;
    world->state.viewX = 0;
    world->state.viewY = 0;
    drawTunnelOverlay(resources, *world);
}

}  // namespace sk
