// The window's start-up: its place on the screen, its construction, and
// the sequence that sets the game up and shows the first picture.
#include "shell/window.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <memory>
#include <thread>

#include "game/levelpacks.h"
#include "game/savefile.h"
#include "game/setup.h"
#include "render/layout.h"
#include "render/resources.h"
#include "shell/editor_window.h"
#include "shell/gamepads.h"
#include "shell/qtservices.h"
#include "shell/view.h"

namespace sk {

WindowGeometry deviceWindowGeometry(int32_t screenWidth, int32_t screenHeight) {
    const int32_t width = std::min(screenWidth, LARGEST_WINDOW);
    const int32_t height = std::min(screenHeight - TASK_BAR_ROWS, LARGEST_WINDOW);
    return WindowGeometry{(screenWidth - width) / 2, (screenHeight - TASK_BAR_ROWS - height) / 2, width, height};
}

GameWindow::GameWindow(Game& game, QtServices& services, const WindowGeometry& geometry, int32_t tickMs)
    : game_(game), services_(services), tickMs_(tickMs), clientWidth_(geometry.width), clientHeight_(geometry.height) {
    setWindowTitle(QStringLiteral("HandheldSkurrow!"));
    // Read as the PNG it is: an icon named by a path alone has its type
    // looked up in the system's MIME database first.
    setWindowIcon(QIcon(QPixmap::fromImage(QImage(QStringLiteral(":/icons/106"), "PNG"))));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);  // a level pack file dropped on the window opens it
    buildMenu();
    action(CMD_FILL_SCREEN)->setChecked(fill_);
    game_.commandBarHeight = menuBar_->sizeHint().height();
    menuBar_->setGeometry(0, 0, geometry.width, game_.commandBarHeight);
    game_.client = makeSurface(geometry.width, geometry.height, COLOUR_GREY);
    // The game is drawn at one size; the window shows it at any whole
    // number of pixels per game pixel, and never below one.
    setMinimumSize(sizeForScale(1));
    resize(sizeForScale(1));
    move(geometry.x, geometry.y);
}

GameWindow::~GameWindow() {
    services_.setOwner(nullptr);
}

bool startWindowedGame(WindowedGame& run, const WindowOptions& options) {
    // A run started over an earlier one ends that one first, window first:
    // the window still talks to the services while it closes.
    run.window.reset();
    run.game.reset();
    run.services = std::make_unique<QtServices>(options.seed);
    run.game = std::make_unique<Game>();
    Game& game = *run.game;
    run.services->setGame(&game);

    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    WindowGeometry geometry{};
    if (options.deviceScreen) {
        geometry = deviceWindowGeometry(options.screenWidth, options.screenHeight);
    } else {
        const int32_t width = std::min<int32_t>(available.width(), LARGEST_WINDOW);
        const int32_t height = std::min<int32_t>(available.height() - DESKTOP_FRAME_ROWS, LARGEST_WINDOW);
        geometry = WindowGeometry{0, 0, width, std::max(height, PANEL_HEIGHT + 1)};
    }
    // The pictures and the text glyphs are made on a second thread while the
    // window and its menus are built: neither touches what the other makes,
    // and both are needed before the first picture.
    std::jthread drawingResources([&game, directory = options.programDirectory, width = geometry.width] {
        loadDrawingResources(game.drawing, directory, width);
    });
    run.window = std::make_unique<GameWindow>(game, *run.services, geometry, options.tickMs);
    GameWindow& window = *run.window;
    run.services->setOwner(&window);
    drawingResources.join();

    GameSetup setup;
    setup.services = run.services.get();
    setup.programDirectory = options.programDirectory;
    setup.scoresDirectory = options.scoresDirectory;
    setup.optionsDirectory = options.optionsDirectory;
    setup.clientWidth = geometry.width;
    setup.clientHeight = geometry.height;
    setup.commandBarHeight = window.commandBarHeight();
    setup.drawing = SetupDrawing::Kept;  // made above, beside the window
    setup.files = SetupFiles::ScoresAndOptions;
    setup.start = SetupStart::TitleScreen;
    setup.keepsGame = options.keepsGames;
    LevelPack pack;
    std::string packRefused;
    if (!options.levelsPath.empty()) {
        const PackProblem problem = readLevelPackFile(options.levelsPath, pack);
        if (problem.ok()) {
            setup.levels = &pack;
            setup.levelsPath = options.levelsPath;
        } else {
            packRefused = levelPackRefusedText(problem.message(options.levelsPath));
        }
    }
    setup.watched = options.watched;
    if (!setUpGame(game, setup)) {
        return false;
    }
    if (!packRefused.empty()) {
        game.notices.push_back(packRefused);
    }
    if (game.keepsGame) {
        const std::string notice = offerSavedGame(game);
        if (!notice.empty()) {
            game.notices.push_back(notice);
        }
    }

    // The window starts at the scale asked for, else the one the player
    // left it at, else the largest that fits; never larger than fits, and
    // centred in the screen's available area, so it is always on it.
    const std::string settingsPath = game.optionsDirectory + VIEW_SETTINGS_FILE;
    const ViewSettings remembered = readViewSettings(settingsPath);
    const int32_t fitting = window.fittingScale();
    int32_t scale = startScale(options.scale, remembered.scale, fitting);
    if (options.deviceScreen && options.scale == 0 && remembered.scale == 0) {
        // Fitted to the device's screen by default: the window starts as the
        // device showed it, and may be zoomed from there.
        scale = std::min(scale, std::max(largestScale(options.screenWidth, options.screenHeight - TASK_BAR_ROWS,
                                                      geometry.width, geometry.height),
                                         1));
    }
    window.setViewSettingsPath(settingsPath,
                               ViewSettings{scale, remembered.fullScreen, remembered.fill, remembered.recentPacks});
    const QSize size = window.sizeForScale(scale);
    window.resize(size);
    // A device's screen keeps the window where the device had it, as long
    // as that is on the real screen.
    const int32_t x = options.deviceScreen ? geometry.x : available.x() + (available.width() - size.width()) / 2;
    const int32_t y = options.deviceScreen
                          ? geometry.y
                          : available.y() + (available.height() - DESKTOP_FRAME_ROWS - size.height()) / 2;
    window.move(std::clamp(x, available.left(), std::max(available.left(), available.right() + 1 - size.width())),
                std::clamp(y, available.top(),
                           std::max(available.top(), available.bottom() + 1 - DESKTOP_FRAME_ROWS - size.height())));
    window.rememberWindowedScale(scale);

    window.tellUnsavedScores();
    window.action(CMD_SOUND)->setChecked(game.world.options.soundOn == 1);
    window.setIdleMenus();
    window.refresh();
    if (remembered.fullScreen) {
        window.setFullScreenView(true);
    } else {
        window.show();
    }
    window.setFocus();
    if (!game.watched) {
        window.startTicking();  // a replay's viewer keeps the pace itself
    }
    return true;
}

int runWindow(const WindowOptions& options) {
    WindowedGame run;
    if (!startWindowedGame(run, options)) {
        return 1;
    }
    run.window->startReadingPads();
    return QApplication::exec();
}

}  // namespace sk
