#include "platform/files.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

namespace sk {

int64_t readFileStart(const std::string& path, uint8_t* buffer, int64_t capacity) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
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
    QSaveFile file(QString::fromStdString(path));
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

}  // namespace sk
