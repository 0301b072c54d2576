// The least a Qt widget program does before its window shows: the yardstick
// for the game's start-up in bench/cpu_usage.sh. One window of the given
// client size, painted grey, printing "first paint" on its first paint when
// SKURROW_REPORT_FIRST_PAINT is set, as the game does.
// Usage: minimal_window [width height]
#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

class MinimalWindow final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x80, 0x80, 0x80));
        if (!reported_ && qEnvironmentVariableIsSet("SKURROW_REPORT_FIRST_PAINT")) {
            std::fputs("first paint\n", stdout);
            std::fflush(stdout);
        }
        reported_ = true;
    }

private:
    bool reported_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int width = argc > 2 ? std::atoi(argv[1]) : 640;
    const int height = argc > 2 ? std::atoi(argv[2]) : 640;
    MinimalWindow window;
    window.setWindowTitle(QStringLiteral("minimal window"));
    window.setFixedSize(width > 0 ? width : 640, height > 0 ? height : 640);
    window.show();
    return QApplication::exec();
}
