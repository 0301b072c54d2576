/*
 * Parses the baked data file in place and turns its picture entries into surfaces. readPack walks
 * the entries once, front to back, and its list feeds findEntry, whose result pictureOf can
 * decode. Names are copied but data is only pointed at, so the caller's buffer must outlive the
 * entries.
 */
#include "web/datapack.h"

#include <cstring>

namespace sk::web {

namespace {

constexpr uint32_t PACK_VERSION = 1;
// No picture of the game comes near this; it keeps width * height * 3 far
// from overflow.
constexpr uint32_t PICTURE_SIDE_LIMIT = 4096;

// Built from single bytes because names of any length leave later words unaligned; the caller must
// have checked that four bytes remain.
uint32_t wordAt(const uint8_t* at) {
    return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

}  // namespace

std::vector<PackEntry> readPack(const uint8_t* bytes, size_t size) {
    std::vector<PackEntry> entries;
    if (bytes == nullptr || size < 12 || std::memcmp(bytes, "SKWP", 4) != 0 || wordAt(bytes + 4) != PACK_VERSION) {
        return entries;
    }
    const uint32_t count = wordAt(bytes + 8);
    size_t at = 12;
    for (uint32_t i = 0; i < count; ++i) {
        if (size - at < 4) {
            return {};
        }
        const uint32_t nameSize = wordAt(bytes + at);
        at += 4;
        // Subtracting from the bytes left cannot wrap, since `at` never passes `size`; adding a
        // huge nameSize to `at` could. The second test reserves the size word after the name.
        if (size - at < nameSize || size - at - nameSize < 4) {
            return {};
        }
        std::string name(reinterpret_cast<const char*>(bytes + at), nameSize);
        at += nameSize;
        const uint32_t dataSize = wordAt(bytes + at);
        at += 4;
        if (size - at < dataSize) {
            return {};
        }
        entries.push_back(PackEntry{std::move(name), bytes + at, dataSize});
        at += dataSize;
    }
    // Leftover bytes after the last entry refuse the whole file.
    return at == size ? entries : std::vector<PackEntry>{};
}

// The pointer is into the vector, so it dangles once that list is replaced.
const PackEntry* findEntry(const std::vector<PackEntry>& entries, const std::string& name) {
    for (const PackEntry& entry : entries) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

Surface pictureOf(const PackEntry& entry) {
    if (entry.size < 8) {
        return Surface{};
    }
    const uint32_t width = wordAt(entry.bytes);
    const uint32_t height = wordAt(entry.bytes + 4);
    // A 2 by 3 picture must hold exactly 8 + 2 * 3 * 3 = 26 bytes.
    if (width == 0 || height == 0 || width > PICTURE_SIDE_LIMIT || height > PICTURE_SIDE_LIMIT ||
        entry.size != 8 + size_t{width} * height * 3) {
        return Surface{};
    }
    Surface surface = makeSurface(static_cast<int32_t>(width), static_cast<int32_t>(height));
    const uint8_t* from = entry.bytes + 8;
    for (uint32_t& pixel : surface.pixels) {
        // Bytes 12, 34, 56 (hex) become 0xff123456, opaque.
        pixel = 0xff000000u | uint32_t{from[0]} << 16 | uint32_t{from[1]} << 8 | from[2];
        from += 3;
    }
    return surface;
}

}  // namespace sk::web
