// How the game's picture is enlarged to the screen, the same for the window
// and the page: a whole number of screen pixels per game pixel, so that every
// game pixel is an equal square, centred on black; or, where that would leave
// the picture small on a large screen, filled to the screen's height through
// a whole-number enlargement and one smooth reduction, which keeps the edges
// nearly as sharp.
#pragma once

#include <cstdint>

namespace sk {

// Below this part of the screen's height a whole-number fit counts as small
// and a fill enlarges it (numerator and denominator).
constexpr int32_t FILL_BELOW_NUMERATOR = 2;
constexpr int32_t FILL_BELOW_DENOMINATOR = 3;

// The largest whole-number scale at which a picture of pictureW x pictureH
// fits an area of areaW x areaH; 0 when it does not fit even at 1.
int32_t largestScale(int32_t areaW, int32_t areaH, int32_t pictureW, int32_t pictureH);

// The picture placed in an area, in the area's pixels: its whole-number
// scale (at least 1, even in an area too small for it), its top-left corner,
// centred, and the size it is shown at. A smooth placement shows the picture
// enlarged `scale` times and then reduced to width x height.
struct PicturePlacement {
    int32_t scale;
    int32_t left;
    int32_t top;
    bool smooth = false;
    int32_t width = 0;  // as shown; picture x scale unless smooth
    int32_t height = 0;
    int32_t pictureW = 0;
    int32_t pictureH = 0;
};

// `fill` asks for the fill where a whole-number fit would leave the picture
// less than two thirds of the area's height: the picture then takes the
// area's height (or its width, when that is the tighter), at the smallest
// whole-number enlargement that reaches that size. A picture that does not
// fit even at 1 stays at 1, as without the fill.
PicturePlacement placePicture(int32_t areaW, int32_t areaH, int32_t pictureW, int32_t pictureH, bool fill = false);

// The picture pixel under a point of the area, rounding down, so that every
// area pixel of a shown picture pixel finds it. A point on the black border
// gives a pixel outside 0..pictureW-1 or 0..pictureH-1.
struct PicturePoint {
    int32_t x;
    int32_t y;
};
PicturePoint pictureAt(const PicturePlacement& placement, int32_t areaX, int32_t areaY);

// The area pixel where picture pixel (x, y) begins: the inverse of pictureAt.
PicturePoint areaPointOf(const PicturePlacement& placement, int32_t pictureX, int32_t pictureY);

}  // namespace sk
