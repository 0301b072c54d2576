// Every picture, surface, pen and brush the game draws with, made once at
// start-up and kept for the whole run.
#pragma once

#include <cstdint>
#include <string>

#include "render/layout.h"
#include "render/shapes.h"
#include "render/surface.h"
#include "world/world.h"

namespace sk {

// The built-in sprite sheets, by their resource names.
enum class Sheet : int32_t { TITLE, EXPLOSION, BONUSES, CONTROL_PANEL, WE_WIN, RATS, OBJECTS, START };
constexpr int32_t SHEET_COUNT = 8;
constexpr const char* SHEET_NAMES[SHEET_COUNT] = {"TITLE",   "EXPLOSION", "BONUSES", "CONTROL_PANEL",
                                                  "WE_WIN",  "RATS",      "OBJECTS", "START"};

// The RATS sheet: a row of the four headings for each kind of rat, their
// masks RAT_SHEET_MASK_OFFSET rows below. The OBJECTS sheet keeps its masks
// one sprite below.
enum RatRow : int32_t { ROW_MALE = 0, ROW_FEMALE = 1, ROW_YOUNG = 2, ROW_KILLER = 3 };
constexpr int32_t RAT_SHEET_MASK_OFFSET = 80;
constexpr int32_t OBJECT_SHEET_MASK_OFFSET = 20;

// One tileset per level set, from level1.bmp .. level4.bmp.
constexpr int32_t TILESET_COUNT = 4;

constexpr Colour MALE_COLOUR = 0x00FF0000;    // blue
constexpr Colour FEMALE_COLOUR = 0x00FF00FF;  // magenta
constexpr Colour MINIMAP_WALL_COLOURS[TILESET_COUNT] = {0x0000FF00, 0x0000FFFF, 0x00FFFFFF, 0x00000080};

// What the panel strip was last drawn with. The strip changes only with the
// stock and the selection, so a tick that changes neither keeps it as it is
// instead of stretching and fanning it again; a new strip or sheet is drawn
// afresh.
struct PanelDrawn {
    const uint32_t* strip = nullptr;
    int32_t width = 0;
    const uint32_t* background = nullptr;
    const uint32_t* icons = nullptr;
    int32_t counts[OBJECT_KINDS] = {};
    int32_t selectedKind = -1;

    bool operator==(const PanelDrawn&) const = default;
};

// The zones come in a few sizes, one for each count a waste can have.
constexpr int32_t ZONE_SIZES = 8;

struct DrawingResources {
    Surface sheets[SHEET_COUNT];
    Surface tilesets[TILESET_COUNT];  // index = levelSet
    Surface worldBackground;          // world coordinates, 640 x 666
    Surface frameBuffer;              // view coordinates, 640 x 666
    Surface minimapBackground;        // 65 x 65
    Surface minimapFrame;             // 65 x 65, with the rat dots
    Surface panelBuffer;              // client width x 26
    Pen gaugePen;
    Brush maleBrush;
    Brush gaugeBackBrush;
    Brush femaleBrush;
    Brush minimapWallBrush[TILESET_COUNT];  // index = levelSet
    PanelDrawn panelDrawn;
    // Which level look worldBackground shows and which minimap refresh
    // minimapFrame shows; 0 for none.
    int32_t backgroundSerial = 0;
    int32_t minimapSerial = 0;
    bool minimapMarked = false;  // minimapFrame's dots carry the sex marks
    // The rows of the zones' discs by size, worked out as sizes first come.
    DiscRows zoneRows[ZONE_SIZES];
    int32_t nextZoneRows = 0;
};

inline const Surface& sheetOf(const DrawingResources& resources, Sheet sheet) {
    return resources.sheets[static_cast<int32_t>(sheet)];
}

inline Surface& sheetOf(DrawingResources& resources, Sheet sheet) {
    return resources.sheets[static_cast<int32_t>(sheet)];
}

// A level tileset from a BMP file of 85 x 127 pixels. A file that is
// missing, damaged, cut short or of another size gives an empty surface,
// which draws nothing, as a missing picture does, and one line on standard
// error naming the file and what is wrong with it. The platform's image
// decoders never see the file.
Surface loadTileset(const std::string& path);

// The surfaces, pens and brushes, with the panel strip sized to the client
// width and filled grey; no picture is loaded.
void createSurfaces(DrawingResources& resources, int32_t clientWidth);

// Everything: the eight sheets from the built-in resources, the four
// tilesets from the program directory (which ends with a separator), then
// the surfaces, pens and brushes, and the text glyphs. Missing or unusable
// pictures stay empty and draw nothing. Each front end makes this itself
// from where its pictures come: the desktop in render_qt/pictures.cpp with
// Qt's readers, the browser from its data file.
void loadDrawingResources(DrawingResources& resources, const std::string& programDirectory, int32_t clientWidth);

}  // namespace sk
