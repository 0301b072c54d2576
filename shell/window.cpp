#include "shell/window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHelpEvent>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include "game/command_table.h"
#include "game/commands.h"
#include "game/pacing.h"
#include "game/input.h"
#include "game/scores.h"
#include "game/setup.h"
#include "render/frame.h"
#include "render/image.h"
#include "render/layout.h"
#include "shell/dialogs.h"
#include "shell/qtservices.h"
#include "shell/view.h"
#include "world/levels.h"

namespace sk {

namespace {

constexpr int32_t LARGEST_WINDOW = 640;
constexpr int32_t TASK_BAR_ROWS = 26;
// Room a desktop keeps for the window's own title bar and frame.
constexpr int32_t DESKTOP_FRAME_ROWS = 40;
// The blocks, in game pixels, in which a tick's changes are sent to the
// screen at a scale above 1.
constexpr int32_t SHOWN_BLOCK = 16;

// What the tooltips say of each object, in ObjectKind order.
struct ObjectTip {
    const char* name;
    const char* does;
};
constexpr ObjectTip OBJECT_TIPS[OBJECT_KINDS] = {
    {"Bomb", "Explodes after a moment, killing every rat in its blast."},
    {"Gas", "A cloud that spreads along the tunnels and chokes the rats in it."},
    {"Nuclear waste", "Sterilizes the rats that pass over it."},
    {"Poison", "Kills the first rat that eats it."},
    {"Sex changer: male", "Turns the rat that touches it into a male."},
    {"Sex changer: female", "Turns the rat that touches it into a female."},
    {"Stop sign", "Blocks the path: rats turn back from it."},
    {"Killer rat", "A male that eats the rats it meets."},
};
constexpr const char* SET_NAMES[4] = {"Grass", "Desert", "Ice", "Hell"};
// The set's score multiplier as the game applies it (game/game.cpp); the
// window test compares each with the game's own.
constexpr int32_t SET_TIP_MULTIPLIERS[4] = {1, 2, 4, 8};

}  // namespace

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
    buildMenu();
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

void GameWindow::buildMenu() {
    menuBar_ = new QMenuBar(this);
    // A menu bar of its own inside the client area, as on the device, never
    // moved into a desktop-wide global menu.
    menuBar_->setNativeMenuBar(false);
    for (const MenuInfo& info : MENUS) {
        QMenu* menu = menuBar_->addMenu(QString::fromLatin1(info.title));
        for (int32_t i = 0; i < info.count; ++i) {
            const CommandInfo* entry = findCommand(info.commands[i]);
            if (entry == nullptr) {
                menu->addSeparator();
                continue;
            }
            QAction* item = menu->addAction(QString::fromLatin1(entry->text));
            const int32_t number = entry->number;
            item->setData(number);
            item->setCheckable(entry->checkable);
            QList<QKeySequence> sequences;
            for (const char* keys : entry->keys) {
                if (keys != nullptr) {
                    sequences.append(QKeySequence(QString::fromLatin1(keys), QKeySequence::PortableText));
                }
            }
            item->setShortcuts(sequences);
            connect(item, &QAction::triggered, this, [this, number] { command(number); });
            actions_.append(item);
        }
    }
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
    for (QAction* item : actions_) {
        const int32_t number = item->data().toInt();
        item->setEnabled(number != CMD_ABORT && number != CMD_PAUSE);
    }
}

void GameWindow::setPlayingMenus() {
    for (QAction* item : actions_) {
        const int32_t number = item->data().toInt();
        item->setEnabled(number < CMD_GRASS || number > CMD_HELL);
    }
}

void GameWindow::refresh() {
    World& world = game_.world;
    world.state.viewWidth = clientWidth_;
    world.state.viewHeight = clientHeight_;
    composeView(game_.drawing, world, game_.scores, game_.client, game_.commandBarHeight);
    showPicture();
}

void GameWindow::showPicture(bool now) {
    if (now) {
        repaint(0, game_.commandBarHeight, width(), height() - game_.commandBarHeight);
        return;
    }
    updatePicture();
}

void GameWindow::command(int32_t number) {
    const CommandOutcome outcome = runCommand(game_, number);
    if (!outcome.taken) {
        return;
    }
    switch (outcome.frontEnd) {
    case FrontEndAction::None:
        break;
    case FrontEndAction::Close:
        close();
        break;
    case FrontEndAction::ZoomIn:
        setPictureScale(pictureScale() + 1);
        break;
    case FrontEndAction::ZoomOut:
        setPictureScale(pictureScale() - 1);
        break;
    case FrontEndAction::ActualSize:
        setPictureScale(1);
        break;
    case FrontEndAction::FullScreen:
        setFullScreenView(!isFullScreen());
        break;
    case FrontEndAction::About:
    case FrontEndAction::Instructions:
        stopTicking();
        if (outcome.frontEnd == FrontEndAction::About) {
            runAboutDialog(this);
        } else {
            runInstructionsDialog(this);
        }
        informationClosed(game_);
        break;
    }
    if (number == CMD_SOUND && game_.world.options.soundOn == 1 && painted_) {
        services_.preloadSounds();
    }
    showPicture();  // a pause box, or what the command left
    settleAfterInput();
}

void GameWindow::settleAfterInput() {
    if (game_.flow.startingSet >= 0) {
        showPicture(true);  // the set's highlight shows while its level is prepared
        advanceFlow(game_);
    }
    if (game_.flow.question != Question::None) {
        stopTicking();  // nothing to tick while a question is open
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
    } else if (game_.world.state.idle == 0 && showingIdle) {
        setPlayingMenus();
    }
    for (const int32_t number : {CMD_SOUND, CMD_PAUSE}) {
        action(number)->setChecked(commandChecked(game_, number));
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
            const std::u16string typed = runNameDialog(this);
            applyInput(game_, answerInput(Answer::Name, typed.data(), static_cast<int32_t>(typed.size())));
            break;
        }
        }
    }
}

