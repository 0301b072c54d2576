// The sound effects module: Qt Multimedia's effects behind the table of
// soundeffects.h. Built as a module of its own, loaded by the program at run
// time and never linked into it.
#include "shell/soundeffects.h"

#include <QFile>
#include <QSoundEffect>
#include <QString>
#include <QUrl>
#include <QWaveDecoder>

#include <cstdio>

#include "shell/wavecheck.h"

namespace sk {

namespace {

// Far above any sound of the game (a few hundred kilobytes at most); a
// larger file is refused rather than read whole into memory.
constexpr qint64 LARGEST_SOUND_FILE = 16 * 1024 * 1024;

// Why a sound file would not play, or an empty string. The bytes must pass
// our own check (checkWave: a format every audio output takes, chunks that
// stay inside the file), and Qt's reader of the format must open them too:
// the effect reads its samples with that reader, and a file it cannot read
// would leave the effect loading for ever instead of failing.
QString unplayableBecause(QFile& file) {
    if (file.size() > LARGEST_SOUND_FILE) {
        return QStringLiteral("larger than %1 bytes").arg(LARGEST_SOUND_FILE);
    }
    const QByteArray bytes = file.read(LARGEST_SOUND_FILE);
    const WaveCheck check =
        checkWave(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()));
    if (!check.playable) {
        return QString::fromStdString(check.problem);
    }
    if (!file.seek(0)) {
        return QStringLiteral("cannot be read again");
    }
    QWaveDecoder decoder(&file);
    if (!decoder.open(QIODevice::ReadOnly) || !decoder.audioFormat().isValid()) {
        return QStringLiteral("Qt's reader of WAV files refuses it");
    }
    return {};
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
    const QString name = QString::fromUtf8(path);
    QFile file(name);
    const QString problem = file.open(QIODevice::ReadOnly) ? unplayableBecause(file) : QStringLiteral("cannot be read");
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "skurrow: no sound from %s: %s\n", qPrintable(name), qPrintable(problem));
        return nullptr;
    }
    auto* effect = new QSoundEffect;
    effect->setSource(QUrl::fromLocalFile(name));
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
