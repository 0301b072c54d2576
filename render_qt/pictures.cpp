#include "render_qt/pictures.h"

#include <QImage>
#include <QString>

#include "render/resources.h"
#include "render_qt/glyphs.h"

namespace sk {

Surface loadPicture(const std::string& path, const char* format) {
    QImage image(QString::fromStdString(path), format);
    if (image.isNull()) {
        return Surface{};
    }
    // Transparency in a sheet is carried by its mask rows, never by alpha.
    image = image.convertToFormat(QImage::Format_ARGB32);
    Surface surface = makeSurface(image.width(), image.height());
    for (int32_t y = 0; y < surface.height; ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        uint32_t* out = surface.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(surface.width);
        for (int32_t x = 0; x < surface.width; ++x) {
            out[x] = 0xff000000u | (line[x] & 0x00ffffffu);
        }
    }
    return surface;
}

void loadDrawingResources(DrawingResources& resources, const std::string& programDirectory, int32_t clientWidth) {
    for (int32_t sheet = 0; sheet < SHEET_COUNT; ++sheet) {
        // Named without a suffix, a sheet would have its format guessed
        // from its content by every image plugin in turn; the sheets are
        // built as PNG.
        resources.sheets[sheet] = loadPicture(std::string(":/sheets/") + SHEET_NAMES[sheet], "PNG");
    }
    for (int32_t set = 0; set < TILESET_COUNT; ++set) {
        resources.tilesets[set] = loadTileset(programDirectory + "level" + std::to_string(set + 1) + ".bmp");
    }
    createSurfaces(resources, clientWidth);
    prepareTextGlyphs();
}

}  // namespace sk
