// The picture's place on a screen: whole-number scales, and the fill of a
// full screen where a whole-number fit would leave the picture small.
#include <gtest/gtest.h>

#include "render/view_scale.h"

namespace sk {
namespace {

// The full screen's picture on the desktop and the page: 640 columns, and
// 640 rows less the menu bar's.
constexpr int32_t PICTURE_W = 640;
constexpr int32_t PICTURE_H = 614;

TEST(FillScale, CommonScreensFillOnlyWhereAWholeFitIsSmall) {
    struct Case {
        const char* name;
        int32_t screenW, screenH;
        PicturePlacement expected;  // scale, left, top, smooth, width, height
    };
    // clang-format off
    const Case cases[] = {
        // 614 of 768 rows is four fifths: a whole-number fit is large enough.
        {"1366x768",  1366, 768,  {1, 363, 77, false, 640, 614}},
        // 614 of 1080 is 57%: filled to the height, from 2x down to 1125 x 1080.
        {"1920x1080", 1920, 1080, {2, 397, 0, true, 1125, 1080}},
        {"2560x1440", 2560, 1440, {2, 640, 106, false, 1280, 1228}},
        {"3840x2160", 3840, 2160, {3, 960, 159, false, 1920, 1842}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PicturePlacement at = placePicture(c.screenW, c.screenH, PICTURE_W, PICTURE_H, true);
        EXPECT_EQ(at.scale, c.expected.scale);
        EXPECT_EQ(at.left, c.expected.left);
        EXPECT_EQ(at.top, c.expected.top);
        EXPECT_EQ(at.smooth, c.expected.smooth);
        EXPECT_EQ(at.width, c.expected.width);
        EXPECT_EQ(at.height, c.expected.height);
        // Filled or not, the picture is never below two thirds of the height
        // when a fill may enlarge it, and never leaves the screen.
        EXPECT_GE(3 * at.height, 2 * c.screenH);
        EXPECT_LE(at.left + at.width, c.screenW);
        EXPECT_LE(at.top + at.height, c.screenH);
        // The enlargement comes first: a reduction only ever shrinks.
        EXPECT_GE(at.scale * PICTURE_H, at.height);
        EXPECT_LT((at.scale - 1) * PICTURE_H, at.height);

        // Without the fill every screen keeps its whole-number fit.
        const PicturePlacement whole = placePicture(c.screenW, c.screenH, PICTURE_W, PICTURE_H);
        EXPECT_FALSE(whole.smooth);
        EXPECT_EQ(whole.width, PICTURE_W * whole.scale);
    }
}

TEST(FillScale, ANarrowScreenFillsItsWidthAndATooSmallOneStaysWhole) {
    // Wider picture than screen proportion: the width is the tighter.
    const PicturePlacement narrow = placePicture(1000, 1900, PICTURE_W, PICTURE_H, true);
    EXPECT_TRUE(narrow.smooth);
    EXPECT_EQ(narrow.width, 1000);
    EXPECT_EQ(narrow.height, 959);
    EXPECT_EQ(narrow.scale, 2);
    EXPECT_EQ(narrow.left, 0);
    EXPECT_EQ(narrow.top, (1900 - 959) / 2);

    // A screen smaller than the picture shows it at 1, as without the fill.
    const PicturePlacement small = placePicture(320, 240, PICTURE_W, PICTURE_H, true);
    EXPECT_FALSE(small.smooth);
    EXPECT_EQ(small.scale, 1);
    EXPECT_EQ(placePicture(0, 0, PICTURE_W, PICTURE_H, true).scale, 1);
}

TEST(FillScale, EveryShownPixelFindsItsPicturePixelAndBack) {
    const PicturePlacement at = placePicture(1920, 1080, PICTURE_W, PICTURE_H, true);
    ASSERT_TRUE(at.smooth);
    struct Case {
        int32_t x, y;
        PicturePoint expected;
    };
    const Case cases[] = {
        {at.left, at.top, {0, 0}},
        {at.left - 1, at.top, {-1, 0}},
        {at.left + at.width - 1, at.top + at.height - 1, {PICTURE_W - 1, PICTURE_H - 1}},
        {at.left + at.width, at.top, {PICTURE_W, 0}},
    };
    for (const Case& c : cases) {
        const PicturePoint got = pictureAt(at, c.x, c.y);
        EXPECT_EQ(got.x, c.expected.x) << c.x << "," << c.y;
        EXPECT_EQ(got.y, c.expected.y) << c.x << "," << c.y;
    }
    // Where a picture pixel begins maps back to it, on every row and column.
    for (int32_t p = 0; p < PICTURE_H; ++p) {
        const PicturePoint start = areaPointOf(at, p, p);
        const PicturePoint back = pictureAt(at, start.x, start.y);
        ASSERT_EQ(back.x, p);
        ASSERT_EQ(back.y, p);
        const PicturePoint before = pictureAt(at, start.x - 1, start.y - 1);
        ASSERT_EQ(before.x, p - 1);
        ASSERT_EQ(before.y, p - 1);
    }
}

}  // namespace
}  // namespace sk
