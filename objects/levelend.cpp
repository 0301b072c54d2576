#include "objects/levelend.h"

#include <cstdio>

#include "render/background.h"
#include "world/levels.h"
#include "world/services.h"
#include "world/sound.h"

namespace sk {

namespace {

void drawLine(Surface& window, const char* text, int32_t top) {
    drawText(window, text, Rect{0, top, window.width, top + 20}, ALIGN_CENTRE, COLOUR_BLACK, TextBackground::Opaque,
             COLOUR_WHITE);
}

}  // namespace

int32_t levelBonus(int32_t levelIndex, int32_t elapsedSeconds) {
    return 6 * (2 * (levelIndex + 75) - elapsedSeconds);
}

void completeLevel(World& world, DrawingResources& resources, Surface& window) {
    Services& services = *world.services;
    const int32_t cx = window.width / 2;
    const int32_t cy = window.height / 2;
    world.state.halted = 1;
    fillRect(window, Rect{cx - 96, cy - 56, cx + 104, cy + 64}, BLACK_BRUSH);
    fillRect(window, Rect{cx - 100, cy - 60, cx + 100, cy + 60}, WHITE_BRUSH);
    if (world.options.soundOn == 1) {
        playSound(world, SOUND_WELL_DONE);
    }

    char text[64];
    drawLine(window, "Well Done!", cy - 40);
    std::snprintf(text, sizeof text, "That took %d seconds", world.counters.elapsedSeconds);
    drawLine(window, text, cy - 10);

    uint32_t start = services.tickCount();
    const int32_t bonus = levelBonus(world.state.levelIndex, world.counters.elapsedSeconds);
    if (bonus > 0) {
        for (int32_t step = 0; 10 * step < bonus; ++step) {
            waitUntil(services, start + BONUS_STEP_MS);
            start = services.tickCount();
            std::snprintf(text, sizeof text, "%d bonus points", 10 * step * world.state.multiplier);
            drawLine(window, text, cy + 20);
            world.state.score += 10 * world.state.multiplier;
        }
    } else {
        drawTextAt(window, cx, cy + 20, "No bonus...", COLOUR_BLACK, TextBackground::Opaque, COLOUR_WHITE);
    }
    waitUntil(services, start + LEVEL_END_HOLD_MS);

    world.state.levelIndex += 1;
    if (world.state.levelIndex > LAST_LEVEL) {
        world.state.levelIndex = LAST_LEVEL;
    }
    setupLevel(world);
    buildLevelBackground(resources, world);
    world.state.halted = 0;
    world.counters.elapsedSeconds = 0;
}

}  // namespace sk
