/*
 * Shows the high score table in a modal dialog and lets the player reset it. The dialog knows
 * nothing of the game: it gets rows to show and a function that resets the table and returns the
 * new rows. runHighScoresDialog supplies both, and after an agreed reset askReset passes the new
 * rows back through showRows, which also filled the table at the start.
 */
#include "shell/high_scores_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

namespace sk {

namespace {

constexpr int32_t COLUMNS = 4;

}  // namespace

HighScoresDialog::HighScoresDialog(QWidget* owner, const HighScoreRows& rows, std::function<HighScoreRows()> reset)
    : QDialog(owner), resetTable_(std::move(reset)) {
    setWindowTitle(QString::fromUtf8(HIGH_SCORES_CAPTION));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    table_ = new QTableWidget(HIGH_SCORE_ENTRIES, COLUMNS, this);
    table_->setObjectName(QStringLiteral("scores"));
    QStringList headings;
    for (const char* heading : HIGH_SCORES_HEADINGS) {
        headings << QString::fromUtf8(heading);
    }
    table_->setHorizontalHeaderLabels(headings);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    layout->addWidget(table_);
    auto* buttons = new QDialogButtonBox(this);
    reset_ = buttons->addButton(QString::fromUtf8(HIGH_SCORES_RESET_TEXT), QDialogButtonBox::ResetRole);
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    // Enter closes the dialog unless another button has the focus, so it does not start a reset by
    // default.
    close->setDefault(true);
    connect(reset_, &QPushButton::clicked, this, &HighScoresDialog::askReset);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    showRows(rows);
    // Wider than the columns' present total; the first column, which stretches, takes up the spare
    // width.
    resize(table_->horizontalHeader()->length() + 200, sizeHint().height() + 120);
}

// Can be called again on a filled table: setItem takes ownership of the new item and deletes the
// one it replaces.
void HighScoresDialog::showRows(const HighScoreRows& rows) {
    for (int32_t r = 0; r < HIGH_SCORE_ENTRIES; ++r) {
        const HighScoreRow& row = rows[static_cast<size_t>(r)];
        const QString cells[COLUMNS] = {QString::fromStdString(row.name), QString::fromUtf8(row.set),
                                        QString::number(row.level), QString::number(row.score)};
        for (int32_t c = 0; c < COLUMNS; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Columns 2 and 3 hold the level and the score; aligned right, their digits line up.
            if (c >= 2) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            table_->setItem(r, c, item);
        }
    }
}

void HighScoresDialog::askReset() {
    const QMessageBox::StandardButton answer = QMessageBox::question(this, QString::fromUtf8(HIGH_SCORES_RESET_CAPTION),
                                                                     QString::fromUtf8(HIGH_SCORES_RESET_QUESTION),
                                                                     QMessageBox::Yes | QMessageBox::No,
                                                                     QMessageBox::No);
    // No is the default answer, and closing the question does not count as Yes. The function is
    // tested too, since calling an empty one would throw.
    if (answer == QMessageBox::Yes && resetTable_) {
        showRows(resetTable_());
    }
}

void runHighScoresDialog(QWidget* owner, Game& game) {
    // The lambda holds the game by reference, which is valid because exec returns before this
    // function does.
    HighScoresDialog dialog(owner, currentHighScoreRows(game), [&game] {
        resetHighScores(game);
        return highScoreRows(game.scores);
    });
    dialog.exec();
}

}  // namespace sk
