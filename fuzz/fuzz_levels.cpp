// The level library: any file may be offered as level.lvl. A library taken
// must set up every one of its levels with each starting rat on an open cell
// inside the grid, and set-up must end.
#include <cstdlib>

#include "world/levels.h"
#include "world/services.h"

namespace {

class DrawOnly final : public sk::Services {
public:
    int32_t random() override { return random_.next(); }
    uint32_t tickCount() override { return 0; }
    void playSound(const char*) override {}
    sk::MessageAnswer messageBox(const char*, const char*, sk::MessageButtons, sk::MessageIcon) override {
        return sk::MessageAnswer::Ok;
    }

private:
    sk::SeededRandom random_{1};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static sk::World world;
    static DrawOnly services;
    if (!sk::takeLevelLibrary(data, size, world.library)) {
        return 0;
    }
    sk::resetWorld(world, services);
    for (int32_t level = 0; level < sk::LEVEL_COUNT; ++level) {
        world.state.levelIndex = level;
        sk::setupLevel(world);
        for (const sk::RatRecord& rat : world.rats.rats) {
            if (rat.life == 0) {
                continue;
            }
            const int32_t cx = rat.x / sk::CELL_SIZE;
            const int32_t cy = rat.y / sk::CELL_SIZE;
            if (cx < 1 || cy < 1 || cx > sk::GRID_SIZE - 2 || cy > sk::GRID_SIZE - 2 ||
                sk::cellAt(world.grid, cx, cy) == sk::Wall) {
                std::abort();
            }
        }
    }
    return 0;
}
