// The four modal dialogs: About, Instructions, the lost-game notice and the
// name entry for a new high score. Each is laid out from its template in
// dialog units of its own font and placed over the centre of its owner.
#pragma once

#include <QDialog>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <string>

#include "game/dialog_texts.h"
#include "game/input.h"
#include "world/world.h"

class QFontMetrics;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sk {

constexpr int32_t LOSE_PICTURE_SIZE = 64;
constexpr int32_t LOSE_PICTURE_SOURCE_SIZE = 32;

constexpr const char* PROGRAM_ICON_RESOURCE = ":/icons/106";
constexpr const char* WE_WIN_RESOURCE = ":/sheets/WE_WIN";
constexpr const char* OBJECTS_RESOURCE = ":/sheets/OBJECTS";

// An object's panel picture from the objects sheet, its mask made
// transparent; a sheet without it gives a transparent picture.
QImage objectPicture(const QImage& sheet, int32_t kind);

// A rectangle in dialog units to pixels: a horizontal unit is a quarter of
// the font's average character width, a vertical unit an eighth of its
// height, rounded to the nearest pixel.
QRect dialogUnitsToPixels(const QFontMetrics& metrics, const QRect& units);

// Where a dialog of `dialog` size (with its frame) goes so that it sits over
// the middle of `owner`'s frame (both in screen coordinates); a negative
// coordinate becomes 0.
QPoint centredPosition(const QRect& owner, const QSize& dialog);

// Where the lost-game picture's top-left corner goes in a client area of
// width w and height h: centred across, its middle at three tenths down.
QPoint losePicturePosition(int32_t w, int32_t h);

// A dialog built from a template: fixed client size, caption, and controls
// placed in dialog units. Without an owner it stays at its template position.
class TemplateDialog : public QDialog {
public:
    TemplateDialog(QWidget* owner, const char* caption, const QRect& templateUnits, bool closeBox);

    // Centres the dialog, frame included, on its owner's frame, or puts it at
    // its template position.
    void place();

protected:
    // Makes every text label as large as its text needs at the dialog's
    // font: a one-line label widens (the dialog with it), a paragraph grows
    // down and pushes what is below it down. Never shrinks anything.
    void fitToText();

protected:
    QRect unitsToPixels(int32_t x, int32_t y, int32_t width, int32_t height) const;
    QLabel* addText(const QString& text, const QRect& pixels, Qt::Alignment alignment);
    QPushButton* addOkButton(const QRect& pixels);

private:
    QPoint templatePosition_;
};

// About and Instructions have no buttons: Enter ends them with 1, Escape
// and the close box with 2.
class InfoDialog : public TemplateDialog {
public:
    using TemplateDialog::TemplateDialog;

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class AboutDialog final : public InfoDialog {
public:
    explicit AboutDialog(QWidget* owner);
};

class InstructionsDialog final : public InfoDialog {
public:
    explicit InstructionsDialog(QWidget* owner);
};

// "We win!": OK, Enter and Escape all end it. The picture is stretched from
// its top-left 32 x 32 pixels on every paint; a null picture draws nothing.
class LoseDialog final : public TemplateDialog {
public:
    LoseDialog(QWidget* owner, const QPixmap& picture);

    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};

// "Good Score!": writes the game's score and level into `entry` when it
// opens, and the typed name (at most 18 units) when OK or Enter ends it.
// Escape and the window's close request are ignored.
class NameDialog final : public TemplateDialog {
public:
    // `typed` receives the name as typed, whole, when OK ends the dialog.
    NameDialog(QWidget* owner, std::u16string& typed);

    void reject() override;
    QLineEdit* nameEdit() const { return edit_; }

private:
    void commitName();

    std::u16string& typed_;
    QLineEdit* edit_;
};

// Open a dialog modally over `owner` (which may be null) and return when it
// ends. The name dialog writes what it takes into `entry`; giving it to the
// game is its caller's part.
void runAboutDialog(QWidget* owner);
void runInstructionsDialog(QWidget* owner);
void runLoseDialog(QWidget* owner);
std::u16string runNameDialog(QWidget* owner);

}  // namespace sk