void GameWindow::tellUnsavedScores() {
    Notice notice;
    while (takeNotice(game_, notice)) {
        services_.messageBox(notice.text.c_str(), notice.caption, MessageButtons::Ok, MessageIcon::Exclamation);
    }
}

void GameWindow::advanceGameFlow() {
    if (flowTimerId_ != 0) {
        killTimer(flowTimerId_);
        flowTimerId_ = 0;
    }
    if (advanceFlow(game_)) {
        showPicture();  // each step of the level end shows as it comes
    }
    const int32_t wait = flowStepWait(game_, services_.tickCount());
    if (wait >= 0) {
        flowTimerId_ = startTimer(wait, Qt::PreciseTimer);
        return;
    }
    syncMenus();
    updateTicking();
    // What the player asked for while the level end held the game.
    if (away_) {
        holdWhileAway();
    }
    if (closeWanted_) {
        closeWanted_ = false;
        close();
    }
}

void GameWindow::startTicking() {
    tickingAllowed_ = true;
    updateTicking();
}

void GameWindow::updateTicking() {
    if (tickingAllowed_ && tickTimerWanted(game_)) {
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

void GameWindow::paintEvent(QPaintEvent* event) {
    // Painting only shows what the surfaces hold; it never advances the game.
    QPainter painter(this);
    const int32_t bar = game_.commandBarHeight;
    const int32_t pictureHeight = clientHeight_ - bar;
    const QImage client = imageOf(game_.client);
    const QRect area = pictureArea();
    const Placement at = placement();
    const QRect picture(area.left() + at.left, area.top() + at.top, clientWidth_ * at.scale, pictureHeight * at.scale);
    // Drawn in device pixels, so that every game pixel is a square of whole
    // device pixels whatever the device pixel ratio.
    painter.setTransform(QTransform::fromScale(1.0 / devicePixelRatioF(), 1.0 / devicePixelRatioF()));
    const QRect outside[] = {
        QRect(area.left(), area.top(), area.width(), picture.top() - area.top()),
        QRect(area.left(), picture.bottom() + 1, area.width(), area.bottom() - picture.bottom()),
        QRect(area.left(), picture.top(), picture.left() - area.left(), picture.height()),
        QRect(picture.right() + 1, picture.top(), area.right() - picture.right(), picture.height()),
    };
    for (const QRect& border : outside) {
        if (!border.isEmpty()) {
            painter.fillRect(border, Qt::black);
        }
    }
    const QRect source(0, bar, clientWidth_, pictureHeight);
    if (at.scale == 1) {
        painter.drawImage(picture.topLeft(), client, source);
    } else {
        // Only the parts asked for: a tick at a large scale changes a few
        // blocks of the picture, and scaling all of it would cost more than
        // the tick itself.
        const qreal ratio = devicePixelRatioF();
        for (const QRect& logical : event->region()) {
            const QRect device(QPoint(static_cast<int32_t>(std::floor(logical.left() * ratio)),
                                      static_cast<int32_t>(std::floor(logical.top() * ratio))),
                               QPoint(static_cast<int32_t>(std::ceil((logical.right() + 1) * ratio)) - 1,
                                      static_cast<int32_t>(std::ceil((logical.bottom() + 1) * ratio)) - 1));
            const QRect part = device.intersected(picture);
            if (part.isEmpty()) {
                continue;
            }
            const int32_t left = (part.left() - picture.left()) / at.scale;
            const int32_t top = (part.top() - picture.top()) / at.scale;
            const int32_t right = (part.right() - picture.left()) / at.scale;
            const int32_t bottom = (part.bottom() - picture.top()) / at.scale;
            const QRect from(left, bar + top, right - left + 1, bottom - top + 1);
            const QRect to(picture.left() + left * at.scale, picture.top() + top * at.scale, from.width() * at.scale,
                           from.height() * at.scale);
            painter.drawImage(to, client, from);
        }
        rememberShown(event->region());
    }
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
        showPicture();  // the box over the last frame
        advanceGameFlow();
        return;
    }
    showPicture();
}

void GameWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint at = clientPointAt(event->position());
        // The black around the picture is no part of the game.
        if (at.x() < 0 || at.x() >= clientWidth_ || at.y() < game_.commandBarHeight || at.y() >= clientHeight_) {
            return;
        }
        penDown(game_, at.x(), at.y());
        settleAfterInput();
    }
}

