// The tile pictures of the four level sets: a BMP file checked and turned
// into a surface by plain code over its bytes, with no image library in
// sight. A tileset is read only when it is whole and of the one size the
// background builder copies from; a file cut short would otherwise draw
// rows of whatever the decoder left behind. The browser build fills a
// DecodedPicture from its own decoder and shares the conversion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "render/surface.h"

namespace sk {

constexpr int32_t TILESET_WIDTH = 85;
constexpr int32_t TILESET_HEIGHT = 127;
// A tileset of 32-bit pixels with the largest headers and palette is under
// 50 KiB; anything past a mebibyte is no tileset and is not read whole.
constexpr size_t TILESET_MOST_FILE_BYTES = size_t{1} << 20;

enum class PictureFormat : int32_t {
    Indexed8,  // one byte per pixel, an index into `palette`
    Bgr24,     // blue, green, red
    Bgrx32,    // blue, green, red, unused
    Rgba32,    // red, green, blue, alpha (alpha ignored), as browsers decode
};

// A decoded picture as it lies in memory: `height` rows of `width` pixels,
// `stride` bytes apart, the top row first unless `bottomUp`. Nothing is
// read outside [pixels, pixels + pixelBytes) or the palette's entries.
struct DecodedPicture {
    int32_t width = 0;
    int32_t height = 0;
    PictureFormat format = PictureFormat::Bgr24;
    const uint8_t* pixels = nullptr;
    size_t pixelBytes = 0;
    size_t stride = 0;
    bool bottomUp = false;
    const uint8_t* palette = nullptr;  // Indexed8: blue, green, red, unused per entry
    int32_t paletteEntries = 0;
};

// Reads the headers of an uncompressed BMP (8, 24 or 32 bits per pixel) and
// points `picture` into `bytes`. Returns an empty string, or why the file is
// not such a picture, in a few words. A file shorter than its pixels is
// refused here, before any pixel is looked at.
std::string decodeBmp(const uint8_t* bytes, size_t size, DecodedPicture& picture);

// Makes the tileset surface (0xffRRGGBB words) from a decoded picture of
// exactly 85 x 127 pixels. Returns an empty string, or why not, leaving
// `tiles` empty: an empty tileset draws nothing, as a missing one does.
std::string tilesetFromPicture(const DecodedPicture& picture, Surface& tiles);

// Both, from the bytes of a BMP file.
std::string tilesetFromBmp(const uint8_t* bytes, size_t size, Surface& tiles);

}  // namespace sk
