// The tilesets: any file may lie where level1.bmp .. level4.bmp are kept,
// and the browser build hands the conversion pictures decoded by others.
// Both halves run on every input: the bytes as a BMP file, and the bytes as
// a decoded picture whose layout the first bytes choose. A tileset made must
// be the full 85 x 127 of opaque pixels.
#include <cstdlib>
#include <cstring>

#include "render/tileset.h"

namespace {

void checkMade(const std::string& problem, const sk::Surface& tiles) {
    if (problem.empty()) {
        if (tiles.width != sk::TILESET_WIDTH || tiles.height != sk::TILESET_HEIGHT ||
            tiles.pixels.size() != static_cast<size_t>(sk::TILESET_WIDTH) * sk::TILESET_HEIGHT) {
            std::abort();
        }
        for (uint32_t pixel : tiles.pixels) {
            if ((pixel >> 24) != 0xffu) {
                std::abort();
            }
        }
    } else if (tiles.width != 0 || !tiles.pixels.empty()) {
        std::abort();
    }
}

// Layout bytes: format, bottom-up, stride (16 bits), palette entries; then
// the palette, then the pixels.
constexpr size_t LAYOUT_BYTES = 5;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static sk::Surface tiles;
    checkMade(sk::tilesetFromBmp(data, size, tiles), tiles);

    if (size < LAYOUT_BYTES) {
        return 0;
    }
    sk::DecodedPicture picture;
    picture.width = sk::TILESET_WIDTH;
    picture.height = sk::TILESET_HEIGHT;
    picture.format = static_cast<sk::PictureFormat>(data[0] % 4);
    picture.bottomUp = (data[1] & 1) != 0;
    picture.stride = static_cast<size_t>(data[2] | data[3] << 8);
    const size_t rest = size - LAYOUT_BYTES;
    const size_t paletteBytes = picture.format == sk::PictureFormat::Indexed8 ? 4 * static_cast<size_t>(data[4]) : 0;
    if (paletteBytes > rest) {
        return 0;
    }
    picture.palette = paletteBytes > 0 ? data + LAYOUT_BYTES : nullptr;
    picture.paletteEntries = static_cast<int32_t>(paletteBytes / 4);
    picture.pixels = data + LAYOUT_BYTES + paletteBytes;
    picture.pixelBytes = rest - paletteBytes;
    checkMade(sk::tilesetFromPicture(picture, tiles), tiles);
    return 0;
}
