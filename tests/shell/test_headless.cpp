// The headless program driven as a user or a script would drive it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "support/program_run.h"

namespace {

using sk::test::ProgramRun;
using sk::test::runSkurrow;

// With --census the run prints one line per tick, so ten ticks give ten lines. The rats stay at
// eight and eight with no score, as no script or autoplay acts in this run.
TEST(Headless, CensusOfTheFirstTicksOfGrass) {
    const ProgramRun run = runSkurrow({"--headless", "--set", "0", "--seed", "1", "--ticks", "10", "--census"});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // An assertion rather than an expectation, because the loop below indexes ten entries and a
    // shorter list would be read past its end.
    ASSERT_EQ(run.lines.size(), 10);
    for (int i = 0; i < 10; ++i) {
        const QString& line = run.lines[i];
        // Ticks are numbered from 1, so entry 0 must start with "tick=1 ". The blank after the
        // number matters: without it "tick=10" would also pass as tick 1.
        EXPECT_TRUE(line.startsWith(QStringLiteral("tick=%1 ").arg(i + 1))) << line.toStdString();
        EXPECT_TRUE(line.contains(QStringLiteral("level=0 males=8 females=8 killers=0 score=0")))
            << line.toStdString();
    }
}

// The split between males and females is left open here. The test adds the two fields up and fixes
// their sum alone.
TEST(Headless, HellStartsAtLevelThirtyWithTwentyThreeRats) {
    const ProgramRun run = runSkurrow({"--headless", "--set", "3", "--seed", "5", "--ticks", "1", "--census"});
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 1);
    const QStringList fields = run.lines[0].split(QLatin1Char(' '));
    // The line is split into fields first, so this compares a whole field. A substring search for
    // "level=30" would also accept "level=300".
    EXPECT_TRUE(fields.contains(QStringLiteral("level=30"))) << run.lines[0].toStdString();
    int rats = 0;
    for (const QString& field : fields) {
        // Both prefixes are needed: a field such as "females=11" does not start with "males=", so
        // no field is counted twice and neither sex is missed.
        if (field.startsWith(QStringLiteral("males=")) || field.startsWith(QStringLiteral("females="))) {
            // Takes what follows the first '=', so "males=12" adds 12. Text that is no number
            // would add 0 and show up as a wrong sum.
            rats += field.section(QLatin1Char('='), 1).toInt();
        }
    }
    EXPECT_EQ(rats, 23);
}

// Two separate processes get the same arguments, so nothing kept in memory can carry over from one
// run to the other. Every census line of the 200 ticks has to match.
TEST(Headless, SameSeedSameGame) {
    const QStringList arguments{"--headless", "--set", "1", "--seed", "42", "--ticks", "200", "--census"};
    EXPECT_EQ(runSkurrow(arguments).lines, runSkurrow(arguments).lines);
}

