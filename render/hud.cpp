/*
 * Paints the object panel, population gauge, score, minimap and pause box. The panel and minimap
 * go into surfaces of their own in DrawingResources, the gauge and score straight into
 * frameBuffer. The panel keeps a key of its inputs, so an unchanged strip costs one comparison.
 * The minimap takes two steps: takeMinimapDots copies the maze and the rats' cells, then
 * refreshMinimap draws from that copy, so the world may move on in between.
 */
#include "render/hud.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "render/background.h"
#include "render/marks.h"
#include "render/text.h"
#include "world/tick.h"

namespace sk {

namespace {

constexpr int32_t PANEL_END_WIDTH = 10;
// A slot's box in the sheet: two columns of bevel at each side around a
// well whose grain repeats every two columns.
constexpr int32_t PANEL_SLOT_EDGE = 2;
// 26 columns, an even number, so each repeat starts on the same column of the grain.
constexpr int32_t PANEL_WELL_WIDTH = PANEL_SLOT_WIDTH - 2 * PANEL_SLOT_EDGE;
// The right end comes from columns 229..238 of the sheet, one short of its
// edge, as the panel has always been drawn.
constexpr int32_t PANEL_RIGHT_END_X = 229;
constexpr int32_t PANEL_ICON_Y = 3;
constexpr int32_t PAUSE_BOX_WIDTH = 180;
constexpr int32_t PAUSE_BOX_HEIGHT = 100;
constexpr int32_t PAUSE_SHADOW = 4;

// What the strip would be drawn with now.
PanelDrawn panelKey(const DrawingResources& resources, const World& world) {
    PanelDrawn key;
    // Strip and sheets are compared by pixel address, not content. Code that changes their pixels
    // in place must also reset panelDrawn, or the strip is not redrawn.
    key.strip = resources.panelBuffer.pixels.data();
    key.width = resources.panelBuffer.width;
    key.background = sheetOf(resources, Sheet::CONTROL_PANEL).pixels.data();
    key.icons = sheetOf(resources, Sheet::OBJECTS).pixels.data();
    std::copy(std::begin(world.stock.counts), std::end(world.stock.counts), std::begin(key.counts));
    key.selectedKind = world.state.selectedKind;
    return key;
}

}  // namespace

void drawControlPanel(DrawingResources& resources, const World& world) {
    const PanelDrawn key = panelKey(resources, world);
    if (key == resources.panelDrawn) {
        return;
    }
    Surface& panel = resources.panelBuffer;
    const Surface& background = sheetOf(resources, Sheet::CONTROL_PANEL);
    const int32_t w = panel.width;
    // Each slot's box from the sheet's box of that slot: its bevelled edges
    // kept whole and its well repeated across, so the grain stays even
    // however wide the slot. At the device's width this is a plain copy.
    for (int32_t slot = 0; slot < OBJECT_KINDS; ++slot) {
        const int32_t left = panelSlotLeft(slot, w);
        // The next slot's left edge ends this one, so no gap opens when the width does not divide
        // by eight: at 250 columns slot 0 takes 0..30 and slot 1 takes 31..61.
        const int32_t right = panelSlotLeft(slot + 1, w);
        const int32_t source = PANEL_SLOT_WIDTH * slot;
        // Slots under four columns wide get thinner edges, so that the two do not cross.
        const int32_t edge = std::min(PANEL_SLOT_EDGE, (right - left) / 2);
        copyBlock(panel, left, 0, edge, PANEL_HEIGHT, background, source, 0, RasterOp::Copy);
        for (int32_t x = left + edge; x < right - edge; x += PANEL_WELL_WIDTH) {
            // The last piece is cut to what is left: a 40-column slot has a well of 36, filled by
            // pieces of 26 and 10.
            const int32_t piece = std::min(PANEL_WELL_WIDTH, right - edge - x);
            copyBlock(panel, x, 0, piece, PANEL_HEIGHT, background, source + PANEL_SLOT_EDGE, 0, RasterOp::Copy);
        }
        copyBlock(panel, right - edge, 0, edge, PANEL_HEIGHT, background, source + PANEL_SLOT_WIDTH - edge, 0,
                  RasterOp::Copy);
    }
    // The ends go on after the slots, since they cover the outer columns of the first and last
    // box.
    copyBlock(panel, 0, 0, PANEL_END_WIDTH, PANEL_HEIGHT, background, 0, 0, RasterOp::Copy);
    copyBlock(panel, w - PANEL_END_WIDTH, 0, PANEL_END_WIDTH, PANEL_HEIGHT, background, PANEL_RIGHT_END_X, 0,
              RasterOp::Copy);

    const Surface& icons = sheetOf(resources, Sheet::OBJECTS);
    for (int32_t kind = 0; kind < OBJECT_KINDS; ++kind) {
        const int32_t iconX = SPRITE_SIZE * PANEL_ICON_COLUMNS[kind];
        const int32_t left = panelIconLeft(kind, w);
        for (int32_t j = 0; j < world.stock.counts[kind]; ++j) {
            // The mask lies one sprite below the picture in the same sheet column.
            maskedDraw(panel, left + PANEL_ICON_FAN * j, PANEL_ICON_Y, icons, iconX, SPRITE_SIZE, iconX, 0);
        }
    }

    const int32_t s = world.state.selectedKind;
    // Drawn after the icons, so that no fan covers it.
    outlineRect(panel, Rect{panelSlotLeft(s, w), 2, panelSlotLeft(s + 1, w) - 1, 24}, WHITE_PEN, NULL_BRUSH);

    resources.panelDrawn = key;
}

int32_t panelIconLeft(int32_t kind, int32_t panelWidth) {
    const int32_t left = panelSlotLeft(kind, panelWidth);
    const int32_t slotWidth = panelSlotLeft(kind + 1, panelWidth) - left;
    // A slot 40 wide insets the icons by 5 columns; the max keeps a slot narrower than 30 from
    // giving a negative inset.
    return left + std::max(slotWidth - PANEL_SLOT_WIDTH, 0) / 2;
}

void drawPopulationGauge(DrawingResources& resources, const World& world, int32_t commandBarHeight) {
    drawPopulationGauge(resources, world.state, takeCensus(world.rats), commandBarHeight,
                        world.options.markedRats == 1);
}

void drawPopulationGauge(DrawingResources& resources, const GameState& state, const Census& census,
                         int32_t commandBarHeight, bool marked) {
    const int32_t left = state.viewWidth - GAUGE_LEFT_INSET;
    const int32_t right = state.viewWidth - GAUGE_RIGHT_INSET;
    const int32_t bottom = state.viewHeight - commandBarHeight - GAUGE_BOTTOM_GAP;
    // GAUGE_FULL_GAP is GAUGE_BOTTOM_GAP plus GAUGE_TOP, so a full bar ends exactly at the gauge's
    // top: a view 320 high with a bar of 26 gives bottom 263 and full 189, and 263 - 189 is 74.
    // Change the three together.
    const int32_t full = state.viewHeight - commandBarHeight - GAUGE_FULL_GAP;
    Surface& frame = resources.frameBuffer;
    outlineRect(frame, Rect{left, GAUGE_TOP, right, bottom}, resources.gaugePen, resources.gaugeBackBrush);
    // Multiplied before dividing, as the bare quotient would be 0 for any count below
    // LOSE_POPULATION.
    const int32_t f = full * census.females / LOSE_POPULATION;
    outlineRect(frame, Rect{left, bottom - f, right, bottom}, resources.gaugePen, resources.femaleBrush);
    const int32_t m = full * census.males / LOSE_POPULATION;
    outlineRect(frame, Rect{left, bottom - f - m, right, bottom - f}, resources.gaugePen, resources.maleBrush);
    // With either bar empty there is no boundary to mark.
    if (marked && f > 0 && m > 0) {
        drawGaugeDivider(frame, left + 1, right - 1, bottom - f);
    }
}

void drawScore(DrawingResources& resources, int32_t score) {
    if (!meetsBand(resources.frameBuffer, SCORE_BOX.top, SCORE_BOX.bottom - SCORE_BOX.top)) {
        return;  // a band of the frame the score does not reach
    }
    fillRect(resources.frameBuffer, SCORE_BOX, BLACK_BRUSH);
    char text[16];
    // An int32_t takes at most 11 characters and the terminator, which fits.
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(score));
    drawText(resources.frameBuffer, text, SCORE_BOX, ALIGN_CENTRE, COLOUR_WHITE, TextBackground::Transparent,
             COLOUR_BLACK);
}

