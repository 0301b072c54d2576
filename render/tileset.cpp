/*
 * Turns the bytes of a BMP file, or a picture decoded elsewhere, into a tile surface of one fixed
 * size. decodeBmp checks the headers and copies no pixels: it fills a DecodedPicture that points
 * into the caller's bytes, which must therefore outlive it. tilesetFromPicture checks that
 * description again, since it may not come from decodeBmp, and converts it pixel by pixel.
 * tilesetFromBmp runs the two in that order and stops at the first problem. An empty string means
 * success, and after a failure the surface is left empty.
 */
#include "render/tileset.h"

#include <utility>

namespace sk {

namespace {

constexpr size_t FILE_HEADER_BYTES = 14;
constexpr uint32_t SMALLEST_INFO_HEADER = 40;  // the first header with 32-bit sizes
constexpr uint32_t LARGEST_INFO_HEADER = 124;
constexpr uint32_t UNCOMPRESSED = 0;
constexpr uint32_t PALETTE_MOST_ENTRIES = 256;
constexpr int64_t LARGEST_SIDE = 1 << 15;

uint32_t getU16(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8;
}

// Built byte by byte, lowest first, so the result depends neither on the machine's byte order nor
// on the alignment of `at`.
uint32_t getU32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

int32_t bytesPerPixel(PictureFormat format) {
    switch (format) {
    case PictureFormat::Indexed8:
        return 1;
    case PictureFormat::Bgr24:
        return 3;
    case PictureFormat::Bgrx32:
    case PictureFormat::Rgba32:
        return 4;
    }
    return 0;
}

// The top byte is set to 0xff whatever the source held there: red 0x12, green 0x34, blue 0x56
// gives 0xff123456.
uint32_t pixelWord(uint32_t red, uint32_t green, uint32_t blue) {
    return 0xff000000u | red << 16 | green << 8 | blue;
}

}  // namespace

std::string decodeBmp(const uint8_t* bytes, size_t size, DecodedPicture& picture) {
    picture = DecodedPicture{};
    // The size is tested first, so the two letters and the header fields up to info + 35 are read
    // only when at least 54 bytes are there.
    if (size < FILE_HEADER_BYTES + SMALLEST_INFO_HEADER || bytes[0] != 'B' || bytes[1] != 'M') {
        return "is not a BMP picture";
    }
    const uint32_t pixelOffset = getU32(bytes + 10);
    const uint8_t* info = bytes + FILE_HEADER_BYTES;
    const uint32_t infoBytes = getU32(info);
    if (infoBytes < SMALLEST_INFO_HEADER || infoBytes > LARGEST_INFO_HEADER || FILE_HEADER_BYTES + infoBytes > size) {
        return "has a picture header we do not read";
    }
    // Both sides are read as signed and then widened, so a negative width fails the test for at
    // least 1, and negating even the lowest 32-bit height cannot overflow.
    const int64_t width = static_cast<int32_t>(getU32(info + 4));
    const int64_t height = static_cast<int32_t>(getU32(info + 8));
    const uint32_t planes = getU16(info + 12);
    const uint32_t bits = getU16(info + 14);
    const uint32_t compression = getU32(info + 16);
    const uint32_t coloursUsed = getU32(info + 32);
    if (planes != 1 || compression != UNCOMPRESSED || (bits != 8 && bits != 24 && bits != 32)) {
        return "is not an uncompressed picture of 8, 24 or 32 bits";
    }
    // Negative heights are pictures stored top row first.
    const int64_t rows = height < 0 ? -height : height;
    if (width < 1 || rows < 1 || width > LARGEST_SIDE || rows > LARGEST_SIDE) {
        return "has no sensible size";
    }

    const uint64_t paletteStart = FILE_HEADER_BYTES + infoBytes;
    uint64_t paletteEntries = 0;
    if (bits == 8) {
        paletteEntries = coloursUsed == 0 ? PALETTE_MOST_ENTRIES : coloursUsed;
        // The palette has to end before the pixels begin, and the pixels are later checked against
        // the file's size, so every entry lies inside the file. With a 40-byte info header and 256
        // entries, it runs from byte 54 to 1078.
        if (paletteEntries > PALETTE_MOST_ENTRIES || paletteStart + 4 * paletteEntries > pixelOffset) {
            return "has a damaged palette";
        }
    }
    if (pixelOffset < paletteStart) {
        return "has its pixels inside its headers";
    }
    // Rows are padded to whole 32-bit words.
    const uint64_t stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
    // An 85-pixel row of 8 bits is 680 bits, padded to 88 bytes, so 127 rows need 11176. At the
    // largest sides and 32 bits the product is 2^32, which needs the 64-bit type.
    const uint64_t pixelBytes = stride * static_cast<uint64_t>(rows);
    // Subtracting only once the offset is known to lie within the file keeps the unsigned
    // difference from wrapping round.
    if (pixelOffset > size || size - pixelOffset < pixelBytes) {
        const uint64_t present = pixelOffset > size ? 0 : size - pixelOffset;
        return "is cut short: " + std::to_string(present) + " of its " + std::to_string(pixelBytes) +
               " bytes of pixels";
    }

    picture.width = static_cast<int32_t>(width);
    picture.height = static_cast<int32_t>(rows);
    picture.format = bits == 8 ? PictureFormat::Indexed8 : bits == 24 ? PictureFormat::Bgr24 : PictureFormat::Bgrx32;
    picture.pixels = bytes + pixelOffset;
    picture.pixelBytes = static_cast<size_t>(pixelBytes);
    picture.stride = static_cast<size_t>(stride);
    picture.bottomUp = height > 0;
    picture.palette = bits == 8 ? bytes + paletteStart : nullptr;
    picture.paletteEntries = static_cast<int32_t>(paletteEntries);
    return {};
}

std::string tilesetFromPicture(const DecodedPicture& picture, Surface& tiles) {
    tiles = Surface{};
    if (picture.width != TILESET_WIDTH || picture.height != TILESET_HEIGHT) {
        return "is " + std::to_string(picture.width) + " x " + std::to_string(picture.height) + ", not " +
               std::to_string(TILESET_WIDTH) + " x " + std::to_string(TILESET_HEIGHT);
    }
    const size_t pixelSize = static_cast<size_t>(bytesPerPixel(picture.format));
    const size_t rowBytes = pixelSize * TILESET_WIDTH;
    // The last row needs its pixels but not its padding: at a stride of 88 with one byte per
    // pixel, 88 * 126 + 85 = 11173 bytes are enough.
    if (picture.pixels == nullptr || picture.stride < rowBytes ||
        picture.pixelBytes < picture.stride * (TILESET_HEIGHT - 1) + rowBytes) {
        return "is cut short";
    }
    if (picture.format == PictureFormat::Indexed8 && (picture.palette == nullptr || picture.paletteEntries < 1)) {
        return "has no palette";
    }

    // Filled apart from `tiles` and moved there at the end, so a bad palette index halfway down
    // leaves the caller an empty surface and not half a picture.
    Surface made = makeSurface(TILESET_WIDTH, TILESET_HEIGHT);
    for (int32_t y = 0; y < TILESET_HEIGHT; ++y) {
        // The surface is written top row first; for a bottom-up picture, y = 0 takes stored row
        // 126.
        const int32_t row = picture.bottomUp ? TILESET_HEIGHT - 1 - y : y;
        const uint8_t* in = picture.pixels + static_cast<size_t>(row) * picture.stride;
        uint32_t* out = made.pixels.data() + static_cast<size_t>(y) * TILESET_WIDTH;
        for (int32_t x = 0; x < TILESET_WIDTH; ++x) {
            const uint8_t* p = in + static_cast<size_t>(x) * pixelSize;
            switch (picture.format) {
            case PictureFormat::Indexed8: {
                // An index past the palette has no colour: the picture is
                // damaged, not merely dark.
                if (p[0] >= picture.paletteEntries) {
                    return "uses colour " + std::to_string(p[0]) + " of a palette of " +
                           std::to_string(picture.paletteEntries);
                }
                const uint8_t* entry = picture.palette + 4 * static_cast<size_t>(p[0]);
                out[x] = pixelWord(entry[2], entry[1], entry[0]);
                break;
            }
            case PictureFormat::Bgr24:
            case PictureFormat::Bgrx32:
                out[x] = pixelWord(p[2], p[1], p[0]);
                break;
            case PictureFormat::Rgba32:
                out[x] = pixelWord(p[0], p[1], p[2]);
                break;
            }
        }
    }
    tiles = std::move(made);
    return {};
}

std::string tilesetFromBmp(const uint8_t* bytes, size_t size, Surface& tiles) {
    tiles = Surface{};
    DecodedPicture picture;
    std::string problem = decodeBmp(bytes, size, picture);
    if (problem.empty()) {
        problem = tilesetFromPicture(picture, tiles);
    }
    return problem;
}

}  // namespace sk
