// How the game's picture sits in a window of any size, and the view the
// player chose last time (the zoom and full screen), kept in a small file of
// its own in the player's config folder.
//
// The game always draws at the same size in its own pixels; the window shows
// that picture at a whole number of device pixels per game pixel, so that
// every game pixel is an equal square, and centres it on black.
#pragma once

#include <cstdint>
#include <string>

namespace sk {

// The largest whole-number scale at which a picture of pictureW x pictureH
// fits an area of areaW x areaH; 0 when it does not fit even at 1.
int32_t largestScale(int32_t areaW, int32_t areaH, int32_t pictureW, int32_t pictureH);

// The picture placed in an area: its scale (at least 1, even in an area too
// small for it) and its top-left corner, centred, in the area's pixels.
struct PicturePlacement {
    int32_t scale;
    int32_t left;
    int32_t top;
};
PicturePlacement placePicture(int32_t areaW, int32_t areaH, int32_t pictureW, int32_t pictureH);

// The picture pixel under a point of the area, rounding down, so that every
// area pixel of a scaled picture pixel finds it. A point on the black
// border gives a pixel outside 0..pictureW-1 or 0..pictureH-1.
struct PicturePoint {
    int32_t x;
    int32_t y;
};
PicturePoint pictureAt(const PicturePlacement& placement, int32_t areaX, int32_t areaY);

// The scale the window starts at: the one asked for (0: none) or else the
// one remembered (0: none) or else the largest that fits, never above the
// largest that fits (`fitting`, at least 1), so the window stays on the
// screen.
int32_t startScale(int32_t asked, int32_t remembered, int32_t fitting);

struct ViewSettings {
    int32_t scale = 0;  // 0: not chosen yet
    bool fullScreen = false;
};

// The settings file's name in the player's config folder.
constexpr const char* VIEW_SETTINGS_FILE = "view.conf";
// The largest zoom the file or the menu may hold.
constexpr int32_t LARGEST_SCALE = 16;

// Reads "key value" lines: "scale N" and "fullscreen 0|1". A missing file,
// an unknown key or a bad value leaves that setting at its default; a file
// is read only up to a few kilobytes.
ViewSettings parseViewSettings(const std::string& text);
std::string formatViewSettings(const ViewSettings& settings);
ViewSettings readViewSettings(const std::string& path);
// False when the file cannot be written; the game plays on without it.
bool writeViewSettings(const std::string& path, const ViewSettings& settings);

}  // namespace sk
