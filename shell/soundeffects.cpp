// The sound effects module: Qt Multimedia's effects behind the table of
// soundeffects.h. Built as a module of its own, loaded by the program at run
// time and never linked into it.
#include "shell/soundeffects.h"

#include <QFile>
#include <QSoundEffect>
#include <QUrl>
#include <QWaveDecoder>

namespace sk {

namespace {

// Far above any sound of the game (a few hundred kilobytes at most); a
// larger file is refused rather than read whole into memory.
constexpr qint64 LARGEST_SOUND_FILE = 16 * 1024 * 1024;

// Whether Qt's own reader of the format opens the file: the effect reads its
// samples with that reader, and a file it cannot read (garbage, a header cut
// short, samples missing) would leave the effect loading for ever instead of
// failing. The reader looks at the header and the file's size, so the
// samples are read only once, by the effect.
bool playableWave(QFile& file) {
    if (file.size() > LARGEST_SOUND_FILE) {
        return false;
    }
    QWaveDecoder decoder(&file);
    return decoder.open(QIODevice::ReadOnly) && decoder.audioFormat().isValid();
}

QSoundEffect* openEffect(const char* path) {
    const QString name = QString::fromUtf8(path);
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly) || !playableWave(file)) {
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
