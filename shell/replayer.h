// A replay watched in the window: the viewer's own timer keeps the pace
// (1x to 16x, paused, a tick at a time) and each tick's lines go in before
// it (game/replay_feed.h). The questions the replay answers show in their
// dialogs and close as recorded; nothing the viewer does reaches the game.
// When the replay is over, or asks what it never answers, the window says
// so and shows the title screen as the viewer had it.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/replay_feed.h"
#include "game/script.h"

class QAction;
class QWidget;

namespace sk {

class GameWindow;

class WindowReplay final : public QObject {
public:
    // Takes the game's first observer place and adds the viewer's entries
    // to the Options menu. `tickMs` is the pace at 1x.
    WindowReplay(GameWindow& window, Game& game, std::vector<ScriptLine> lines, int32_t tickMs);
    ~WindowReplay() override;

    int32_t speed() const { return speed_; }
    bool viewingPaused() const { return paused_; }
    bool over() const { return over_; }
    // The question dialog on show, or null.
    QWidget* questionShown() const { return question_; }
    // The notice that ended the viewing, or null.
    QWidget* endNotice() const { return notice_; }

    // The viewer's commands.
    void command(int32_t number);

private:
    // One beat of the viewing: the flow's step, a question's time on show,
    // or the lines before a tick and the tick.
    void advance(bool stepping);
    void showQuestion();
    void closeQuestion();
    void endViewing(const char* text);
    void showPace();

    GameWindow& window_;
    Game& game_;
    ReplayFeed feed_;
    QTimer pace_;
    int32_t tickMs_;
    int32_t speed_ = SLOWEST_REPLAY_SPEED;
    bool paused_ = false;
    bool over_ = false;
    QPointer<QWidget> question_;
    Question questionAsked_ = Question::None;
    QElapsedTimer questionClock_;
    std::u16string shownName_;  // the name dialog's, never read
    QPointer<QWidget> notice_;
    QList<QAction*> actions_;
    // The viewer's own table and sound, as the title screen shows them
    // again once the replay is over.
    HighScoreTable viewerScores_;
    int32_t viewerSound_ = 0;
};

}  // namespace sk
