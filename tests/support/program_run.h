// The real program run as a player or a script would run it: its exit code,
// its standard output as lines and its standard error.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

namespace sk::test {

struct ProgramRun {
    int exitCode;
    QStringList lines;  // standard output
    QString errors;     // standard error
};

// A run that has not ended after `waitMs` is a failure (and is killed).
inline ProgramRun runSkurrow(const QStringList& arguments, int waitMs = 120000) {
    QProcess process;
    process.start(QStringLiteral(SKURROW_BIN_DIR "/skurrow"), arguments);
    EXPECT_TRUE(process.waitForFinished(waitMs)) << "skurrow did not finish: " << arguments.join(' ').toStdString();
    ProgramRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

}  // namespace sk::test
