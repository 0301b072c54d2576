#include "render/frame.h"

#include <algorithm>
#include <limits>

#include "render/background.h"
#include "render/hud.h"
#include "render/marks.h"
#include "render/title.h"

namespace sk {

namespace {

constexpr int32_t POPUP_WIDTH = 15;
constexpr int32_t POPUP_HEIGHT = 10;
constexpr int32_t POPUP_COLOUR_ROWS = 3;
constexpr int32_t TUNNEL_MOUTH_Y = 64;
constexpr int32_t TUNNEL_MASK_Y = 85;
constexpr int32_t NOT_DRAWN = -1;
// Rows of the frame drawn at a time in a tick: a band, the level picture's
// rows under it and the window's rows it goes to stay in the processor's
// second-level cache together.
constexpr int32_t BAND_ROWS = 64;

// The view box, the minimap and the rest of the display, laid over the frame.
void drawDisplay(DrawingResources& resources, const World& shown, const World& live, const Census& census,
                 int32_t commandBarHeight);

void drawFromObjectSheet(DrawingResources& resources, int32_t column, int32_t sx, int32_t sy) {
    maskedDraw(resources.frameBuffer, sx, sy, sheetOf(resources, Sheet::OBJECTS), SPRITE_SIZE * column,
               OBJECT_SHEET_MASK_OFFSET, SPRITE_SIZE * column, 0);
}

int32_t objectColumn(const ObjectRecord& object) {
    switch (object.kind) {
    case Bomb:
        return object.count;
    case Nuclear:
        return 7;
    case Poison:
        return 8;
    case MakeMale:
        return 10;
    case MakeFemale:
        return 11;
    case StopSign:
        return 16 - object.count;
    default:
        return NOT_DRAWN;
    }
}

int32_t gasColumn(int32_t count) {
    switch (count % 4) {
    case 0:
        return 9;
    case 1:
        return 17;
    case 2:
        return 18;
    default:
        return 19;
    }
}

// The sheet column of a heading: the rat's head points that way.
int32_t ratColumnX(int32_t dir) {
    switch (dir) {
    case Up:
        return 0;
    case Down:
        return 20;
    case Left:
        return 40;
    case Right:
        return 60;
    default:
        return NOT_DRAWN;
    }
}

int32_t ratRow(const RatRecord& rat) {
    if (rat.age < ADULT_AGE) {
        return ROW_YOUNG;
    }
    return rat.sex == Male ? ROW_MALE : rat.sex == Female ? ROW_FEMALE : ROW_KILLER;
}

// The tileset column of the mouth opening toward the cell's first floor
// neighbour, in the order U, D, L, R.
int32_t tunnelMouthX(const LevelGrid& grid, int32_t cx, int32_t cy) {
    if (cellAt(grid, cx, cy - 1) == Floor) {
        return 1;
    }
    if (cellAt(grid, cx, cy + 1) == Floor) {
        return 22;
    }
    if (cellAt(grid, cx - 1, cy) == Floor) {
        return 43;
    }
    if (cellAt(grid, cx + 1, cy) == Floor) {
        return 64;
    }
    return NOT_DRAWN;
}

void drawViewBox(DrawingResources& resources, const World& world) {
    const GameState& state = world.state;
    const int32_t w = state.viewWidth;
    const int32_t h = state.viewHeight;
    const Pen pen = state.levelIndex >= 30 ? WHITE_PEN : BLACK_PEN;
    Rect box{w - 71 + state.viewX / 10, state.viewY / 10 + 4, w - 69 + state.viewX / 10 + w / 10,
             state.viewY / 10 + h / 10 + 6};
    // Near the bottom the box keeps its height and ends on the map's frame.
    if (state.viewY / 10 + h / 10 + 5 > 70) {
        box.top = 69 - h / 10;
        box.bottom = 71;
    }
    outlineRect(resources.frameBuffer, box, pen, NULL_BRUSH);
}

// One thing of a drawing step at a time: the view row its sprite starts at,
// or NOT_SHOWN when it is not drawn, and the drawing of a thing that shows.
constexpr int32_t NOT_SHOWN = std::numeric_limits<int32_t>::min();

int32_t objectTop(const World& world, const ObjectRecord& object) {
    const int32_t sx = object.x - world.state.viewX;
    const int32_t sy = object.y - world.state.viewY;
    if (object.kind == FREE_SLOT || objectColumn(object) == NOT_DRAWN || !insideViewMargin(world.state, sx, sy)) {
        return NOT_SHOWN;
    }
    return sy;
}

void drawObject(DrawingResources& resources, const World& world, const ObjectRecord& object) {
    drawFromObjectSheet(resources, objectColumn(object), object.x - world.state.viewX, object.y - world.state.viewY);
}

int32_t ratTop(const World& world, const RatRecord& rat) {
    const int32_t sx = rat.x - world.state.viewX;
    const int32_t sy = rat.y - world.state.viewY;
    if (rat.life <= 0 || ratColumnX(rat.dir) == NOT_DRAWN || !insideViewMargin(world.state, sx, sy) ||
        !ratOutsideTunnel(world.grid, rat.x, rat.y)) {
        return NOT_SHOWN;
    }
    return sy - 10;
}

void drawRat(DrawingResources& resources, const World& world, const RatRecord& rat) {
    const int32_t columnX = ratColumnX(rat.dir);
    const int32_t rowY = SPRITE_SIZE * ratRow(rat);
    maskedDraw(resources.frameBuffer, rat.x - world.state.viewX - 10, rat.y - world.state.viewY - 10,
               sheetOf(resources, Sheet::RATS), columnX, rowY + RAT_SHEET_MASK_OFFSET, columnX, rowY);
    if (world.options.markedRats == 1 && rat.age >= ADULT_AGE) {
        // The young show no sex in their coats, so they carry no mark either.
        drawSexMark(resources.frameBuffer, rat.x - world.state.viewX - 10, rat.y - world.state.viewY - 10, rat.sex);
    }
}

int32_t cloudTop(const World& world, const ObjectRecord& object) {
    const int32_t sx = object.x - world.state.viewX;
    const int32_t sy = object.y - world.state.viewY;
    if (object.kind != Gas || !insideViewMargin(world.state, sx, sy) ||
        !floorAround(world.grid, object.x / CELL_SIZE, object.y / CELL_SIZE)) {
        return NOT_SHOWN;
    }
    return sy;
}

void drawCloud(DrawingResources& resources, const World& world, const ObjectRecord& object) {
    drawFromObjectSheet(resources, gasColumn(object.count), object.x - world.state.viewX, object.y - world.state.viewY);
}

// The sprites of one drawing step that show, in buckets by the band of the
// frame their top row falls in, each bucket in slot order. A sprite is
// shorter than a band, so it reaches at most into the next band: a band
// draws its own bucket merged, by slot, with the sprites of the bucket
// above that reach down into it, and so draws in slot order as a pass
// over the whole table would, without looking at any other sprite. There
// are buckets for the frame's own height; a band below them (of a taller
// surface put in the frame's place) passes over the whole tables instead.
constexpr int32_t MAX_BANDS = (FRAME_HEIGHT + BAND_ROWS - 1) / BAND_ROWS;
static_assert(SPRITE_SIZE <= BAND_ROWS);

template <int32_t SLOTS>
struct BandBuckets {
    int32_t start[MAX_BANDS + 1] = {};  // of each band's bucket in `slots`; the last, their end
    int16_t slots[SLOTS] = {};
    int32_t tops[SLOTS] = {};
};

// Fills the buckets of the first `bands` bands (at most MAX_BANDS) from a
// table's sprite tops, as topOf(slot) gives them.
template <int32_t SLOTS, typename TopOf>
void fillBuckets(BandBuckets<SLOTS>& buckets, int32_t bands, TopOf topOf) {
    int32_t tops[SLOTS];
    int32_t counts[MAX_BANDS + 1] = {};
    for (int32_t slot = 0; slot < SLOTS; ++slot) {
        const int32_t top = topOf(slot);
        const bool inside = top != NOT_SHOWN && top > -SPRITE_SIZE && top < bands * BAND_ROWS;
        tops[slot] = inside ? top : NOT_SHOWN;
        if (inside) {
            counts[std::max(top, 0) / BAND_ROWS] += 1;
        }
    }
    buckets.start[0] = 0;
    for (int32_t band = 0; band < bands; ++band) {
        buckets.start[band + 1] = buckets.start[band] + counts[band];
        counts[band] = buckets.start[band];  // where the band's next sprite goes
    }
    for (int32_t slot = 0; slot < SLOTS; ++slot) {
        if (tops[slot] == NOT_SHOWN) {
            continue;
        }
        const int32_t at = counts[std::max(tops[slot], 0) / BAND_ROWS]++;
        buckets.slots[at] = static_cast<int16_t>(slot);
        buckets.tops[at] = tops[slot];
    }
}

template <int32_t SLOTS, typename Draw>
void drawBand(const BandBuckets<SLOTS>& buckets, int32_t band, Draw draw) {
    const int32_t bandTop = band * BAND_ROWS;
    int32_t above = band > 0 ? buckets.start[band - 1] : 0;
    const int32_t aboveEnd = band > 0 ? buckets.start[band] : 0;
    int32_t own = buckets.start[band];
    const int32_t ownEnd = buckets.start[band + 1];
    for (;;) {
        while (above < aboveEnd && buckets.tops[above] + SPRITE_SIZE <= bandTop) {
            ++above;
        }
        const bool aboveNext = above < aboveEnd && (own >= ownEnd || buckets.slots[above] < buckets.slots[own]);
        if (aboveNext) {
            draw(buckets.slots[above++]);
        } else if (own < ownEnd) {
            draw(buckets.slots[own++]);
        } else {
            return;
        }
    }
}

// The rows of a zone's disc, worked out the first time its size is drawn;
// none for a disc too large to keep.
const DiscRows* zoneRows(DrawingResources& resources, int32_t reach) {
    const int64_t size = 2 * int64_t{reach};
    if (size < 1 || size > MAX_DISC_ROWS) {
        return nullptr;
    }
    for (const DiscRows& rows : resources.zoneRows) {
        if (rows.height == size) {
            return &rows;
        }
    }
    DiscRows& rows = resources.zoneRows[resources.nextZoneRows];
    resources.nextZoneRows = (resources.nextZoneRows + 1) % ZONE_SIZES;
    makeDiscRows(rows, static_cast<int32_t>(size), static_cast<int32_t>(size));
    return &rows;
}

void drawDisplay(DrawingResources& resources, const World& shown, const World& live, const Census& census,
                 int32_t commandBarHeight) {
    const int32_t w = live.state.viewWidth;
    const int32_t h = live.state.viewHeight;
    Surface& frame = resources.frameBuffer;
    const int32_t mapLeft = w - MINIMAP_RIGHT_INSET;
    outlineRect(frame, Rect{mapLeft - 1, MINIMAP_TOP - 1, mapLeft + MINIMAP_SIZE + 1, MINIMAP_TOP + MINIMAP_SIZE + 1},
                BLACK_PEN, NULL_BRUSH);
    copyBlock(frame, mapLeft, MINIMAP_TOP, MINIMAP_SIZE, MINIMAP_SIZE, resources.minimapFrame, 0, 0,
              RasterOp::Copy);
    // The view box follows the view at once, so a player scrolling in a
    // pause sees where the view will be.
    drawViewBox(resources, live);
    copyBlock(frame, 0, h - commandBarHeight - PANEL_HEIGHT, w, PANEL_HEIGHT, resources.panelBuffer, 0, 0,
              RasterOp::Copy);
    drawPopulationGauge(resources, live.state, census, commandBarHeight, live.options.markedRats == 1);
    drawScore(resources, shown.state.score);
}

}  // namespace

void layDisplay(DrawingResources& resources, const World& world, const World& live, int32_t commandBarHeight) {
    drawDisplay(resources, world, live, takeCensus(live.rats), commandBarHeight);
}

bool floorAround(const LevelGrid& grid, int32_t cx, int32_t cy) {
    return cellAt(grid, cx, cy) == Floor || cellAt(grid, cx, cy + 1) == Floor || cellAt(grid, cx, cy - 1) == Floor ||
           cellAt(grid, cx - 1, cy) == Floor || cellAt(grid, cx + 1, cy) == Floor;
}

bool insideViewMargin(const GameState& state, int32_t sx, int32_t sy) {
    return sx > -VIEW_MARGIN && sy > -VIEW_MARGIN && sx < state.viewWidth + VIEW_MARGIN &&
           sy < state.viewHeight + VIEW_MARGIN;
}

void copyViewToFrame(DrawingResources& resources, const World& world) {
    const GameState& state = world.state;
    copyBlock(resources.frameBuffer, 0, 0, state.viewWidth, state.viewHeight, resources.worldBackground, state.viewX,
              state.viewY, RasterOp::Copy);
}

void drawObjects(DrawingResources& resources, const World& world) {
    for (const ObjectRecord& object : world.objects.objects) {
        if (objectTop(world, object) != NOT_SHOWN) {
            drawObject(resources, world, object);
        }
    }
}

bool ratOutsideTunnel(const LevelGrid& grid, int32_t x, int32_t y) {
    const int32_t cx = x / CELL_SIZE;
    const int32_t cy = y / CELL_SIZE;
    return cellAt(grid, cx, cy) == Floor || cellAt(grid, cx, (y - 10) / CELL_SIZE + 1) == Floor ||
           cellAt(grid, cx, (y + 10) / CELL_SIZE - 1) == Floor || cellAt(grid, (x - 10) / CELL_SIZE + 1, cy) == Floor ||
           cellAt(grid, (x + 10) / CELL_SIZE - 1, cy) == Floor;
}

void drawRats(DrawingResources& resources, const World& world) {
    for (const RatRecord& rat : world.rats.rats) {
        if (ratTop(world, rat) != NOT_SHOWN) {
            drawRat(resources, world, rat);
        }
    }
}

void drawGasClouds(DrawingResources& resources, const World& world) {
    for (const ObjectRecord& object : world.objects.objects) {
        if (cloudTop(world, object) != NOT_SHOWN) {
            drawCloud(resources, world, object);
        }
    }
}

void drawTunnelOverlay(DrawingResources& resources, const World& world) {
    const Surface& tiles = resources.tilesets[tilesetIndexOf(world.state.levelIndex)];
    // Each mouth covers a cell of its own, so the row-by-row order draws
    // what any order would, and lets a band pass over the rows outside it.
    for (int32_t cy = 1; cy <= GRID_SIZE - 2; ++cy) {
        if (!meetsBand(resources.frameBuffer, int64_t{CELL_SIZE} * cy - world.state.viewY, CELL_SIZE)) {
            continue;
        }
        for (int32_t cx = 1; cx <= GRID_SIZE - 2; ++cx) {
            if (cellAt(world.grid, cx, cy) != Tunnel) {
                continue;
            }
            const int32_t mouthX = tunnelMouthX(world.grid, cx, cy);
            if (mouthX == NOT_DRAWN) {
                continue;
            }
            maskedDraw(resources.frameBuffer, CELL_SIZE * cx - world.state.viewX, CELL_SIZE * cy - world.state.viewY,
                       tiles, mouthX, TUNNEL_MASK_Y, mouthX, TUNNEL_MOUTH_Y);
        }
    }
}

void drawPopups(DrawingResources& resources, const World& world) {
    const Surface& sheet = sheetOf(resources, Sheet::BONUSES);
    for (const BonusPopup& popup : world.popups.popups) {
        if (popup.kind == FREE_SLOT) {
            continue;
        }
        const int32_t sx = popup.x - world.state.viewX - 7;
        const int32_t sy = popup.y - world.state.viewY - 5;
        if (!meetsBand(resources.frameBuffer, sy, POPUP_HEIGHT) || !insideViewMargin(world.state, sx, sy)) {
            continue;
        }
        copyBlock(resources.frameBuffer, sx, sy, POPUP_WIDTH, POPUP_HEIGHT, sheet, POPUP_WIDTH * popup.kind,
                  POPUP_HEIGHT * (popup.timer % POPUP_COLOUR_ROWS), RasterOp::Copy);
    }
}

void drawClockEvents(DrawingResources& resources, const World& world, const ClockEvents& events) {
    Surface& frame = resources.frameBuffer;
    const Surface& fire = sheetOf(resources, Sheet::EXPLOSION);
    for (int32_t i = 0; i < events.count; ++i) {
        const ClockEvent& event = events.events[i];
        const int32_t x = event.x - world.state.viewX;
        const int32_t y = event.y - world.state.viewY;
        if (event.kind == ClockEventKind::Fire) {
            if (meetsBand(frame, y, CELL_SIZE) &&
                floorAround(world.grid, event.x / CELL_SIZE, event.y / CELL_SIZE)) {
                copyBlock(frame, x, y, CELL_SIZE, CELL_SIZE, fire, 0, 0, RasterOp::Copy);
            }
        } else if (meetsBand(frame, int64_t{y} - event.reach, 2 * int64_t{event.reach})) {
            const DiscRows* rows = zoneRows(resources, event.reach);
            if (rows != nullptr) {
                fillDiscRows(frame, x - event.reach, y - event.reach, *rows, resources.femaleBrush);
            } else {
                fillEllipse(frame, Rect{x - event.reach, y - event.reach, x + event.reach, y + event.reach}, NULL_PEN,
                            resources.femaleBrush);
            }
        }
    }
}

void drawPlayFrame(DrawingResources& resources, const World& world, const World& live, const ClockEvents& events,
                   Surface& target, int32_t commandBarHeight) {
    const int32_t w = world.state.viewWidth;
    const int32_t shown = world.state.viewHeight - commandBarHeight;  // frame rows the window shows
    Surface& frame = resources.frameBuffer;
    const Census census = takeCensus(live.rats);
    const int32_t bands = (frame.height + BAND_ROWS - 1) / BAND_ROWS;
    const int32_t bucketed = std::min(bands, MAX_BANDS);
    const ObjectRecord* objects = world.objects.objects;
    const RatRecord* rats = world.rats.rats;
    BandBuckets<OBJECT_SLOTS> objectSprites;
    BandBuckets<RAT_SLOTS> ratSprites;
    BandBuckets<OBJECT_SLOTS> cloudSprites;
    fillBuckets(objectSprites, bucketed, [&](int32_t slot) { return objectTop(world, objects[slot]); });
    fillBuckets(ratSprites, bucketed, [&](int32_t slot) { return ratTop(world, rats[slot]); });
    fillBuckets(cloudSprites, bucketed, [&](int32_t slot) { return cloudTop(world, objects[slot]); });
    for (int32_t band = 0; band < bands; ++band) {
        const int32_t top = band * BAND_ROWS;
        const int32_t bottom = std::min(top + BAND_ROWS, frame.height);
        setBand(frame, top, bottom);
        copyViewToFrame(resources, world);
        drawClockEvents(resources, world, events);
        if (band < bucketed) {
            drawBand(objectSprites, band, [&](int32_t slot) { drawObject(resources, world, objects[slot]); });
            drawBand(ratSprites, band, [&](int32_t slot) { drawRat(resources, world, rats[slot]); });
            drawBand(cloudSprites, band, [&](int32_t slot) { drawCloud(resources, world, objects[slot]); });
        } else {
            drawObjects(resources, world);
            drawRats(resources, world);
            drawGasClouds(resources, world);
        }
        drawTunnelOverlay(resources, world);
        drawPopups(resources, world);
        drawDisplay(resources, world, live, census, commandBarHeight);
        const int32_t rows = std::min(bottom, shown) - top;
        if (rows > 0) {
            copyBlock(target, 0, commandBarHeight + top, w, rows, frame, 0, top, RasterOp::Copy);
        }
    }
    clearBand(frame);
}

}  // namespace sk
