// The window's share of level packs: File > Open Level Pack, the packs
// opened last, and a pack file dropped on the window all open it here.
#include "shell/window.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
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
        services_.messageBox(LEVEL_PACK_IN_GAME_TEXT, LEVEL_PACK_CAPTION, MessageButtons::Ok, MessageIcon::Exclamation);
        return false;
    }
    LevelPack pack;
    const PackProblem problem = readLevelPackFile(path, pack);
    const bool taken = sk::openLevelPack(game_, problem, pack, path);
    if (!problem.ok()) {
        tellUnsavedScores();
        return false;
    }
    if (taken) {
        setRecentPacks(
            withRecentPack(recentPacks_, QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString()));
        writeRecentPacks();
    }
    setIdleMenus();
    refresh();
    tellUnsavedScores();
    return taken;
}

void GameWindow::openRecentPack(const std::string& path) {
    if (!QFileInfo(QString::fromStdString(path)).isFile()) {
        const std::string text = path + ": this level pack is no longer there, and is taken off the recent list.";
        services_.messageBox(text.c_str(), LEVEL_PACK_CAPTION, MessageButtons::Ok, MessageIcon::Exclamation);
        std::vector<std::string> list = recentPacks_;
        std::erase(list, path);
        setRecentPacks(list);
        writeRecentPacks();
        return;
    }
    openLevelPack(path);
}

void GameWindow::setRecentPacks(const std::vector<std::string>& list) {
    recentPacks_ = list;
    if (recentMenu_ == nullptr) {
        return;
    }
    recentMenu_->clear();
    int32_t number = 1;
    for (const std::string& path : recentPacks_) {
        const QString shown = QDir::toNativeSeparators(QString::fromStdString(path)).replace('&', QStringLiteral("&&"));
        QAction* item = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(number++).arg(shown));
        connect(item, &QAction::triggered, this, [this, path] { openRecentPack(path); });
    }
    recentMenu_->setEnabled(!recentPacks_.empty() && game_.world.state.idle == 1);
}

void GameWindow::writeRecentPacks() {
    if (viewSettingsPath_.empty()) {
        return;
    }
    // The rest of the file as it is: a zoom chosen in this run is written
    // when the window closes, as ever.
    ViewSettings onFile = readViewSettings(viewSettingsPath_);
    onFile.recentPacks = recentPacks_;
    if (writeViewSettings(viewSettingsPath_, onFile)) {
        savedView_.recentPacks = recentPacks_;
    }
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
