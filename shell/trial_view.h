// The maze editor's play-test: a game of the maze under edit, played in
// the editor's window with the pen and the play keys, until the maze is
// cleared, the rats win or the player leaves with Esc.
#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/game.h"
#include "shell/qtservices.h"

namespace sk {

struct TrialOptions {
    std::string programDirectory;  // the data files; ends with a separator
    uint32_t seed = 0;
    int32_t tickMs = TICK_MS;
    bool soundOn = true;
};

class TrialView final : public QWidget {
public:
    // `drawing` is copied: the trial draws into pictures of its own.
    TrialView(const DrawingResources& drawing, const TrialOptions& options, QWidget* parent = nullptr);
    ~TrialView() override;

    // Starts level `levelIndex` with `maze` in its place; false (with
    // nothing started) when the game cannot be set up.
    bool start(const LevelGrid& maze, int32_t levelIndex);

    // Called once when the trial is over, from the event loop.
    void setOnOver(std::function<void()> onOver) { onOver_ = std::move(onOver); }
    bool over() const { return over_; }

    const Game& game() const { return *game_; }
    Game& game() { return *game_; }
    // What one event of the tick timer does; tests call it themselves.
    void tick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPoint clientPointAt(QPointF point) const;
    // After anything that may have moved the game: the timers it wants, and
    // the end when it has come.
    void settle();
    void finish();

    TrialOptions options_;
    QtServices services_;
    std::unique_ptr<Game> game_;
    std::function<void()> onOver_;
    int32_t tickTimer_ = 0;
    int32_t flowTimer_ = 0;
    bool over_ = false;
};

}  // namespace sk
