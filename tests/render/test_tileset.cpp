// The tilesets read by our own code: every pixel as Qt's decoder sees it for
// the layouts BMP writers use, and a clear refusal, never garbage, for a
// file that is damaged, cut short or of another size.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "render/resources.h"
#include "render/tileset.h"

namespace sk {
namespace {

// Red follows the column, green the row and blue their product, so swapped channels, flipped rows
// or shifted columns all change the picture. At 85 x 127 the largest red is 84 * 3 = 252 and the
// largest green 126 * 2 = 252, so neither wraps; only the product needs the mask, as 84 * 126 =
// 10584 becomes 88.
QImage patterned(int32_t width, int32_t height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            image.setPixel(x, y, qRgb(x * 3, y * 2, (x * y) & 0xff));
        }
    }
    return image;
}

// Qt's own writer makes the file in memory. A failed save is noted with EXPECT because gtest's
// ASSERT returns no value and so cannot be used in a function that must return one.
std::vector<uint8_t> bmpOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "BMP"));
    return {bytes.begin(), bytes.end()};
}

// The sizes are compared first, as the loops index both pictures by the surface's size. Converting
// to RGB32 resolves a palette and gives alpha 0xff, so a tile pixel must be 0xffRRGGBB to match. A
// failed ASSERT leaves only this helper, and the calling test carries on.
void expectSamePixels(const Surface& tiles, const QImage& decoded) {
    ASSERT_EQ(tiles.width, decoded.width());
    ASSERT_EQ(tiles.height, decoded.height());
    const QImage rgb = decoded.convertToFormat(QImage::Format_RGB32);
    for (int32_t y = 0; y < tiles.height; ++y) {
        for (int32_t x = 0; x < tiles.width; ++x) {
            ASSERT_EQ(tiles.pixels[static_cast<size_t>(y * tiles.width + x)], rgb.pixel(x, y))
                << "at " << x << ", " << y;
        }
    }
}

// Our reader and Qt's agree on every pixel: the tilesets our art tool
// writes, and 8-, 24- and 32-bit pictures as other painting programs save
// them, bottom-up and top-down.
TEST(Tileset, ReadsEveryPixelAsQtDoes) {
    for (int32_t set = 1; set <= 4; ++set) {
        SCOPED_TRACE(set);
        QFile file(QStringLiteral(SKURROW_BIN_DIR "/level%1.bmp").arg(set));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        Surface tiles;
        ASSERT_EQ(tilesetFromBmp(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()),
                                 tiles),
                  "");
        expectSamePixels(tiles, QImage::fromData(bytes, "BMP"));
    }

    const QImage picture = patterned(TILESET_WIDTH, TILESET_HEIGHT);
    // Reducing to a palette loses colours, which does no harm: each case below is compared with
    // Qt's reading of the same bytes and not with this picture.
    QImage indexed = picture.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> topDown = bmpOf(picture.convertToFormat(QImage::Format_RGB888));
    // A negative height stores the top row first: flip the rows and the sign.
    {
        const size_t offset = topDown[10] | topDown[11] << 8;
        // BMP rows are padded to a multiple of four bytes: 85 * 3 = 255 becomes 256.
        const size_t stride = (TILESET_WIDTH * 3 + 3) / 4 * 4;
        std::vector<uint8_t> flipped(topDown);
        for (int32_t row = 0; row < TILESET_HEIGHT; ++row) {
            // Row 0 takes the old row 126, and so on down. With separate buffers no row is
            // overwritten before it has been copied.
            std::memcpy(flipped.data() + offset + row * stride,
                        topDown.data() + offset + (TILESET_HEIGHT - 1 - row) * stride, stride);
        }
        const int32_t negative = -TILESET_HEIGHT;
        std::memcpy(flipped.data() + 22, &negative, 4);
        topDown = flipped;
    }
    const Case cases[] = {
        {"24 bits", bmpOf(picture.convertToFormat(QImage::Format_RGB888))},
        {"32 bits", bmpOf(picture)},
        {"8-bit palette", bmpOf(indexed)},
        {"24 bits top-down", topDown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface tiles;
        ASSERT_EQ(tilesetFromBmp(c.bytes.data(), c.bytes.size(), tiles), "");
        expectSamePixels(tiles, QImage::fromData(c.bytes.data(), static_cast<int>(c.bytes.size()), "BMP"));
    }
}

