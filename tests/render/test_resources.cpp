// Pictures from files and resources, and the surfaces made at start-up.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "fixtures.h"
#include "render/resources.h"
#include "render_qt/pictures.h"

namespace sk {
namespace {

// Loads pictures and start-up surfaces and checks them against values the tests can work out
// themselves. The loadPicture tests write their own files into a temporary directory, removed when
// the test ends, and compare size and pixels after reading back. A failed load is seen as a
// surface of no width, no height and no pixels, not as an error. The last test fills a
// DrawingResources with no picture to be found, and checks what must exist even so.
TEST(LoadPicture, ReadsABitmapPixelForPixel) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage image(85, 127, QImage::Format_RGB888);
    for (int y = 0; y < 127; ++y) {
        for (int x = 0; x < 85; ++x) {
            image.setPixel(x, y, qRgb(x, y, (x * y) & 0xff));
        }
    }
    const QString path = dir.filePath(QStringLiteral("level2.bmp"));
    ASSERT_TRUE(image.save(path, "BMP"));
    const Surface surface = loadPicture(path.toStdString());
    ASSERT_EQ(surface.width, 85);
    ASSERT_EQ(surface.height, 127);
    EXPECT_EQ(pixelAt(surface, 0, 0), 0xff000000u);
    EXPECT_EQ(pixelAt(surface, 84, 126), 0xff000000u | 84u << 16 | 126u << 8 | ((84 * 126) & 0xff));
}

TEST(LoadPicture, MissingShortOrGarbageGivesAnEmptySurface) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile garbage(dir.filePath(QStringLiteral("garbage.bmp")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // The first two bytes are the signature of a BMP file, so looking at those alone cannot refuse
    // it.
    garbage.write("BM this is not a picture at all");
    garbage.close();
    QImage whole(20, 20, QImage::Format_RGB888);
    whole.fill(Qt::red);
    const QString shortPath = dir.filePath(QStringLiteral("short.bmp"));
    ASSERT_TRUE(whole.save(shortPath, "BMP"));
    QFile cut(shortPath);
    // The two headers of an ordinary BMP take 14 + 40 bytes, so 30 bytes end inside the second
    // one, before the first pixel.
    ASSERT_TRUE(cut.resize(30));

    for (const QString& path : {dir.filePath(QStringLiteral("absent.bmp")), garbage.fileName(), shortPath,
                                QStringLiteral(":/sheets/NO_SUCH_SHEET"), QString()}) {
        SCOPED_TRACE(path.toStdString());
        const Surface surface = loadPicture(path.toStdString());
        EXPECT_EQ(surface.width, 0);
        EXPECT_EQ(surface.height, 0);
        EXPECT_TRUE(surface.pixels.empty());
    }
}

// A format given is the only one tried: a picture in another format is
// refused as unreadable.
TEST(LoadPicture, AGivenFormatIsTheOnlyOneTried) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage image(6, 4, QImage::Format_RGB888);
    image.fill(Qt::blue);
    const QString bmp = dir.filePath(QStringLiteral("picture.bmp"));
    const QString png = dir.filePath(QStringLiteral("picture"));
    ASSERT_TRUE(image.save(bmp, "BMP"));
    ASSERT_TRUE(image.save(png, "PNG"));
    struct Case {
        QString path;
        const char* format;
        int32_t width;
    };
    // The PNG file's name has no extension, so with a null format the picture has to be recognised
    // by its content.
    const Case cases[] = {{bmp, "BMP", 6}, {bmp, "PNG", 0}, {png, "PNG", 6}, {png, "BMP", 0}, {png, nullptr, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString() + " as " + (c.format != nullptr ? c.format : "any"));
        const Surface surface = loadPicture(c.path.toStdString(), c.format);
        EXPECT_EQ(surface.width, c.width);
        // The picture is 4 rows high, so a load gives 6 * 4 = 24 pixels and a refusal 0.
        EXPECT_EQ(surface.pixels.size(), static_cast<size_t>(c.width) * (c.width > 0 ? 4 : 0));
    }
}

TEST(DrawingResources, SurfacesPensAndBrushesWithoutAnyPicture) {
    DrawingResources resources;
    // The directory does not exist, so no tileset can load; the 320 comes back as the width of the
    // panel buffer.
    loadDrawingResources(resources, "/nonexistent/", 320);
    for (const Surface& tiles : resources.tilesets) {
        EXPECT_EQ(tiles.width, 0);
    }
    EXPECT_EQ(resources.worldBackground.width, 640);
    EXPECT_EQ(resources.worldBackground.height, 666);
    EXPECT_EQ(resources.frameBuffer.width, 640);
    EXPECT_EQ(resources.frameBuffer.height, 666);
    EXPECT_EQ(resources.minimapBackground.width, 65);
    EXPECT_EQ(resources.minimapFrame.height, 65);
    ASSERT_EQ(resources.panelBuffer.width, 320);
    ASSERT_EQ(resources.panelBuffer.height, 26);
    for (uint32_t pixel : resources.panelBuffer.pixels) {
        // ASSERT stops at the first wrong pixel instead of reporting up to 320 * 26 = 8320 of
        // them.
        ASSERT_EQ(pixel, pixelOf(COLOUR_GREY));
    }
    EXPECT_EQ(resources.gaugePen.pixel, pixelOf(0x00808080));
    EXPECT_EQ(resources.maleBrush.pixel, 0xff0000ffu);
    EXPECT_EQ(resources.femaleBrush.pixel, 0xffff00ffu);
    EXPECT_EQ(resources.gaugeBackBrush.pixel, 0xff000000u);
    const uint32_t walls[4] = {0xff00ff00u, 0xffffff00u, 0xffffffffu, 0xff800000u};
    for (int32_t set = 0; set < 4; ++set) {
        EXPECT_EQ(resources.minimapWallBrush[set].pixel, walls[set]);
    }
}

}  // namespace
}  // namespace sk
