/*
 * Pixel-by-pixel QImage operations from which the composers build sheets, icons and the contact
 * sheet. Sources enter through loadSource in ARGB32, the format blank also gives, so the loops can
 * treat a pixel as one 32-bit value with alpha in the top byte. crop, turnClockwise, recolour and
 * outline return new pictures, while stamp, paste, putSprite and frameRect write into the
 * caller's. Faults in loading, turning and saving leave as ArtError, which ends either program
 * with exit code 1.
 */
#include "tools/art/artkit.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

namespace sk::art {

QImage loadSource(const QString& dir, const QString& name, int width, int height) {
    const QString path = QDir(dir).filePath(name);
    if (!QFileInfo::exists(path)) {
        throw ArtError("missing picture source " + path.toStdString());
    }
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull()) {
        throw ArtError("cannot read " + path.toStdString() + ": " + reader.errorString().toStdString());
    }
    if (image.width() != width || image.height() != height) {
        throw ArtError(path.toStdString() + " is " + std::to_string(image.width()) + " x " +
                       std::to_string(image.height()) + ", expected " + std::to_string(width) + " x " +
                       std::to_string(height));
    }
    // On an indexed image setPixel takes a palette index, not a colour; composeObjects stamps
    // digits straight into a copy of a loaded source, so the format must be settled here.
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage blank(int width, int height, QRgb fill) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(fill);
    return image;
}

QImage crop(const QImage& image, int x, int y, int width, int height) {
    QImage out = blank(width, height);
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            // Parts of the window outside the picture stay transparent, and the result keeps the
            // full size asked for.
            if (image.valid(x + i, y + j)) {
                out.setPixel(i, j, image.pixel(x + i, y + j));
            }
        }
    }
    return out;
}

QImage turnClockwise(const QImage& image, int quarters) {
    const int n = image.width();
    if (image.height() != n) {
        throw ArtError("only square pictures can be turned");
    }
    QImage out = image;
    // Brings any count into 0..3, negative ones too: -1 gives 3 turns, 5 gives 1.
    for (int q = 0; q < ((quarters % 4) + 4) % 4; ++q) {
        QImage turned = blank(n, n);
        // What was at the top now points right.
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                // With n = 20, target (19, 5) reads (5, 0), so the top row lands in the right
                // column.
                turned.setPixel(x, y, out.pixel(y, n - 1 - x));
            }
        }
        out = turned;
    }
    return out;
}

void stamp(QImage& dst, int x, int y, const QImage& src) {
    for (int j = 0; j < src.height(); ++j) {
        for (int i = 0; i < src.width(); ++i) {
            const QRgb p = src.pixel(i, j);
            if (isOpaque(p) && dst.valid(x + i, y + j)) {
                dst.setPixel(x + i, y + j, p | 0xff000000u);
            }
        }
    }
}

void paste(QImage& dst, int x, int y, const QImage& src) {
    for (int j = 0; j < src.height(); ++j) {
        for (int i = 0; i < src.width(); ++i) {
            if (dst.valid(x + i, y + j)) {
                dst.setPixel(x + i, y + j, src.pixel(i, j));
            }
        }
    }
}

// Both
void putSprite(QImage& sheet, int x, int y, int maskX, int maskY, const QImage& source) {
    for (int j = 0; j < source.height(); ++j) {
        for (int i = 0; i < source.width(); ++i) {
            const QRgb p = source.pixel(i, j);
            const bool opaque = isOpaque(p);
            // Black adds nothing when the sprite is ORed in, so under the white mask the
            // background survives.
            sheet.setPixel(x + i, y + j, opaque ? (p | 0xff000000u) : 0xff000000u);
            sheet.setPixel(maskX + i, maskY + j, opaque ? 0xff000000u : 0xffffffffu);
        }
    }
}

QImage recolour(const QImage& shape, QRgb colour) {
    QImage out = blank(shape.width(), shape.height());
    for (int j = 0; j < shape.height(); ++j) {
        for (int i = 0; i < shape.width(); ++i) {
            if (isOpaque(shape.pixel(i, j))) {
                out.setPixel(i, j, colour | 0xff000000u);
            }
        }
    }
    return out;
}

QImage outline(const QImage& shape, QRgb colour) {
    // The margin holds the rim, so no step can leave the picture. The shape sits at (1, 1) inside
    // it: composeObjects puts the rim at (7, 8) and the digit at (8, 9).
    QImage out = blank(shape.width() + 2, shape.height() + 2);
    static const int steps[5][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int j = 0; j < shape.height(); ++j) {
        for (int i = 0; i < shape.width(); ++i) {
            if (!isOpaque(shape.pixel(i, j))) {
                continue;
            }
            for (const auto& s : steps) {
                out.setPixel(i + 1 + s[0], j + 1 + s[1], colour | 0xff000000u);
            }
        }
    }
    return out;
}

QRgb mix(QRgb a, QRgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    // Adding 0.5 before the cut rounds to nearest: 100 towards 255 at 0.12 is 118.6 and gives 119.
    auto lerp = [t](int u, int v) { return static_cast<int>(u + (v - u) * t + 0.5); };
    return qRgb(lerp(qRed(a), qRed(b)), lerp(qGreen(a), qGreen(b)), lerp(qBlue(a), qBlue(b)));
}

void save(const QImage& image, const QString& path, const char* format) {
    if (!image.save(path, format)) {
        throw ArtError("cannot write " + path.toStdString());
    }
}

// Right and bottom are the last pixels, not sizes: a 240 x 26 panel takes 239 and 25.
void frameRect(QImage& image, int left, int top, int right, int bottom, QRgb colour) {
    for (int x = left; x <= right; ++x) {
        image.setPixel(x, top, colour);
        image.setPixel(x, bottom, colour);
    }
    for (int y = top; y <= bottom; ++y) {
        image.setPixel(left, y, colour);
        image.setPixel(right, y, colour);
    }
}

}  // namespace sk::art
