// Bakes what the browser build cannot make for itself into one data file:
// the glyph atlas of the desktop's default font, the sprite sheets and
// tilesets exactly as the desktop loads them, and the level library. The
// browser has neither Qt's fonts nor its image readers, so everything it
// draws with comes from here, and draws the desktop's pixels.
//
//   mkwebdata <sheet dir> <data dir> <output file>
//
// The file: "SKWP", a version word, an entry count, then each entry as a
// name length, the name, a size and its bytes (words little-endian). A
// picture is its width and height words, then three bytes (R, G, B) a pixel.
#include <QGuiApplication>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "render/resources.h"
#include "render/text.h"
#include "render_qt/glyphs.h"
#include "render_qt/pictures.h"
#include "world/levels.h"

namespace {

void putWord(std::vector<uint8_t>& bytes, uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<uint8_t>(word >> shift));
    }
}

void putEntry(std::vector<uint8_t>& pack, const std::string& name, const std::vector<uint8_t>& bytes) {
    putWord(pack, static_cast<uint32_t>(name.size()));
    pack.insert(pack.end(), name.begin(), name.end());
    putWord(pack, static_cast<uint32_t>(bytes.size()));
    pack.insert(pack.end(), bytes.begin(), bytes.end());
}

std::vector<uint8_t> pictureBytes(const sk::Surface& surface) {
    std::vector<uint8_t> bytes;
    putWord(bytes, static_cast<uint32_t>(surface.width));
    putWord(bytes, static_cast<uint32_t>(surface.height));
    for (const uint32_t pixel : surface.pixels) {
        bytes.push_back(static_cast<uint8_t>(pixel >> 16));
        bytes.push_back(static_cast<uint8_t>(pixel >> 8));
        bytes.push_back(static_cast<uint8_t>(pixel));
    }
    return bytes;
}

bool readWhole(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: mkwebdata <sheet dir> <data dir> <output file>\n");
        return 2;
    }
    const std::string sheetDir = std::string(argv[1]) + "/";
    const std::string dataDir = std::string(argv[2]) + "/";
    std::vector<uint8_t> pack = {'S', 'K', 'W', 'P'};
    putWord(pack, 1);
    const size_t countAt = pack.size();
    putWord(pack, 0);
    uint32_t count = 0;

    sk::prepareTextGlyphs();
    const std::vector<uint8_t> atlas = sk::bakedGlyphAtlas();
    if (atlas.empty()) {
        std::fprintf(stderr, "mkwebdata: the default font gave no glyphs\n");
        return 1;
    }
    putEntry(pack, "glyphs", atlas);
    ++count;
    for (const char* name : sk::SHEET_NAMES) {
        const sk::Surface sheet = sk::loadPicture(sheetDir + name + ".png", "PNG");
        if (sheet.width == 0) {
            std::fprintf(stderr, "mkwebdata: can't read the sheet %s%s.png\n", sheetDir.c_str(), name);
            return 1;
        }
        putEntry(pack, std::string("sheet/") + name, pictureBytes(sheet));
        ++count;
    }
    for (int32_t set = 1; set <= sk::TILESET_COUNT; ++set) {
        const std::string name = "level" + std::to_string(set) + ".bmp";
        const sk::Surface tiles = sk::loadTileset(dataDir + name);
        if (tiles.width == 0) {
            std::fprintf(stderr, "mkwebdata: can't read the tileset %s%s\n", dataDir.c_str(), name.c_str());
            return 1;
        }
        putEntry(pack, name, pictureBytes(tiles));
        ++count;
    }
    std::vector<uint8_t> levels;
    if (!readWhole(dataDir + sk::LEVEL_FILE, levels)) {
        std::fprintf(stderr, "mkwebdata: can't read %s%s\n", dataDir.c_str(), sk::LEVEL_FILE);
        return 1;
    }
    putEntry(pack, sk::LEVEL_FILE, levels);
    ++count;
    for (int shift = 0; shift < 32; shift += 8) {
        pack[countAt + static_cast<size_t>(shift / 8)] = static_cast<uint8_t>(count >> shift);
    }
    std::ofstream out(argv[3], std::ios::binary);
    out.write(reinterpret_cast<const char*>(pack.data()), static_cast<std::streamsize>(pack.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "mkwebdata: can't write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
