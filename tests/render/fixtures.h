// Small stand-ins for the sprite sheets and tilesets, of the stated sizes.
// Every opaque pixel carries its own source position, so a picture drawn from
// a fixture tells exactly which source pixels went where; masks follow the
// game's rule (black where the sprite is opaque, white where it is
// transparent, and the sprite black there).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "render/resources.h"
#include "render/surface.h"

namespace sk::test {

constexpr uint32_t BLACK_PIXEL = pixelOf(COLOUR_BLACK);
constexpr uint32_t WHITE_PIXEL = pixelOf(COLOUR_WHITE);

// An opaque pixel naming its source position; never black, white or grey.
constexpr uint32_t codedPixel(int32_t x, int32_t y) {
    return 0xff000000u | static_cast<uint32_t>((x + 1) & 0xfff) << 12 | static_cast<uint32_t>((y + 1) & 0xfff);
}

// Which pixels of a 20 x 20 sprite cell are opaque: a diagonal weave, so
// every row and column has both kinds.
constexpr bool opaqueInCell(int32_t i, int32_t j) {
    return (i + 2 * j) % 3 != 0;
}

inline Surface codedSurface(int32_t width, int32_t height) {
    Surface surface = makeSurface(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            surface.pixels[static_cast<size_t>(y * width + x)] = codedPixel(x, y);
        }
    }
    return surface;
}

// Turns the block (x, y, w, h) into sprites of 20 x 20 cells, and the same
// block `maskOffset` rows lower into their masks.
inline void makeSpriteRows(Surface& sheet, int32_t x, int32_t y, int32_t w, int32_t h, int32_t maskOffset) {
    for (int32_t j = 0; j < h; ++j) {
        for (int32_t i = 0; i < w; ++i) {
            const bool opaque = opaqueInCell(i % SPRITE_SIZE, j % SPRITE_SIZE);
            uint32_t& sprite = sheet.pixels[static_cast<size_t>((y + j) * sheet.width + x + i)];
            uint32_t& mask = sheet.pixels[static_cast<size_t>((y + j + maskOffset) * sheet.width + x + i)];
            sprite = opaque ? codedPixel(x + i, y + j) : BLACK_PIXEL;
            mask = opaque ? BLACK_PIXEL : WHITE_PIXEL;
        }
    }
}

inline Surface objectsFixture() {
    Surface sheet = codedSurface(400, 40);
    makeSpriteRows(sheet, 0, 0, 400, 20, 20);
    return sheet;
}

inline Surface ratsFixture() {
    Surface sheet = codedSurface(80, 160);
    makeSpriteRows(sheet, 0, 0, 80, 80, 80);
    return sheet;
}

// 85 x 127, cells at a pitch of 21; the tunnel mouths of row 3 carry their
// masks in row 4, 21 rows lower.
inline Surface tilesetFixture() {
    Surface tiles = codedSurface(85, 127);
    for (int32_t c = 0; c < 4; ++c) {
        makeSpriteRows(tiles, 21 * c + 1, 64, 20, 20, 21);
    }
    return tiles;
}

// Every sheet and tileset as a fixture, and the surfaces for a client of the
// given width.
inline void makeFixtureResources(DrawingResources& resources, int32_t clientWidth) {
    const int32_t sizes[SHEET_COUNT][2] = {{100, 40}, {20, 20},  {90, 30},  {240, 26},
                                           {32, 32},  {80, 160}, {400, 40}, {160, 120}};
    for (int32_t sheet = 0; sheet < SHEET_COUNT; ++sheet) {
        resources.sheets[sheet] = codedSurface(sizes[sheet][0], sizes[sheet][1]);
    }
    sheetOf(resources, Sheet::OBJECTS) = objectsFixture();
    sheetOf(resources, Sheet::RATS) = ratsFixture();
    for (Surface& tiles : resources.tilesets) {
        tiles = tilesetFixture();
    }
    createSurfaces(resources, clientWidth);
}

// The block (dx, dy, w, h) of `actual` holds the block at (sx, sy) of `source`.
inline testing::AssertionResult blockCopied(const Surface& actual, int32_t dx, int32_t dy, int32_t w, int32_t h,
                                            const Surface& source, int32_t sx, int32_t sy) {
    for (int32_t j = 0; j < h; ++j) {
        for (int32_t i = 0; i < w; ++i) {
            const uint32_t got = pixelAt(actual, dx + i, dy + j);
            const uint32_t want = pixelAt(source, sx + i, sy + j);
            if (got != want) {
                return testing::AssertionFailure() << "pixel (" << dx + i << ", " << dy + j << ") is " << std::hex
                                                   << got << ", source (" << std::dec << sx + i << ", " << sy + j
                                                   << ") is " << std::hex << want;
            }
        }
    }
    return testing::AssertionSuccess();
}

// Two surfaces hold the same picture; names the first difference.
inline testing::AssertionResult samePicture(const Surface& actual, const Surface& expected) {
    if (actual.width != expected.width || actual.height != expected.height) {
        return testing::AssertionFailure() << "size " << actual.width << "x" << actual.height << ", expected "
                                           << expected.width << "x" << expected.height;
    }
    return blockCopied(actual, 0, 0, actual.width, actual.height, expected, 0, 0);
}

// True when some pixel of the rectangle has the given colour.
inline bool anyPixel(const Surface& surface, Rect rect, Colour colour) {
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        for (int32_t x = rect.left; x < rect.right; ++x) {
            if (pixelAt(surface, x, y) == pixelOf(colour)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace sk::test
