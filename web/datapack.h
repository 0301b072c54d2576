// The browser build's data file, baked by tools/webdata: named entries of
// bytes (the glyph atlas, the sheets, the tilesets and the level library).
// The page hands the file over whole; the entries point into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "render/surface.h"

namespace sk::web {

struct PackEntry {
    std::string name;
    const uint8_t* bytes;
    size_t size;
};

// The entries of a data file, or an empty list when the bytes are not one
// (a wrong header, or an entry running past the end).
std::vector<PackEntry> readPack(const uint8_t* bytes, size_t size);

// The entry of that name, or null.
const PackEntry* findEntry(const std::vector<PackEntry>& entries, const std::string& name);

// A picture entry (width, height, then R, G, B a pixel) as a surface; an
// empty surface when the sizes do not agree with the bytes.
Surface pictureOf(const PackEntry& entry);

}  // namespace sk::web
