// Small image helpers shared by the picture builder: loading the pixel-art
// sources, turning and stamping them, and writing sprites with their masks.
// Sources are drawn with hard-edged transparency, so "opaque" here means
// alpha of at least one half.
#pragma once

#include <QImage>
#include <QRgb>
#include <QString>

#include <stdexcept>
#include <string>

namespace sk::art {

// Every fault in the sources ends the build with this message.
class ArtError : public std::runtime_error {
public:
    explicit ArtError(const std::string& what) : std::runtime_error(what) {}
};

inline bool isOpaque(QRgb pixel) { return qAlpha(pixel) >= 128; }

// Reads data/art/<name> and insists on the size the composer expects, so a
// cropped or mistyped source is caught here rather than drawn out of place.
QImage loadSource(const QString& dir, const QString& name, int width, int height);

// A blank picture: transparent for sources, or filled for sheets.
QImage blank(int width, int height, QRgb fill = 0);

QImage crop(const QImage& image, int x, int y, int width, int height);

// Turns a square picture a quarter clockwise `quarters` times.
QImage turnClockwise(const QImage& image, int quarters);

// Lays the opaque pixels of `src` onto `dst` at (x, y); clipped to `dst`.
void stamp(QImage& dst, int x, int y, const QImage& src);

// Copies every pixel of `src`, transparent ones included, onto `dst`.
void paste(QImage& dst, int x, int y, const QImage& src);

// Writes a sprite and its mask by the mask rule: the sprite is black where
// the source is transparent, the mask is black where it is opaque and white
// where it is transparent.
void putSprite(QImage& sheet, int x, int y, int maskX, int maskY, const QImage& source);

// The source's opaque pixels in `colour`, everything else transparent.
QImage recolour(const QImage& shape, QRgb colour);

// The shape grown by one pixel in the four directions, in `colour`; used
// for the dark rims around digits and letters.
QImage outline(const QImage& shape, QRgb colour);

QRgb mix(QRgb a, QRgb b, double t);

// A 1-pixel rectangle outline on columns left and right, rows top and bottom
// (all included).
void frameRect(QImage& image, int left, int top, int right, int bottom, QRgb colour);

// Writes an image, or throws with the path in the message.
void save(const QImage& image, const QString& path, const char* format);

}  // namespace sk::art
