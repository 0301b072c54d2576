// The High Scores dialog: the ten entries with their names, which the title
// board leaves out, and a Reset that puts the default table back once the
// player has said yes.
#pragma once

#include <QDialog>

#include <functional>

#include "game/high_scores.h"

class QPushButton;
class QTableWidget;

namespace sk {

class HighScoresDialog final : public QDialog {
public:
    // `reset` puts the default table in place and gives its rows; it is
    // called only after the player has agreed to it.
    HighScoresDialog(QWidget* owner, const HighScoreRows& rows, std::function<HighScoreRows()> reset);

    void showRows(const HighScoreRows& rows);
    QTableWidget* table() const { return table_; }
    QPushButton* resetButton() const { return reset_; }

private:
    void askReset();

    QTableWidget* table_;
    QPushButton* reset_;
    std::function<HighScoreRows()> resetTable_;
};

// Opens the dialog modally over `owner` on the game's current table and
// returns when it closes.
void runHighScoresDialog(QWidget* owner, Game& game);

}  // namespace sk
