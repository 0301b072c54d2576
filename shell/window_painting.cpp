// The window's picture: the client surface shown at a whole-number scale
// below the menu bar, the parts a tick changed sent to the screen, the zoom
// and full screen, and where a window point falls on the picture.
#include "shell/window.h"

#include <QAction>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/picture.h"
#include "render_qt/image.h"
#include "shell/view.h"

namespace sk {

namespace {

// The blocks, in game pixels, in which a tick's changes are sent to the
// screen at a scale above 1.
constexpr int32_t SHOWN_BLOCK = 16;

}  // namespace

void GameWindow::refresh() {
    World& world = game_.world;
    world.state.viewWidth = clientWidth_;
    world.state.viewHeight = clientHeight_;
    showPicture();
}

void GameWindow::showPicture(bool now) {
    composeClient(game_);
    if (now) {
        repaint(0, game_.commandBarHeight, width(), height() - game_.commandBarHeight);
        return;
    }
    updatePicture();
}

void GameWindow::paintEvent(QPaintEvent* event) {
    // Painting only shows what the surfaces hold; it never advances the game.
    QPainter painter(this);
    const int32_t bar = game_.commandBarHeight;
    const int32_t pictureHeight = clientHeight_ - bar;
    const QImage client = imageOf(game_.client);
    const QRect area = pictureArea();
    const PicturePlacement at = placement();
    const QRect picture(area.left() + at.left, area.top() + at.top, at.width, at.height);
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
    if (at.smooth) {
        // Enlarged by a whole number with square pixels, then reduced once,
        // smoothly, to the size that fills the screen: each game pixel's
        // edges are blended over at most one screen pixel.
        const QImage filled = client.copy(source)
                                  .scaled(clientWidth_ * at.scale, pictureHeight * at.scale, Qt::IgnoreAspectRatio,
                                          Qt::FastTransformation)
                                  .scaled(at.width, at.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        painter.drawImage(picture.topLeft(), filled);
    } else if (at.scale == 1) {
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

void GameWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    menuBar_->setGeometry(0, 0, width(), game_.commandBarHeight);
}

void GameWindow::updatePicture() {
    const int32_t bar = game_.commandBarHeight;
    const PicturePlacement at = placement();
    const auto size = static_cast<size_t>(clientWidth_) * static_cast<size_t>(clientHeight_);
    if (at.scale == 1 || at.smooth || devicePixelRatioF() != 1.0 || shown_.size() != size) {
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
    const PicturePlacement at = placement();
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

PicturePlacement GameWindow::placement() const {
    const QRect area = pictureArea();
    // Only full screen fills: a window keeps its whole-number zoom.
    return placePicture(area.width(), area.height(), clientWidth_, clientHeight_ - game_.commandBarHeight,
                        fill_ && isFullScreen());
}

int32_t GameWindow::pictureScale() const {
    return placement().scale;
}

QPoint GameWindow::clientPointAt(QPointF windowPoint) const {
    const qreal ratio = devicePixelRatioF();
    const QRect area = pictureArea();
    const PicturePlacement at = placement();
    const int32_t deviceX = static_cast<int32_t>(std::floor(windowPoint.x() * ratio));
    const int32_t deviceY = static_cast<int32_t>(std::floor(windowPoint.y() * ratio));
    const PicturePoint point = pictureAt(at, deviceX - area.left(), deviceY - area.top());
    return QPoint(point.x, point.y + game_.commandBarHeight);
}

QPointF GameWindow::windowPointOf(QPoint clientPoint) const {
    const qreal ratio = devicePixelRatioF();
    const QRect area = pictureArea();
    const PicturePoint device = areaPointOf(placement(), clientPoint.x(), clientPoint.y() - game_.commandBarHeight);
    return QPointF((area.left() + device.x) / ratio, (area.top() + device.y) / ratio);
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

void GameWindow::setFillScreen(bool on) {
    fill_ = on;
    if (QAction* item = action(CMD_FILL_SCREEN)) {
        item->setChecked(on);
    }
    update();
}

void GameWindow::saveViewSettings() {
    // A replay's viewer may zoom; the view they keep is their own game's.
    if (viewSettingsPath_.empty() || game_.watched) {
        return;
    }
    ViewSettings now;
    now.fullScreen = isFullScreen();
    now.fill = fill_;
    now.scale = now.fullScreen || isMaximized() ? windowedScale_ : pictureScale();
    now.recentPacks = recentPacks_;
    // Only a view the player changed is written: a run that changes
    // nothing leaves the player's folder as it was.
    if (now.scale == savedView_.scale && now.fullScreen == savedView_.fullScreen && now.fill == savedView_.fill &&
        now.recentPacks == savedView_.recentPacks) {
        return;
    }
    if (writeViewSettings(viewSettingsPath_, now)) {
        savedView_ = now;
    }
}

}  // namespace sk
