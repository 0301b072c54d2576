#include "shell/dialogs.h"

#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>

#include "game/scores.h"
#include "render/hud.h"

namespace sk {

namespace {

constexpr int32_t RESULT_OK = 1;
constexpr int32_t RESULT_CANCEL = 2;

// Template frames, in dialog units: position and client size.
const QRect ABOUT_TEMPLATE(0, 0, 125, 82);
const QRect INSTRUCTIONS_TEMPLATE(0, 0, 125, 125);
const QRect LOSE_TEMPLATE(18, 18, 115, 79);
const QRect NAME_TEMPLATE(18, 21, 104, 68);

// The room around an object's picture in the Instructions' list.
constexpr int32_t LIST_ICON_GAP = 4;

// value × base / divisor, rounded to the nearest pixel.
int32_t scaleUnits(int32_t value, int32_t base, int32_t divisor) {
    return static_cast<int32_t>(std::lround(static_cast<double>(value) * base / divisor));
}

}  // namespace

QRect dialogUnitsToPixels(const QFontMetrics& metrics, const QRect& units) {
    const int32_t baseX = metrics.averageCharWidth();
    const int32_t baseY = metrics.height();
    return QRect(scaleUnits(units.x(), baseX, 4), scaleUnits(units.y(), baseY, 8),
                 scaleUnits(units.width(), baseX, 4), scaleUnits(units.height(), baseY, 8));
}

QPoint centredPosition(const QRect& owner, const QSize& dialog) {
    const int32_t x = owner.left() + (owner.width() - dialog.width()) / 2;
    const int32_t y = owner.top() + (owner.height() - dialog.height()) / 2;
    return QPoint(std::max(x, 0), std::max(y, 0));
}

QPoint losePicturePosition(int32_t w, int32_t h) {
    const int32_t third = static_cast<int32_t>(static_cast<float>(h) * 0.3f);
    return QPoint(w / 2 - LOSE_PICTURE_SOURCE_SIZE, third - LOSE_PICTURE_SOURCE_SIZE);
}

TemplateDialog::TemplateDialog(QWidget* owner, const char* caption, const QRect& templateUnits, bool closeBox)
    : QDialog(owner) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (closeBox) {
        flags |= Qt::WindowCloseButtonHint;
    }
    setWindowFlags(flags);
    setWindowTitle(QString::fromUtf8(caption));
    setModal(true);
    const QRect frame = dialogUnitsToPixels(fontMetrics(), templateUnits);
    templatePosition_ = frame.topLeft();
    setFixedSize(frame.size());
}

void TemplateDialog::place() {
    const QWidget* owner = parentWidget();
    if (owner == nullptr) {
        move(templatePosition_);
        return;
    }
    // The dialog's frame is not known before it is shown; the desktop gives
    // it the same decorations as its owner, so the owner's frame stands in.
    const QRect ownerFrame = owner->frameGeometry();
    const QSize decorations = ownerFrame.size() - owner->geometry().size();
    move(centredPosition(ownerFrame, size() + decorations));
}

