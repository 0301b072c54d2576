// Measures how hard each of the forty levels is: the computer player plays
// every level (at that level's own settings) for a number of seeds, and the
// same levels run with no input at all until the rats overrun them. Writes
// the table and a plot of the clear rate per level, by set.
//
//   difficulty DATA_DIR OUT.md OUT.png [SEEDS]
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/levelpacks.h"
#include "player/solvecheck.h"
#include "render/resources.h"
#include "world/levels.h"
#include "world/services.h"

namespace {

using namespace sk;

// Indexed by level / LEVELS_PER_SET, so the names must stand in the order in which the sets follow
// each other in the library.
constexpr const char* SET_NAMES[LEVEL_SET_COUNT] = {"Grass", "Desert", "Ice", "Hell"};

// A level's row: the solve check of its maze at its own settings.
using LevelResult = SolveReport;

// A negative number stands for no result and becomes a dash; zero counts as a real value and
// prints as 0.
std::string shown(int32_t value) {
    return value < 0 ? std::string("-") : std::to_string(value);
}

// One panel of the plot: a line per set over the ten levels of the set.
template <typename Value>
void drawPanel(QPainter& painter, QRect area, const QString& title, double top, const QString& unit, Value value) {
    // The left margin holds the value labels and the right one the legend. A 900 x 400 panel keeps
    // 900 - 70 - 170 = 660 by 400 - 40 - 50 = 310 pixels for the plot itself.
    constexpr int LEFT = 70;
    constexpr int RIGHT = 170;
    constexpr int TOP = 40;
    constexpr int BOTTOM = 50;
    const int plotW = area.width() - LEFT - RIGHT;
    const int plotH = area.height() - TOP - BOTTOM;
    // Multiplying before the integer division keeps the steps even to within a pixel: with ten
    // levels and 660 pixels, level 1 lands at 73 and level 9 exactly at 660.
    const auto xOf = [&](int i) { return area.left() + LEFT + plotW * i / (LEVELS_PER_SET - 1); };
    // Image rows grow downwards, so the share is turned over: with top 100 and 310 pixels, 25 lies
    // int(310 * 0.75) = 232 pixels below the plot's upper edge. The caller must pass a top above
    // zero, since it is the divisor.
    const auto yOf = [&](double v) { return area.top() + TOP + static_cast<int>(plotH * (1.0 - v / top)); };
    const QPen grid(QColor(200, 200, 200), 1);
    // Six lines, from zero to top. Labels are cut to whole numbers, so top should divide by five;
    // the tops in use are multiples of 100.
    for (int fifth = 0; fifth <= 5; ++fifth) {
        const double v = top * fifth / 5;
        painter.setPen(grid);
        painter.drawLine(area.left() + LEFT, yOf(v), area.left() + LEFT + plotW, yOf(v));
        // Text takes the pen's colour, so the pen changes twice in each turn. The black left by
        // the last turn also serves the level numbers, the caption and the title below.
        painter.setPen(Qt::black);
        painter.drawText(area.left() + 8, yOf(v) + 5, QStringLiteral("%1%2").arg(static_cast<int>(v)).arg(unit));
    }
    for (int i = 0; i < LEVELS_PER_SET; ++i) {
        painter.drawText(xOf(i) - 5, area.top() + TOP + plotH + 20, QString::number(i + 1));
    }
    painter.drawText(area.left() + LEFT + plotW / 2 - 70, area.bottom() - 8, QStringLiteral("level within its set"));
    painter.drawText(area.left() + LEFT, area.top() + 24, title);
    const QColor colours[LEVEL_SET_COUNT] = {QColor(40, 150, 40), QColor(200, 150, 30), QColor(40, 120, 220),
                                             QColor(200, 30, 30)};
    for (int set = 0; set < LEVEL_SET_COUNT; ++set) {
        // Has to be set again for each set, because the legend text at the end of the loop body
        // leaves the pen black.
        painter.setPen(QPen(colours[set], 3));
        // Sets drawn a little apart so that equal lines stay visible.
        const int lift = (set - 1) * 3;
        // The lift is -3, 0, 3 and 6 pixels for the four sets, positive being downwards, so points
        // can sit slightly off their true height on the scale.
        for (int i = 0; i < LEVELS_PER_SET; ++i) {
            const double v = value(set * LEVELS_PER_SET + i);
            painter.drawEllipse(QPoint(xOf(i), yOf(v) + lift), 3, 3);
            // The first level of a set has no point to its left, which also keeps one set's line
            // from running into the next. The earlier value is asked for again, so value must give
            // the same answer each time.
            if (i > 0) {
                painter.drawLine(xOf(i - 1), yOf(value(set * LEVELS_PER_SET + i - 1)) + lift, xOf(i), yOf(v) + lift);
            }
        }
        // Falls inside the right margin: in a 900 pixel panel, right() is 899, so the legend
        // starts at 759, past the plot's end at 730.
        const int legendX = area.right() - RIGHT + 30;
        const int legendY = area.top() + TOP + 20 + set * 28;
        // Drawn before the pen turns black, so that the sample line shows the set's colour.
        painter.drawLine(legendX, legendY, legendX + 30, legendY);
        painter.setPen(Qt::black);
        painter.drawText(legendX + 38, legendY + 5, QString::fromLatin1(SET_NAMES[set]));
    }
}

// Needs one result per level, in level order, and at least one seed, as the clear rate divides by
// it. A QGuiApplication must already exist, because the panels draw text.
void drawPlot(const std::vector<LevelResult>& results, int32_t seeds, const QString& path) {
    constexpr int W = 900;
    constexpr int PANEL = 400;
    QImage image(W, 2 * PANEL, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(14);
    painter.setFont(font);
    // The scale is fixed at 100 rather than fitted to the data. With 20 seeds, 15 clears plot as
    // 100.0 * 15 / 20 = 75.
    drawPanel(painter, QRect(0, 0, W, PANEL),
              QStringLiteral("Clear rate of the computer player per level (%1 seeds)").arg(seeds), 100.0,
              QStringLiteral("%"), [&](int level) { return 100.0 * results[static_cast<size_t>(level)].clears / seeds; });
    // Starting from 1 keeps the scale valid even if no level has a median, since negative medians
    // can't win the max.
    int32_t longest = 1;
    for (const LevelResult& r : results) {
        longest = std::max(longest, r.medianOverrunTick);
    }
    // The top is the next multiple of 100 strictly above the longest median: 1234 gives 1300, and
    // so does 1200. Negative medians are drawn at zero, which keeps their points inside the panel.
    drawPanel(painter, QRect(0, PANEL, W, PANEL),
              QStringLiteral("Median tick at which the rats overrun the level with no input (lower is harder)"),
              (longest / 100 + 1) * 100.0, QString(),
              [&](int level) { return std::max(0, results[static_cast<size_t>(level)].medianOverrunTick); });
    // Ends the painting before the image is written out.
    painter.end();
    image.save(path, "PNG");
}

}  // namespace

// Reads the library, measures the levels one after another, then draws the plot and writes the
// report from the same results. Returns 2 for a wrong argument count and 1 when the library can't
// be read or the report stream has failed.
int main(int argc, char** argv) {
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: difficulty DATA_DIR OUT.md OUT.png [SEEDS]\n");
        return 2;
    }
    // Qt picks its platform plugin while the application object is built, so this must come first.
    // Offscreen lets the tool run on a machine with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::string dataDir = argv[1];
    // File names are joined straight on to the directory, as in the message below, so it must end
    // in a slash. The empty test comes first because back() needs at least one character.
    if (dataDir.empty() || dataDir.back() != '/') {
        dataDir += '/';
    }
    // atoi gives 0 for text that is no number, and max lifts that and negative counts to 1, so the
    // divisions by seeds hold.
    const int32_t seeds = argc == 5 ? std::max(1, std::atoi(argv[4])) : 20;
    auto library = std::make_unique<LevelLibrary>();
    if (!readShippedLibrary(dataDir, *library)) {
        std::fprintf(stderr, "difficulty: couldn't read %s%s\n", dataDir.c_str(), LEVEL_FILE);
        return 1;
    }
    const LevelPack shipped = shippedPack(*library);
    // Sized for all levels up front, so the loop can fill each row in place by its level index.
    std::vector<LevelResult> results(LEVEL_COUNT);
    for (int32_t level = 0; level < LEVEL_COUNT; ++level) {
        LevelResult& result = results[static_cast<size_t>(level)];
        result = checkMazeSolve(dataDir, shipped.mazes[static_cast<size_t>(level)], level, seeds);
        std::fprintf(stderr, "level %2d: %2d/%d cleared, median clear tick %s, overrun %s\n", level, result.clears,
                     seeds, shown(result.medianClearTick).c_str(), shown(result.medianOverrunTick).c_str());
    }

