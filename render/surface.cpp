#include "render/surface.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sk {

namespace {

// The offsets i in [0, length) for which both d + i and s + i fall inside
// their surfaces. Worked in 64 bits so that no coordinate can overflow.
struct Span {
    int32_t begin;
    int32_t end;
};

Span clipSpan(int64_t d, int64_t s, int64_t length, int64_t dLimit, int64_t sLimit) {
    const int64_t begin = std::max({int64_t{0}, -d, -s});
    const int64_t end = std::min({length, dLimit - d, sLimit - s});
    if (end <= begin) {
        return Span{0, 0};
    }
    return Span{static_cast<int32_t>(begin), static_cast<int32_t>(end)};
}

// A rectangle clipped to the surface; empty when nothing of it is inside.
Rect clipRect(const Surface& surface, Rect rect) {
    Rect clipped{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, surface.width),
                 std::min(rect.bottom, surface.height)};
    if (clipped.right <= clipped.left || clipped.bottom <= clipped.top) {
        return Rect{0, 0, 0, 0};
    }
    return clipped;
}

uint32_t* rowOf(Surface& surface, int32_t y) {
    return surface.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(surface.width);
}

const uint32_t* rowOf(const Surface& surface, int32_t y) {
    return surface.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(surface.width);
}

void fillClipped(Surface& dst, Rect rect, uint32_t pixel) {
    const Rect r = clipRect(dst, rect);
    for (int32_t y = r.top; y < r.bottom; ++y) {
        uint32_t* row = rowOf(dst, y);
        std::fill(row + r.left, row + r.right, pixel);
    }
}

constexpr int64_t MAX_ELLIPSE_SIZE = 16384;

// Half-width, in doubled pixel units, of an ellipse row: the pixel centres
// (2x + 1) of row y lie inside when |2x + 1 - (left + right)| <= the result.
// Returns -1 for a row the ellipse does not reach.
int64_t ellipseHalfSpan(const Rect& r, int32_t y) {
    const int64_t a = int64_t{r.right} - r.left;  // doubled radius across
    const int64_t b = int64_t{r.bottom} - r.top;  // doubled radius down
    const int64_t dy = 2 * int64_t{y} + 1 - (int64_t{r.top} + r.bottom);
    // Inside when dx^2 * b^2 + dy^2 * a^2 <= a^2 * b^2.
    const int64_t rest = a * a * (b * b - dy * dy);
    if (rest < 0) {
        return -1;
    }
    int64_t dx = static_cast<int64_t>(std::sqrt(static_cast<double>(rest) / static_cast<double>(b * b)));
    while (dx > 0 && dx * dx * b * b > rest) {
        --dx;
    }
    while ((dx + 1) * (dx + 1) * b * b <= rest) {
        ++dx;
    }
    return dx;
}

// The pixel columns [first, last] of row y inside the ellipse, or an empty
// range (first > last).
void ellipseRow(const Rect& r, int32_t y, int32_t& first, int32_t& last) {
    first = 1;
    last = 0;
    if (y < r.top || y >= r.bottom) {
        return;
    }
    const int64_t half = ellipseHalfSpan(r, y);
    if (half < 0) {
        return;
    }
    const int64_t centre = int64_t{r.left} + r.right;  // doubled
    // 2x + 1 >= centre - half  and  2x + 1 <= centre + half
    const int64_t lo = centre - half - 1;
    const int64_t hi = centre + half - 1;
    const int64_t x0 = lo >= 0 ? (lo + 1) / 2 : -((-lo) / 2);
    const int64_t x1 = hi >= 0 ? hi / 2 : -((-hi + 1) / 2);
    if (x1 < x0) {
        return;
    }
    first = static_cast<int32_t>(std::max<int64_t>(x0, r.left));
    last = static_cast<int32_t>(std::min<int64_t>(x1, int64_t{r.right} - 1));
}

bool guiAvailable() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && app->inherits("QGuiApplication");
}

// The default font without smoothing: glyph pixels are exactly the text
// colour, as on the small screens the game was made for.
const QFont& gameFont() {
    static const QFont font = [] {
        QFont f = QGuiApplication::font();
        f.setStyleStrategy(QFont::NoAntialias);
        return f;
    }();
    return font;
}

