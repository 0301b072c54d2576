#include "render/resources.h"

#include <QImage>
#include <QString>

#include <cstdio>
#include <vector>

#include "platform/files.h"
#include "render/text.h"
#include "render/tileset.h"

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

Surface loadTileset(const std::string& path) {
    // One byte past the largest tileset tells a file that is far too long
    // from one that just fits.
    std::vector<uint8_t> bytes(TILESET_MOST_FILE_BYTES + 1);
    const int64_t got = readFileStart(path, bytes.data(), static_cast<int64_t>(bytes.size()));
    Surface tiles;
    std::string problem;
    if (got < 0) {
        problem = "cannot be read";
    } else if (static_cast<size_t>(got) > TILESET_MOST_FILE_BYTES) {
        problem = "is far larger than any tileset";
    } else {
        problem = tilesetFromBmp(bytes.data(), static_cast<size_t>(got), tiles);
    }
    if (!problem.empty()) {
        std::fprintf(stderr, "skurrow: no tiles from %s: %s\n", path.c_str(), problem.c_str());
    }
    return tiles;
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