    const std::string pngPath = argv[3];
    drawPlot(results, seeds, QString::fromStdString(pngPath));
    // Keeps what follows the last slash, for a link that works when the report and the image share
    // a directory: docs/levels.png gives levels.png. With no slash, npos + 1 wraps to 0 and the
    // whole name stays.
    const std::string pngName = pngPath.substr(pngPath.find_last_of('/') + 1);

    std::ofstream md(argv[2], std::ios::trunc);
    md << "# How hard the levels are\n\n"
       << "Measured by `difficulty` (built from `tools/levels`) from the committed mazes: the computer player\n"
       << "plays each level at that level's own settings (the multiplier of its set, its own stock refill)\n"
       << "for seeds 1.." << seeds << ", stopping at the level's clear or loss, or after " << SOLVE_PLAYER_TICK_LIMIT
       << " ticks.\nThe same level run with no input at all gives the overrun tick: when the rats win.\n"
       << "Run it again after any change to the mazes or the rules:\n\n"
       << "    build/<dir>/tools/difficulty build/<dir>/bin docs/levels.md docs/levels.png\n\n"
       << "Clear tick and score are medians over the seeds that cleared; the score is the one at the clear,\n"
       << "before the level bonus.\n\n";
    md << "## By set\n\n| Set | Clear rate | Weakest level (lowest clear rate, then slowest clear) |\n|---|---|---|\n";
    for (int32_t set = 0; set < LEVEL_SET_COUNT; ++set) {
        int32_t clears = 0;
        // Starts at the set's own first level, so a set whose levels all tie reports that one.
        int32_t weakest = set * LEVELS_PER_SET;
        for (int32_t level = set * LEVELS_PER_SET; level < (set + 1) * LEVELS_PER_SET; ++level) {
            const LevelResult& r = results[static_cast<size_t>(level)];
            const LevelResult& w = results[static_cast<size_t>(weakest)];
            clears += r.clears;
            // Fewer clears decide first and a later median clear only breaks ties: 12 clears at
            // tick 1100 is weaker than 12 at tick 900. On a full tie the earlier level stays.
            if (r.clears < w.clears || (r.clears == w.clears && r.medianClearTick > w.medianClearTick)) {
                weakest = level;
            }
        }
        char rate[32];
        // The divisor is every run of the set: 150 clears with 20 seeds over ten levels is 150 /
        // 200, shown as 75.0%.
        std::snprintf(rate, sizeof rate, "%.1f%%", 100.0 * clears / (seeds * LEVELS_PER_SET));
        md << "| " << SET_NAMES[set] << " | " << rate << " | " << weakest << " (" << SET_NAMES[set] << " "
           << weakest % LEVELS_PER_SET + 1 << ", " << results[static_cast<size_t>(weakest)].clears << "/" << seeds
           << ", median clear tick " << shown(results[static_cast<size_t>(weakest)].medianClearTick) << ") |\n";
    }
    md << "\nFrom each set's first level to its last, the no-input overrun tick (lower is harder):\n\n";
    for (int32_t set = 0; set < LEVEL_SET_COUNT; ++set) {
        const int32_t first = results[static_cast<size_t>(set * LEVELS_PER_SET)].medianOverrunTick;
        const int32_t last = results[static_cast<size_t>(set * LEVELS_PER_SET + LEVELS_PER_SET - 1)].medianOverrunTick;
        md << "- " << SET_NAMES[set] << ": " << shown(first) << " to " << shown(last)
           << (last < first ? ", harder at the end" : ", not harder at the end") << "\n";
    }
    md << "\n![Clear rate and overrun tick per level, by set](" << pngName << ")\n\n";
    md << "## By level\n\n| Level | Set | In set | Cleared | Median clear tick | Median score | No-input overrun tick |\n"
       << "|---|---|---|---|---|---|---|\n";
    // Levels count from 0 but places within a set from 1: level 13 is in set 13 / 10 = 1, Desert,
    // at place 13 % 10 + 1 = 4.
    for (int32_t level = 0; level < LEVEL_COUNT; ++level) {
        const LevelResult& r = results[static_cast<size_t>(level)];
        md << "| " << level << " | " << SET_NAMES[level / LEVELS_PER_SET] << " | " << level % LEVELS_PER_SET + 1
           << " | " << r.clears << "/" << seeds << " | " << shown(r.medianClearTick) << " | " << shown(r.medianScore)
           << " | " << shown(r.medianOverrunTick) << " |\n";
    }
    // A failed open or write leaves the stream false from then on, so one test here stands for the
    // writes above.
    return md ? 0 : 1;
}
