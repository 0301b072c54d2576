/*
 * Builds the two paths a module is tried at, the program's own folder first, and words the message
 * for when neither gives one.
 */
#include "shell/modules.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace sk {

ModulePlaces modulePlaces(const char* fileName) {
    const QString programDir = QCoreApplication::applicationDirPath();
    const QString name = QString::fromUtf8(fileName);
    // From /usr/bin, cleanPath makes the second /usr/lib/skurrow/ plus the name.
    return {programDir + QLatin1Char('/') + name,
            QDir::cleanPath(programDir + QStringLiteral("/../lib/skurrow/") + name)};
}

void reportMissingModule(const char* what, const ModulePlaces& places) {
    std::fprintf(stderr, "skurrow: no %s: cannot load %s or %s\n", what, qPrintable(places[0]), qPrintable(places[1]));
}

}  // namespace sk