void GameWindow::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        const QPoint at = clientPointAt(event->position());
        penMove(game_, at.x(), at.y());
    }
}

void GameWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint at = clientPointAt(event->position());
        penUp(game_, at.x(), at.y());
    }
}

void GameWindow::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (key == Qt::Key_Escape && modifiers == Qt::NoModifier && isFullScreen()) {
        setFullScreenView(false);
        return;
    }
    if (modifiers != Qt::NoModifier || levelEndRunning(game_)) {
        QWidget::keyPressEvent(event);
        return;
    }
    const QString name = QKeySequence(key).toString(QKeySequence::PortableText);
    if (!runPlayKey(game_, name.toLatin1().constData())) {
        QWidget::keyPressEvent(event);
        return;
    }
    settleAfterInput();
}

void GameWindow::closeEvent(QCloseEvent* event) {
    World& world = game_.world;
    if (world.state.idle == 0) {
        // A game in play is never ended by a close alone: the player is asked
        // as Abort asks, and a qualifying score is kept.
        if (levelEndRunning(game_)) {
            closeWanted_ = true;  // asked as soon as the level end is over
            event->ignore();
            return;
        }
        if (world.counters.dialogOpen != 0 || game_.flow.question != Question::None) {
            event->ignore();
            return;
        }
        command(CMD_ABORT);
        if (world.state.idle == 0) {
            event->ignore();
            return;
        }
    }
    tickingAllowed_ = false;
    stopTicking();
    if (flowTimerId_ != 0) {
        killTimer(flowTimerId_);
        flowTimerId_ = 0;
    }
    saveViewSettings();
    event->accept();
}

bool GameWindow::awayFromWindow() const {
    if (isMinimized()) {
        return true;
    }
    // Our own dialogs and boxes take the focus without the player leaving.
    for (const QWidget* active = QApplication::activeWindow(); active != nullptr; active = active->parentWidget()) {
        if (active == this) {
            return false;
        }
    }
    return QApplication::activeModalWidget() == nullptr;
}

