#include "render/title.h"

#include <cstdio>

#include "render/text.h"
namespace sk {

namespace {

constexpr int32_t LOGO_WIDTH = 100;
constexpr int32_t LOGO_HEIGHT = 40;
constexpr int32_t LOGO_Y = 30;
constexpr int32_t HIGHLIGHT_ROW_Y = 40;
// The prompt's line, and the least room above and below it that keeps it
// clear of the board and the icons.
constexpr int32_t PROMPT_HEIGHT = 16;
constexpr int32_t PROMPT_GAP = 4;
constexpr Colour PROMPT_COLOUR = 0x00FFFFFF;

// The text in black, then in its colour one pixel up and to the left, so the
// black copy shows as a shadow.
void drawShadowedText(Surface& target, const char* text, Rect rect, int32_t align, Colour colour) {
    drawText(target, text, rect, align, COLOUR_BLACK, TextBackground::Transparent, COLOUR_BLACK);
    const Rect raised{rect.left - 1, rect.top - 1, rect.right - 1, rect.bottom - 1};
    drawText(target, text, raised, align, colour, TextBackground::Transparent, COLOUR_BLACK);
}

}  // namespace

Colour boardRowColour(int32_t levelIndex) {
    if (levelIndex < 10) {
        return 0x0000FF00;
    }
    if (levelIndex < 20) {
        return 0x0000FFFF;
    }
    if (levelIndex < 30) {
        return 0x00C4C4C4;
    }
    return 0x000000FF;
}

Rect titlePromptRect(int32_t w, int32_t h) {
    const int32_t boardBottom = (HIGH_SCORE_ENTRIES - 1) * (h - 130) / 10 + 86;
    const int32_t room = setIconTop(h) - boardBottom;
    if (room < PROMPT_HEIGHT + 2 * PROMPT_GAP) {
        return Rect{0, 0, 0, 0};  // a small screen: the board and the icons need all of it
    }
    const int32_t top = boardBottom + (room - PROMPT_HEIGHT) / 2;
    return Rect{0, top, w, top + PROMPT_HEIGHT};
}

void drawTitleScreen(const DrawingResources& resources, const HighScoreTable& scores, Surface& target,
                     const char* resumeLine) {
    const int32_t w = target.width;
    const int32_t h = target.height;
    const Rect prompt = titlePromptRect(w, h);
    // A small screen has no room for another line but the logo's.
    const bool lineForLogo = resumeLine != nullptr && prompt.bottom <= prompt.top;
    fillRect(target, Rect{0, 0, w, h}, GREY_BRUSH);
    if (lineForLogo) {
        const int32_t top = LOGO_Y + (LOGO_HEIGHT - PROMPT_HEIGHT) / 2;
        drawShadowedText(target, resumeLine, Rect{0, top, w, top + PROMPT_HEIGHT}, ALIGN_CENTRE, PROMPT_COLOUR);
    } else {
        copyBlock(target, w / 2 - LOGO_WIDTH / 2, LOGO_Y, LOGO_WIDTH, LOGO_HEIGHT, sheetOf(resources, Sheet::TITLE), 0,
                  0, RasterOp::Copy);
    }

    char text[32];
    for (int32_t i = 0; i < HIGH_SCORE_ENTRIES; ++i) {
        const HighScoreEntry& entry = scores.entries[i];
        const int32_t e = i * (h - 130) / 10;
        const Colour colour = boardRowColour(entry.level);
        // Each text sits one pixel higher than the one before it in the row.
        std::snprintf(text, sizeof text, "%d.", i + 1);
        drawShadowedText(target, text, Rect{w / 2 - 105, e + 70, w / 2 - 55, e + 86}, ALIGN_RIGHT, colour);
        std::snprintf(text, sizeof text, "Level %d", entry.level + 1);
        drawShadowedText(target, text, Rect{w / 2 - 25, e + 69, w / 2 + 25, e + 85}, ALIGN_LEFT, colour);
        std::snprintf(text, sizeof text, "%ld", static_cast<long>(entry.score));
        drawShadowedText(target, text, Rect{w / 2 + 20, e + 68, w / 2 + 75, e + 84}, ALIGN_RIGHT, colour);
    }

    if (prompt.bottom > prompt.top) {
        drawShadowedText(target, resumeLine != nullptr ? resumeLine : TITLE_PROMPT, prompt, ALIGN_CENTRE,
                         PROMPT_COLOUR);
    }

    const Surface& icons = sheetOf(resources, Sheet::START);
    for (int32_t set = 0; set < TILESET_COUNT; ++set) {
        copyBlock(target, setIconLeft(set, w), setIconTop(h), SET_ICON_SIZE, SET_ICON_SIZE, icons,
                  SET_ICON_SIZE * set, 0, RasterOp::Copy);
    }
}

void drawSetHighlight(const DrawingResources& resources, const World& world, Surface& target, int32_t set) {
    copyBlock(target, setIconLeft(set, target.width), setIconTop(target.height), SET_ICON_SIZE, SET_ICON_SIZE,
              sheetOf(resources, Sheet::START), (world.state.levelIndex / 10) * SET_ICON_SIZE, HIGHLIGHT_ROW_Y,
              RasterOp::Copy);
}

}  // namespace sk