QImage wrap(Surface& surface) {
    return QImage(reinterpret_cast<uchar*>(surface.pixels.data()), surface.width, surface.height,
                  static_cast<qsizetype>(surface.width) * 4, QImage::Format_RGB32);
}

QColor qColourOf(Colour colour) {
    return QColor::fromRgb(pixelOf(colour));
}

int qtFlagsOf(int32_t align) {
    switch (align) {
    case ALIGN_RIGHT:
        return Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine;
    case ALIGN_CENTRE:
        return Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine;
    default:
        return Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    }
}

}  // namespace

Surface makeSurface(int32_t width, int32_t height, Colour fill) {
    Surface surface;
    if (width < 1 || height < 1) {
        return surface;
    }
    surface.width = width;
    surface.height = height;
    surface.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), pixelOf(fill));
    return surface;
}

uint32_t pixelAt(const Surface& surface, int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= surface.width || y >= surface.height) {
        return 0;
    }
    return rowOf(surface, y)[x];
}

void copyBlock(Surface& dst, int32_t dx, int32_t dy, int32_t width, int32_t height, const Surface& src,
               int32_t sx, int32_t sy, RasterOp op) {
    const Span cols = clipSpan(dx, sx, width, dst.width, src.width);
    const Span rows = clipSpan(dy, sy, height, dst.height, src.height);
    const int32_t count = cols.end - cols.begin;
    if (count <= 0 || rows.end <= rows.begin) {
        return;
    }
    for (int32_t j = rows.begin; j < rows.end; ++j) {
        uint32_t* out = rowOf(dst, dy + j) + dx + cols.begin;
        const uint32_t* in = rowOf(src, sy + j) + sx + cols.begin;
        switch (op) {
        case RasterOp::Copy:
            std::memmove(out, in, static_cast<size_t>(count) * sizeof(uint32_t));
            break;
        case RasterOp::And:
            for (int32_t i = 0; i < count; ++i) {
                out[i] &= in[i];
            }
            break;
        case RasterOp::Or:
            for (int32_t i = 0; i < count; ++i) {
                out[i] |= in[i];
            }
            break;
        }
    }
}

void stretchBlock(Surface& dst, int32_t dx, int32_t dy, int32_t dw, int32_t dh, const Surface& src, int32_t sx,
                  int32_t sy, int32_t sw, int32_t sh) {
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) {
        return;
    }
    const Rect target = clipRect(dst, Rect{dx, dy, static_cast<int32_t>(std::min<int64_t>(int64_t{dx} + dw, INT32_MAX)),
                                           static_cast<int32_t>(std::min<int64_t>(int64_t{dy} + dh, INT32_MAX))});
    // Each destination pixel takes the source pixel under its centre.
    for (int32_t y = target.top; y < target.bottom; ++y) {
        const int64_t srcY = sy + (2 * (int64_t{y} - dy) + 1) * sh / (2 * int64_t{dh});
        if (srcY < 0 || srcY >= src.height) {
            continue;
        }
        const uint32_t* in = rowOf(src, static_cast<int32_t>(srcY));
        uint32_t* out = rowOf(dst, y);
        for (int32_t x = target.left; x < target.right; ++x) {
            const int64_t srcX = sx + (2 * (int64_t{x} - dx) + 1) * sw / (2 * int64_t{dw});
            if (srcX >= 0 && srcX < src.width) {
                out[x] = in[srcX];
            }
        }
    }
}

void fillRect(Surface& dst, Rect rect, Brush brush) {
    if (brush.visible != 0) {
        fillClipped(dst, rect, brush.pixel);
    }
}

void outlineRect(Surface& dst, Rect rect, Pen pen, Brush brush) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) {
        return;
    }
    if (pen.visible == 0) {
        fillRect(dst, rect, brush);
        return;
    }
    fillRect(dst, Rect{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}, brush);
    fillClipped(dst, Rect{rect.left, rect.top, rect.right, rect.top + 1}, pen.pixel);
    fillClipped(dst, Rect{rect.left, rect.bottom - 1, rect.right, rect.bottom}, pen.pixel);
    fillClipped(dst, Rect{rect.left, rect.top, rect.left + 1, rect.bottom}, pen.pixel);
    fillClipped(dst, Rect{rect.right - 1, rect.top, rect.right, rect.bottom}, pen.pixel);
}

