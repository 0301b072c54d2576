// The sound effects module: Qt Multimedia's effects behind the table of
// soundeffects.h. Built as a module of its own, loaded by the program at run
// time and never linked into it.
#include "shell/soundeffects.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSoundEffect>
#include <QString>
#include <QTemporaryFile>
#include <QUrl>
#include <QWaveDecoder>

#include <cstdio>
#include <string>

#include "platform/files.h"
#include "shell/wavecheck.h"

namespace sk {

namespace {

// Far above any sound of the game (a few hundred kilobytes at most); a
// larger file is refused rather than read whole into memory.
constexpr int64_t LARGEST_SOUND_FILE = 16 * 1024 * 1024;

// Why a sound file would not play, or an empty string. The bytes must pass
// our own check (checkWave: a format every audio output takes, chunks that
// stay inside the file), and Qt's reader of the format must open them too:
// the effect reads its samples with that reader, and a file it cannot read
// would leave the effect loading for ever instead of failing.
QString unplayableBecause(const std::string& bytes) {
    const WaveCheck check = checkWave(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (!check.playable) {
        return QString::fromStdString(check.problem);
    }
    QByteArray copy(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QWaveDecoder decoder(&buffer);
    if (!decoder.open(QIODevice::ReadOnly) || !decoder.audioFormat().isValid()) {
        return QStringLiteral("Qt's reader of WAV files refuses it");
    }
    return {};
}

// Why the file at `path` would not play, with its bytes read into `bytes`.
QString problemOf(const char* path, std::string& bytes) {
    switch (readWholeFile(path, LARGEST_SOUND_FILE, bytes)) {
    case ReadOutcome::Read:
        return unplayableBecause(bytes);
    case ReadOutcome::TooLong:
        return QStringLiteral("larger than %1 bytes").arg(LARGEST_SOUND_FILE);
    case ReadOutcome::NotRegular:
        return QStringLiteral("not a regular file");
    case ReadOutcome::Missing:
    case ReadOutcome::Unreadable:
        break;
    }
    return QStringLiteral("cannot be read");
}

// Qt Multimedia says that there is no audio device once for every effect,
// and its PulseAudio backend adds a line of its own when no sound server
// answers. The player needs to hear it once: those lines become one of ours
// and every other message goes on as before.
QtMessageHandler previousHandler = nullptr;
bool toldNoDevice = false;

bool saysNoAudioDevice(const QString& message) {
    return message.contains(QLatin1String("No audio device detected")) ||
           message.startsWith(QLatin1String("PulseAudioService:"));
}

void filterMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (saysNoAudioDevice(message)) {
        if (!toldNoDevice) {
            toldNoDevice = true;
            std::fputs("skurrow: no sound: no audio device found\n", stderr);
        }
        return;
    }
    if (previousHandler != nullptr) {
        previousHandler(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
}

void filterAudioMessages() {
    static const bool installed = [] {
        previousHandler = qInstallMessageHandler(filterMessage);
        return true;
    }();
    (void)installed;
}

// Null for a file that would not play, with one line saying why: the game
// goes on without that sound.
QSoundEffect* openEffect(const char* path) {
    filterAudioMessages();
    std::string bytes;
    const QString problem = problemOf(path, bytes);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "skurrow: no sound from %s: %s\n", path, qPrintable(problem));
        return nullptr;
    }
    auto* effect = new QSoundEffect;
    const QString name = QFile::decodeName(path);
    if (QFile::encodeName(name) == QByteArrayView(path)) {
        effect->setSource(QUrl::fromLocalFile(name));
        return effect;
    }
    // A name Qt cannot carry whole (bytes that are no UTF-8): the effect
    // reads the bytes checked above from a copy of its own, which goes with it.
    auto* copy = new QTemporaryFile(QDir::tempPath() + QStringLiteral("/skurrow-sound-XXXXXX.wav"), effect);
    const auto size = static_cast<qint64>(bytes.size());
    if (!copy->open() || copy->write(bytes.data(), size) != size || !copy->flush()) {
        std::fprintf(stderr, "skurrow: no sound from %s: no room for a copy Qt can read\n", path);
        delete effect;
        return nullptr;
    }
    effect->setSource(QUrl::fromLocalFile(copy->fileName()));
    return effect;
}

bool effectReady(const QSoundEffect* effect) {
    return effect->status() == QSoundEffect::Ready;
}

void playEffect(QSoundEffect* effect) {
    effect->play();
}

void stopEffect(QSoundEffect* effect) {
    effect->stop();
}

void closeEffect(QSoundEffect* effect) {
    delete effect;
}

constexpr SoundEffectsModule MODULE = {openEffect, effectReady, playEffect, stopEffect, closeEffect};

}  // namespace

}  // namespace sk

extern "C" Q_DECL_EXPORT const sk::SoundEffectsModule* skurrowSoundEffects() {
    return &sk::MODULE;
}
