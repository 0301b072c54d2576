#include "shell/qtservices.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QMessageBox>
#include <QThread>

#include <cstdio>
#include <string_view>

#include "shell/dialogs.h"
#include "shell/game.h"
#include "shell/soundeffects.h"
#include "world/sound.h"

namespace sk {

namespace {

// Short enough that a wait for the next millisecond target stays exact.
constexpr unsigned long PAUSE_MS = 2;

}  // namespace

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
    return static_cast<uint32_t>(clock_.elapsed());
}

void QtServices::pauseBriefly() {
    // The level-end box is drawn on the client surface step by step; the
    // window shows each step as it comes.
    if (owner_ != nullptr) {
        owner_->update();
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QThread::msleep(PAUSE_MS);
}

const SoundEffectsModule* QtServices::soundModule() {
    if (!moduleLookedFor_) {
        moduleLookedFor_ = true;
        const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/" SKURROW_SOUND_MODULE);
        const auto entry = reinterpret_cast<SoundEffectsEntry>(QLibrary::resolve(path, SOUND_EFFECTS_ENTRY));
        module_ = entry != nullptr ? entry() : nullptr;
        if (module_ == nullptr) {
            std::fprintf(stderr, "skurrow: no sound: cannot load %s\n", qPrintable(path));
        }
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
        const QString path = QString::fromStdString(game_->programDirectory) + QString::fromUtf8(fileName);
        if (QFileInfo(path).isFile() && soundModule() != nullptr) {
            effect = module_->open(path.toUtf8().constData());  // the module reads it as UTF-8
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
    if (buttons == MessageButtons::Ok) {
        return MessageAnswer::Ok;
    }
    return answer == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

void QtServices::runDialog(Dialog dialog) {
    switch (dialog) {
    case Dialog::About:
        runAboutDialog(owner_);
        break;
    case Dialog::Instructions:
        runInstructionsDialog(owner_);
        break;
    case Dialog::Lose:
        runLoseDialog(owner_);
        break;
    case Dialog::Name:
        if (game_ != nullptr) {
            runNameDialog(owner_, game_->scores, game_->world.state);
        }
        break;
    }
}

}  // namespace sk
