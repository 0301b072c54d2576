// The window's share of level packs: a pack file dropped on it opens it.
#include "shell/window.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "game/levelpacks.h"
#include "world/levelpack.h"

namespace sk {

namespace {

// The one local file a drop carries; empty when it carries anything else.
QString droppedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1 || !data->urls().constFirst().isLocalFile()) {
        return {};
    }
    return data->urls().constFirst().toLocalFile();
}

}  // namespace

bool GameWindow::openLevelPack(const std::string& path) {
    if (game_.world.state.idle == 0) {
        services_.messageBox("A level pack opens on the title screen: end or leave the game in play first.",
                             LEVEL_PACK_CAPTION, MessageButtons::Ok, MessageIcon::Exclamation);
        return false;
    }
    LevelPack pack;
    const PackProblem problem = readLevelPackFile(path, pack);
    if (!problem.ok()) {
        game_.notices.push_back(levelPackRefusedText(problem.message(path)));
        tellUnsavedScores();
        return false;
    }
    bool taken = false;
    const std::string notice = switchLevelPack(game_, pack, path, &taken);
    if (!notice.empty()) {
        game_.notices.push_back(notice);
    }
    setIdleMenus();
    refresh();
    tellUnsavedScores();
    return taken;
}

void GameWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void GameWindow::dropEvent(QDropEvent* event) {
    const QString path = droppedFile(event->mimeData());
    if (path.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    openLevelPack(path.toStdString());
}

}  // namespace sk
