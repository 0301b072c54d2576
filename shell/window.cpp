#include "shell/window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QImage>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <thread>

#include "game/commands.h"
#include "game/input.h"
#include "game/scores.h"
#include "render/frame.h"
#include "render/image.h"
#include "shell/dialogs.h"
#include "shell/qtservices.h"
#include "world/levels.h"

namespace sk {

namespace {

constexpr int32_t LARGEST_WINDOW = 640;
constexpr int32_t TASK_BAR_ROWS = 26;
// Room a desktop keeps for the window's own title bar and frame.
constexpr int32_t DESKTOP_FRAME_ROWS = 40;

struct MenuItem {
    int32_t command;  // 0 for a separator
    const char* text;
};

constexpr MenuItem FILE_ITEMS[] = {{CMD_GRASS, "&Grass"}, {CMD_DESERT, "&Desert"}, {CMD_ICE, "&Ice"},
                                   {CMD_HELL, "&Hell"},   {CMD_ABORT, "&Abort"},   {0, nullptr},
                                   {CMD_EXIT, "E&xit"}};
constexpr MenuItem OPTIONS_ITEMS[] = {{CMD_SOUND, "&Sound"}, {CMD_PAUSE, "&Pause"}};
constexpr MenuItem HELP_ITEMS[] = {{CMD_INSTRUCTIONS, "&Instructions"}, {0, nullptr}, {CMD_ABOUT, "&About"}};

}  // namespace

WindowGeometry deviceWindowGeometry(int32_t screenWidth, int32_t screenHeight) {
    const int32_t width = std::min(screenWidth, LARGEST_WINDOW);
    const int32_t height = std::min(screenHeight - TASK_BAR_ROWS, LARGEST_WINDOW);
    return WindowGeometry{(screenWidth - width) / 2, (screenHeight - TASK_BAR_ROWS - height) / 2, width, height};
}

GameWindow::GameWindow(Game& game, QtServices& services, const WindowGeometry& geometry, int32_t tickMs)
    : game_(game), services_(services), tickMs_(tickMs) {
    setWindowTitle(QStringLiteral("HandheldSkurrow!"));
    // Read as the PNG it is: an icon named by a path alone has its type
    // looked up in the system's MIME database first.
    setWindowIcon(QIcon(QPixmap::fromImage(QImage(QStringLiteral(":/icons/106"), "PNG"))));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // The window never changes size: the panel strip is made for this width.
    setFixedSize(geometry.width, geometry.height);
    move(geometry.x, geometry.y);
    buildMenu();
    game_.commandBarHeight = menuBar_->sizeHint().height();
    menuBar_->setGeometry(0, 0, geometry.width, game_.commandBarHeight);
    game_.client = makeSurface(geometry.width, geometry.height, COLOUR_GREY);
}

GameWindow::~GameWindow() {
    services_.setOwner(nullptr);
}

void GameWindow::buildMenu() {
    menuBar_ = new QMenuBar(this);
    // A menu bar of its own inside the client area, as on the device, never
    // moved into a desktop-wide global menu.
    menuBar_->setNativeMenuBar(false);
    const auto addMenu = [this](const char* title, const MenuItem* items, size_t count) {
        QMenu* menu = menuBar_->addMenu(QString::fromLatin1(title));
        for (size_t i = 0; i < count; ++i) {
            if (items[i].command == 0) {
                menu->addSeparator();
                continue;
            }
            QAction* item = menu->addAction(QString::fromLatin1(items[i].text));
            const int32_t number = items[i].command;
            item->setData(number);
            connect(item, &QAction::triggered, this, [this, number] { command(number); });
            actions_.append(item);
        }
    };
    addMenu("&File", FILE_ITEMS, std::size(FILE_ITEMS));
    addMenu("&Options", OPTIONS_ITEMS, std::size(OPTIONS_ITEMS));
    addMenu("&Help", HELP_ITEMS, std::size(HELP_ITEMS));
    action(CMD_SOUND)->setCheckable(true);
    action(CMD_PAUSE)->setCheckable(true);
}

QAction* GameWindow::action(int32_t number) const {
    for (QAction* item : actions_) {
        if (item->data().toInt() == number) {
            return item;
        }
    }
    return nullptr;
}

void GameWindow::setIdleMenus() {
    for (int32_t set = CMD_GRASS; set <= CMD_HELL; ++set) {
        action(set)->setEnabled(true);
    }
    action(CMD_ABORT)->setEnabled(false);
    action(CMD_PAUSE)->setEnabled(false);
}

void GameWindow::setPlayingMenus() {
    for (int32_t set = CMD_GRASS; set <= CMD_HELL; ++set) {
        action(set)->setEnabled(false);
    }
    action(CMD_ABORT)->setEnabled(true);
    action(CMD_PAUSE)->setEnabled(true);
}

void GameWindow::refresh() {
    World& world = game_.world;
    world.state.viewWidth = width();
    world.state.viewHeight = height();
    composeView(game_.drawing, world, game_.scores, game_.client, game_.commandBarHeight);
    update();
}

void GameWindow::command(int32_t number) {
    World& world = game_.world;
    // The level end holds the game: nothing but leaving is handled until it
    // is over, as the menu could not be opened while it ran.
    if (levelEndRunning(game_) && number != CMD_EXIT) {
        return;
    }
    switch (number) {
    case CMD_GRASS:
    case CMD_DESERT:
    case CMD_ICE:
    case CMD_HELL:
        applyInput(game_, GameInput{InputKind::StartSet, number - CMD_GRASS});
        break;
    case CMD_ABORT:
        stopTicking();  // nothing to tick while the question is open
        applyInput(game_, GameInput{InputKind::Abort});
        break;
    case CMD_EXIT:
        close();
        break;
    case CMD_SOUND:
        applyInput(game_, GameInput{InputKind::ToggleSound});
        action(CMD_SOUND)->setChecked(world.options.soundOn == 1);
        if (world.options.soundOn == 1 && painted_) {
            services_.preloadSounds();
        }
        saveOptions(game_);
        break;
    case CMD_PAUSE:
        if (world.state.idle == 0) {
            applyInput(game_, GameInput{InputKind::Pause});
            action(CMD_PAUSE)->setChecked(world.state.halted == 1);
            update();
        }
        break;
    case CMD_ABOUT:
    case CMD_INSTRUCTIONS:
        world.counters.dialogOpen = 1;
        stopTicking();
        if (number == CMD_ABOUT) {
            runAboutDialog(this);
        } else {
            runInstructionsDialog(this);
        }
        world.counters.dialogOpen = 0;
        break;
    default:
        break;
    }
    // A menu choice never counts as the start of a tap.
    cancelTap(game_);
    settleAfterInput();
}

void GameWindow::settleAfterInput() {
    if (game_.flow.startingSet >= 0) {
        repaint();  // the set's highlight shows while its level is prepared
        advanceFlow(game_);
    }
    answerQuestions();
    updateTicking();
}

void GameWindow::syncMenus() {
    // The menus say which the window shows now: Abort is offered only in play.
    const bool showingIdle = !action(CMD_ABORT)->isEnabled();
    if (game_.world.state.idle == 1 && !showingIdle) {
        refresh();
        setIdleMenus();
        action(CMD_PAUSE)->setChecked(false);
    } else if (game_.world.state.idle == 0 && showingIdle) {
        setPlayingMenus();
    }
}

void GameWindow::answerQuestions() {
    for (;;) {
        switch (game_.flow.question) {
        case Question::None:
            tellUnsavedScores();
            syncMenus();
            return;
        case Question::LoseNotice:
            runLoseDialog(this);
            applyInput(game_, answerInput(Answer::Ok));
            break;
        case Question::AbortConfirm: {
            const MessageAnswer answer = services_.messageBox(ABORT_QUESTION.text, ABORT_QUESTION.caption,
                                                              MessageButtons::YesNo, MessageIcon::Question);
            applyInput(game_, answerInput(answer == MessageAnswer::Yes ? Answer::Yes : Answer::No));
            break;
        }
        case Question::NameEntry: {
            HighScoreEntry typed{};
            runNameDialog(this, typed, game_.world.state);
            applyInput(game_, answerInput(Answer::Name, typed.name, nameLength(typed)));
            break;
        }
        }
    }
}

void GameWindow::tellUnsavedScores() {
    if (!game_.flow.scoresNotSaved) {
        return;
    }
    game_.flow.scoresNotSaved = false;
    services_.messageBox(scoresNotSavedText(game_).c_str(), SAVE_OPTIONS_FAILED_CAPTION, MessageButtons::Ok,
                         MessageIcon::Exclamation);
}

void GameWindow::advanceGameFlow() {
    if (flowTimerId_ != 0) {
        killTimer(flowTimerId_);
        flowTimerId_ = 0;
    }
    if (advanceFlow(game_)) {
        update();  // each step of the level end shows as it comes
    }
    if (levelEndRunning(game_)) {
        const int32_t wait = static_cast<int32_t>(game_.flow.levelEnd.due - services_.tickCount());
        flowTimerId_ = startTimer(std::max(wait, 0), Qt::PreciseTimer);
        return;
    }
    syncMenus();
    updateTicking();
}

void GameWindow::startTicking() {
    tickingAllowed_ = true;
    updateTicking();
}

void GameWindow::updateTicking() {
    // The timer runs only while a tick would do something; on the title
    // screen, in a pause and behind a dialog the program sleeps instead of
    // waking to be turned away by the tick's guard. Through the level end it
    // keeps its beat, so that the next level's first tick comes when a tick
    // falls due, as it would have had the game never stopped.
    if (tickingAllowed_ && (tickMayRun(game_.world) || levelEndRunning(game_))) {
        if (timerId_ == 0) {
            timerId_ = startTimer(tickMs_, Qt::PreciseTimer);
        }
    } else {
        stopTicking();
    }
}

void GameWindow::stopTicking() {
    if (timerId_ != 0) {
        killTimer(timerId_);
        timerId_ = 0;
    }
}

void GameWindow::paintEvent(QPaintEvent*) {
    // Painting only shows what the surfaces hold; it never advances the game.
    QPainter painter(this);
    painter.drawImage(0, 0, imageOf(game_.client));
    // The start-up benchmark (bench/cpu_usage.sh) times the program to this
    // line; nothing else asks for it.
    if (painted_) {
        return;
    }
    painted_ = true;
    if (qEnvironmentVariableIsSet("SKURROW_REPORT_FIRST_PAINT")) {
        std::fputs("first paint\n", stdout);
        std::fflush(stdout);
    }
    // The sounds are not needed for the first picture: they are all read as
    // soon as it is on its way to the screen, so that play never reads one.
    // With the sound off no sound file is opened at all (nor the audio
    // device looked for); they are read when the player turns it on.
    QTimer::singleShot(0, this, [this] {
        if (game_.world.options.soundOn == 1) {
            services_.preloadSounds();
        }
    });
}

void GameWindow::timerEvent(QTimerEvent* event) {
    if (event->timerId() == timerId_) {
        tick();
    } else if (event->timerId() == flowTimerId_) {
        advanceGameFlow();
    }
}

void GameWindow::tick() {
    const TickReport report = gameTick(game_);
    if (!report.ran) {
        return;
    }
    if (report.outcome == Outcome::Lost) {
        answerQuestions();
        updateTicking();
        return;
    }
    if (levelEndRunning(game_)) {
        update();  // the box over the last frame
        advanceGameFlow();
        return;
    }
    // A tick changes only what lies below the menu bar; leaving the bar out
    // of the repaint spares it redrawing its texts eight times a second.
    const int32_t bar = game_.commandBarHeight;
    update(0, bar, width(), height() - bar);
}

void GameWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        penDown(game_, at.x(), at.y());
        settleAfterInput();
    }
}