// Each damage the game meets in a shared folder, refused with its reason
// and an empty surface, which draws nothing, as a missing picture does.
TEST(Tileset, RefusesDamagedFilesWithTheirReason) {
    // The file has 54 bytes of headers and 127 rows of 256 bytes, so 32512 bytes of pixels and
    // 32566 in all. The counts in the expected messages follow from these.
    const std::vector<uint8_t> good =
        bmpOf(patterned(TILESET_WIDTH, TILESET_HEIGHT).convertToFormat(QImage::Format_RGB888));
    // Overwrites the bytes from `at` on in a copy, so the cases cannot affect each other. Fields
    // are stored lowest byte first, so one byte is enough where the higher ones are already zero:
    // {84} at 18 makes the width 84.
    auto changed = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> copy(good);
        std::copy(bytes.begin(), bytes.end(), copy.begin() + static_cast<std::ptrdiff_t>(at));
        return copy;
    };
    auto cut = [&](size_t size) {
        return std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
    };
    std::vector<uint8_t> outOfPalette =
        bmpOf(patterned(TILESET_WIDTH, TILESET_HEIGHT).convertToFormat(QImage::Format_Indexed8));
    // A palette of two colours, and pixels of a third.
    outOfPalette[46] = 2;
    outOfPalette[47] = outOfPalette[48] = outOfPalette[49] = 0;
    // With two colours only the indexes 0 and 1 are valid, so 2 is the first one past the end. The
    // start of the pixels is read from the header because a palette lies before them.
    std::fill(outOfPalette.begin() + (outOfPalette[10] | outOfPalette[11] << 8), outOfPalette.end(), uint8_t{2});
    std::vector<uint8_t> png(64, 0);
    std::memcpy(png.data(), "\x89PNG\r\n\x1a\n", 8);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* problem;
    };
    // Where a file breaks several rules, the expected reason shows which check comes first. Twice
    // as tall needs 254 * 256 = 65024 bytes and is cut short before its size is judged, while 84
    // columns need only 252 * 127 = 32004, pass that check and are refused for their size. Half
    // the file is 16283 bytes, less 54 of headers: 16229. The long palette list runs from the bit
    // count at 28 to the colour count at 46, where 0x2c, 1 is 300, more than 8 bits can index.
    const Case cases[] = {
        {"empty", {}, "is not a BMP picture"},
        {"a PNG", png, "is not a BMP picture"},
        {"headers only", cut(54), "is cut short: 0 of its 32512 bytes of pixels"},
        {"cut in half", cut(good.size() / 2), "is cut short: 16229 of its 32512 bytes of pixels"},
        {"one byte short", cut(good.size() - 1), "is cut short: 32511 of its 32512 bytes of pixels"},
        {"pixels past the end", changed(10, {0xff, 0xff, 0, 0}), "is cut short: 0 of its 32512 bytes of pixels"},
        {"pixels inside the headers", changed(10, {20, 0, 0, 0}), "has its pixels inside its headers"},
        {"one column short", changed(18, {84}), "is 84 x 127, not 85 x 127"},
        {"twice as tall", changed(22, {254}), "is cut short: 32512 of its 65024 bytes of pixels"},
        {"no width", changed(18, {0}), "has no sensible size"},
        {"run-length compressed", changed(30, {1}), "is not an uncompressed picture of 8, 24 or 32 bits"},
        {"16 bits", changed(28, {16}), "is not an uncompressed picture of 8, 24 or 32 bits"},
        {"two planes", changed(26, {2}), "is not an uncompressed picture of 8, 24 or 32 bits"},
        {"a header of 12 bytes", changed(14, {12}), "has a picture header we do not read"},
        {"a header longer than the file", changed(14, {0, 0, 1, 0}), "has a picture header we do not read"},
        {"a palette of 300 colours", changed(28, {8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x2c, 1}),
         "has a damaged palette"},
        {"an index past its palette", outOfPalette, "uses colour 2 of a palette of 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The surface starts with pixels in it, so finding it empty afterwards shows that the
        // refusal cleared it.
        Surface tiles = makeSurface(3, 3);
        EXPECT_EQ(tilesetFromBmp(c.bytes.data(), c.bytes.size(), tiles), c.problem);
        EXPECT_EQ(tiles.width, 0);
        EXPECT_TRUE(tiles.pixels.empty());
    }
}

