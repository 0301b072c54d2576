/*
 * Keeps one sound effect per file name and plays them one at a time, and shows the game's message
 * boxes. Playing and preloading both go through soundFor, which loads the sound module on first
 * need and stores the outcome, null included, in sounds_. An effect that is not null came from
 * module_, so code holding one uses module_ without checking it. setGame has to come before the
 * first sound, because a null stored without a game is kept as well.
 */
#include "shell/qtservices.h"

#include <QMessageBox>

#include <string_view>

#include "game/game.h"
#include "platform/files.h"
#include "shell/modules.h"
#include "shell/soundeffects.h"
#include "world/sound.h"

namespace sk {

QtServices::QtServices(uint32_t seed) : random_(seed) {
    clock_.start();
}

QtServices::~QtServices() {
    for (const auto& [name, effect] : sounds_) {
        if (effect != nullptr) {
            module_->close(effect);
        }
    }
}

uint32_t QtServices::tickCount() {
    // The 64-bit count is cut to 32 bits, so it starts again from 0 after 2^32 ms, about 49.7
    // days.
    return static_cast<uint32_t>(clock_.elapsed());
}

const SoundEffectsModule* QtServices::soundModule() {
    if (!moduleLookedFor_) {
        // Set before the load, so a module that failed to load is not tried again at each new
        // sound.
        moduleLookedFor_ = true;
        module_ = loadModule<SoundEffectsModule>(SKURROW_SOUND_MODULE, SOUND_EFFECTS_ENTRY, "sound");
    }
    return module_;
}

QSoundEffect* QtServices::soundFor(const char* fileName) {
    const std::string_view name(fileName);
    const auto found = sounds_.find(name);
    if (found != sounds_.end()) {
        return found->second;
    }
    QSoundEffect* effect = nullptr;
    if (game_ != nullptr) {
        // A missing sound is silent; what is there but no regular file is
        // never opened.
        const std::string path = game_->programDirectory + fileName;
        // The file is checked first, so a missing sound does not cause the module to be loaded.
        if (pathKind(path) == PathKind::File && soundModule() != nullptr) {
            effect = module_->open(path.c_str());
        }
    }
    return sounds_.emplace(std::string(name), effect).first->second;
}

void QtServices::preloadSounds() {
    for (const char* fileName : SOUND_FILES) {
        soundFor(fileName);
    }
}

void QtServices::playSound(const char* fileName) {
    QSoundEffect* effect = soundFor(fileName);
    // The last sound stops even when the new one is missing; the same sound played again starts
    // over.
    if (playing_ != nullptr) {
        module_->stop(playing_);
    }
    playing_ = effect;
    if (effect != nullptr) {
        module_->play(effect);
    }
}

int32_t QtServices::loadedSoundCount() const {
    int32_t count = 0;
    for (const auto& [name, effect] : sounds_) {
        if (effect != nullptr) {
            ++count;
        }
    }
    return count;
}

int32_t QtServices::readySoundCount() const {
    int32_t count = 0;
    for (const auto& [name, effect] : sounds_) {
        if (effect != nullptr && module_->ready(effect)) {
            ++count;
        }
    }
    return count;
}

MessageAnswer QtServices::messageBox(const char* text, const char* caption, MessageButtons buttons,
                                     MessageIcon icon) {
    QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
    if (icon == MessageIcon::Exclamation) {
        boxIcon = QMessageBox::Warning;
    } else if (icon == MessageIcon::Question) {
        boxIcon = QMessageBox::Question;
    }
    const QMessageBox::StandardButtons choices =
        buttons == MessageButtons::YesNo ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok;
    QMessageBox box(boxIcon, QString::fromUtf8(caption), QString::fromUtf8(text), choices, owner_);
    box.setDefaultButton(buttons == MessageButtons::YesNo ? QMessageBox::Yes : QMessageBox::Ok);
    const int answer = box.exec();
    // With Yes and No, whatever is not Yes, such as a closed box, counts as No.
    if (buttons == MessageButtons::Ok) {
        return MessageAnswer::Ok;
    }
    return answer == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

}  // namespace sk
