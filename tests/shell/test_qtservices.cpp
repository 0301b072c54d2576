// The window's sounds: read all at once ahead of play, each sound file of
// the program directory once, and whatever cannot be read stays silent.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <unistd.h>

#include <cstdio>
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

// What this process writes to standard error while it lives, the module's
// lines among it.
class StderrCapture {
public:
    StderrCapture() {
        if (!file_.open()) {
            ADD_FAILURE() << "no temporary file for standard error";
            return;
        }
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        dup2(file_.handle(), STDERR_FILENO);
    }
    ~StderrCapture() { restore(); }

    QStringList lines() {
        restore();
        file_.seek(0);
        return QString::fromUtf8(file_.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    void restore() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            saved_ = -1;
        }
    }

    QTemporaryFile file_;
    int saved_ = -1;
};

// The game's bomb with another format written into its header (the fmt
// chunk's body starts at byte 20 of our files), the sizes kept consistent.
QByteArray bombAs(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits) {
    QByteArray bytes = realSound(SOUND_BOMB);
    const auto put = [&bytes](int at, uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes[at + i] = static_cast<char>(value >> (8 * i));
        }
    };
    const uint32_t align = channels * bits / 8u;
    put(20, format, 2);
    put(22, channels, 2);
    put(24, rate, 4);
    put(28, rate * align, 4);
    put(32, align, 2);
    put(34, bits, 2);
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
        {SOUND_SEX, bomb.left(44), false},      // the header alone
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

TEST_F(SoundsTest, SoundsNoOutputTakesAreRefusedWithALineEach) {
    // Qt's reader of WAV files opens all of these; an audio output given
    // the first one divides by zero.
    const struct {
        const char* fileName;
        QByteArray bytes;
        const char* problem;
    } cases[] = {
        {SOUND_PUT_DOWN, bombAs(1, 1, 10, 16), "sample rate 10 Hz is outside 8000..96000"},
        {SOUND_GAS, bombAs(1, 1, 4000, 8), "sample rate 4000 Hz is outside 8000..96000"},
        {SOUND_DEATH, bombAs(1, 1, 22050, 24), "24 bits per sample, not 8 or 16"},
        {SOUND_CHOKE, bombAs(1, 4, 22050, 16), "4 channels, not 1 or 2"},
        {SOUND_SEX, bombAs(3, 1, 22050, 32), "format 3 is not PCM (1)"},
    };
    for (const auto& c : cases) {
        write(c.fileName, c.bytes);
    }
    write(SOUND_BOMB, realSound(SOUND_BOMB));
    startServices();
    StderrCapture errors;
    services->preloadSounds();
    services->playSound(SOUND_PUT_DOWN);
    EXPECT_EQ(services->currentSound(), nullptr);
    const QStringList lines = errors.lines().filter(QStringLiteral("skurrow:"));

    EXPECT_EQ(services->loadedSoundCount(), 1);
    EXPECT_EQ(lines.size(), static_cast<qsizetype>(std::size(cases))) << lines.join('\n').toStdString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        const QString expected = QStringLiteral("skurrow: no sound from %1: %2")
                                     .arg(folder.filePath(QString::fromLatin1(c.fileName)), QLatin1String(c.problem));
        EXPECT_EQ(lines.count(expected), 1) << lines.join('\n').toStdString();
    }
}

}  // namespace
}  // namespace sk