// The conversion alone, as the browser build calls it: a stride too small
// for a row, or pixels that end before the last row, are refused rather
// than read past.
TEST(Tileset, ConversionChecksTheLayoutItIsGiven) {
    std::vector<uint8_t> pixels(static_cast<size_t>(TILESET_WIDTH) * TILESET_HEIGHT * 4, 0x40);
    struct Case {
        const char* name;
        PictureFormat format;
        size_t stride;
        size_t bytes;
        const char* problem;
    };
    const size_t rgba = TILESET_WIDTH * 4;
    // With a stride of 256, 126 full rows and 255 bytes for the last give 32511, which is accepted
    // here because the padding after the last row holds no pixels. The BMP reader is stricter and
    // refuses the same count as one byte short.
    const Case cases[] = {
        {"whole", PictureFormat::Rgba32, rgba, pixels.size(), ""},
        {"stride shorter than a row", PictureFormat::Rgba32, rgba - 1, pixels.size(), "is cut short"},
        {"last row short by a byte", PictureFormat::Rgba32, rgba, pixels.size() - 1, "is cut short"},
        {"the last row needs no padding", PictureFormat::Bgr24, TILESET_WIDTH * 3 + 1,
         (TILESET_WIDTH * 3 + 1) * (TILESET_HEIGHT - 1) + TILESET_WIDTH * 3, ""},
        {"indexed without a palette", PictureFormat::Indexed8, TILESET_WIDTH, pixels.size(), "has no palette"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedPicture picture;
        picture.width = TILESET_WIDTH;
        picture.height = TILESET_HEIGHT;
        picture.format = c.format;
        picture.pixels = pixels.data();
        picture.pixelBytes = c.bytes;
        picture.stride = c.stride;
        Surface tiles;
        EXPECT_EQ(tilesetFromPicture(picture, tiles), c.problem);
        EXPECT_EQ(tiles.width, c.problem[0] == 0 ? TILESET_WIDTH : 0);
        if (c.problem[0] == 0) {
            // Every source byte is 0x40, the alpha of the Rgba32 case too, so 0xff on top shows
            // that the result is made opaque and does not keep the source's alpha.
            EXPECT_EQ(tiles.pixels.front(), 0xff404040u);
        }
    }
}

// From a file: a damaged tileset says once, on standard error, which file
// and why, and leaves an empty surface; a good one says nothing.
TEST(Tileset, LoadingSaysWhichFileIsUnusable) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::vector<uint8_t> good =
        bmpOf(patterned(TILESET_WIDTH, TILESET_HEIGHT).convertToFormat(QImage::Format_RGB888));
    // Writes the first `size` bytes of the good file, so `size` must not exceed its length. The
    // file closes as it leaves scope, before the caller uses the path.
    auto write = [&](const char* name, size_t size) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(good.data()), static_cast<qint64>(size));
        return file.fileName().toStdString();
    };
    const std::string whole = write("level1.bmp", good.size());
    const std::string half = write("level2.bmp", good.size() / 2);
    // Only resized, never given a picture: its contents would not pass as a BMP either, so the
    // expected reason shows that the length is checked first.
    QFile large(dir.filePath(QStringLiteral("level3.bmp")));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    ASSERT_TRUE(large.resize(static_cast<qint64>(TILESET_MOST_FILE_BYTES) + 1));
    large.close();

    struct Case {
        std::string path;
        std::string said;
        int32_t width;
    };
    const Case cases[] = {
        {whole, "", TILESET_WIDTH},
        {half, "skurrow: no tiles from " + half + ": is cut short: 16229 of its 32512 bytes of pixels\n", 0},
        {large.fileName().toStdString(),
         "skurrow: no tiles from " + large.fileName().toStdString() + ": is far larger than any tileset\n", 0},
        {dir.path().toStdString(), "skurrow: no tiles from " + dir.path().toStdString() + ": cannot be read\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Captured afresh for each case and compared whole, so a repeated message, or one about
        // the good file, fails just as a missing one does.
        testing::internal::CaptureStderr();
        const Surface tiles = loadTileset(c.path);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
        EXPECT_EQ(tiles.width, c.width);
    }
}

}  // namespace
}  // namespace sk
