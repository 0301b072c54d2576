// The window's sounds: read all at once ahead of play, each sound file of
// the program directory once, and whatever cannot be read stays silent.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>

#include "game/game.h"
#include "shell/qtservices.h"
#include "world/sound.h"

namespace sk {
namespace {

QByteArray realSound(const char* fileName) {
    QFile file(QStringLiteral(SKURROW_BIN_DIR "/") + QString::fromLatin1(fileName));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fileName;
    return file.readAll();
}

// Bytes that no reader takes for a sound, the same on every run.
QByteArray garbage(int size) {
    QByteArray bytes(size, '\0');
    uint32_t state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

struct SoundsTest : testing::Test {
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    void write(const char* fileName, const QByteArray& bytes) {
        QFile file(folder.filePath(QString::fromLatin1(fileName)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    void startServices() {
        services = std::make_unique<QtServices>(1);
        game = std::make_unique<Game>();
        initGame(*game, *services, folder.path().toStdString() + "/");
        services->setGame(game.get());
    }

    // Qt reads the samples in the background; waits until it has read
    // `count` of them.
    bool readyWithin(int32_t count) {
        return QTest::qWaitFor([&] { return services->readySoundCount() == count; }, 20000);
    }

    QTemporaryDir folder;
    std::unique_ptr<QtServices> services;
    std::unique_ptr<Game> game;
};

TEST_F(SoundsTest, PreloadReadsEverySoundFileOnceAndRefusesBadOnes) {
    const QByteArray bomb = realSound(SOUND_BOMB);
    struct Case {
        const char* fileName;
        QByteArray bytes;
        bool plays;
    };
    const Case cases[] = {
        {SOUND_BOMB, bomb, true},
        {SOUND_GAS, bomb + garbage(5000), true},  // trailing bytes after the samples are ignored
        {SOUND_DEATH, garbage(3000), false},
        {SOUND_BIRTH, QByteArray(), false},
        {SOUND_NEW_SEX, QByteArray("RIFF"), false},
        {SOUND_SEX, bomb.left(44), false},     // the header alone
        {SOUND_CHOKE, bomb.left(1000), false},  // samples cut short
    };
    for (const Case& c : cases) {
        write(c.fileName, c.bytes);
    }
    ASSERT_TRUE(QDir(folder.path()).mkdir(QString::fromLatin1(SOUND_POISON)));  // a folder, not a file
    startServices();
    EXPECT_EQ(services->loadedSoundCount(), 0);

    services->preloadSounds();
    EXPECT_EQ(services->loadedSoundCount(), 2);
    EXPECT_TRUE(readyWithin(2));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        services->playSound(c.fileName);
        EXPECT_EQ(services->currentSound() != nullptr, c.plays);
    }
    for (const char* silent : {SOUND_POISON, SOUND_WE_WIN}) {
        services->playSound(silent);
        EXPECT_EQ(services->currentSound(), nullptr) << silent;
    }
    // Play read nothing more, and a second preload reads nothing again.
    services->preloadSounds();
    EXPECT_EQ(services->loadedSoundCount(), 2);
    EXPECT_EQ(services->readySoundCount(), 2);
}

TEST_F(SoundsTest, ASoundPlayedBeforeThePreloadIsReadThenAndKept) {
    for (const char* fileName : SOUND_FILES) {
        write(fileName, realSound(fileName));
    }
    startServices();
    services->playSound(SOUND_VICTORY);
    const QSoundEffect* victory = services->currentSound();
    ASSERT_NE(victory, nullptr);
    EXPECT_EQ(services->loadedSoundCount(), 1);

    services->preloadSounds();
    const auto all = static_cast<int32_t>(std::size(SOUND_FILES));
    EXPECT_EQ(services->loadedSoundCount(), all);
    EXPECT_TRUE(readyWithin(all));
    services->playSound(SOUND_VICTORY);
    EXPECT_EQ(services->currentSound(), victory);
}

}  // namespace
}  // namespace sk
