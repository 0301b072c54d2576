/*
 * Builds the help page as HTML and shows it in a modal dialog. The text and the pictures come from
 * the same sections but by two paths: howToPlayHtml writes picture names with a running number,
 * and helpPictures lists the pictures themselves. The dialog registers the cut-out sprites under
 * those numbers, so both functions must walk the sections in the same order.
 */
#include "shell/help_dialog.h"

#include <QDialogButtonBox>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace sk {

namespace {

QString escaped(const std::string& text) {
    return QString::fromStdString(text).toHtmlEscaped();
}

// A blank line parts paragraphs: "a\n\nb" becomes two <p> elements, and an empty text still gives
// one empty paragraph. The text is escaped after the split, so only the tags added here act as
// markup.
QString paragraphs(const std::string& text) {
    QString html;
    for (const QString& paragraph : QString::fromStdString(text).split(QStringLiteral("\n\n"))) {
        html += QStringLiteral("<p>") + paragraph.toHtmlEscaped() + QStringLiteral("</p>");
    }
    return html;
}

QString image(int32_t number) {
    return QStringLiteral("<img src=\"sprite:%1\">").arg(number);
}

}  // namespace

QImage helpPicture(const DrawingResources& resources, const HelpPicture& picture, int32_t scale) {
    QImage sprite(SPRITE_SIZE, SPRITE_SIZE, QImage::Format_ARGB32);
    sprite.fill(Qt::transparent);
    const Surface& sheet = sheetOf(resources, picture.sheet);
    for (int32_t j = 0; j < SPRITE_SIZE; ++j) {
        for (int32_t i = 0; i < SPRITE_SIZE; ++i) {
            // Black in the mask is the sprite; off the sheet nothing is.
            if (pixelAt(sheet, picture.x + i, picture.maskY + j) == pixelOf(COLOUR_BLACK)) {
                // The alpha byte is forced to opaque whatever the sheet holds there: 0x00C0C0C0 is
                // stored as 0xFFC0C0C0. Pixels skipped by the mask keep the transparent fill.
                sprite.setPixel(i, j, pixelAt(sheet, picture.x + i, picture.y + j) | 0xFF000000u);
            }
        }
    }
    // The fast transformation repeats whole pixels; a smooth one would blend the sprite's edge
    // with the transparency around it.
    return sprite.scaled(SPRITE_SIZE * scale, SPRITE_SIZE * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

std::vector<HelpPicture> helpPictures() {
    std::vector<HelpPicture> pictures;
    for (const HelpSection& section : howToPlaySections()) {
        pictures.insert(pictures.end(), section.pictures, section.pictures + section.pictureCount);
    }
    return pictures;
}

QString howToPlayHtml() {
    QString html;
    // Counts on across sections and is never reset: after a first section with two pictures, the
    // next section's first picture is sprite:2.
    int32_t number = 0;
    for (const HelpSection& section : howToPlaySections()) {
        html += QStringLiteral("<h3>") + escaped(section.title) + QStringLiteral("</h3>");
        html += paragraphs(section.text);
        if (section.pictureCount == 0) {
            continue;
        }
        html += QStringLiteral("<table cellpadding=\"4\">");
        for (int32_t p = 0; p < section.pictureCount; ++p) {
            html += QStringLiteral("<tr><td>") + image(number++) + QStringLiteral("</td><td>") +
                    escaped(section.pictures[p].caption) + QStringLiteral("</td></tr>");
        }
        html += QStringLiteral("</table>");
    }
    html += QStringLiteral("<h3>") + escaped(HELP_KEYS_TITLE) + QStringLiteral("</h3><table cellpadding=\"3\">");
    for (const HelpKey& key : howToPlayKeys()) {
        html += QStringLiteral("<tr><td><b>") + escaped(key.keys) + QStringLiteral("</b></td><td>") +
                escaped(key.action) + QStringLiteral("</td></tr>");
    }
    html += QStringLiteral("</table><h3>") + escaped(HELP_BUTTONS_TITLE) +
            QStringLiteral("</h3><table cellpadding=\"3\">");
    for (const HelpButton& button : howToPlayButtons()) {
        html += QStringLiteral("<tr><td><b>") + escaped(button.button) + QStringLiteral("</b></td><td>") +
                escaped(button.action) + QStringLiteral("</td></tr>");
    }
    return html + QStringLiteral("</table>");
}

HowToPlayDialog::HowToPlayDialog(QWidget* owner, const DrawingResources& resources) : QDialog(owner) {
    setWindowTitle(QString::fromUtf8(HOW_TO_PLAY_CAPTION));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    page_ = new QTextBrowser(this);
    page_->setObjectName(QStringLiteral("help"));
    int32_t number = 0;
    for (const HelpPicture& picture : helpPictures()) {
        // The pictures are in the document before setHtml, so their names can be resolved when the
        // page is laid out. Each is an image of its own, and the sheets are not needed after the
        // constructor.
        page_->document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("sprite:%1").arg(number++)),
                                       helpPicture(resources, picture, HELP_PICTURE_SCALE));
    }
    page_->setHtml(howToPlayHtml());
    layout->addWidget(page_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Qt gives the Close button the reject role, so it arrives here as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(560, 600);
}

void runHowToPlayDialog(QWidget* owner, const DrawingResources& resources) {
    HowToPlayDialog dialog(owner, resources);
    dialog.exec();
}

}  // namespace sk