void TemplateDialog::fitToText() {
    QList<QWidget*> widgets = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    if (widgets.isEmpty()) {
        return;
    }
    int32_t margin = width();
    for (const QWidget* widget : widgets) {
        margin = std::min(margin, widget->x());
    }
    int32_t dialogWidth = width();
    int32_t dialogHeight = height();
    // The texts laid out across the whole dialog, to its right margin.
    QList<QWidget*> across;
    for (QWidget* widget : widgets) {
        auto* label = qobject_cast<QLabel*>(widget);
        if (label != nullptr && !label->text().isEmpty() && widget->x() + widget->width() + margin >= dialogWidth) {
            across.append(widget);
        }
    }
    // Across first: a line that was meant to be one line stays one line, the
    // dialog widening when it must; centred controls stay centred.
    int32_t widen = 0;
    for (QWidget* widget : widgets) {
        auto* label = qobject_cast<QLabel*>(widget);
        if (label == nullptr || label->text().isEmpty()) {
            continue;
        }
        const QFontMetrics metrics(label->font());
        if (label->height() >= 2 * metrics.height()) {
            continue;  // a paragraph: it wraps, and grows downwards below
        }
        int32_t natural = 0;
        for (const QString& line : label->text().split(QLatin1Char('\n'))) {
            natural = std::max(natural, static_cast<int32_t>(metrics.horizontalAdvance(line)) + 1);
        }
        widen = std::max(widen, label->x() + natural + margin - dialogWidth);
        if (natural > label->width()) {
            label->resize(natural, label->height());
        }
    }
    if (widen > 0) {
        for (QWidget* widget : widgets) {
            const int32_t centre = widget->x() + widget->width() / 2;
            if (across.contains(widget)) {
                // A text across the dialog stays across it, up to the margin.
                widget->resize(std::max(widget->width(), dialogWidth + widen - margin - widget->x()), widget->height());
            } else if (std::abs(centre - dialogWidth / 2) <= 2) {
                widget->move(widget->x() + widen / 2, widget->y());  // a centred control stays centred
            }
        }
        dialogWidth += widen;
    }
    // Then down: each label as tall as its text needs at its width, and
    // everything below it moved down by as much.
    std::sort(widgets.begin(), widgets.end(), [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    for (QWidget* widget : widgets) {
        auto* label = qobject_cast<QLabel*>(widget);
        if (label == nullptr || label->text().isEmpty()) {
            continue;
        }
        const int32_t needed = label->heightForWidth(label->width());
        const int32_t grow = needed - label->height();
        if (grow <= 0) {
            continue;
        }
        const int32_t oldBottom = label->y() + label->height();
        label->resize(label->width(), needed);
        for (QWidget* below : widgets) {
            if (below != label && below->y() >= oldBottom) {
                below->move(below->x(), below->y() + grow);
            }
        }
        dialogHeight += grow;
    }
    setFixedSize(dialogWidth, dialogHeight);
}

QRect TemplateDialog::unitsToPixels(int32_t x, int32_t y, int32_t width, int32_t height) const {
    return dialogUnitsToPixels(fontMetrics(), QRect(x, y, width, height));
}

QLabel* TemplateDialog::addText(const QString& text, const QRect& pixels, Qt::Alignment alignment) {
    auto* label = new QLabel(text, this);
    label->setGeometry(pixels);
    label->setWordWrap(true);
    label->setAlignment(alignment | Qt::AlignTop);
    return label;
}

QPushButton* TemplateDialog::addOkButton(const QRect& pixels) {
    auto* button = new QPushButton(QString::fromUtf8(OK_TEXT), this);
    button->setGeometry(pixels);
    button->setDefault(true);
    return button;
}

void InfoDialog::reject() {
    done(RESULT_CANCEL);
}

void InfoDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        done(RESULT_OK);
        return;
    }
    TemplateDialog::keyPressEvent(event);
}

AboutDialog::AboutDialog(QWidget* owner) : InfoDialog(owner, ABOUT_CAPTION, ABOUT_TEMPLATE, true) {
    const QPixmap icon(QString::fromUtf8(PROGRAM_ICON_RESOURCE));
    if (!icon.isNull()) {
        const QRect box = unitsToPixels(7, 7, 20, 20);
        auto* iconLabel = new QLabel(this);
        iconLabel->setGeometry(box);
        iconLabel->setPixmap(icon.scaled(box.size(), Qt::KeepAspectRatio, Qt::FastTransformation));
    }
    addText(QString::fromUtf8(ABOUT_TITLE), unitsToPixels(30, 7, 88, 8), Qt::AlignLeft);
    addText(QString::fromUtf8(ABOUT_CREDITS[0]), unitsToPixels(30, 17, 88, 8), Qt::AlignLeft);
    addText(QString::fromUtf8(ABOUT_CREDITS[1]), unitsToPixels(30, 27, 88, 8), Qt::AlignLeft);
    addText(QString::fromUtf8(ABOUT_CREDITS[2]), unitsToPixels(30, 37, 78, 8), Qt::AlignLeft);
    addText(QString::fromUtf8(ABOUT_NOTICE), unitsToPixels(7, 58, 111, 18), Qt::AlignHCenter);
    fitToText();
}

InstructionsDialog::InstructionsDialog(QWidget* owner)
    : InfoDialog(owner, INSTRUCTIONS_CAPTION, INSTRUCTIONS_TEMPLATE, true) {
    addText(QString::fromUtf8(INSTRUCTIONS_INTRO), unitsToPixels(7, 7, 111, 26), Qt::AlignLeft);
    addText(QString::fromUtf8(INSTRUCTIONS_YOU_CAN_USE), unitsToPixels(7, 36, 49, 8), Qt::AlignLeft);
    // Each object with the picture the panel shows for it, so that the
    // player knows it there.
    const QImage sheet(QString::fromUtf8(OBJECTS_RESOURCE), "PNG");
    const QRect list = unitsToPixels(7, 48, 111, 8);
    const int32_t rowHeight = std::max(SPRITE_SIZE + LIST_ICON_GAP, fontMetrics().height());
    const int32_t textLeft = list.left() + SPRITE_SIZE + LIST_ICON_GAP;
    int32_t top = list.top();
    for (int32_t kind = 0; kind < OBJECT_KINDS; ++kind) {
        auto* icon = new QLabel(this);
        icon->setGeometry(list.left(), top + (rowHeight - SPRITE_SIZE) / 2, SPRITE_SIZE, SPRITE_SIZE);
        icon->setPixmap(QPixmap::fromImage(objectPicture(sheet, kind)));
        addText(QString::fromUtf8(INSTRUCTIONS_OBJECTS[kind]),
                QRect(textLeft, top + (rowHeight - fontMetrics().height()) / 2, list.right() + 1 - textLeft,
                      fontMetrics().height()),
                Qt::AlignLeft);
        top += rowHeight;
    }
    // The template's height, or as much more as the list needs.
    setFixedSize(width(), std::max(height(), top + unitsToPixels(0, 0, 0, 7).height()));
    fitToText();
}

