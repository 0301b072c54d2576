// Level packs through the program's command line: --levels, --export-pack
// and --check-pack, and what a pack game keeps (its own table, save and
// replays).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <cstring>
#include <functional>
#include <string>

#include "support/program_run.h"

namespace {

using sk::test::ProgramRun;
using sk::test::runSkurrow;

// A data folder of its own, so that the tables a run writes are its own.
struct DataFolder {
    QTemporaryDir dir;
    // An ASSERT macro cannot be used in a constructor, so a failed copy is recorded and the test
    // runs on without that file.
    DataFolder() {
        EXPECT_TRUE(dir.isValid());
        for (const char* name : {"level1.bmp", "level2.bmp", "level3.bmp", "level4.bmp", "level.lvl"}) {
            EXPECT_TRUE(QFile::copy(QStringLiteral(SKURROW_BIN_DIR "/") + name, dir.filePath(name))) << name;
        }
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // Sorted by name, so that two listings taken at different times can be compared directly.
    // Folders and hidden files are not in it.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }
    QByteArray read(const QString& name) const {
        QFile file(path(name));
        // A file that cannot be opened reads as empty, so a caller to whom the difference matters
        // must check for the file itself.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Replaces a file that is already there. The QFile closes at the end of the function, so a
    // program started afterwards sees all the bytes.
    void write(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A pack text of rows: a header and each maze under its title.
QByteArray packOf(const QList<QStringList>& mazes) {
    QByteArray text = "skurrow level pack 1\nname: Test\nauthor: Tests\n";
    int number = 0;
    for (const QStringList& rows : mazes) {
        text += "\nmaze: Maze " + QByteArray::number(++number) + "\n";
        for (const QString& row : rows) {
            text += row.toUtf8() + "\n";
        }
    }
    return text;
}

// A ringed room filled with `inside` (one kind of cell), with floor at its
// top-left corner.
QStringList roomOf(QChar inside) {
    QStringList rows;
    for (int row = 0; row < 32; ++row) {
        rows << ((row == 0 || row == 31) ? QString(32, '#') : "#" + QString(30, inside) + "#");
    }
    // Set after the filling, so that a room of '=' still has one floor cell, and a room of '.' is
    // unchanged.
    rows[1][1] = '.';
    return rows;
}

// The first maze of the shipped pack alone: Grass 1, played as level 1,
// but the mazes in play are not the shipped forty.
QStringList firstShippedMaze() {
    const QStringList lines =
        QString::fromUtf8(fileBytes(QStringLiteral(SKURROW_BUILD_DIR "/data/shipped.pack"))).split(QLatin1Char('\n'));
    // Searching a list with a pattern needs the whole line to match, so this finds the first title
    // line and not a line that mentions a maze somewhere.
    const int title = lines.indexOf(QRegularExpression(QStringLiteral("maze: .*")));
    EXPECT_GE(title, 0);
    // The title itself is left out, since packOf writes one of its own above the rows.
    return lines.mid(title + 1, 32);
}

// Gives the name when exactly one pack table is there, and an empty string for none or for
// several. skurrow.dat does not fit the pattern, as it has no hyphen and no digits.
QString tableNamed(const DataFolder& data) {
    const QStringList tables = data.files().filter(QRegularExpression(QStringLiteral("^skurrow-[0-9a-f]{16}\\.dat$")));
    return tables.size() == 1 ? tables[0] : QString();
}

TEST(LevelPackRuns, TheExportedShippedMazesPlayAsLevelLvlDoes) {
    DataFolder data;
    const QString exported = data.path(QStringLiteral("shipped.pack"));
    // Without --levels the export takes its mazes from the folder's level.lvl, which makes the
    // file comparable with it.
    const ProgramRun written = runSkurrow({"--data-dir", data.dir.path(), "--export-pack", exported});
    ASSERT_EQ(written.exitCode, 0) << written.errors.toStdString();
    ASSERT_TRUE(data.read(QStringLiteral("shipped.pack")).startsWith("skurrow level pack 1\n"));

    // Both runs share every argument, the second merely adds --levels, so a difference in the
    // census can come from nothing but the mazes as read from the pack.
    const QStringList game{"--headless", "--data-dir", data.dir.path(), "--seed",    "5",
                           "--ticks",    "2500",       "--census",      "--autoplay"};
    const ProgramRun fromLibrary = runSkurrow(game);
    const ProgramRun fromPack = runSkurrow(game + QStringList{"--levels", exported});
    ASSERT_EQ(fromLibrary.exitCode, 0) << fromLibrary.errors.toStdString();
    ASSERT_EQ(fromPack.exitCode, 0) << fromPack.errors.toStdString();
    ASSERT_EQ(fromPack.lines.size(), fromLibrary.lines.size());
    EXPECT_EQ(fromPack.lines, fromLibrary.lines);
    // Without a cleared level the equal lines would speak for the first maze alone.
    EXPECT_FALSE(fromLibrary.lines.filter(QStringLiteral("cleared ")).isEmpty())
        << "no level was cleared to go on from";

    // The pack holds the shipped mazes: their table stays skurrow.dat.
    EXPECT_EQ(tableNamed(data), QString());

    // Written again from the pack, it is the same file.
    const ProgramRun again =
        runSkurrow({"--data-dir", data.dir.path(), "--levels", exported, "--export-pack", data.path("again.pack")});
    ASSERT_EQ(again.exitCode, 0) << again.errors.toStdString();
    // Reading a pack and writing it again must lose and reorder nothing, down to the byte.
    EXPECT_EQ(data.read(QStringLiteral("again.pack")), data.read(QStringLiteral("shipped.pack")));
}

TEST(LevelPackRuns, DamagedPacksAreRefusedNamingFileMazeAndLine) {
    QStringList noRing = roomOf('.');
    noRing[7][0] = '.';
    QStringList cutOff = roomOf('.');
    cutOff[19].replace(10, 3, "###");
    cutOff[20].replace(10, 3, "#.#");
    cutOff[21].replace(10, 3, "###");
    struct Case {
        const char* name;
        QByteArray text;
        const char* message;  // after the file's name
    };
    const Case cases[] = {
        {"no wall ring", packOf({roomOf('.'), noRing}), ": maze 2, line 47: cell (0, 7) breaks the wall ring"},
        {"unreachable", packOf({cutOff}), ": maze 1, line 26: cell (11, 20) cannot be reached"},
        {"not UTF-8", packOf({roomOf('.')}).replace("name: Test", "name: Te\xFFst"), ": line 2: the line is not UTF-8"},
        {"too long", packOf({roomOf('.')}) + QByteArray(1100 * 1024, ';'), ": maze 1, line 38: the file is longer"},
    };
    for (const Case& c : cases) {
        DataFolder data;
        data.write(QStringLiteral("bad.pack"), c.text);
        const QString pack = data.path(QStringLiteral("bad.pack"));
        // Taken after the bad pack is written, so that the pack belongs to both listings and
        // anything new is the program's doing.
        const QStringList before = data.files();
        // A damaged pack has to be turned down both when it is played and when it is exported,
        // before a table or an output file comes into being.
        for (const QStringList& arguments :
             {QStringList{"--headless", "--ticks", "10", "--census"}, QStringList{"--export-pack", data.path("out")}}) {
            const ProgramRun run = runSkurrow(arguments + QStringList{"--data-dir", data.dir.path(), "--levels", pack});
            EXPECT_EQ(run.exitCode, 2) << c.name;
            EXPECT_TRUE(run.lines.isEmpty()) << c.name;
            EXPECT_TRUE(run.errors.contains("skurrow: " + pack + QString::fromUtf8(c.message)))
                << c.name << ": " << run.errors.toStdString();
            EXPECT_EQ(data.files(), before) << c.name << ": a file was written";
        }
        const ProgramRun check = runSkurrow({"--data-dir", data.dir.path(), "--check-pack", pack});
        EXPECT_EQ(check.exitCode, 2) << c.name;
    }
    const ProgramRun missing = runSkurrow({"--headless", "--levels", "/no/such.pack"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.errors.contains("skurrow: /no/such.pack: cannot be read")) << missing.errors.toStdString();
}

TEST(LevelPackRuns, CheckPackReportsTheMazeThePlayerNeverClears) {
    DataFolder data;
    // A room of tunnels: the rats are out of sight and out of reach, and no
    // object goes down on a tunnel.
    data.write(QStringLiteral("check.pack"), packOf({roomOf('.'), roomOf('=')}));
    const ProgramRun run = runSkurrow({"--data-dir", data.dir.path(), "--check-pack", data.path("check.pack")});
    // Code 1 means that the pack was read but not every maze was cleared. A damaged pack gives 2,
    // as in the test above.
    EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
    // A heading and one line for each of the two mazes.
    ASSERT_EQ(run.lines.size(), 3) << run.lines.join('\n').toStdString();
    EXPECT_TRUE(run.lines[0].contains(QStringLiteral("cleared"))) << run.lines[0].toStdString();
    // The group accepts 1 to 20 and leaves out 0, so the test asks for at least one cleared game
    // without fixing how many the player manages.
    EXPECT_TRUE(
        run.lines[1].contains(QRegularExpression(QStringLiteral("^ +1 +([1-9]|1[0-9]|20)/20 +\\d+ +\\d+ +Maze 1$"))))
        << run.lines[1].toStdString();
    // With 0 of 20 there is no number to give in the next column, and a dash stands in its place.
    EXPECT_TRUE(run.lines[2].contains(QRegularExpression(QStringLiteral("^ +2 +0/20 +- +\\d+ +Maze 2$"))))
        << run.lines[2].toStdString();
    EXPECT_TRUE(run.errors.contains(QStringLiteral("maze 2 was never cleared"))) << run.errors.toStdString();

    data.write(QStringLiteral("open.pack"), packOf({roomOf('.')}));
    EXPECT_EQ(runSkurrow({"--data-dir", data.dir.path(), "--check-pack", data.path("open.pack")}).exitCode, 0);
}

// Goes through the life of a proof: refused while one maze stays uncleared, written for two open
// rooms, played back from the new pack, and found wanting once it is cut.
TEST(LevelPackRuns, CheckPackAddsProofsOnlyWhenEveryMazeWasClearedAndPlaysThemBack) {
    DataFolder data;
    data.write(QStringLiteral("check.pack"), packOf({roomOf('.'), roomOf('=')}));
    const ProgramRun refused = runSkurrow({"--data-dir", data.dir.path(), "--check-pack", data.path("check.pack"),
                                           "--add-proofs", data.path("proved.pack")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.errors.contains(QStringLiteral("proved.pack was not written"))) << refused.errors.toStdString();
    // Maze 1 could have had its proof, but one maze without is enough for the file not to be made
    // at all.
    EXPECT_FALSE(QFile::exists(data.path("proved.pack")));

    data.write(QStringLiteral("open.pack"), packOf({roomOf('.'), roomOf('.')}));
    const ProgramRun proved = runSkurrow({"--data-dir", data.dir.path(), "--check-pack", data.path("open.pack"),
                                          "--add-proofs", data.path("proved.pack")});
    ASSERT_EQ(proved.exitCode, 0) << proved.errors.toStdString();
    const QByteArray withProofs = data.read(QStringLiteral("proved.pack"));
    // One line with a seed for each of the two mazes.
    EXPECT_EQ(withProofs.count("proof: seed "), 2) << withProofs.toStdString();

    const ProgramRun checked = runSkurrow({"--data-dir", data.dir.path(), "--check-pack", data.path("proved.pack")});
    EXPECT_EQ(checked.exitCode, 0) << checked.errors.toStdString();
    for (const char* maze : {"maze 1", "maze 2"}) {
        // Exactly one line per maze reports the playback. Neither the seed nor the tick is fixed,
        // as they depend on how the player fares.
        EXPECT_TRUE(checked.lines
                        .filter(QRegularExpression(
                            QStringLiteral("^%1: its proof \\(seed \\d+\\) clears it at tick \\d+$").arg(maze)))
                        .size() == 1)
            << checked.lines.join('\n').toStdString();
    }

    // A proof cut short no longer clears its maze, and the check says so.
    QByteArray cut = withProofs;
    // Starting one byte past the seed line's own "proof: " makes the search find the next proof
    // line instead of the same one again. The text is cut there, which leaves the seed without
    // that line and what comes after it.
    const qsizetype firstInput = cut.indexOf("proof: ", cut.indexOf("proof: seed ") + 1);
    // Also catches -1, with which the cut would not be made where it is meant.
    ASSERT_GT(firstInput, 0);
    cut.truncate(firstInput);
    data.write(QStringLiteral("cut.pack"), cut);
    const ProgramRun failed = runSkurrow({"--data-dir", data.dir.path(), "--check-pack", data.path("cut.pack")});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.errors.contains(QStringLiteral("maze 1: the rats overrun the maze")))
        << failed.errors.toStdString();

    // Without --check-pack there is nothing to prove, so this is a command line error, code 2, and
    // not a failed check.
    const ProgramRun alone = runSkurrow({"--add-proofs", data.path("x.pack")});
    EXPECT_EQ(alone.exitCode, 2);
    EXPECT_TRUE(alone.errors.contains(QStringLiteral("give it with --check-pack"))) << alone.errors.toStdString();
}

TEST(LevelPackRuns, WhatTheProgramWritesNeverTakesTheGamesOwnFiles) {
    // Each output the command line names, tried on the game's own files
    // and on what is no regular file: refused before anything is opened,
    // the file as it was.
    const QByteArray table(520, '\x01');
    const struct {
        const char* name;
        // The output's name within the data folder.
        const char* target;
        // Puts in place what the output would hit. It does nothing for level.lvl, which DataFolder
        // has already copied, or for the save, which must be refused by its name although no such
        // file exists.
        std::function<void(const DataFolder&)> make;
        const char* problem;
    } targets[] = {
        {"the table", "skurrow.dat", [&](const DataFolder& d) { d.write("skurrow.dat", table); }, "game's own files"},
        {"the levels", "level.lvl", [](const DataFolder&) {}, "game's own files"},
        {"a link to the table", "mine.pack",
         [&](const DataFolder& d) {
             d.write("skurrow.dat", table);
             // A symbolic link with a harmless name: judging by the name given is not enough, the
             // program has to see which file it leads to.
             QFile::link(d.path("skurrow.dat"), d.path("mine.pack"));
         },
         "game's own files"},
        {"a pack's table", "skurrow-0123456789abcdef.dat",
         [&](const DataFolder& d) { d.write("skurrow-0123456789abcdef.dat", table); }, "game's own files"},
        {"a pack's save to come", "skurrow-0123456789abcdef.sav", [](const DataFolder&) {}, "game's own files"},
        {"a FIFO", "pipe",
         [](const DataFolder& d) { ASSERT_EQ(::mkfifo(d.path("pipe").toLocal8Bit().constData(), 0600), 0); },
         "not a regular file"},
        {"a folder", "folder", [](const DataFolder& d) { ASSERT_TRUE(QDir(d.dir.path()).mkdir("folder")); },
         "not a regular file"},
    };
    for (const char* option : {"--record", "--export-pack", "--add-proofs"}) {
        for (const auto& t : targets) {
            SCOPED_TRACE(std::string(option) + " onto " + t.name);
            // A new folder for each pair of option and target, so one case cannot leave anything
            // behind for the next.
            DataFolder data;
            t.make(data);
            // A FIFO is never read here either: it would wait for a writer.
            const auto contents = [&] {
                // Following a link, this reads the table behind it. A name that does not exist
                // gives "not a file" before and after, so a file made by mistake changes the
                // answer.
                return QFileInfo(data.path(t.target)).isFile() ? data.read(t.target) : QByteArray("not a file");
            };
            const QByteArray before = contents();
            data.write("open.pack", packOf({roomOf('.')}));
            QStringList arguments{"--data-dir", data.dir.path(), option, data.path(t.target)};
            // On its own --add-proofs is refused for lack of --check-pack, which also gives code
            // 2. Adding the pack to check lets the run get as far as the target.
            if (QString::fromLatin1(option) == "--add-proofs") {
                arguments << "--check-pack" << data.path("open.pack");
            }
            const ProgramRun run = runSkurrow(arguments, 20000);
            EXPECT_EQ(run.exitCode, 2);
            EXPECT_TRUE(run.errors.contains(QString::fromLatin1(t.problem))) << run.errors.toStdString();
            EXPECT_EQ(contents(), before);
        }
    }
    // A new file, or a pack of the player's own, is written.
    DataFolder data;
    // An existing file that is not one of the game's own may be replaced, so the old text has to
    // be gone afterwards.
    data.write("mine.pack", "an older pack");
    for (const char* target : {"new.pack", "mine.pack"}) {
        EXPECT_EQ(runSkurrow({"--data-dir", data.dir.path(), "--export-pack", data.path(target)}).exitCode, 0);
        EXPECT_TRUE(data.read(target).startsWith("skurrow level pack 1\n")) << target;
    }
}

TEST(LevelPackRuns, APackGamesScoresSavesAndReplaysAreItsOwn) {
    DataFolder data;
    // The same maze as level 0 of the shipped ones, so the script that clears it there works here
    // tick for tick.
    data.write(QStringLiteral("one.pack"), packOf({firstShippedMaze()}));
    const QString pack = data.path(QStringLiteral("one.pack"));
    QFile script(QStringLiteral(SKURROW_SOURCE_DIR "/tests/e2e/scripts/clear_grass.txt"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    data.write(QStringLiteral("script.txt"), script.readAll() + "400 abort\n");
    const ProgramRun run =
        runSkurrow({"--headless", "--set", "0", "--seed", "3", "--census", "--ticks", "420", "--data-dir",
                    data.dir.path(), "--script", data.path("script.txt"), "--levels", pack});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    ASSERT_TRUE(run.lines.contains(QStringLiteral("cleared tick=337 level=0 seconds=37 score=880")));

    // The score went to the pack's table, in the table's layout, and the
    // shipped table was never made.
    const QString table = tableNamed(data);
    // An empty name would mean no pack table or more than one.
    ASSERT_FALSE(table.isEmpty()) << data.files().join(' ').toStdString();
    const QByteArray bytes = data.read(table);
    ASSERT_EQ(bytes.size(), 520);
    int32_t best = 0;
    // The score of the first entry, at offset 48 of its 52 bytes, which is the best one.
    std::memcpy(&best, bytes.constData() + 48, 4);
    EXPECT_EQ(best, 880);
    EXPECT_FALSE(data.files().contains(QStringLiteral("skurrow.dat")));

    // A game saved on the pack goes on only on the pack.
    const QString saved = data.path(QStringLiteral("pack.sav"));
    ASSERT_EQ(runSkurrow({"--headless", "--data-dir", data.dir.path(), "--levels", pack, "--seed", "4", "--ticks", "50",
                          "--save-game", saved})
                  .exitCode,
              0);
    // Without --levels the run plays the shipped mazes, and the save must be refused there instead
    // of going on in the wrong maze.
    const ProgramRun elsewhere =
        runSkurrow({"--headless", "--data-dir", data.dir.path(), "--resume", saved, "--ticks", "5"});
    EXPECT_EQ(elsewhere.exitCode, 2);
    // "skurrow-" is 8 characters long, so mid(8, 16) cuts the 16 hexadecimal digits out of the
    // table's name. The message and the table must name the pack alike.
    EXPECT_TRUE(elsewhere.errors.contains(QStringLiteral("was played on other mazes (level pack ") + table.mid(8, 16)))
        << elsewhere.errors.toStdString();
    EXPECT_EQ(runSkurrow(
                  {"--headless", "--data-dir", data.dir.path(), "--levels", pack, "--resume", saved, "--ticks", "5"})
                  .exitCode,
              0);

    // A replay names the mazes it was played on.
    const QByteArray replay = "# skurrow replay 1\n# seed 7\n# tick-ms 120\n# program 1.0\n# levels " +
                              table.mid(8, 16).toLatin1() + "\n1 start grass\n20 end\n";
    data.write(QStringLiteral("pack.replay"), replay);
    // Kept apart from --levels, so that the same replay is tried first on the shipped mazes and
    // then on its own pack.
    const QStringList watch{"--headless", "--data-dir", data.dir.path(), "--script", data.path("pack.replay")};
    const ProgramRun onShipped = runSkurrow(watch);
    EXPECT_EQ(onShipped.exitCode, 2);
    EXPECT_TRUE(onShipped.errors.contains(QStringLiteral("the replay was recorded on level pack ")))
        << onShipped.errors.toStdString();
    EXPECT_EQ(runSkurrow(watch + QStringList{"--levels", pack}).exitCode, 0);
}

}  // namespace