// Two ways to have no usable library: `empty` has no level.lvl at all, while the one in
// `shortFile` exists and opens but holds too few bytes. Both must end with the same message.
TEST(Headless, MissingOrShortLevelLibraryEndsWithFailure) {
    QTemporaryDir empty;
    QTemporaryDir shortFile;
    ASSERT_TRUE(empty.isValid() && shortFile.isValid());
    QFile file(shortFile.filePath(QStringLiteral("level.lvl")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(40959, '\1'));
    // The bytes may still sit in QFile's buffer. Closing writes them out before the program, a
    // process of its own, looks at the file.
    file.close();
    // The loop goes over pointers because a QTemporaryDir cannot be copied into the list.
    for (const QTemporaryDir* dir : {&empty, &shortFile}) {
        const ProgramRun run = runSkurrow({"--headless", "--set", "0", "--ticks", "5", "--census", "--data-dir", dir->path()});
        // Code 1 stands for data that cannot be used. A bad command line ends with 2, as the next
        // test checks.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.lines.isEmpty());
        EXPECT_TRUE(run.errors.contains(QStringLiteral("Error: Couldn't open level.lvl"))) << run.errors.toStdString();
    }
}

// The values sit just past a limit or break one rule each. Set 3 is taken elsewhere in these
// tests, so 4 is the first one too many, and 9223372036854775808 is one more than a signed 64-bit
// number holds. "+5" is refused although Qt's own number parsing would read it as 5.
TEST(Headless, BadCommandLinesGetOneLineAndCodeTwo) {
    const QStringList cases[] = {
        {"--headless", "--bogus"},
        {"--headless", "--set", "4"},
        {"--headless", "--set", "x"},
        {"--headless", "--ticks", "-1"},
        {"--headless", "--seed", "99999999999"},
        {"--headless", "--seed", "+5"},
        {"--headless", "--ticks", "9223372036854775808"},
        {"--headless", "--screen", "1x27"},     // a 1 x 1 client
        {"--headless", "--screen", "239x320"},  // the panel's slots need 240 columns
        {"--headless", "--screen", "240x231"},  // and the level end's box more rows
        {"--headless", "stray"},
    };
    for (const QStringList& arguments : cases) {
        const ProgramRun run = runSkurrow(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString();
        // Keeps the lines that carry the program's prefix, so that other output on standard error
        // does not upset the count. Skipping empty parts drops the piece after the last newline.
        const QStringList errorLines = run.errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts).filter("skurrow:");
        EXPECT_EQ(errorLines.size(), 1) << run.errors.toStdString();
    }
}

// The value of a field "name=value" of a census line.
int field(const QString& line, const QString& name) {
    for (const QString& part : line.split(QLatin1Char(' '))) {
        // The '=' belongs to the comparison, so a name that is merely the beginning of a longer
        // one does not match. Matching from the start of the part also keeps "males" from finding
        // "females=8".
        if (part.startsWith(name + QLatin1Char('='))) {
            return part.section(QLatin1Char('='), 1).toInt();
        }
    }
    // The function returns a value, so an ASSERT macro cannot be used in it. The failure is
    // recorded, and the 0 returned below just lets the test go on.
    ADD_FAILURE() << "no " << name.toStdString() << " in " << line.toStdString();
    return 0;
}

// SKURROW_SOURCE_DIR has to be a string literal, since it is joined to the path by literal
// concatenation.
QString scriptPath(const char* name) {
    return QStringLiteral(SKURROW_SOURCE_DIR "/tests/e2e/scripts/") + QLatin1String(name);
}

// Follows the score from one census line to the next and checks each change against the sums a
// single blast can give. Two blasts scored between the same two lines would add up, 10 and 10 to
// 20 for example, and fail, so the script and the seed must keep blasts on separate ticks.
TEST(HeadlessScripts, BombBlastsRaiseTheScoreByChainValues) {
    const ProgramRun run = runSkurrow({"--headless", "--set", "0", "--seed", "3", "--ticks", "300", "--census",
                                       "--script", scriptPath("bomb_blast.txt")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    ASSERT_EQ(run.lines.size(), 300);
    // Each rise is one blast: 10, then 20, 40, 80, 160, 160... more per rat.
    const QList<int> blastTotals{10, 30, 70, 150, 310, 470, 630, 790};
    int score = 0;
    int biggest = 0;
    int placed = 0;
    for (const QString& line : run.lines) {
        const int now = field(line, QStringLiteral("score"));
        if (now != score) {
            // The entries are running sums: three rats give 10 + 20 + 40 = 70, and the last entry,
            // 790, is a blast with eight. A falling score gives a negative difference, which is
            // not in the list and fails as well.
            EXPECT_TRUE(blastTotals.contains(now - score)) << "a rise of " << now - score << ": " << line.toStdString();
            biggest = std::max(biggest, now - score);
            score = now;
        }
        // Keeps the highest value of the field over the run. The last line would not do, as
        // objects may be gone again by then.
        placed = std::max(placed, field(line, QStringLiteral("objects")));
    }
    // One rat gives 10 and two give 10 + 20 = 30, so a best rise of 30 proves that the doubling
    // was exercised.
    EXPECT_GE(biggest, 30) << "no blast caught two rats or more";
    EXPECT_GE(placed, 1);
}

// Finds the "cleared" line among the census lines and compares it with its two neighbours: the
// line before gives the score without the bonus, the line after shows the next level.
TEST(HeadlessScripts, ClearingGrassOneAddsTheBonusAndGoesOn) {
    const ProgramRun run = runSkurrow({"--headless", "--set", "0", "--seed", "3", "--ticks", "400", "--census",
                                       "--script", scriptPath("clear_grass.txt")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QStringList cleared = run.lines.filter(QRegularExpression(QStringLiteral("^cleared ")));
    ASSERT_EQ(cleared.size(), 1) << "level 0 was not cleared";
    const int at = run.lines.indexOf(cleared[0]);
    // The line before is read next, so the cleared line must not be the first. The same check
    // catches -1 from a failed search.
    ASSERT_GT(at, 0);
    const QString& before = run.lines[at - 1];
    EXPECT_EQ(field(before, QStringLiteral("level")), 0);
    EXPECT_EQ(field(before, QStringLiteral("males")) + field(before, QStringLiteral("females")), 0);
    EXPECT_EQ(field(cleared[0], QStringLiteral("level")), 0);
    // The cleared line repeats the tick of the census line before it: the tick is reported first
    // and the end of the level after it.
    EXPECT_EQ(field(cleared[0], QStringLiteral("tick")), field(before, QStringLiteral("tick")));
    // The bonus is 900 - 6 x seconds, counted up in steps of 10.
    const int seconds = field(cleared[0], QStringLiteral("seconds"));
    const int bonus = 900 - 6 * seconds;
    // Counting in tens rounds the bonus up. For 37 seconds it is 900 - 222 = 678, and (678 + 9) /
    // 10 * 10 gives 680 in whole numbers. From 150 seconds on the bonus is zero or less and
    // nothing is added.
    const int counted = bonus > 0 ? (bonus + 9) / 10 * 10 : 0;
    EXPECT_EQ(field(cleared[0], QStringLiteral("score")), field(before, QStringLiteral("score")) + counted);
    // Play goes on with level 1 and its sixteen rats.
    ASSERT_LT(at + 1, run.lines.size());
    const QString& next = run.lines[at + 1];
    EXPECT_EQ(field(next, QStringLiteral("level")), 1);
    EXPECT_EQ(field(next, QStringLiteral("males")) + field(next, QStringLiteral("females")), 16);
    // Objects do not carry over: the new level's first line shows none, whatever was lying about
    // when the old one was cleared.
    EXPECT_EQ(field(next, QStringLiteral("objects")), 0);
}

TEST(HeadlessScripts, BadScriptsAreRefusedWithTheirLine) {
    QTemporaryDir dir;
    const struct {
        const char* text;
        // A fragment that standard error must contain, not the whole message.
        const char* problem;
    } cases[] = {
        {"5 select bomb\n6 jump\n", "line 2"},
        {"0 tap 10 10\n", "line 1"},
        {"3 select dragon\n", "not an object kind"},
        {"3 tap 10\n", "line 1"},
        // A replay whose client has no room for the picture.
        {"# skurrow replay 1\n# seed 1\n# client 640 640 1000\n1 end\n", "cannot hold the picture"},
        {"# skurrow replay 1\n# seed 1\n# client 1 1 0\n1 end\n", "cannot hold the picture"},
    };
    for (const auto& c : cases) {
        QFile file(dir.filePath(QStringLiteral("script.txt")));
        // The same file is used for each case. Truncating it keeps the tail of a longer text from
        // staying behind a shorter one.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.text);
        file.close();
        const ProgramRun run = runSkurrow({"--headless", "--ticks", "5", "--script", file.fileName()});
        EXPECT_EQ(run.exitCode, 2) << c.text;
        EXPECT_TRUE(run.errors.contains(QLatin1String(c.problem))) << run.errors.toStdString();
    }
    // A script that does not exist counts as a bad command line, code 2, unlike a missing level
    // library, which gives 1.
    const ProgramRun missing = runSkurrow({"--headless", "--script", dir.filePath(QStringLiteral("none.txt"))});
    EXPECT_EQ(missing.exitCode, 2);
}

// A replay plays the game it recorded: what would change that game is
// refused by name, in the window as headless, and a replay needs its seed.
// A plain script takes the same options.
TEST(HeadlessScripts, OptionsThatWouldChangeAReplaysGameAreRefusedNamingThem) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The level library alone is enough for the headless runs of this test, so no pictures are
    // copied.
    ASSERT_TRUE(QFile::copy(QStringLiteral(SKURROW_BIN_DIR "/level.lvl"), dir.filePath(QStringLiteral("level.lvl"))));
    // The QFile is closed when the lambda returns, so the text is on disk before a run reads it.
    // The returned path is what the command lines below use.
    const auto write = [&dir](const char* name, const char* text) {
        QFile file(dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    };
    const QString replay = write("game.replay",
                                 "# skurrow replay 1\n# seed 5\n# tick-ms 120\n# client 240 294 26\n"
                                 "1 start grass\n20 end\n");
    const QString unseeded = write("unseeded.replay", "# skurrow replay 1\n# tick-ms 120\n1 start grass\n20 end\n");
    const QString plain = write("plain.txt", "1 select gas\n");
    const QString data = dir.path();
    // The first case gives seed 5, the very seed of the replay, and is refused all the same:
    // naming the option is enough, whatever its value. With two such options one message names
    // both, --seed first even where --autoplay comes first on the command line.
    const struct {
        QStringList arguments;
        const char* said;
    } cases[] = {
        {{"--headless", "--script", replay, "--seed", "5"}, "--seed would change the replayed game"},
        {{"--headless", "--script", replay, "--set", "1"}, "--set would change the replayed game"},
        {{"--headless", "--script", replay, "--level", "3"}, "--level would change the replayed game"},
        {{"--headless", "--script", replay, "--autoplay"}, "--autoplay would change the replayed game"},
        {{"--headless", "--script", replay, "--screen", "240x320"}, "--screen would change the replayed game"},
        {{"--headless", "--script", replay, "--autoplay", "--seed", "1"}, "--seed, --autoplay would change"},
        {{"--replay", replay, "--seed", "9"}, "--seed would change the replayed game"},
        {{"--replay", replay, "--autoplay"}, "--autoplay would change the replayed game"},
        {{"--headless", "--script", unseeded}, "line 3: a replay needs its seed"},
        {{"--replay", unseeded}, "line 3: a replay needs its seed"},
    };
    for (const auto& c : cases) {
        // The data folder is given in each run and is not among the refused options, so it must
        // not appear in the message as one.
        const ProgramRun run = runSkurrow(QStringList{"--data-dir", data} + c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.errors.contains(QLatin1String(c.said))) << run.errors.toStdString();
    }
    // The counterpart: the same kind of options with a script that has no replay header. It must
    // succeed, which shows that the header and not the use of --script brings the refusal.
    const ProgramRun played = runSkurrow({"--data-dir", data, "--headless", "--script", plain, "--seed", "5", "--set",
                                          "1", "--autoplay", "--ticks", "3"});
    EXPECT_EQ(played.exitCode, 0) << played.errors.toStdString();
}

// Time enough for any of the runs below on a busy machine; the faults they
// guard against took minutes, ate all memory or never ended.
constexpr int PROMPT_MS = 15000;

TEST(HeadlessScripts, ScriptsThatAreNoPlainFileOrTooLongAreRefusedAtOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("fifo.txt"));
    // Opening a FIFO to read waits until somebody opens it to write, and nobody does here. A
    // program that opened it without looking at its type first would hang until the time limit.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.txt")));
    // Comment lines, so that only the length can be wrong.
    const qsizetype largest = 4 * 1024 * 1024;
    // Filled with '#' and broken by a newline at offsets 63, 127 and so on, this becomes 65536
    // comment lines of 64 bytes. The last newline falls on the last byte, 4194303.
    QByteArray longest(largest, '#');
    for (qsizetype i = 63; i < largest; i += 64) {
        longest[i] = '\n';
    }
    QFile atLimit(dir.filePath(QStringLiteral("at-limit.txt")));
    ASSERT_TRUE(atLimit.open(QIODevice::WriteOnly));
    // "5 pause\n" is 8 bytes long and takes the place of the first 8, so the length stays exactly
    // at the limit. What is left of the first line still starts with '#' and remains a comment.
    ASSERT_EQ(atLimit.write("5 pause\n" + longest.mid(8)), largest);
    atLimit.close();
    QFile overLimit(dir.filePath(QStringLiteral("over-limit.txt")));
    ASSERT_TRUE(overLimit.open(QIODevice::WriteOnly));
    // One byte over the limit, and that byte starts one more comment line, so the text itself
    // would be valid.
    ASSERT_EQ(overLimit.write(longest + "#"), largest + 1);
    overLimit.close();

    const struct {
        QString path;
        const char* problem;
    } refused[] = {
        {QStringLiteral("/dev/zero"), "the script '/dev/zero' is not a regular file"},
        {fifo, "is not a regular file"},
        {dir.filePath(QStringLiteral("folder.txt")), "is not a regular file"},
        {overLimit.fileName(), "is longer than 4194304 bytes"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path.toStdString());
        // The time limit is part of the test: /dev/zero never ends and the FIFO never begins, so a
        // program that tried to read them would not return in time.
        const ProgramRun run = runSkurrow({"--headless", "--ticks", "5", "--census", "--script", c.path}, PROMPT_MS);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.lines.isEmpty());
        const QStringList errorLines = run.errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_EQ(errorLines.size(), 1) << run.errors.toStdString();
        // value(0) gives an empty string when there is no line, so the checks below fail with a
        // message instead of reading outside the list.
        const QString line = errorLines.value(0);
        EXPECT_TRUE(line.startsWith(QStringLiteral("skurrow: "))) << run.errors.toStdString();
        EXPECT_TRUE(line.contains(c.path)) << run.errors.toStdString();
        EXPECT_TRUE(line.contains(QLatin1String(c.problem))) << run.errors.toStdString();
    }

    // A script of the largest length is played: its pause holds the game
    // from event 5 on.
    const ProgramRun atLimitRun = runSkurrow({"--headless", "--ticks", "8", "--census", "--script", atLimit.fileName()},
                                             PROMPT_MS);
    EXPECT_EQ(atLimitRun.exitCode, 0) << atLimitRun.errors.toStdString();
    // Eight timer events are asked for, but the pause comes before event 5 is played, so events 1
    // to 4 print a census line and the rest print none.
    EXPECT_EQ(atLimitRun.lines.size(), 4);
}

// Copies the level library and the pictures into `dir`, to play from there.
void copyDataFiles(const QTemporaryDir& dir, bool withLevels = true) {
    QStringList names{"level1.bmp", "level2.bmp", "level3.bmp", "level4.bmp"};
    if (withLevels) {
        names << QStringLiteral("level.lvl");
    }
    for (const QString& name : names) {
        // QFile::copy does not overwrite, so the folder must not hold these names yet. A failed
        // assertion leaves this helper only; the calling test goes on.
        ASSERT_TRUE(QFile::copy(QStringLiteral(SKURROW_BIN_DIR "/") + name, dir.filePath(name))) << name.toStdString();
    }
}

TEST(Headless, FifosInPlaceOfDataFilesNeverHoldTheRun) {
    // The level library: refused as if missing.
    QTemporaryDir fifoLevels;
    ASSERT_TRUE(fifoLevels.isValid());
    // Without level.lvl, because mkfifo below fails if the name is already taken.
    copyDataFiles(fifoLevels, false);
    ASSERT_EQ(mkfifo(fifoLevels.filePath(QStringLiteral("level.lvl")).toLocal8Bit().constData(), 0600), 0);
    const ProgramRun refused = runSkurrow({"--headless", "--ticks", "5", "--census", "--data-dir", fifoLevels.path()},
                                          PROMPT_MS);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.lines.isEmpty());
    EXPECT_TRUE(refused.errors.contains(QStringLiteral("Error: Couldn't open level.lvl")))
        << refused.errors.toStdString();

    // The high-score table and the options: the game plays on as without
    // them. The abort ends the game, which reads the table and writes it.
    QTemporaryDir scriptDir;
    ASSERT_TRUE(scriptDir.isValid());
    QFile script(scriptDir.filePath(QStringLiteral("abort.txt")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("5 abort\n");
    script.close();
    // The list ends with --data-dir on purpose: each run appends the path of its own folder as the
    // option's value.
    const QStringList arguments{"--headless", "--set",    "0",        "--seed",          "3",         "--ticks",
                                "10",         "--census", "--script", script.fileName(), "--data-dir"};
    QTemporaryDir plain;
    ASSERT_TRUE(plain.isValid());
    copyDataFiles(plain);
    // The run with ordinary files sets the standard for the runs with a FIFO, so nothing has to be
    // spelled out here except that four ticks come before the abort at event 5.
    const ProgramRun expected = runSkurrow(arguments + QStringList{plain.path()}, PROMPT_MS);
    ASSERT_EQ(expected.exitCode, 0) << expected.errors.toStdString();
    ASSERT_EQ(expected.lines.size(), 4);
    for (const char* name : {"skurrow.dat", "skurrow.opt"}) {
        SCOPED_TRACE(name);
        QTemporaryDir withFifo;
        ASSERT_TRUE(withFifo.isValid());
        copyDataFiles(withFifo);
        const QString fifo = withFifo.filePath(QLatin1String(name));
        ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
        const ProgramRun run = runSkurrow(arguments + QStringList{withFifo.path()}, PROMPT_MS);
        EXPECT_EQ(run.exitCode, expected.exitCode);
        EXPECT_EQ(run.lines, expected.lines);
        // A save that could not take the FIFO's place may be told; nothing
        // said without the file goes missing.
        for (const QString& line : expected.errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            EXPECT_TRUE(run.errors.contains(line))
                << line.toStdString() << " missing from " << run.errors.toStdString();
        }
        // isFile is true for a regular file and false for a FIFO. A save that renamed a finished
        // file over the path would turn it into a regular file, and this notices.
        EXPECT_FALSE(QFileInfo(fifo).isFile()) << "the FIFO was replaced";
    }
}

// A run's standard output, standard error, exit code, last picture and the
// high-score table it left.
struct RunResult {
    ProgramRun run;
    // The bytes of the PNG file, not the decoded picture.
    QByteArray picture;
    // Empty if the run left no skurrow.dat.
    QByteArray table;
};

// Plays `script` (the text of a script) from a fresh copy of the data files.
RunResult playScript(const QByteArray& script, const QStringList& arguments) {
    // The folder is deleted when the function returns, so everything the caller may want is read
    // into the result before that.
    QTemporaryDir dir;
    EXPECT_TRUE(dir.isValid());
    copyDataFiles(dir);
    QFile file(dir.filePath(QStringLiteral("script.txt")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(script);
    file.close();
    const QString picture = dir.filePath(QStringLiteral("last.png"));
    RunResult result;
    // Set and seed are fixed, so two runs differ by their script and the extra arguments alone and
    // can be compared as a whole.
    result.run = runSkurrow(QStringList{"--headless", "--set", "0", "--seed", "3", "--census", "--data-dir", dir.path(),
                                        "--dump-frame", picture, "--script", file.fileName()} +
                                arguments,
                            PROMPT_MS);
    QFile saved(picture);
    EXPECT_TRUE(saved.open(QIODevice::ReadOnly)) << "no picture";
    result.picture = saved.readAll();
    QFile table(dir.filePath(QStringLiteral("skurrow.dat")));
    // No failure if the file cannot be opened: a caller that needs the table checks its size.
    if (table.open(QIODevice::ReadOnly)) {
        result.table = table.readAll();
    }
    return result;
}

// A headless run starts from the table the window would show: without a
// file, the default one, so that a game entered takes its place among the
// ten and not above nine empty rows.
TEST(HeadlessScripts, AGameEnteredTakesItsPlaceInTheTableTheWindowWouldShow) {
    QFile won(QStringLiteral(SKURROW_SOURCE_DIR "/tests/e2e/scripts/clear_grass.txt"));
    ASSERT_TRUE(won.open(QIODevice::ReadOnly));
    // The level is cleared at tick 337, so the abort at event 400 falls into the next level and
    // 420 ticks are enough to reach it. The added text is a line of its own as long as the script
    // file ends with a newline.
    const RunResult result = playScript(won.readAll() + "400 abort\n", {"--ticks", "420"});
    ASSERT_EQ(result.run.exitCode, 0) << result.run.errors.toStdString();
    ASSERT_TRUE(result.run.lines.contains(QStringLiteral("cleared tick=337 level=0 seconds=37 score=880")));
    // Ten entries of 52 bytes each.
    ASSERT_EQ(result.table.size(), 520);
    const auto scoreAt = [&](int entry) {
        int32_t score = 0;
        // The score is the last four bytes of an entry: for entry 9 the offset is 52 * 9 + 48 =
        // 516, which ends exactly at 520. Copying avoids reading an int32_t through a pointer that
        // may be misaligned; the bytes are taken in the machine's own order.
        std::memcpy(&score, result.table.constData() + 52 * entry + 48, 4);
        return score;
    };
    // The new 880 stands first and the default scores from 100 down to 20 follow below it.
    const int32_t expected[] = {880, 100, 90, 80, 70, 60, 50, 40, 30, 20};
    for (int entry = 0; entry < 10; ++entry) {
        EXPECT_EQ(scoreAt(entry), expected[entry]) << entry;
    }
}

void expectSameRun(const RunResult& got, const RunResult& expected) {
    EXPECT_EQ(got.run.exitCode, expected.run.exitCode);
    EXPECT_EQ(got.run.lines, expected.run.lines);
    EXPECT_EQ(got.run.errors, expected.run.errors);
    // Compared inside EXPECT_TRUE so that a failure prints this short message instead of two PNG
    // files. The table is not part of the comparison.
    EXPECT_TRUE(got.picture == expected.picture) << "the last pictures differ";
}

TEST(HeadlessScripts, TimerEventsAfterAnAbortedGameChangeNothingAndTakeNoTime) {
    const QByteArray abortAtFive("2 select gas\n5 abort\n");
    const RunResult expected = playScript(abortAtFive, {"--ticks", "10"});
    ASSERT_EQ(expected.run.exitCode, 0) << expected.run.errors.toStdString();
    ASSERT_EQ(expected.run.lines.size(), 4);
    // Two empty pictures would be equal too, so the reference must have one.
    ASSERT_FALSE(expected.picture.isEmpty());
    // The second number is the largest a signed 64-bit count can hold. Neither run could step
    // through its events one by one within PROMPT_MS, so the program has to see that nothing is
    // left to happen.
    for (const char* ticks : {"1000000000000", "9223372036854775807"}) {
        SCOPED_TRACE(ticks);
        expectSameRun(playScript(abortAtFive, {"--ticks", ticks}), expected);
    }
    // Once the game is over an abort is refused, as the menu greys it, so
    // the game's score is entered once however many abort lines follow and
    // however far apart they are.
    const QByteArray abortTwice("2 select gas\n5 abort\n500000000000 tap 300 300\n900000000000 abort\n");
    // Ten events end long before the second abort line, so this run shows what a single abort
    // gives. The run below, with 1000000000000 events, reaches both the tap and the second abort.
    const RunResult twice = playScript(abortTwice, {"--ticks", "10"});
    const RunResult farApart = playScript(abortTwice, {"--ticks", "1000000000000"});
    EXPECT_EQ(farApart.run.lines, expected.run.lines);
    expectSameRun(farApart, expected);
    // The question appears on standard error each time an abort is put to the player. One
    // occurrence means that the second abort line did not even ask.
    EXPECT_EQ(farApart.run.errors.count(QStringLiteral("Are you sure you want to abort?")), 1)
        << farApart.run.errors.toStdString();
    EXPECT_EQ(twice.run.errors.count(QStringLiteral("Are you sure you want to abort?")), 1);
}

TEST(HeadlessScripts, APausedGameWaitsForItsResumeLineHoweverFar) {
    // Paused before event 3, resumed at event n: the hundred ticks are the
    // same hundred as in a run without a pause.
    const RunResult unpaused = playScript("", {"--ticks", "100"});
    ASSERT_EQ(unpaused.run.exitCode, 0) << unpaused.run.errors.toStdString();
    ASSERT_EQ(unpaused.run.lines.size(), 100);
    // The same word pauses and resumes. Events 3 to 99 pass while paused, 97 in all, so 197 events
    // leave 100 ticks of play.
    const RunResult nearResume = playScript("3 pause\n100 pause\n", {"--ticks", "197"});
    EXPECT_EQ(nearResume.run.lines, unpaused.run.lines);
    // The same sum with a far resume: 100000000097 events less the 99999999997 from event 3 up to
    // the resume leave 100 again. The long wait has to be skipped, as it could not be counted
    // through in time.
    const RunResult farResume = playScript("3 pause\n100000000000 pause\n", {"--ticks", "100000000097"});
    expectSameRun(farResume, nearResume);
    // Without its resume line the run ends at once, after the two ticks.
    const RunResult neverResumed = playScript("3 pause\n", {"--ticks", "1000000000000"});
    EXPECT_EQ(neverResumed.run.lines, unpaused.run.lines.mid(0, 2));
}

}  // namespace