void GameWindow::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        penMove(game_, at.x(), at.y());
    }
}

void GameWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        penUp(game_, at.x(), at.y());
    }
}

void GameWindow::closeEvent(QCloseEvent* event) {
    tickingAllowed_ = false;
    stopTicking();
    if (flowTimerId_ != 0) {
        killTimer(flowTimerId_);
        flowTimerId_ = 0;
    }
    event->accept();
}

bool startWindowedGame(WindowedGame& run, const WindowOptions& options) {
    run.services = std::make_unique<QtServices>(options.seed);
    run.game = std::make_unique<Game>();
    Game& game = *run.game;
    initGame(game, *run.services, options.programDirectory);
    keepPlayerFilesIn(game, options.scoresDirectory, options.optionsDirectory);
    run.services->setGame(&game);

    WindowGeometry geometry{};
    if (options.deviceScreen) {
        geometry = deviceWindowGeometry(options.screenWidth, options.screenHeight);
    } else {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        const int32_t width = std::min<int32_t>(available.width(), LARGEST_WINDOW);
        const int32_t height = std::min<int32_t>(available.height() - DESKTOP_FRAME_ROWS, LARGEST_WINDOW);
        geometry = WindowGeometry{available.x() + (available.width() - width) / 2,
                                  available.y() + (available.height() - DESKTOP_FRAME_ROWS - height) / 2, width,
                                  height};
    }
    // The pictures and the text glyphs are made on a second thread while the
    // window and its menus are built: neither touches what the other makes,
    // and both are needed before the first picture.
    std::jthread drawingResources(
        [&game, width = geometry.width] { loadDrawingResources(game.drawing, game.programDirectory, width); });
    run.window = std::make_unique<GameWindow>(game, *run.services, geometry, options.tickMs);
    GameWindow& window = *run.window;
    run.services->setOwner(&window);
    drawingResources.join();

    World& world = game.world;
    world.state.levelIndex = 0;
    world.state.score = 0;
    if (!loadLevelLibrary(world, game.programDirectory)) {
        return false;
    }
    prepareHighScores(game);
    window.tellUnsavedScores();
    loadOptions(game);

    world.state.idle = 1;
    world.state.halted = 1;
    world.counters.dialogOpen = 0;
    world.state.selectedKind = Bomb;
    window.action(CMD_SOUND)->setChecked(world.options.soundOn == 1);
    window.setIdleMenus();
    window.refresh();
    window.show();

    world.counters.frameCount = 0;
    world.counters.objectTickPhase = 0;
    window.startTicking();
    return true;
}

int runWindow(const WindowOptions& options) {
    WindowedGame run;
    if (!startWindowedGame(run, options)) {
        return 1;
    }
    return QApplication::exec();
}

}  // namespace sk
