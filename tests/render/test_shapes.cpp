// Ellipses and discs on small surfaces, pixel by pixel.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "render/shapes.h"
#include "render/surface.h"

namespace sk {
namespace {

using test::BLACK_PIXEL;
using test::codedSurface;
using test::samePicture;
using test::WHITE_PIXEL;

constexpr uint32_t BACKDROP = pixelOf(0x00336699);

TEST(FillEllipse, CircleStaysInsideItsSquareAndIsSymmetric) {
    constexpr uint32_t MAGENTA = pixelOf(0x00FF00FF);
    Surface target = makeSurface(40, 40, 0x00336699);
    fillEllipse(target, Rect{10, 10, 30, 30}, NULL_PEN, solidBrush(0x00FF00FF));
    int32_t filled = 0;
    for (int32_t y = 0; y < 40; ++y) {
        for (int32_t x = 0; x < 40; ++x) {
            const bool in = pixelAt(target, x, y) == MAGENTA;
            filled += in ? 1 : 0;
            if (x < 10 || x >= 30 || y < 10 || y >= 30) {
                ASSERT_FALSE(in) << x << "," << y;
            }
            ASSERT_EQ(in, pixelAt(target, 39 - x, y) == MAGENTA) << x << "," << y;
            ASSERT_EQ(in, pixelAt(target, y, x) == MAGENTA) << x << "," << y;
        }
    }
    // Touches the middle of each side, not the corners; about pi r^2.
    EXPECT_EQ(pixelAt(target, 10, 20), MAGENTA);
    EXPECT_EQ(pixelAt(target, 20, 29), MAGENTA);
    EXPECT_EQ(pixelAt(target, 10, 10), BACKDROP);
    EXPECT_NEAR(filled, 314, 20);

    // A pen draws the border and leaves the middle to the brush.
    fillEllipse(target, Rect{10, 10, 30, 30}, WHITE_PEN, BLACK_BRUSH);
    EXPECT_EQ(pixelAt(target, 10, 20), WHITE_PIXEL);
    EXPECT_EQ(pixelAt(target, 20, 10), WHITE_PIXEL);
    EXPECT_EQ(pixelAt(target, 20, 20), BLACK_PIXEL);
}

TEST(FillEllipse, ClippedAtTheSurfaceEdge) {
    Surface target = makeSurface(10, 10, 0x00336699);
    fillEllipse(target, Rect{-54 + 3, -54 + 3, 54 + 3, 54 + 3}, NULL_PEN, WHITE_BRUSH);
    EXPECT_EQ(pixelAt(target, 0, 0), WHITE_PIXEL);
    EXPECT_EQ(pixelAt(target, 9, 9), WHITE_PIXEL);
}

// Without a pen every pixel whose centre lies inside the ellipse is filled
// and no other, wherever the surface cuts it: the rows are found by stepping
// and mirroring, checked here against the plain inequality per pixel.
TEST(FillEllipse, BrushFillsExactlyThePixelCentresInside) {
    const Rect rects[] = {
        {3, 4, 27, 22},     // wider than tall, even sizes
        {5, 2, 14, 29},     // taller than wide, odd width
        {-9, -7, 15, 12},   // cut at the left and top
        {12, 14, 41, 45},   // cut at the right and bottom
        {-20, 5, 50, 18},   // wider than the surface
        {8, 8, 9, 9},       // a single pixel
        {10, 1, 12, 30},    // two columns
        {-40, -40, -2, -2}, // wholly outside
    };
    constexpr uint32_t INK = pixelOf(0x00FF00FF);
    for (const Rect& r : rects) {
        SCOPED_TRACE(testing::Message() << r.left << "," << r.top << "," << r.right << "," << r.bottom);
        Surface target = makeSurface(30, 32, 0x00336699);
        fillEllipse(target, r, NULL_PEN, solidBrush(0x00FF00FF));
        const int64_t a = r.right - r.left;
        const int64_t b = r.bottom - r.top;
        for (int32_t y = 0; y < target.height; ++y) {
            for (int32_t x = 0; x < target.width; ++x) {
                const int64_t dx = 2 * x + 1 - (r.left + r.right);
                const int64_t dy = 2 * y + 1 - (r.top + r.bottom);
                const bool inside = dx * dx * b * b + dy * dy * a * a <= a * a * b * b;
                ASSERT_EQ(pixelAt(target, x, y) == INK, inside) << "at " << x << "," << y;
            }
        }
    }
}

// Rows worked out once must fill the very pixels the ellipse fill gives,
// for boxes of every shape and wherever the target or a band cuts them;
// boxes too large to keep get no rows and draw nothing.
TEST(DiscRows, FillWhatTheEllipseFillGives) {
    const int32_t sizes[][2] = {{1, 1}, {2, 2}, {3, 8}, {7, 2}, {60, 60}, {61, 45}, {124, 124}, {256, 255}};
    const int32_t places[][2] = {{5, 4}, {-30, -20}, {40, 50}, {-200, 10}, {10, 300}};
    const int32_t bands[][2] = {{0, 1 << 30}, {37, 101}, {-5, 3}, {120, 121}};
    for (const auto& size : sizes) {
        DiscRows rows;
        makeDiscRows(rows, size[0], size[1]);
        ASSERT_EQ(rows.height, size[1]);
        for (const auto& place : places) {
            for (const auto& band : bands) {
                SCOPED_TRACE(testing::Message() << size[0] << "x" << size[1] << " at " << place[0] << ","
                                                << place[1] << ", band " << band[0] << ".." << band[1]);
                Surface want = codedSurface(150, 130);
                Surface got = want;
                setBand(want, band[0], band[1]);
                setBand(got, band[0], band[1]);
                fillEllipse(want, Rect{place[0], place[1], place[0] + size[0], place[1] + size[1]}, NULL_PEN,
                            WHITE_BRUSH);
                fillDiscRows(got, place[0], place[1], rows, WHITE_BRUSH);
                EXPECT_TRUE(samePicture(got, want));
            }
        }
    }
    struct Refused {
        int32_t width, height;
    };
    for (const Refused refused : {Refused{0, 5}, Refused{5, 0}, Refused{-3, 4}, Refused{257, 10}, Refused{10, 257}}) {
        DiscRows rows;
        makeDiscRows(rows, 8, 8);
        makeDiscRows(rows, refused.width, refused.height);
        EXPECT_EQ(rows.height, 0) << refused.width << "x" << refused.height;
        Surface target = codedSurface(20, 20);
        fillDiscRows(target, 0, 0, rows, WHITE_BRUSH);
        EXPECT_TRUE(samePicture(target, codedSurface(20, 20)));
    }
}

}  // namespace
}  // namespace sk
