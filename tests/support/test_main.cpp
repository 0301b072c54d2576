// Test entry: an application on the offscreen platform, so tests that load
// images have image plugins and the shell's tests have widgets, and the
// text glyphs made as start-up makes them, so that tests draw text.
#ifdef SKURROW_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

#include <gtest/gtest.h>

#include "render_qt/glyphs.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    sk::prepareTextGlyphs();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
