// The picture a headless run saves: what the window would show on the
// screen it was given.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

struct ProgramRun {
    int exitCode;
    QString errors;
};

ProgramRun runSkurrow(const QStringList& arguments) {
    // A runtime folder of its own keeps Qt's start-up notes out of the errors.
    static QTemporaryDir runtime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(SKURROW_BIN_DIR "/skurrow"), arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << "skurrow did not finish";
    return ProgramRun{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                      QString::fromUtf8(process.readAllStandardError())};
}

bool anyPixelIn(const QImage& image, QRect rect, QRgb colour) {
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if ((image.pixel(x, y) & 0xffffff) == (colour & 0xffffff)) {
                return true;
            }
        }
    }
    return false;
}

struct DumpFrame : testing::Test {
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(DumpFrame, SmallScreenShowsFrameMinimapScoreAndGauge) {
    ASSERT_TRUE(dir.isValid());
    const ProgramRun run = runSkurrow({"--headless", "--set", "0", "--seed", "1", "--ticks", "40", "--screen",
                                       "240x320", "--dump-frame", path("f.png")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QImage image(path("f.png"));
    ASSERT_EQ(image.size(), QSize(240, 294));
    const int bar = 26;
    // The black score box at the top left, below the bar.
    EXPECT_EQ(image.pixel(4, bar + 5) & 0xffffff, 0u);
    EXPECT_EQ(image.pixel(63, bar + 22) & 0xffffff, 0u);
    // The minimap in its black frame at the top right: maze in green and light
    // grey, males blue and females magenta.
    EXPECT_EQ(image.pixel(240 - 71, bar + 40) & 0xffffff, 0u);
    const QRect map(240 - 70, bar + 5, 65, 65);
    EXPECT_TRUE(anyPixelIn(image, map, qRgb(0, 255, 0)));
    EXPECT_TRUE(anyPixelIn(image, map, qRgb(192, 192, 192)));
    EXPECT_TRUE(anyPixelIn(image, map, qRgb(0, 0, 255)));
    EXPECT_TRUE(anyPixelIn(image, map, qRgb(255, 0, 255)));
    // The grey-framed gauge at the right edge, with its bars.
    EXPECT_EQ(image.pixel(240 - 16, bar + 100) & 0xffffff, 0x808080u);
    EXPECT_EQ(image.pixel(240 - 5, bar + 100) & 0xffffff, 0x808080u);
    // Inside the gauge: frame rows 75 .. B - 2, with B = 294 - 26 - 31.
    const QRect gauge(240 - 15, bar + 75, 10, (294 - bar - 31 - 1) - 75);
    EXPECT_TRUE(anyPixelIn(image, gauge, qRgb(0, 0, 255)));
    EXPECT_TRUE(anyPixelIn(image, gauge, qRgb(255, 0, 255)));
}

TEST_F(DumpFrame, WithoutAScreenTheClientIsTheLargestWindow) {
    ASSERT_TRUE(dir.isValid());
    const ProgramRun run =
        runSkurrow({"--headless", "--set", "3", "--seed", "2", "--ticks", "7", "--dump-frame", path("big.png")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QImage image(path("big.png"));
    EXPECT_EQ(image.size(), QSize(640, 640));
    // Hell's minimap walls are dark red.
    EXPECT_TRUE(anyPixelIn(image, QRect(640 - 70, 26 + 5, 65, 65), qRgb(128, 0, 0)));
}

TEST_F(DumpFrame, BadScreenOrPictureGetsOneLineAndTheRightCode) {
    ASSERT_TRUE(dir.isValid());
    struct Case {
        QStringList arguments;
        int exitCode;
    };
    const Case cases[] = {
        {{"--screen", "0x320"}, 2},
        {{"--screen", "240"}, 2},
        {{"--screen", "240x26"}, 2},
        {{"--screen", "x"}, 2},
        {{"--screen", "240x320x5"}, 2},
        {{"--screen", "-240x320"}, 2},
        // Too small to hold the panel's slots or the level end's box.
        {{"--screen", "1x27"}, 2},
        {{"--screen", "239x320"}, 2},
        {{"--screen", "240x231"}, 2},
        {{"--dump-frame", ""}, 2},
        {{"--dump-frame", dir.filePath(QStringLiteral("no/such/folder/f.png"))}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const ProgramRun run = runSkurrow(QStringList{"--headless", "--ticks", "2"} + c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.errors.trimmed().count(QLatin1Char('\n')), 0) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.startsWith(QStringLiteral("skurrow: "))) << run.errors.toStdString();
    }
}

// The smallest screen the game takes draws every part without fault.
TEST_F(DumpFrame, TheSmallestScreenDrawsWithoutFault) {
    ASSERT_TRUE(dir.isValid());
    const ProgramRun run =
        runSkurrow({"--headless", "--ticks", "13", "--screen", "240x232", "--dump-frame", path("small.png")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(QImage(path("small.png")).size(), QSize(240, 206));
}

}  // namespace