void GameWindow::holdWhileAway() {
    // Nothing running, or the level end that holds it calls again when it is over.
    if (pauseWhileAway(game_)) {
        showPicture();
        settleAfterInput();
    }
}

void GameWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowStateChange) {
        away_ = awayFromWindow();
        if (away_) {
            holdWhileAway();
        }
    }
    if (event->type() == QEvent::WindowStateChange) {
        action(CMD_FULL_SCREEN)->setChecked(isFullScreen());
    }
}

bool GameWindow::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = toolTipAt(clientPointAt(help->pos()));
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, this);
        }
        return true;
    }
    return QWidget::event(event);
}

QString GameWindow::toolTipAt(QPoint clientPoint) const {
    const World& world = game_.world;
    const int32_t x = clientPoint.x();
    const int32_t y = clientPoint.y();
    if (y < game_.commandBarHeight || y >= clientHeight_) {
        return {};
    }
    if (world.state.idle == 1) {
        const int32_t set = setIconAt(x, y, clientWidth_, clientHeight_);
        if (set < 0) {
            return {};
        }
        return QStringLiteral("%1 (key Ctrl+%2)\nEvery score counts %3\u00d7")
            .arg(QString::fromLatin1(SET_NAMES[set]))
            .arg(set + 1)
            .arg(SET_TIP_MULTIPLIERS[set]);
    }
    const int32_t slot = onPanel(y, clientHeight_) ? panelSlotAt(x, clientWidth_) : NO_PANEL_SLOT;
    if (slot == NO_PANEL_SLOT) {
        return {};
    }
    return QStringLiteral("%1 (key %2)\n%3\n%4 left")
        .arg(QString::fromLatin1(OBJECT_TIPS[slot].name))
        .arg(slot + 1)
        .arg(QString::fromLatin1(OBJECT_TIPS[slot].does))
        .arg(world.stock.counts[slot]);
}

void GameWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    menuBar_->setGeometry(0, 0, width(), game_.commandBarHeight);
}

void GameWindow::updatePicture() {
    const int32_t bar = game_.commandBarHeight;
    const Placement at = placement();
    const auto size = static_cast<size_t>(clientWidth_) * static_cast<size_t>(clientHeight_);
    if (at.scale == 1 || devicePixelRatioF() != 1.0 || shown_.size() != size) {
        // A tick changes only what lies below the menu bar; leaving the bar
        // out of the repaint spares it redrawing its texts eight times a
        // second.
        update(0, bar, width(), height() - bar);
        return;
    }
    // At a larger scale only the blocks that changed since they were last
    // shown are sent to the screen.
    const QRect area = pictureArea();
    const uint32_t* now = game_.client.pixels.data();
    const int32_t blocksAcross = (clientWidth_ + SHOWN_BLOCK - 1) / SHOWN_BLOCK;
    QRegion changed;
    for (int32_t top = bar; top < clientHeight_; top += SHOWN_BLOCK) {
        const int32_t rows = std::min(SHOWN_BLOCK, clientHeight_ - top);
        // One pass over the band's rows, each row skipped whole when it is
        // unchanged, marks the blocks that differ.
        uint32_t differs[LARGEST_WINDOW / SHOWN_BLOCK + 1] = {};
        for (int32_t y = top; y < top + rows; ++y) {
            const size_t row = static_cast<size_t>(y) * static_cast<size_t>(clientWidth_);
            if (std::memcmp(now + row, shown_.data() + row, static_cast<size_t>(clientWidth_) * 4) == 0) {
                continue;
            }
            for (int32_t block = 0; block < blocksAcross; ++block) {
                if (differs[block] != 0) {
                    continue;  // known already
                }
                const int32_t left = block * SHOWN_BLOCK;
                const uint32_t* a = now + row + static_cast<size_t>(left);
                const uint32_t* b = shown_.data() + row + static_cast<size_t>(left);
                uint32_t d = 0;
                if (left + SHOWN_BLOCK <= clientWidth_) {
                    for (int32_t i = 0; i < SHOWN_BLOCK; ++i) {
                        d |= a[i] ^ b[i];
                    }
                } else {
                    for (int32_t i = 0; i < clientWidth_ - left; ++i) {
                        d |= a[i] ^ b[i];
                    }
                }
                differs[block] = d;
            }
        }
        for (int32_t block = 0; block < blocksAcross; ++block) {
            if (differs[block] != 0) {
                const int32_t left = block * SHOWN_BLOCK;
                const int32_t columns = std::min(SHOWN_BLOCK, clientWidth_ - left);
                changed += QRect(area.left() + at.left + left * at.scale, area.top() + at.top + (top - bar) * at.scale,
                                 columns * at.scale, rows * at.scale);
            }
        }
    }
    if (!changed.isEmpty()) {
        update(changed);
    }
}

