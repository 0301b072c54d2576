#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

namespace sk {

// Only regular files are read or replaced. Opening a FIFO to read waits for
// a writer that may never come, and a device would be read as if it were
// the file; QSaveFile would put its new file in place of a FIFO or a device,
// even at the far end of a symbolic link.

int64_t readFileStart(const std::string& path, uint8_t* buffer, int64_t capacity) {
    const QString name = QString::fromStdString(path);
    if (!QFileInfo(name).isFile()) {
        return -1;
    }
    QFile file(name);
    // The file could have been swapped for a device since it was looked at.
    if (!file.open(QIODevice::ReadOnly) || file.isSequential()) {
        return -1;
    }
    int64_t total = 0;
    while (total < capacity) {
        const qint64 got = file.read(reinterpret_cast<char*>(buffer) + total, capacity - total);
        if (got <= 0) {
            break;
        }
        total += got;
    }
    return total;
}

bool writeFileWhole(const std::string& path, const uint8_t* bytes, int64_t size) {
    const QString name = QString::fromStdString(path);
    const QFileInfo target(name);
    if (target.exists() && !target.isFile()) {
        return false;
    }
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // commit() ignores a failure of its own final flush and would put an
    // empty file in place, so the bytes are flushed and checked first.
    if (file.write(reinterpret_cast<const char*>(bytes), size) != size || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

PathKind pathKind(const std::string& path) {
    const QFileInfo info(QString::fromStdString(path));
    if (!info.exists()) {
        return PathKind::Missing;
    }
    return info.isFile() ? PathKind::File : PathKind::Other;
}

std::string setFileAside(const std::string& path) {
    const QString name = QString::fromStdString(path);
    if (!QFileInfo(name).isFile()) {
        return {};
    }
    for (int32_t n = 1; n < 1000; ++n) {
        const QString aside = name + (n == 1 ? QStringLiteral(".damaged") : QStringLiteral(".damaged-%1").arg(n));
        if (QFileInfo::exists(aside) || QFileInfo(aside).isSymLink()) {
            continue;
        }
        return QFile::rename(name, aside) ? aside.toStdString() : std::string{};
    }
    return {};
}

bool removeFile(const std::string& path) {
    const QString name = QString::fromStdString(path);
    return QFileInfo(name).isFile() && QFile::remove(name);
}

int32_t removeInterruptedSaves(const std::string& path) {
    const QFileInfo target(QString::fromStdString(path));
    const QString prefix = target.fileName() + QLatin1Char('.');
    constexpr int SUFFIX_LENGTH = 6;
    QDir folder = target.dir();
    const QStringList names = folder.entryList({prefix + QString(SUFFIX_LENGTH, QLatin1Char('?'))},
                                               QDir::Files | QDir::Hidden | QDir::System);
    int32_t removed = 0;
    for (const QString& name : names) {
        bool temporary = true;
        for (const QChar c : QStringView(name).sliced(prefix.size())) {
            temporary = temporary && c.unicode() < 128 && c.isLetterOrNumber();
        }
        const QFileInfo found(folder.filePath(name));
        if (temporary && found.isFile() && !found.isSymLink() && folder.remove(name)) {
            ++removed;
        }
    }
    return removed;
}

}  // namespace sk
