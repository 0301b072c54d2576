// The headless program driven as a user or a script would drive it.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct ProgramRun {
    int exitCode;
    QStringList lines;  // standard output
    QString errors;     // standard error
};

ProgramRun runSkurrow(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(SKURROW_BIN_DIR "/skurrow"), arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << "skurrow did not finish";
    ProgramRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

TEST(Headless, CensusOfTheFirstTicksOfGrass) {
    const ProgramRun run = runSkurrow({"--headless", "--set", "0", "--seed", "1", "--ticks", "10", "--census"});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    ASSERT_EQ(run.lines.size(), 10);
    for (int i = 0; i < 10; ++i) {
        const QString& line = run.lines[i];
        EXPECT_TRUE(line.startsWith(QStringLiteral("tick=%1 ").arg(i + 1))) << line.toStdString();
        EXPECT_TRUE(line.contains(QStringLiteral("level=0 males=8 females=8 killers=0 score=0")))
            << line.toStdString();
    }
}

TEST(Headless, HellStartsAtLevelThirtyWithTwentyThreeRats) {
    const ProgramRun run = runSkurrow({"--headless", "--set", "3", "--seed", "5", "--ticks", "1", "--census"});
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 1);
    const QStringList fields = run.lines[0].split(QLatin1Char(' '));
    EXPECT_TRUE(fields.contains(QStringLiteral("level=30"))) << run.lines[0].toStdString();
    int rats = 0;
    for (const QString& field : fields) {
        if (field.startsWith(QStringLiteral("males=")) || field.startsWith(QStringLiteral("females="))) {
            rats += field.section(QLatin1Char('='), 1).toInt();
        }
    }
    EXPECT_EQ(rats, 23);
}

TEST(Headless, SameSeedSameGame) {
    const QStringList arguments{"--headless", "--set", "1", "--seed", "42", "--ticks", "200", "--census"};
    EXPECT_EQ(runSkurrow(arguments).lines, runSkurrow(arguments).lines);
}

TEST(Headless, MissingOrShortLevelLibraryEndsWithFailure) {
    QTemporaryDir empty;
    QTemporaryDir shortFile;
    ASSERT_TRUE(empty.isValid() && shortFile.isValid());
    QFile file(shortFile.filePath(QStringLiteral("level.lvl")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(40959, '\1'));
    file.close();
    for (const QTemporaryDir* dir : {&empty, &shortFile}) {
        const ProgramRun run = runSkurrow({"--headless", "--set", "0", "--ticks", "5", "--census", "--data-dir", dir->path()});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.lines.isEmpty());
        EXPECT_TRUE(run.errors.contains(QStringLiteral("Error: Couldn't open level.lvl"))) << run.errors.toStdString();
    }
}

TEST(Headless, BadCommandLinesGetOneLineAndCodeTwo) {
    const QStringList cases[] = {
        {"--headless", "--bogus"},
        {"--headless", "--set", "4"},
        {"--headless", "--set", "x"},
        {"--headless", "--ticks", "-1"},
        {"--headless", "--seed", "99999999999"},
        {"--headless", "stray"},
    };
    for (const QStringList& arguments : cases) {
        const ProgramRun run = runSkurrow(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString();
        const QStringList errorLines = run.errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts).filter("skurrow:");
        EXPECT_EQ(errorLines.size(), 1) << run.errors.toStdString();
    }
}

}  // namespace
