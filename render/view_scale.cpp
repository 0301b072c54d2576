/*
 * Works out where an enlarged picture sits in an area, and converts points between the two.
 * placePicture starts from the whole-number fit of largestScale and either keeps it or, when asked
 * and when that fit is low, switches to a smooth fill. pictureAt and areaPointOf then read the
 * finished placement, so a point converts correctly only with the placement the picture was drawn
 * by.
 */
#include "render/view_scale.h"

#include <algorithm>

namespace sk {

namespace {

// Division that rounds towards minus infinity, so that the border left of
// the picture maps to -1 and not to column 0.
int64_t down(int64_t value, int64_t by) {
    // Plain division would drop the fraction towards zero: by 3, -1 and -3 give -1 here, and -4
    // gives -2.
    return value >= 0 ? value / by : -((-value + by - 1) / by);
}

}  // namespace

int32_t largestScale(int32_t areaW, int32_t areaH, int32_t pictureW, int32_t pictureH) {
    if (pictureW <= 0 || pictureH <= 0 || areaW <= 0 || areaH <= 0) {
        return 0;
    }
    return std::min(areaW / pictureW, areaH / pictureH);
}

PicturePlacement placePicture(int32_t areaW, int32_t areaH, int32_t pictureW, int32_t pictureH, bool fill) {
    const int32_t whole = largestScale(areaW, areaH, pictureW, pictureH);
    const int64_t wholeHeight = int64_t{whole} * pictureH;
    // The test for at least 1 also shields the divisions below, as largestScale gives 0 for any
    // side that is not positive. A 100 x 100 picture in 250 x 190 fits once, and 100 * 3 < 190 *
    // 2, so it is filled: 190 x 190 at left 30.
    if (fill && whole >= 1 && wholeHeight * FILL_BELOW_DENOMINATOR < int64_t{areaH} * FILL_BELOW_NUMERATOR) {
        // The largest size with the picture's proportions in the area.
        int64_t height = areaH;
        int64_t width = int64_t{pictureW} * areaH / pictureH;
        if (width > areaW) {
            width = areaW;
            height = int64_t{pictureH} * areaW / pictureW;
        }
        // Rounded up on both sides so that the second step only ever shrinks: 190 shown pixels
        // from 100 need an enlargement of 2.
        const auto scale =
            static_cast<int32_t>(std::max((height + pictureH - 1) / pictureH, (width + pictureW - 1) / pictureW));
        return PicturePlacement{scale,
                                static_cast<int32_t>((areaW - width) / 2),
                                static_cast<int32_t>((areaH - height) / 2),
                                true,
                                static_cast<int32_t>(width),
                                static_cast<int32_t>(height),
                                pictureW,
                                pictureH};
    }
    const int32_t scale = std::max(whole, 1);
    // A picture larger than the area starts at 0 and runs over the right or bottom edge, not at a
    // negative corner.
    return PicturePlacement{scale,
                            std::max((areaW - pictureW * scale) / 2, 0),
                            std::max((areaH - pictureH * scale) / 2, 0),
                            false,
                            pictureW * scale,
                            pictureH * scale,
                            pictureW,
                            pictureH};
}

PicturePoint pictureAt(const PicturePlacement& placement, int32_t areaX, int32_t areaY) {
    const int64_t x = int64_t{areaX} - placement.left;
    const int64_t y = int64_t{areaY} - placement.top;
    if (placement.smooth && placement.width > 0 && placement.height > 0) {
        return PicturePoint{static_cast<int32_t>(down(x * placement.pictureW, placement.width)),
                            static_cast<int32_t>(down(y * placement.pictureH, placement.height))};
    }
    const int32_t scale = std::max(placement.scale, 1);
    return PicturePoint{static_cast<int32_t>(down(x, scale)), static_cast<int32_t>(down(y, scale))};
}

PicturePoint areaPointOf(const PicturePlacement& placement, int32_t pictureX, int32_t pictureY) {
    if (placement.smooth && placement.pictureW > 0 && placement.pictureH > 0) {
        // The first area pixel whose picture pixel is this one.
        const auto first = [](int64_t p, int64_t shown, int64_t picture) {
            // Rounds up where pictureAt rounds down. With 100 pixels shown as 190, picture pixel 1
            // begins at offset 2, since offset 1 still maps to pixel 0.
            return (p * shown + picture - 1) / picture;
        };
        return PicturePoint{placement.left + static_cast<int32_t>(first(pictureX, placement.width, placement.pictureW)),
                            placement.top +
                                static_cast<int32_t>(first(pictureY, placement.height, placement.pictureH))};
    }
    return PicturePoint{placement.left + pictureX * placement.scale, placement.top + pictureY * placement.scale};
}

}  // namespace sk
