// The drawing resources of the browser build. The desktop reads its pictures
// with Qt; here they come from the data file, where the desktop's own loader
// put them, so both builds draw from the same pixels.
#include <string>

#include "render/resources.h"
#include "render/text.h"
#include "web/datapack.h"
#include "web/webdata.h"

namespace sk {

namespace {

// A picture from the data file by the path the desktop reads it from.
Surface loadPicture(const std::string& path) {
    // Paths name a sheet as the desktop's resources do (":/sheets/TITLE") or
    // a tileset as a file in the data folder.
    constexpr const char* SHEET_PREFIX = ":/sheets/";
    std::string name;
    if (path.rfind(SHEET_PREFIX, 0) == 0) {
        name = "sheet/" + path.substr(std::string(SHEET_PREFIX).size());
    } else {
        const size_t slash = path.find_last_of('/');
        name = slash == std::string::npos ? path : path.substr(slash + 1);
    }
    const web::PackEntry* entry = web::findEntry(web::packEntries(), name);
    return entry == nullptr ? Surface{} : web::pictureOf(*entry);
}

}  // namespace

void loadDrawingResources(DrawingResources& resources, const std::string& programDirectory, int32_t clientWidth) {
    for (int32_t sheet = 0; sheet < SHEET_COUNT; ++sheet) {
        resources.sheets[sheet] = loadPicture(std::string(":/sheets/") + SHEET_NAMES[sheet]);
    }
    for (int32_t set = 0; set < TILESET_COUNT; ++set) {
        resources.tilesets[set] = loadPicture(programDirectory + "level" + std::to_string(set + 1) + ".bmp");
    }
    createSurfaces(resources, clientWidth);
    const web::PackEntry* glyphs = web::findEntry(web::packEntries(), "glyphs");
    if (glyphs != nullptr) {
        useBakedGlyphAtlas(glyphs->bytes, glyphs->size);
    }
}

}  // namespace sk
