// Pictures read with Qt's image readers: the built-in sprite sheets and any
// picture file. The desktop's loadDrawingResources (render/resources.h) is
// made here too; the browser has its own, from its data file.
#pragma once

#include <string>

#include "render/surface.h"

namespace sk {

// A picture as a surface: a Qt resource path (":/sheets/TITLE") or a file.
// Whatever cannot be read, or is not a picture, gives an empty surface.
// With a format ("PNG", "BMP") nothing else is tried; without one it is told
// by the file's suffix, else by its content.
Surface loadPicture(const std::string& path, const char* format = nullptr);

}  // namespace sk
