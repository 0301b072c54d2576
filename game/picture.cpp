#include "game/picture.h"

#include <algorithm>
#include <iterator>

#include "game/cursor.h"
#include "objects/levelend.h"
#include "render/cursor.h"
#include "render/frame.h"
#include "render/hud.h"
#include "render/levelend.h"
#include "render/text.h"
#include "render/title.h"

namespace sk {

namespace {

constexpr int32_t BITS = 32;
// The demo's mark, in the top-left corner of the play field below the
// score's box, so that the score stays in sight.
constexpr int32_t DEMO_MARK_X = SCORE_BOX.left + 2;
constexpr int32_t DEMO_MARK_Y = SCORE_BOX.bottom + 4;

bool bitSet(const uint32_t* bits, int32_t slot) {
    return (bits[slot / BITS] >> (slot % BITS) & 1U) != 0;
}

void setBit(uint32_t* bits, int32_t slot) {
    bits[slot / BITS] |= 1U << (slot % BITS);
}

bool objectInUse(const ObjectRecord& object) {
    return object.kind != FREE_SLOT;
}

bool ratAlive(const RatRecord& rat) {
    return rat.life > 0;
}

// Whether the records still look as the last tick showed them: nothing was
// scrolled, chosen or put down since.
bool unchangedSinceTick(const World& world, const ShownTick& shown) {
    const GameState& state = world.state;
    if (state.viewX != shown.viewX || state.viewY != shown.viewY || state.selectedKind != shown.selectedKind ||
        state.score != shown.score || !std::equal(std::begin(shown.stock), std::end(shown.stock), world.stock.counts)) {
        return false;
    }
    for (int32_t slot = 0; slot < OBJECT_SLOTS; ++slot) {
        if (objectInUse(world.objects.objects[slot]) && !bitSet(shown.objectsInUse, slot)) {
            return false;
        }
    }
    for (int32_t slot = 0; slot < RAT_SLOTS; ++slot) {
        if (ratAlive(world.rats.rats[slot]) && !bitSet(shown.ratsAlive, slot)) {
            return false;
        }
    }
    return true;
}

// The records as the last tick showed them. Between ticks only the player's
// hand moves them (the view, the choice, the stock and what was put down),
// so undoing that much gives back the tick's picture.
const World& shownWorld(const Game& game) {
    const World& live = game.world;
    const ShownTick& shown = game.shown;
    if (!shown.drawn || unchangedSinceTick(live, shown)) {
        return live;
    }
    // One copy for the whole program: a picture is drawn at a time, and play
    // allocates nothing.
    static World scratch;
    scratch = live;
    scratch.state.viewX = shown.viewX;
    scratch.state.viewY = shown.viewY;
    scratch.state.selectedKind = shown.selectedKind;
    scratch.state.score = shown.score;
    std::copy(std::begin(shown.stock), std::end(shown.stock), scratch.stock.counts);
    for (int32_t slot = 0; slot < OBJECT_SLOTS; ++slot) {
        if (!bitSet(shown.objectsInUse, slot)) {
            scratch.objects.objects[slot].kind = FREE_SLOT;
        }
    }
    for (int32_t slot = 0; slot < RAT_SLOTS; ++slot) {
        if (!bitSet(shown.ratsAlive, slot)) {
            scratch.rats.rats[slot].life = 0;
        }
    }
    return scratch;
}

void drawLevelEnd(const Game& game, Surface& client) {
    const LevelEndSteps& end = game.flow.levelEnd;
    const World& world = game.world;
    drawLevelEndBox(client, world.counters.elapsedSeconds);
    if (end.bonus <= 0) {
        drawNoBonus(client);
        return;
    }
    // Each step's line is drawn over the last, as the count went up.
    for (int32_t step = 0; step < end.step; ++step) {
        drawBonusCount(client, BONUS_STEP * step * world.state.multiplier);
    }
}

}  // namespace

void recordShownTick(Game& game) {
    const World& world = game.world;
    ShownTick& shown = game.shown;
    shown.drawn = true;
    shown.viewX = world.state.viewX;
    shown.viewY = world.state.viewY;
    shown.selectedKind = world.state.selectedKind;
    shown.score = world.state.score;
    std::copy(std::begin(world.stock.counts), std::end(world.stock.counts), shown.stock);
    std::fill(std::begin(shown.objectsInUse), std::end(shown.objectsInUse), 0U);
    std::fill(std::begin(shown.ratsAlive), std::end(shown.ratsAlive), 0U);
    for (int32_t slot = 0; slot < OBJECT_SLOTS; ++slot) {
        if (objectInUse(world.objects.objects[slot])) {
            setBit(shown.objectsInUse, slot);
        }
    }
    for (int32_t slot = 0; slot < RAT_SLOTS; ++slot) {
        if (ratAlive(world.rats.rats[slot])) {
            setBit(shown.ratsAlive, slot);
        }
    }
    if (world.counters.frameCount % MINIMAP_PERIOD == 0) {
        // Serials stay positive however long a run goes.
        const int32_t serial = game.minimap.serial % (1 << 30) + 1;
        takeMinimapDots(world, serial, game.look.serial, game.minimap);
    }
}

void composeClient(Game& game) {
    DrawingResources& resources = game.drawing;
    const World& live = game.world;
    Surface& client = game.client;
    if (live.state.idle != 0) {
        drawTitleScreen(resources, game.scores, client, game.resumeLine.empty() ? nullptr : game.resumeLine.c_str());
        if (game.flow.startingSet >= 0) {
            drawSetHighlight(resources, live, client, game.flow.startingSet);
        } else if (const CursorBox box = cursorBox(game, 0, 0); box.shown) {
            drawCursorFrame(client, box.left, box.top, box.size);
        }
        return;
    }
    if (resources.backgroundSerial != game.look.serial) {
        buildLevelBackground(resources, live.grid, live.state.levelIndex, game.look);
    }
    const bool marked = live.options.markedRats == 1;
    if (resources.minimapSerial != game.minimap.serial || resources.minimapMarked != marked) {
        refreshMinimap(resources, game.minimap, marked);
        resources.minimapSerial = game.minimap.serial;
        resources.minimapMarked = marked;
    }
    const World& shown = shownWorld(game);
    drawControlPanel(resources, shown);
    drawPlayFrame(resources, shown, live, game.events, client, game.commandBarHeight);
    if (game.flow.levelEnd.running) {
        drawLevelEnd(game, client);
    } else {
        if (game.flow.paused) {
            drawPauseOverlay(client);
        }
        // The player's pointer, over the pause box as objects go down in a
        // pause too; on the maze as the picture shows it, which in a pause
        // may lag the view.
        if (const CursorBox box = cursorBox(game, shown.state.viewX, shown.state.viewY); box.shown) {
            drawPlayCursor(client, box.left, box.top, box.size, live.state.viewWidth, live.state.viewHeight,
                           game.commandBarHeight);
        }
    }
    if (game.flow.demo) {
        drawTextAt(client, DEMO_MARK_X, game.commandBarHeight + DEMO_MARK_Y, "Demo", COLOUR_WHITE,
                   TextBackground::Opaque, COLOUR_BLACK);
    }
}

void forgetDrawnPictures(DrawingResources& resources) {
    // No state's serial is negative, so both are drawn afresh.
    resources.backgroundSerial = -1;
    resources.minimapSerial = -1;
    resources.panelDrawn = PanelDrawn{};
}

}  // namespace sk
