#include "shell/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "world/levels.h"

namespace sk {

namespace {

constexpr const char* APP_FOLDER = "skurrow";

QString withSeparator(QString path) {
    path = QDir::fromNativeSeparators(path);
    if (!path.endsWith(QLatin1Char('/'))) {
        path += QLatin1Char('/');
    }
    return path;
}

bool holdsLevels(const QString& folder) {
    return QFileInfo(folder + QLatin1String(LEVEL_FILE)).isFile();
}

// A folder the game may keep the player's files in: it exists and can be
// written, so a save there is not refused by the folder itself.
bool writableFolder(const QString& folder) {
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

std::string playerFolder(QStandardPaths::StandardLocation location) {
    return withSeparator(QStandardPaths::writableLocation(location) + QLatin1Char('/') + QLatin1String(APP_FOLDER))
        .toStdString();
}

}  // namespace

GamePaths findGamePaths(const QString& dataDirOption) {
    if (!dataDirOption.isEmpty()) {
        // As it always was: everything is read and written there.
        const std::string dir = withSeparator(dataDirOption).toStdString();
        return GamePaths{dir, dir, dir, "given by --data-dir"};
    }
    const QString own = withSeparator(QCoreApplication::applicationDirPath());
    const std::string tableHome = playerFolder(QStandardPaths::GenericDataLocation);
    const std::string optionsHome = playerFolder(QStandardPaths::GenericConfigLocation);
    if (holdsLevels(own)) {
        if (writableFolder(own)) {
            const std::string dir = own.toStdString();
            return GamePaths{dir, dir, dir, "the program's own folder (portable: everything stays there)"};
        }
        return GamePaths{own.toStdString(), tableHome, optionsHome,
                         "the program's own folder (read-only: the player's files go to the XDG folders)"};
    }
    const QString installed = withSeparator(QDir::cleanPath(own + QStringLiteral("../share/") + QLatin1String(APP_FOLDER)));
    if (holdsLevels(installed)) {
        return GamePaths{installed.toStdString(), tableHome, optionsHome, "../share/skurrow beside the program"};
    }
    const QString xdg = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                               QLatin1String(APP_FOLDER) + QLatin1Char('/') + QLatin1String(LEVEL_FILE));
    if (!xdg.isEmpty()) {
        return GamePaths{withSeparator(QFileInfo(xdg).absolutePath()).toStdString(), tableHome, optionsHome,
                         "the XDG data folders"};
    }
    // Nowhere: the program's own folder, where the missing library is then
    // reported as it always was.
    return GamePaths{own.toStdString(), tableHome, optionsHome, "not found: no level.lvl in any of the folders"};
}

bool makePlayerFolders(const GamePaths& paths) {
    bool made = true;
    for (const std::string& folder : {paths.scores, paths.options}) {
        made = QDir().mkpath(QString::fromStdString(folder)) && made;
    }
    return made;
}

std::string describePaths(const GamePaths& paths) {
    return "data:    " + paths.data + "  (" + paths.why + ")\n" + "scores:  " + paths.scores + "skurrow.dat\n" +
           "options: " + paths.options + "skurrow.opt\n" + "saved:   " + paths.scores + "skurrow.sav\n";
}

}  // namespace sk
