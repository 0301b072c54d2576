#include "shell/qtservices.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>

#include <string_view>

#include "shell/dialogs.h"
#include "shell/game.h"

namespace sk {

namespace {

// Short enough that a wait for the next millisecond target stays exact.
constexpr unsigned long PAUSE_MS = 2;

}  // namespace

QtServices::QtServices(uint32_t seed) : random_(seed) {
    clock_.start();
}

QtServices::~QtServices() = default;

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

QSoundEffect* QtServices::soundFor(const char* fileName) {
    const std::string_view name(fileName);
    const auto found = sounds_.find(name);
    if (found != sounds_.end()) {
        return found->second.get();
    }
    std::unique_ptr<QSoundEffect> effect;
    if (game_ != nullptr) {
        const QString path = QString::fromStdString(game_->programDirectory) + QString::fromUtf8(fileName);
        if (QFileInfo(path).isFile()) {
            effect = std::make_unique<QSoundEffect>();
            effect->setSource(QUrl::fromLocalFile(path));
        }
    }
    return sounds_.emplace(std::string(name), std::move(effect)).first->second.get();
}

void QtServices::playSound(const char* fileName) {
    QSoundEffect* effect = soundFor(fileName);
    if (playing_ != nullptr) {
        playing_->stop();
    }
    playing_ = effect;
    if (effect != nullptr) {
        effect->play();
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
