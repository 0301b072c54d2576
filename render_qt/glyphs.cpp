/*
 * Draws every printable ASCII character once into a single wide surface with Qt's default font,
 * and hands it with its measurements to useRenderedGlyphs. The font is measured first, because the
 * widest glyph sets the size of all cells and so of the surface that is then painted.
 */
#include "render_qt/glyphs.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <utility>

#include "render/text.h"

namespace sk {

namespace {

bool guiAvailable() {
    const QCoreApplication* app = QCoreApplication::instance();
    // A plain QCoreApplication is not enough, since Qt's fonts need a QGuiApplication or a class
    // derived from it.
    return app != nullptr && app->inherits("QGuiApplication");
}

}  // namespace

void prepareTextGlyphs() {
    if (!guiAvailable()) {
        return;
    }
    // The default font without smoothing: glyph pixels are exactly the text
    // colour, as on the small screens the game was made for.
    QFont font = QGuiApplication::font();
    font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics metrics(font);
    const QFontMetricsF exact(font);
    RenderedGlyphs glyphs;
    glyphs.lineHeight = metrics.height();
    glyphs.overhang = std::max(2, glyphs.lineHeight / 2);
    int32_t widest = 0;
    for (int32_t code = FIRST_GLYPH; code <= LAST_GLYPH; ++code) {
        const QChar ch(static_cast<char16_t>(code));
        // Taken from the fractional metrics and rounded only after scaling: an advance of 7.3
        // pixels is kept as 467, not as 7 whole pixels.
        glyphs.advances[code - FIRST_GLYPH] = qRound(exact.horizontalAdvance(ch) * GLYPH_SUBPIXELS);
        widest = std::max({widest, metrics.horizontalAdvance(ch), metrics.boundingRect(ch).width()});
    }
    glyphs.cellWidth = widest + 2 * glyphs.overhang;
    const int32_t cellHeight = glyphs.lineHeight + 2 * glyphs.overhang;
    glyphs.cells = makeSurface(glyphs.cellWidth * GLYPH_COUNT, cellHeight, COLOUR_BLACK);
    {
        // The image paints straight into the surface's own pixels without a copy. The inner block
        // ends the painter and then the image before the surface is moved away.
        QImage image(reinterpret_cast<uchar*>(glyphs.cells.pixels.data()), glyphs.cells.width, glyphs.cells.height,
                     static_cast<qsizetype>(glyphs.cells.width) * 4, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setPen(QColor::fromRgb(pixelOf(COLOUR_WHITE)));
        for (int32_t i = 0; i < GLYPH_COUNT; ++i) {
            const int32_t left = i * glyphs.cellWidth;
            // Clipping to the cell keeps a glyph's ink out of its neighbours.
            painter.setClipRect(QRect(left, 0, glyphs.cellWidth, cellHeight));
            painter.drawText(QPoint(left + glyphs.overhang, glyphs.overhang + metrics.ascent()),
                             QString(QChar(static_cast<char16_t>(FIRST_GLYPH + i))));
        }
    }
    useRenderedGlyphs(std::move(glyphs));
}

}  // namespace sk
