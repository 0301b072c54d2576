// The picture's whole-number fit in a window and the remembered view.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "shell/view.h"

namespace sk {
namespace {

// The two functions differ when the picture does not fit: largestScale answers 0, while
// placePicture still gives a scale of 1, so that there is always something to draw.
TEST(ViewFit, LargestWholeScaleCentredOnTheRest) {
    struct Case {
        const char* name;
        int32_t areaW, areaH, pictureW, pictureH;
        int32_t largest;
        PicturePlacement placed;
    };
    // clang-format off
    const Case cases[] = {
        {"exact fit",              640, 615,  640, 615, 1, {1, 0, 0}},
        {"a pixel short across",   639, 615,  640, 615, 0, {1, 0, 0}},
        {"height decides",         1920, 1055, 640, 615, 1, {1, 640, 220}},
        {"4K full screen",         3840, 2135, 640, 615, 3, {3, 960, 145}},
        {"odd room is split down", 483, 300,  240, 149, 2, {2, 1, 1}},
        {"empty area",             0, 0,      240, 149, 0, {1, 0, 0}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The smaller of the two whole quotients wins. For 3840 x 2135 and a picture of 640 x 615,
        // 6 fit across but only 3 down, so the scale is 3.
        EXPECT_EQ(largestScale(c.areaW, c.areaH, c.pictureW, c.pictureH), c.largest);
        const PicturePlacement placed = placePicture(c.areaW, c.areaH, c.pictureW, c.pictureH);
        EXPECT_EQ(placed.scale, c.placed.scale);
        // Half of the room left over, rounded down and never below 0. At scale 2 a picture 240
        // wide takes 480 of 483, and the 3 left give a margin of 1; an area one pixel too narrow
        // gives 0, not a negative offset.
        EXPECT_EQ(placed.left, c.placed.left);
        EXPECT_EQ(placed.top, c.placed.top);
    }
}

// At scale 3 with its corner at 10, 4, the first game pixel covers 10 to 12 across and 4 to 6
// down, and 13, 7 is already the next one.
TEST(ViewFit, EveryDevicePixelOfAGamePixelFindsItAndTheBorderFindsNone) {
    const PicturePlacement placed{3, 10, 4};
    struct Case {
        int32_t x, y;
        PicturePoint expected;
    };
    const Case cases[] = {
        {10, 4, {0, 0}}, {12, 6, {0, 0}}, {13, 7, {1, 1}}, {9, 4, {-1, 0}}, {10, 3, {0, -1}}, {0, 0, {-4, -2}},
    };
    for (const Case& c : cases) {
        // The division has to round down, not towards zero as C++ does for integers. At x = 9 the
        // offset is -1, and -1 / 3 would give 0, making the border look like the first column;
        // rounded down it is -1. Likewise 0, 0 gives -10 / 3 = -4 and -4 / 3 = -2.
        const PicturePoint got = pictureAt(placed, c.x, c.y);
        EXPECT_EQ(got.x, c.expected.x) << c.x << "," << c.y;
        EXPECT_EQ(got.y, c.expected.y) << c.x << "," << c.y;
    }
}

// A 0 for asked or remembered means none was given. The asked scale goes before the remembered
// one, and with neither the largest that fits is taken. The result is cut to what fits but never
// below 1: 8 asked with 2 fitting gives 2, and 4 asked with 0 fitting gives 1.
TEST(ViewFit, StartScaleTakesTheAskedThenTheRememberedNeverMoreThanFits) {
    struct Case {
        int32_t asked, remembered, fitting, expected;
    };
    const Case cases[] = {
        {0, 0, 3, 3}, {2, 0, 3, 2}, {0, 2, 3, 2}, {1, 3, 3, 1}, {8, 0, 2, 2}, {0, 5, 2, 2}, {0, 0, 0, 1}, {4, 0, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(startScale(c.asked, c.remembered, c.fitting), c.expected)
            << c.asked << " " << c.remembered << " " << c.fitting;
    }
}

TEST(ViewSettingsFile, ReadsWhatItWritesAndIgnoresWhatItDoesNotKnow) {
    struct Case {
        const char* name;
        const char* text;
        int32_t scale;
        bool fullScreen;
    };
    const Case cases[] = {
        {"both", "scale 3\nfullscreen 1\n", 3, true},
        {"any order, spaces", "  fullscreen 0\nscale   2", 2, false},
        {"unknown keys", "colour blue\nscale 4\n", 4, false},
        {"scale out of range", "scale 0\nfullscreen 1\n", 0, true},
        {"scale too large", "scale 17\n", 0, false},
        {"not a number", "scale 2x\nfullscreen yes\n", 0, false},
        {"huge number", "scale 99999999999999999999\n", 0, false},
        {"empty", "", 0, false},
        {"binary", "\x01\x02\xff scale", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A bad value counts as not given, so the scale stays 0, and it does not spoil the other
        // lines: "scale 0" is dropped while the full screen line after it still holds. A number
        // with a tail, such as 2x, is refused whole and not read as 2.
        const ViewSettings read = parseViewSettings(c.text);
        EXPECT_EQ(read.scale, c.scale);
        EXPECT_EQ(read.fullScreen, c.fullScreen);
    }
    // 1 and 16 are the ends of the accepted range, since 0 and 17 are refused above.
    for (const ViewSettings& settings : {ViewSettings{1, false, true, {}}, ViewSettings{16, true, true, {}}}) {
        const ViewSettings back = parseViewSettings(formatViewSettings(settings));
        EXPECT_EQ(back.scale, settings.scale);
        EXPECT_EQ(back.fullScreen, settings.fullScreen);
    }
}

TEST(ViewSettingsFile, TheRecentPacksKeepTheirOrderAndOnlyPathsThatFitALine) {
    using List = std::vector<std::string>;
    struct Case {
        const char* name;
        std::string text;
        List recent;
    };
    // Exactly at the limit, so one more character in the last case tips it over.
    const std::string longest(LONGEST_REMEMBERED_PATH, 'a');
    const Case cases[] = {
        {"order and spaces kept",
         "recent /b/my pack.pack\nscale 2\nrecent /a.pack\r\n",
         {"/b/my pack.pack", "/a.pack"}},
        {"repeats once", "recent /a\nrecent /b\nrecent /a\n", {"/a", "/b"}},
        {"at most five", "recent 1\nrecent 2\nrecent 3\nrecent 4\nrecent 5\nrecent 6\n", {"1", "2", "3", "4", "5"}},
        {"empty path", "recent \nrecent\n", {}},
        {"longest path", "recent " + longest + "\n", {longest}},
        {"too long a path", "recent " + longest + "a\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Unlike the other values, a path keeps its inner spaces, and a carriage return at the
        // line's end is not part of it. A repeated path keeps its first place, and past five the
        // later lines are dropped, because the file lists the latest first.
        EXPECT_EQ(parseViewSettings(c.text).recentPacks, c.recent);
    }
    // Written and read back, with the rest of the settings.
    const ViewSettings settings{3, true, true, {"/x y/one.pack", "/two.pack"}};
    const ViewSettings back = parseViewSettings(formatViewSettings(settings));
    EXPECT_EQ(back.scale, 3);
    EXPECT_TRUE(back.fullScreen);
    EXPECT_EQ(back.recentPacks, settings.recentPacks);
    // A path with a line break would become two lines: never remembered.
    EXPECT_EQ(parseViewSettings(formatViewSettings(ViewSettings{1, false, true, {"/a\nscale 9", "/b"}})).recentPacks,
              List{"/b"});

    // The latest goes first, once, and the list stays at five.
    List list;
    // After 6 the list is 6, 5, 4, 3, 2, the 1 having fallen off the end. Opening 3 again takes it
    // from its old place and puts it in front, so nothing else is lost.
    for (const char* path : {"1", "2", "3", "4", "5", "6", "3"}) {
        list = withRecentPack(list, path);
    }
    EXPECT_EQ(list, (List{"3", "6", "5", "4", "2"}));
    // A path that could not be written on one line, or an empty one, leaves the list as it was.
    EXPECT_EQ(withRecentPack(list, "bad\rpath"), list);
    EXPECT_EQ(withRecentPack(list, ""), list);
}

TEST(ViewSettingsFile, AMissingOrUnwritableFileLeavesTheDefaults) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("view.conf")).toStdString();
    // Read before anything is written, so the file is still missing here. A scale of 0 is the same
    // answer as for a file without a scale line.
    EXPECT_EQ(readViewSettings(path).scale, 0);
    ASSERT_TRUE(writeViewSettings(path, ViewSettings{2, true, true, {}}));
    EXPECT_EQ(readViewSettings(path).scale, 2);
    EXPECT_TRUE(readViewSettings(path).fullScreen);
    // Writing does not create missing folders; it reports the failure through its result.
    EXPECT_FALSE(writeViewSettings(dir.filePath(QStringLiteral("no/such/folder/view.conf")).toStdString(),
                                   ViewSettings{2, false, true, {}}));
    // A folder where the file should be is no settings file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.conf")));
    EXPECT_EQ(readViewSettings(dir.filePath(QStringLiteral("folder.conf")).toStdString()).scale, 0);
}

}  // namespace
}  // namespace sk