void GameWindow::rememberShown(const QRegion& painted) {
    const auto size = static_cast<size_t>(clientWidth_) * static_cast<size_t>(clientHeight_);
    if (shown_.size() != size) {
        shown_.assign(size, 0);
        update();  // nothing is known to be on the screen yet: all of it, next
        return;
    }
    const qreal ratio = devicePixelRatioF();
    const QRect area = pictureArea();
    const Placement at = placement();
    const int32_t bar = game_.commandBarHeight;
    const uint32_t* now = game_.client.pixels.data();
    for (const QRect& logical : painted) {
        // The game pixels the rectangle covers whole were painted from the
        // client surface as it is now; one it covers in part is left to be
        // found changed and painted whole.
        const int32_t x0 = static_cast<int32_t>(std::floor(logical.left() * ratio)) - area.left() - at.left;
        const int32_t y0 = static_cast<int32_t>(std::floor(logical.top() * ratio)) - area.top() - at.top;
        const int32_t x1 = static_cast<int32_t>(std::ceil((logical.right() + 1) * ratio)) - area.left() - at.left;
        const int32_t y1 = static_cast<int32_t>(std::ceil((logical.bottom() + 1) * ratio)) - area.top() - at.top;
        const int32_t left = std::max(x0, 0) == 0 ? 0 : (x0 + at.scale - 1) / at.scale;
        const int32_t right = x1 <= 0 ? 0 : std::min(x1 / at.scale, clientWidth_);
        const int32_t top = (std::max(y0, 0) == 0 ? 0 : (y0 + at.scale - 1) / at.scale) + bar;
        const int32_t bottom = y1 <= 0 ? bar : std::min(y1 / at.scale + bar, clientHeight_);
        for (int32_t y = top; y < bottom && left < right; ++y) {
            const size_t from = static_cast<size_t>(y) * static_cast<size_t>(clientWidth_) + static_cast<size_t>(left);
            std::memcpy(shown_.data() + from, now + from, static_cast<size_t>(right - left) * 4);
        }
    }
}

QRect GameWindow::pictureArea() const {
    const qreal ratio = devicePixelRatioF();
    const int32_t top = static_cast<int32_t>(std::ceil(game_.commandBarHeight * ratio));
    const int32_t w = static_cast<int32_t>(std::floor(width() * ratio));
    const int32_t h = static_cast<int32_t>(std::floor(height() * ratio));
    return QRect(0, top, w, std::max(h - top, 0));
}

GameWindow::Placement GameWindow::placement() const {
    const QRect area = pictureArea();
    const PicturePlacement at = placePicture(area.width(), area.height(), clientWidth_,
                                             clientHeight_ - game_.commandBarHeight);
    return Placement{at.scale, at.left, at.top};
}

int32_t GameWindow::pictureScale() const {
    return placement().scale;
}

QPoint GameWindow::clientPointAt(QPointF windowPoint) const {
    const qreal ratio = devicePixelRatioF();
    const QRect area = pictureArea();
    const Placement at = placement();
    const int32_t deviceX = static_cast<int32_t>(std::floor(windowPoint.x() * ratio));
    const int32_t deviceY = static_cast<int32_t>(std::floor(windowPoint.y() * ratio));
    const PicturePoint point = pictureAt(PicturePlacement{at.scale, at.left, at.top}, deviceX - area.left(),
                                         deviceY - area.top());
    return QPoint(point.x, point.y + game_.commandBarHeight);
}