QImage objectPicture(const QImage& sheet, int32_t kind) {
    QImage picture(SPRITE_SIZE, SPRITE_SIZE, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    if (sheet.isNull() || kind < 0 || kind >= OBJECT_KINDS) {
        return picture;
    }
    // The sheet holds each sprite over its mask: black in the mask is the
    // sprite, white lets what is under it show.
    const int32_t x = SPRITE_SIZE * PANEL_ICON_COLUMNS[kind];
    const QImage rgb = sheet.convertToFormat(QImage::Format_RGB32);
    if (rgb.width() < x + SPRITE_SIZE || rgb.height() < 2 * SPRITE_SIZE) {
        return picture;
    }
    for (int32_t j = 0; j < SPRITE_SIZE; ++j) {
        for (int32_t i = 0; i < SPRITE_SIZE; ++i) {
            if ((rgb.pixel(x + i, SPRITE_SIZE + j) & 0x00FFFFFFu) == 0) {
                picture.setPixel(i, j, rgb.pixel(x + i, j) | 0xFF000000u);
            }
        }
    }
    return picture;
}

LoseDialog::LoseDialog(QWidget* owner, const QPixmap& picture)
    : TemplateDialog(owner, LOSE_CAPTION, LOSE_TEMPLATE, false), picture_(picture) {
    QPushButton* ok = addOkButton(unitsToPixels(39, 60, 33, 14));
    connect(ok, &QPushButton::clicked, this, [this] { done(RESULT_OK); });
    addText(QString::fromUtf8(LOSE_TEXT), unitsToPixels(5, 42, 105, 13), Qt::AlignHCenter);
    fitToText();
    ok->setFocus();
}

// Escape ends the notice just as OK does.
void LoseDialog::reject() {
    done(RESULT_OK);
}

void LoseDialog::paintEvent(QPaintEvent* event) {
    TemplateDialog::paintEvent(event);
    if (picture_.isNull()) {
        return;
    }
    QPainter painter(this);
    const QPoint at = losePicturePosition(width(), height());
    painter.drawPixmap(QRect(at, QSize(LOSE_PICTURE_SIZE, LOSE_PICTURE_SIZE)), picture_,
                       QRect(0, 0, LOSE_PICTURE_SOURCE_SIZE, LOSE_PICTURE_SOURCE_SIZE));
}

NameDialog::NameDialog(QWidget* owner, std::u16string& typed)
    : TemplateDialog(owner, NAME_CAPTION, NAME_TEMPLATE, false), typed_(typed), edit_(new QLineEdit(this)) {
    // The field takes any length as it is typed, and OK hands the name on
    // whole: the game's answer keeps what the table can hold. A field that
    // stopped taking keys would look broken to someone typing without
    // watching it.
    edit_->setGeometry(unitsToPixels(19, 18, 65, 13));
    addText(QString::fromUtf8(NAME_PROMPT), unitsToPixels(4, 5, 95, 9), Qt::AlignLeft);
    QPushButton* ok = addOkButton(unitsToPixels(32, 49, 39, 13));
    connect(ok, &QPushButton::clicked, this, [this] { commitName(); });
    fitToText();
    edit_->setFocus();
}

// Only OK or Enter may end the name entry.
void NameDialog::reject() {}

void NameDialog::commitName() {
    typed_ = edit_->text().toStdU16String();
    done(RESULT_OK);
}

void runAboutDialog(QWidget* owner) {
    AboutDialog dialog(owner);
    dialog.place();
    dialog.exec();
}

void runInstructionsDialog(QWidget* owner) {
    InstructionsDialog dialog(owner);
    dialog.place();
    dialog.exec();
}

void runLoseDialog(QWidget* owner) {
    LoseDialog dialog(owner, QPixmap(QString::fromUtf8(WE_WIN_RESOURCE)));
    dialog.place();
    dialog.exec();
}

std::u16string runNameDialog(QWidget* owner) {
    std::u16string typed;
    NameDialog dialog(owner, typed);
    dialog.place();
    dialog.exec();
    return typed;
}

}  // namespace sk
