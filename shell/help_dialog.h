// The How to Play dialog: the help pages of game/how_to_play.h in a
// scrolling page, with the sprites drawn from the sheets the game draws with.
#pragma once

#include <QDialog>
#include <QImage>
#include <QString>

#include "game/how_to_play.h"
#include "render/resources.h"

class QTextBrowser;

namespace sk {

// A help picture cut from its sheet through its mask (transparent where the
// mask is white) and enlarged `scale` times; a sheet without it gives a
// transparent picture.
QImage helpPicture(const DrawingResources& resources, const HelpPicture& picture, int32_t scale);

// The pages as the dialog shows them: HTML whose pictures are named
// "sprite:N" in the order helpPictures gives them.
QString howToPlayHtml();
std::vector<HelpPicture> helpPictures();

class HowToPlayDialog final : public QDialog {
public:
    HowToPlayDialog(QWidget* owner, const DrawingResources& resources);
    QTextBrowser* page() const { return page_; }

private:
    QTextBrowser* page_;
};

void runHowToPlayDialog(QWidget* owner, const DrawingResources& resources);

}  // namespace sk
