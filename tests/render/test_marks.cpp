// The marks that tell males from females by shape: off, nothing of them is
// drawn; on, the sprites' badges, the minimap's dots and the gauge's divider
// stay distinguishable in greyscale and under full protanopia, deuteranopia
// and tritanopia, simulated with the matrices of Machado, Oliveira and
// Fernandes (2009) at severity 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "fixtures.h"
#include "render/frame.h"
#include "render/hud.h"
#include "render/marks.h"
#include "render_qt/pictures.h"
#include "support/fake_services.h"

namespace sk {
namespace {

struct Vision {
    const char* name;
    double m[3][3];  // on linear RGB
};

// clang-format off
const Vision VISIONS[] = {
    {"greyscale", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {"protanopia", {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216},
                    {-0.003882, -0.048116, 1.051998}}},
    {"deuteranopia", {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413},
                      {-0.011820, 0.042940, 0.968881}}},
    {"tritanopia", {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602},
                    {0.004733, 0.691367, 0.303900}}},
};
// clang-format on

double linear(uint32_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The relative luminance a viewer with this vision sees of a pixel word.
double seenLuminance(const Vision& vision, uint32_t pixel) {
    const double rgb[3] = {linear(pixel >> 16 & 0xFF), linear(pixel >> 8 & 0xFF), linear(pixel & 0xFF)};
    double seen[3];
    for (int32_t row = 0; row < 3; ++row) {
        seen[row] = std::clamp(vision.m[row][0] * rgb[0] + vision.m[row][1] * rgb[1] + vision.m[row][2] * rgb[2], 0.0,
                               1.0);
    }
    return 0.2126 * seen[0] + 0.7152 * seen[1] + 0.0722 * seen[2];
}

// Two pixels count as told apart when their luminance, as seen, differs by
// this much: a light mark against a dark one, whatever the hues.
constexpr double APART = 0.35;

// The pixels of two equal blocks that a viewer tells apart by lightness.
int32_t pixelsApart(const Vision& vision, const Surface& surface, int32_t ax, int32_t ay, int32_t bx, int32_t by,
                    int32_t w, int32_t h) {
    int32_t apart = 0;
    for (int32_t j = 0; j < h; ++j) {
        for (int32_t i = 0; i < w; ++i) {
            const double a = seenLuminance(vision, pixelAt(surface, ax + i, ay + j));
            const double b = seenLuminance(vision, pixelAt(surface, bx + i, by + j));
            apart += std::fabs(a - b) >= APART ? 1 : 0;
        }
    }
    return apart;
}

// The pixels of a badge's square that differ in lightness, as seen, from the
// same square of a picture without the badge.
int32_t pixelsApartBetween(const Vision& vision, const Surface& marked, const Surface& unmarked, int32_t left,
                           int32_t top) {
    int32_t apart = 0;
    for (int32_t j = 0; j < MARK_SIZE; ++j) {
        for (int32_t i = 0; i < MARK_SIZE; ++i) {
            const double a = seenLuminance(vision, pixelAt(marked, left + i, top + j));
            const double b = seenLuminance(vision, pixelAt(unmarked, left + i, top + j));
            apart += std::fabs(a - b) >= APART ? 1 : 0;
        }
    }
    return apart;
}

struct MarksTest : testing::Test {
    void SetUp() override {
        resetWorld(*world, services);
        test::makeFixtureResources(resources, 240);
        // The game's own rats: the marks must read on their coats.
        sheetOf(resources, Sheet::RATS) = loadPicture(":/sheets/RATS");
        ASSERT_GT(sheetOf(resources, Sheet::RATS).width, 0) << "the built-in rat sheet";
        World& w = *world;
        w.state.viewWidth = 240;
        w.state.viewHeight = 294;
        w.state.idle = 0;
        for (uint8_t& cell : w.grid.cells) {
            cell = Floor;
        }
        // A grown male and female, each alone in the middle of a cell, heading up.
        w.rats.rats[0] = RatRecord{50, 50, Up, ADULT_AGE, Male, 20, 0, 0, 0, 0};
        w.rats.rats[1] = RatRecord{110, 50, Up, ADULT_AGE, Female, 20, 0, 0, 0, 0};
        w.rats.rats[2] = RatRecord{170, 50, Up, ADULT_AGE - 1, Male, 20, 0, 0, 0, 0};  // young
    }

    Surface ratsDrawn(bool marked) {
        world->options.markedRats = marked ? 1 : 0;
        resources.frameBuffer = makeSurface(640, 666, COLOUR_GREY);
        drawRats(resources, *world);
        return resources.frameBuffer;
    }

    test::FakeServices services;
    std::unique_ptr<World> world = std::make_unique<World>();
    DrawingResources resources;
};

TEST_F(MarksTest, OffTheSpritesAreTheSheetsAlone) {
    const Surface off = ratsDrawn(false);
    Surface expected = makeSurface(640, 666, COLOUR_GREY);
    const Surface& rats = sheetOf(resources, Sheet::RATS);
    for (const RatRecord& rat : world->rats.rats) {
        if (rat.life > 0) {
            const int32_t row = rat.age < ADULT_AGE ? ROW_YOUNG : rat.sex == Male ? ROW_MALE : ROW_FEMALE;
            maskedDraw(expected, rat.x - 10, rat.y - 10, rats, 0, SPRITE_SIZE * row + RAT_SHEET_MASK_OFFSET, 0,
                       SPRITE_SIZE * row);
        }
    }
    EXPECT_TRUE(test::samePicture(off, expected));
}

TEST_F(MarksTest, OnTheBadgesTellMaleFromFemaleInEveryVision) {
    const Surface off = ratsDrawn(false);
    const Surface on = ratsDrawn(true);
    // The young carry no mark: their coats show no sex either.
    EXPECT_TRUE(test::blockCopied(on, 160, 40, SPRITE_SIZE, SPRITE_SIZE, off, 160, 40));
    const int32_t male = 40 + MARK_OFFSET;
    const int32_t female = 100 + MARK_OFFSET;
    const int32_t top = 40 + MARK_OFFSET;
    for (const Vision& vision : VISIONS) {
        SCOPED_TRACE(vision.name);
        // The bar's white middle against the ring's black one, the ring's
        // white sides against the bar's rim: twelve pixels of the badges.
        EXPECT_GE(pixelsApart(vision, on, male, top, female, top, MARK_SIZE, MARK_SIZE), 12);
        // And each badge's white stands out from the coat it covers.
        EXPECT_GE(pixelsApartBetween(vision, on, off, male, top), 8);
        EXPECT_GE(pixelsApartBetween(vision, on, off, female, top), 12);
    }
}

TEST_F(MarksTest, OnTheMinimapDotsDifferInShapeInEveryVision) {
    world->rats.rats[2].life = 0;
    MinimapShown shown;
    takeMinimapDots(*world, 1, 0, shown);
    ASSERT_EQ(shown.dotCount, 2);
    refreshMinimap(resources, shown, false);
    const Surface unmarked = resources.minimapFrame;
    refreshMinimap(resources, shown, true);
    const Surface& marked = resources.minimapFrame;
    // Male at cell (2, 2): map pixels (5..6, 4..5); female at (5, 2): (11..12, 4..5).
    EXPECT_TRUE(test::blockCopied(marked, 5, 4, 2, 2, unmarked, 5, 4)) << "a male's dot is as it was";
    for (const Vision& vision : VISIONS) {
        SCOPED_TRACE(vision.name);
        EXPECT_GE(pixelsApart(vision, marked, 5, 4, 11, 4, 2, 2), 2);
    }
}

TEST_F(MarksTest, OnTheGaugeDividesItsBarsInEveryVision) {
    Census census{10, 10, 0};
    resources.frameBuffer = makeSurface(640, 666);
    drawPopulationGauge(resources, world->state, census, 26, false);
    const Surface off = resources.frameBuffer;
    drawPopulationGauge(resources, world->state, census, 26, true);
    const Surface& on = resources.frameBuffer;
    // viewHeight 294 less the bar: bottom 237, full 163 rows; ten females
    // fill 32 rows, so the boundary is row 205.
    const int32_t x = 240 - 10;
    const int32_t boundary = 237 - 163 * 10 / LOSE_POPULATION;
    EXPECT_EQ(pixelAt(on, x, boundary - 2), pixelAt(off, x, boundary - 2));
    EXPECT_EQ(pixelAt(on, x, boundary + 1), pixelAt(off, x, boundary + 1));
    for (const Vision& vision : VISIONS) {
        SCOPED_TRACE(vision.name);
        for (const int32_t row : {boundary - 1, boundary}) {
            const double divider = seenLuminance(vision, pixelAt(on, x, row));
            EXPECT_GE(std::fabs(divider - seenLuminance(vision, pixelAt(on, x, boundary - 3))), APART) << row;
            EXPECT_GE(std::fabs(divider - seenLuminance(vision, pixelAt(on, x, boundary + 2))), APART) << row;
        }
    }
    // One sex alone has nothing to divide.
    Census males{10, 0, 0};
    drawPopulationGauge(resources, world->state, males, 26, false);
    const Surface alone = resources.frameBuffer;
    drawPopulationGauge(resources, world->state, males, 26, true);
    EXPECT_TRUE(test::samePicture(resources.frameBuffer, alone));
}

}  // namespace
}  // namespace sk