QPointF GameWindow::windowPointOf(QPoint clientPoint) const {
    const qreal ratio = devicePixelRatioF();
    const QRect area = pictureArea();
    const Placement at = placement();
    const qreal deviceX = area.left() + at.left + clientPoint.x() * at.scale;
    const qreal deviceY = area.top() + at.top + (clientPoint.y() - game_.commandBarHeight) * at.scale;
    return QPointF(deviceX / ratio, deviceY / ratio);
}

QSize GameWindow::sizeForScale(int32_t scale) const {
    const qreal ratio = devicePixelRatioF();
    const int32_t top = static_cast<int32_t>(std::ceil(game_.commandBarHeight * ratio));
    const int32_t deviceW = clientWidth_ * scale;
    const int32_t deviceH = top + (clientHeight_ - game_.commandBarHeight) * scale;
    return QSize(static_cast<int32_t>(std::ceil(deviceW / ratio)), static_cast<int32_t>(std::ceil(deviceH / ratio)));
}

int32_t GameWindow::fittingScale() const {
    const QScreen* shown = screen();
    if (shown == nullptr) {
        return 1;
    }
    const QRect available = shown->availableGeometry();
    const qreal ratio = devicePixelRatioF();
    const int32_t top = static_cast<int32_t>(std::ceil((game_.commandBarHeight + DESKTOP_FRAME_ROWS) * ratio));
    const int32_t fitting = largestScale(static_cast<int32_t>(available.width() * ratio),
                                         static_cast<int32_t>(available.height() * ratio) - top, clientWidth_,
                                         clientHeight_ - game_.commandBarHeight);
    return std::max(fitting, 1);
}

void GameWindow::setPictureScale(int32_t scale) {
    const int32_t chosen = std::clamp(scale, 1, fittingScale());
    if (isFullScreen() || isMaximized()) {
        showNormal();
    }
    const QSize size = sizeForScale(chosen);
    resize(size);
    // Kept on the screen: a larger window grows from its centre, pulled back
    // inside the available area.
    if (const QScreen* shown = screen()) {
        const QRect available = shown->availableGeometry();
        const QRect frame = frameGeometry();
        const int32_t frameW = size.width() + (frame.width() - width());
        const int32_t frameH = size.height() + (frame.height() - height());
        const int32_t x = std::clamp(frame.center().x() - frameW / 2, available.left(),
                                     std::max(available.left(), available.right() + 1 - frameW));
        const int32_t y = std::clamp(frame.center().y() - frameH / 2, available.top(),
                                     std::max(available.top(), available.bottom() + 1 - frameH));
        move(x, y);
    }
    windowedScale_ = chosen;
}

void GameWindow::setFullScreenView(bool on) {
    if (on == isFullScreen()) {
        return;
    }
    if (on) {
        windowedScale_ = pictureScale();
        showFullScreen();
    } else {
        showNormal();
        setPictureScale(windowedScale_);
    }
    action(CMD_FULL_SCREEN)->setChecked(on);
}

void GameWindow::saveViewSettings() {
    if (viewSettingsPath_.empty()) {
        return;
    }
    ViewSettings now;
    now.fullScreen = isFullScreen();
    now.scale = now.fullScreen || isMaximized() ? windowedScale_ : pictureScale();
    // Only a view the player changed is written: a run that changes
    // nothing leaves the player's folder as it was.
    if (now.scale == savedView_.scale && now.fullScreen == savedView_.fullScreen) {
        return;
    }
    if (writeViewSettings(viewSettingsPath_, now)) {
        savedView_ = now;
    }
}

bool startWindowedGame(WindowedGame& run, const WindowOptions& options) {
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
    if (!setUpGame(game, setup)) {
        return false;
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
    window.setViewSettingsPath(settingsPath, ViewSettings{scale, remembered.fullScreen});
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
