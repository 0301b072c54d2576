/*
 * Draws the level-end message straight onto the target, with each position measured from the
 * target's centre. drawLevelEndBox must come first, because its white fill would wipe out a bonus
 * line already there; drawBonusCount or drawNoBonus then adds the third line.
 */
#include "render/levelend.h"

#include <cstdio>

#include "render/text.h"
namespace sk {

namespace {

constexpr int32_t BOX_HALF_WIDTH = 100;
constexpr int32_t BOX_HALF_HEIGHT = 60;
constexpr int32_t SHADOW = 4;
constexpr int32_t LINE_HEIGHT = 20;
constexpr int32_t TITLE_RISE = 40;   // "Well Done!" above the centre
constexpr int32_t TIME_RISE = 10;    // the time
constexpr int32_t BONUS_DROP = 20;   // the bonus below it

void drawLine(Surface& target, const char* text, int32_t top) {
    // The opaque white ground covers what an earlier count left beneath the new text.
    drawText(target, text, Rect{0, top, target.width, top + LINE_HEIGHT}, ALIGN_CENTRE, COLOUR_BLACK,
             TextBackground::Opaque, COLOUR_WHITE);
}

}  // namespace

void drawLevelEndBox(Surface& target, int32_t elapsedSeconds) {
    const int32_t cx = target.width / 2;
    const int32_t cy = target.height / 2;
    // The shadow goes first, so that the box leaves only its right and bottom strips showing. On a
    // 240 by 320 target the box spans 20..220 across and 100..220 down, with text rows starting at
    // 120, 150 and 180.
    fillRect(target,
             Rect{cx - BOX_HALF_WIDTH + SHADOW, cy - BOX_HALF_HEIGHT + SHADOW, cx + BOX_HALF_WIDTH + SHADOW,
                  cy + BOX_HALF_HEIGHT + SHADOW},
             BLACK_BRUSH);
    fillRect(target, Rect{cx - BOX_HALF_WIDTH, cy - BOX_HALF_HEIGHT, cx + BOX_HALF_WIDTH, cy + BOX_HALF_HEIGHT},
             WHITE_BRUSH);
    drawLine(target, "Well Done!", cy - TITLE_RISE);
    char text[64];
    std::snprintf(text, sizeof text, "That took %d seconds", elapsedSeconds);
    drawLine(target, text, cy - TIME_RISE);
}

void drawBonusCount(Surface& target, int32_t points) {
    char text[64];
    std::snprintf(text, sizeof text, "%d bonus points", points);
    drawLine(target, text, target.height / 2 + BONUS_DROP);
}

void drawNoBonus(Surface& target) {
    drawTextAt(target, target.width / 2, target.height / 2 + BONUS_DROP, "No bonus...", COLOUR_BLACK,
               TextBackground::Opaque, COLOUR_WHITE);
}

}  // namespace sk
