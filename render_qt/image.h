// A surface seen as a QImage, without a copy: the window paints from it and a
// headless run saves it. The surface must outlive the image.
#pragma once

#include <QImage>

#include "render/surface.h"

namespace sk {

inline QImage imageOf(const Surface& surface) {
    return QImage(reinterpret_cast<const uchar*>(surface.pixels.data()), surface.width, surface.height,
                  static_cast<qsizetype>(surface.width) * 4, QImage::Format_RGB32);
}

}  // namespace sk