void takeMinimapDots(const World& world, int32_t serial, int32_t lookSerial, MinimapShown& shown) {
    shown.serial = serial;
    shown.lookSerial = lookSerial;
    shown.levelIndex = world.state.levelIndex;
    shown.grid = world.grid;
    shown.dotCount = 0;
    // An idle world still hands over its maze and serials, but no dots.
    if (world.state.idle != 0) {
        return;
    }
    for (const RatRecord& rat : world.rats.rats) {
        if (rat.life > 0) {
            // Dividing first puts all rats of a cell on one dot: with 20-pixel cells, x = 130 is
            // cell 6, so i = 12. The live rats must fit in RAT_SLOTS entries.
            shown.dots[shown.dotCount++] = MinimapDot{2 * (rat.x / CELL_SIZE), 2 * (rat.y / CELL_SIZE), rat.sex};
        }
    }
}

void refreshMinimap(DrawingResources& resources, const MinimapShown& shown, bool marked) {
    Surface& map = resources.minimapFrame;
    if (shown.serial == 0) {
        fillRect(map, Rect{0, 0, map.width, map.height}, BLACK_BRUSH);  // never drawn yet
        return;
    }
    // Serial 0 means no look, so two zeros must not pass for a match. On a mismatch the maze is
    // drawn from the copied grid, which may be an earlier level's.
    if (shown.lookSerial != 0 && shown.lookSerial == resources.backgroundSerial) {
        copyBlock(map, 0, 0, MINIMAP_SIZE, MINIMAP_SIZE, resources.minimapBackground, 0, 0, RasterOp::Copy);
    } else {
        drawMinimapBackground(resources, map, shown.grid, shown.levelIndex);
    }
    const int32_t dots = std::clamp(shown.dotCount, 0, RAT_SLOTS);
    for (int32_t n = 0; n < dots; ++n) {
        const MinimapDot& at = shown.dots[n];
        Colour dot = COLOUR_BLACK;
        if (at.sex == Male) {
            dot = MALE_COLOUR;
        } else if (at.sex == Female) {
            dot = FEMALE_COLOUR;
        }
        // Map column 1 is world x 0, hence the shift of one column here and below: i = 12 fills
        // columns 13 and 14. Rows are not shifted.
        if (marked) {
            drawMarkedDot(map, at.i + 1, at.j, at.sex, dot);
            continue;
        }
        setPixel(map, at.i + 1, at.j, dot);
        setPixel(map, at.i + 1, at.j + 1, dot);
        setPixel(map, at.i + 2, at.j, dot);
        setPixel(map, at.i + 2, at.j + 1, dot);
    }
}

void drawPauseOverlay(Surface& target) {
    const int32_t w = target.width;
    const int32_t h = target.height;
    // Box and shadow together are centred, so the box itself is 176 by 96: on a 240 by 320 target
    // it spans 30..206 across and 110..206 down.
    const Rect box{(w - PAUSE_BOX_WIDTH) / 2, (h - PAUSE_BOX_HEIGHT) / 2, (w + PAUSE_BOX_WIDTH) / 2 - PAUSE_SHADOW,
                   (h + PAUSE_BOX_HEIGHT) / 2 - PAUSE_SHADOW};
    fillRect(target, Rect{box.left + PAUSE_SHADOW, box.top + PAUSE_SHADOW, box.right + PAUSE_SHADOW,
                          box.bottom + PAUSE_SHADOW},
             BLACK_BRUSH);
    fillRect(target, box, WHITE_BRUSH);
    drawText(target, "Paused", box, ALIGN_CENTRE, COLOUR_BLACK, TextBackground::Opaque, COLOUR_WHITE);
}

}  // namespace sk