void fillEllipse(Surface& dst, Rect rect, Pen pen, Brush brush) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) {
        return;
    }
    // The row arithmetic squares the doubled radii; far larger ellipses than
    // any the game draws are refused rather than overflowed.
    if (int64_t{rect.right} - rect.left > MAX_ELLIPSE_SIZE || int64_t{rect.bottom} - rect.top > MAX_ELLIPSE_SIZE) {
        return;
    }
    const int32_t top = std::max(rect.top, 0);
    const int32_t bottom = std::min(rect.bottom, dst.height);
    for (int32_t y = top; y < bottom; ++y) {
        int32_t first = 0;
        int32_t last = 0;
        ellipseRow(rect, y, first, last);
        if (first > last) {
            continue;
        }
        if (brush.visible != 0) {
            fillClipped(dst, Rect{first, y, last + 1, y + 1}, brush.pixel);
        }
        if (pen.visible == 0) {
            continue;
        }
        // The border: the row's ends, and every pixel of the row that the
        // row above or below does not cover.
        int32_t aboveFirst = 0;
        int32_t aboveLast = 0;
        int32_t belowFirst = 0;
        int32_t belowLast = 0;
        ellipseRow(rect, y - 1, aboveFirst, aboveLast);
        ellipseRow(rect, y + 1, belowFirst, belowLast);
        const int32_t innerFirst = std::max(aboveFirst, belowFirst);
        const int32_t innerLast = std::min(aboveLast, belowLast);
        for (int32_t x = first; x <= last; ++x) {
            const bool border = x == first || x == last || x < innerFirst || x > innerLast;
            if (border && x >= 0 && x < dst.width) {
                rowOf(dst, y)[x] = pen.pixel;
            }
        }
    }
}

void setPixel(Surface& dst, int32_t x, int32_t y, Colour colour) {
    if (x < 0 || y < 0 || x >= dst.width || y >= dst.height) {
        return;
    }
    rowOf(dst, y)[x] = pixelOf(colour);
}

void maskedDraw(Surface& dst, int32_t dx, int32_t dy, const Surface& sheet, int32_t maskX, int32_t maskY,
                int32_t spriteX, int32_t spriteY) {
    copyBlock(dst, dx, dy, SPRITE_SIZE, SPRITE_SIZE, sheet, maskX, maskY, RasterOp::And);
    copyBlock(dst, dx, dy, SPRITE_SIZE, SPRITE_SIZE, sheet, spriteX, spriteY, RasterOp::Or);
}

void drawText(Surface& dst, const char* text, Rect rect, int32_t align, Colour textColour,
              TextBackground background, Colour backgroundColour) {
    if (dst.width == 0 || text == nullptr || !guiAvailable()) {
        return;
    }
    QImage image = wrap(dst);
    QPainter painter(&image);
    painter.setFont(gameFont());
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    const QRect box(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    painter.setClipRect(box);
    const QString string = QString::fromUtf8(text);
    const int flags = qtFlagsOf(align);
    if (background == TextBackground::Opaque) {
        painter.fillRect(painter.boundingRect(box, flags, string), qColourOf(backgroundColour));
    }
    painter.setPen(qColourOf(textColour));
    painter.drawText(box, flags, string);
}

void drawTextAt(Surface& dst, int32_t x, int32_t y, const char* text, Colour textColour,
                TextBackground background, Colour backgroundColour) {
    if (dst.width == 0 || text == nullptr || !guiAvailable()) {
        return;
    }
    QImage image = wrap(dst);
    QPainter painter(&image);
    painter.setFont(gameFont());
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    const QString string = QString::fromUtf8(text);
    const QFontMetrics metrics(gameFont());
    if (background == TextBackground::Opaque) {
        painter.fillRect(QRect(x, y, metrics.horizontalAdvance(string), metrics.height()),
                         qColourOf(backgroundColour));
    }
    painter.setPen(qColourOf(textColour));
    painter.drawText(QPoint(x, y + metrics.ascent()), string);
}

}  // namespace sk
