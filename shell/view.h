// How the game's picture sits in a window of any size, and the view the
// player chose last time (the zoom and full screen), kept in a small file of
// its own in the player's config folder.
//
// The game always draws at the same size in its own pixels; the window shows
// that picture as render/view_scale.h places it: at a whole number of device
// pixels per game pixel, or full screen filled out when that is small.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/view_scale.h"

namespace sk {

// The scale the window starts at: the one asked for (0: none) or else the
// one remembered (0: none) or else the largest that fits, never above the
// largest that fits (`fitting`, at least 1), so the window stays on the
// screen.
int32_t startScale(int32_t asked, int32_t remembered, int32_t fitting);

struct ViewSettings {
    int32_t scale = 0;  // 0: not chosen yet
    bool fullScreen = false;
    bool fill = true;  // a small full screen is filled out smoothly
    // The level packs opened last, the latest first, as absolute paths.
    std::vector<std::string> recentPacks;
};

// How many level packs the File menu remembers.
constexpr int32_t RECENT_PACKS = 5;
// A path longer than this, or one holding a line break, is not remembered:
// the file keeps one path a line.
constexpr size_t LONGEST_REMEMBERED_PATH = 1024;
bool rememberablePath(const std::string& path);
// `path` put first in `list`, any older entry of it dropped, and the list
// cut to RECENT_PACKS; a path that cannot be remembered leaves it as it is.
std::vector<std::string> withRecentPack(std::vector<std::string> list, const std::string& path);

// The settings file's name in the player's config folder.
constexpr const char* VIEW_SETTINGS_FILE = "view.conf";
// The largest zoom the file or the menu may hold.
constexpr int32_t LARGEST_SCALE = 16;

// Reads "key value" lines: "scale N", "fullscreen 0|1", "fill 0|1" (written
// only when the fill is off, so a file that never turned it off reads as
// before) and "recent PATH" (the path is the rest of the line, in the
// list's order). A missing file,
// an unknown key or a bad value leaves that setting at its default; a file
// is read only up to a few kilobytes.
ViewSettings parseViewSettings(const std::string& text);
std::string formatViewSettings(const ViewSettings& settings);
ViewSettings readViewSettings(const std::string& path);
// False when the file cannot be written; the game plays on without it.
bool writeViewSettings(const std::string& path, const ViewSettings& settings);

}  // namespace sk
