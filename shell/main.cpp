/*
 * Turns the command line into one job: help, version, the paths report, a level pack tool, a
 * headless run, the maze editor or the game window. main has Qt parse the line, reads option
 * values again as raw bytes for file names, and then tests the options in a fixed order, so that
 * later branches can count on the refusals made above them. The chosen job gets an application
 * object of the kind it needs and supplies the exit code. The helpers that read numbers, sizes,
 * scripts and folders end the program with code 2 on a bad value, so main uses their results
 * unchecked.
 */
#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSize>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "game/game.h"
#include "game/run_options.h"
#include "platform/files.h"
#include "platform/startup.h"
#include "shell/editor_window.h"
#include "shell/headless.h"
#include "shell/packtools.h"
#include "shell/paths.h"
#include "shell/recorder.h"
#include "shell/window.h"

namespace {

// The value of each option as the command line holds it, in bytes: a
// file name is handed to the system as given, which the parser's text
// (decoded, with whatever is no UTF-8 replaced) would not do. The parser
// has already checked the line; the last value of an option counts, as it
// does for the parser.
std::map<QString, std::string> rawValues(int argc, char** argv, const QList<QCommandLineOption>& options) {
    std::map<QString, std::string> values;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        // As for the parser, a lone -- ends the options; what follows is no option even if it
        // looks like one.
        if (argument == "--") {
            break;
        }
        for (const QCommandLineOption& option : options) {
            // An option without a value name is a plain switch. It has no value to store, and
            // taking the next argument for it would swallow an option.
            if (option.valueName().isEmpty()) {
                continue;
            }
            for (const QString& name : option.names()) {
                const std::string flag = "--" + name.toStdString();
                // Both spellings are taken. For "--seed 7" the next argument is stored and skipped
                // by ++i, so a value that itself begins with -- is not read again as an option.
                // For "--seed=7" the flag has 6 characters and the value starts at position 7.
                if (argument == flag && i + 1 < argc) {
                    values[option.names().constFirst()] = argv[++i];
                } else if (argument.starts_with(flag + "=")) {
                    // The key is the option's first name, whichever name was typed, because
                    // rawValue looks it up by that name.
                    values[option.names().constFirst()] = std::string(argument.substr(flag.size() + 1));
                }
            }
        }
    }
    return values;
}

// Usage errors share exit code 2. Callers depend on this not returning: the failing cases in
// scriptOf have no break, and checks in main go straight on to the next line.
[[noreturn]] void failUsage(const QString& message) {
    std::fprintf(stderr, "skurrow: %s\n", qPrintable(message));
    std::exit(2);
}

// Reads a whole-number option as both front ends read it; a bad value ends
// the program.
std::optional<qint64> numberOption(const QCommandLineParser& parser, const sk::NumberOption& option) {
    const QString name = QString::fromLatin1(option.name);
    if (!parser.isSet(name)) {
        // An absent option stays apart from a given one, so each caller can choose its own default
        // with value_or, such as -1 for the level and 0 for the level set.
        return std::nullopt;
    }
    int64_t value = 0;
    const std::string problem = sk::readNumberOption(option, parser.value(name).toStdString(), value);
    if (!problem.empty()) {
        failUsage(QString::fromStdString(problem));
    }
    return value;
}

// Reads --screen WxH: the screen the window is fitted to, which must leave
// room for the picture below the task bar.
std::optional<QSize> screenOption(const QCommandLineParser& parser, const QCommandLineOption& option) {
    if (!parser.isSet(option)) {
        return std::nullopt;
    }
    int32_t width = 0;
    int32_t height = 0;
    // Width and height are filled by reference and used only when the returned problem is empty.
    const std::string problem = sk::readScreenOption(parser.value(option).toStdString(), width, height);
    if (!problem.empty()) {
        failUsage(QString::fromStdString(problem));
    }
    return QSize(width, height);
}

// Far beyond any script written by hand or by a tool; a longer one is
// refused rather than read whole into memory.
constexpr int64_t LARGEST_SCRIPT = 4 * 1024 * 1024;

// Reads and parses a script file; any problem ends the program. Only a
// regular file is read: /dev/zero would be read until memory runs out, and
// opening a FIFO would wait for a writer that may never come.
sk::ParsedScript scriptOf(const std::string& path) {
    // Decoded for the messages only; the file itself is opened by the bytes of path, which
    // decoding might not keep.
    const QString shown = QFile::decodeName(path.c_str());
    std::string text;
    switch (sk::readWholeFile(path, LARGEST_SCRIPT, text)) {
    case sk::ReadOutcome::Read:
        break;
    case sk::ReadOutcome::NotRegular:
        failUsage(QStringLiteral("the script '%1' is not a regular file").arg(shown));
    case sk::ReadOutcome::TooLong:
        failUsage(QStringLiteral("the script '%1' is longer than %2 bytes").arg(shown).arg(LARGEST_SCRIPT));
    case sk::ReadOutcome::Missing:
    case sk::ReadOutcome::Unreadable:
        failUsage(QStringLiteral("cannot read the script '%1'").arg(shown));
    }
    sk::ParsedScript parsed = sk::parseScriptText(text);
    // A script that was read but does not parse is refused as a whole; the message puts the file's
    // name before the parser's own text.
    if (!parsed.error.empty()) {
        failUsage(QStringLiteral("%1: %2").arg(shown, QString::fromStdString(parsed.error)));
    }
    return parsed;
}

// Where this run reads and writes its files (see shell/paths.h); for a run
// that plays, the player's folders are made when they are the player's own.
// Needs the application object.
sk::GamePaths pathsOf(const std::map<QString, std::string>& raw, bool play = true) {
    const auto given = raw.find(QStringLiteral("data-dir"));
    // An empty folder has to be refused here, because an empty string is what findGamePaths gets
    // when the option is absent. Passed on, --data-dir= would silently act as if it had not been
    // given.
    if (given != raw.end() && given->second.empty()) {
        failUsage(QStringLiteral("bad value '' for --data-dir (expected a folder)"));
    }
    const sk::GamePaths paths = sk::findGamePaths(given != raw.end() ? given->second : std::string());
    // Nothing is made when scores and options both lie in the data folder, nor for callers passing
    // play as false, which only want to know the paths.
    if (play && (paths.scores != paths.data || paths.options != paths.data)) {
        sk::makePlayerFolders(paths);  // a folder that cannot be made shows when a save fails
    }
    return paths;
}

// The raw value of a file option, empty when it is not given.
std::string rawValue(const std::map<QString, std::string>& raw, const QCommandLineOption& option) {
    const auto found = raw.find(option.names().constFirst());
    // Not given and given as empty look the same in this result. Where the difference matters,
    // main refuses the empty value before it relies on this.
    return found != raw.end() ? found->second : std::string();
}

}  // namespace

int main(int argc, char** argv) {
    // These setters are static and work without an application object, so the name and version are
    // in place for whichever one is made below, and for the help and version texts.
    QCoreApplication::setApplicationName(QStringLiteral("skurrow"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(SKURROW_APP_ID));
    // The command line is read before any application object exists, so that
    // a usage error or a headless run never needs a display.
    QStringList arguments;
    // The program's own name is kept as the first entry, since the parser skips that one and would
    // otherwise miss the first real argument.
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Skurrow: stop the rats before they overrun the maze."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption dataDirOption(QStringLiteral("data-dir"),
                                           QStringLiteral("Where data files are read and written."),
                                           QStringLiteral("DIR"));
    const QCommandLineOption pathsOption(QStringLiteral("paths"),
                                         QStringLiteral("Print where the game's files are read and written, then end."));
    const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("Seed of the random source."),
                                        QStringLiteral("N"));
    const QCommandLineOption headlessOption(QStringLiteral("headless"),
                                            QStringLiteral("Run without a window, as fast as possible."));
    const QCommandLineOption setOption(QStringLiteral("set"),
                                       QStringLiteral("Headless: start level set S (0 Grass, 1 Desert, 2 Ice, 3 Hell)."),
                                       QStringLiteral("S"));
    const QCommandLineOption ticksOption(QStringLiteral("ticks"),
                                         QStringLiteral("Headless: stop after N timer events."), QStringLiteral("N"));
    const QCommandLineOption censusOption(QStringLiteral("census"),
                                          QStringLiteral("Print one census line per tick."));
    const QCommandLineOption screenOptionSpec(QStringLiteral("screen"),
                                              QStringLiteral("Size of the screen the window is fitted to."),
                                              QStringLiteral("WxH"));
    const QCommandLineOption dumpFrameOption(QStringLiteral("dump-frame"),
                                             QStringLiteral("Headless: save the last picture as a PNG."),
                                             QStringLiteral("FILE"));
    const QCommandLineOption tickMsOption(QStringLiteral("tick-ms"), QStringLiteral("Timer period in milliseconds."),
                                          QStringLiteral("N"));
    const QCommandLineOption scaleOption(
        QStringLiteral("scale"),
        QStringLiteral("Whole-number zoom of the picture; by default the last one, or the largest that fits."),
        QStringLiteral("N"));
    const QCommandLineOption scriptOption(QStringLiteral("script"),
                                          QStringLiteral("Headless: feed the scripted input in FILE."),
                                          QStringLiteral("FILE"));
    const QCommandLineOption levelOption(QStringLiteral("level"),
                                         QStringLiteral("Headless: start at level N (0..39) with its own settings."),
                                         QStringLiteral("N"));
    const QCommandLineOption autoplayOption(QStringLiteral("autoplay"),
                                            QStringLiteral("The computer player plays the game."));
    const QCommandLineOption recordOption(QStringLiteral("record"),
                                          QStringLiteral("Record the game played in the window as a replay in FILE."),
                                          QStringLiteral("FILE"));
    const QCommandLineOption replayOption(QStringLiteral("replay"),
                                          QStringLiteral("Show the game recorded in the replay FILE in the window."),
                                          QStringLiteral("FILE"));
    const QCommandLineOption saveGameOption(QStringLiteral("save-game"),
                                            QStringLiteral("Headless: save the game in FILE when the run ends."),
                                            QStringLiteral("FILE"));
    const QCommandLineOption resumeOption(
        QStringLiteral("resume"),
        QStringLiteral("Headless: go on with the game saved in FILE, counting timer events on from its run."),
        QStringLiteral("FILE"));
    const QCommandLineOption editOption(
        QStringLiteral("edit"),
        QStringLiteral("Open the maze editor on the level pack FILE, a new pack when there is none."),
        QStringLiteral("FILE"));
    const QCommandLineOption levelsOption(QStringLiteral("levels"),
                                          QStringLiteral("Play the mazes of the level pack FILE."),
                                          QStringLiteral("FILE"));
    const QCommandLineOption exportPackOption(
        QStringLiteral("export-pack"),
        QStringLiteral("Write the mazes in play (the shipped ones, or those of --levels) as a level pack, then end."),
        QStringLiteral("FILE"));
    const QCommandLineOption checkPackOption(
        QStringLiteral("check-pack"),
        QStringLiteral("Have the computer player try every maze of the level pack FILE, print a table, then end."),
        QStringLiteral("FILE"));
    const QCommandLineOption addProofsOption(
        QStringLiteral("add-proofs"),
        QStringLiteral("With --check-pack: when every maze was cleared, write the pack to FILE with a replay of each "
                       "clear as its proof."),
        QStringLiteral("FILE"));
    // One list serves both the parser and rawValues. An option left out of it would be refused as
    // unknown, so a new option has to be entered here as well as declared.
    const QList<QCommandLineOption> allOptions{dataDirOption,    pathsOption,     seedOption,     headlessOption,
                                               setOption,        ticksOption,     censusOption,   screenOptionSpec,
                                               dumpFrameOption,  scriptOption,    tickMsOption,   scaleOption,
                                               levelOption,      autoplayOption,  recordOption,   replayOption,
                                               saveGameOption,   resumeOption,    editOption,     levelsOption,
                                               exportPackOption, checkPackOption, addProofsOption};
    parser.addOptions(allOptions);

    // parse only reports a failure, where the parser's process would end the program by itself.
    // That keeps the exit code with failUsage, and it is why help and version are handled by hand
    // just below.
    if (!parser.parse(arguments)) {
        failUsage(parser.errorText());
    }
    // showHelp and showVersion both end the process, so this block does not run on into the checks
    // after it. Help wins when both are given.
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("version"))) {
        QCoreApplication textOnly(argc, argv);  // gives the help text the program's name
        if (parser.isSet(QStringLiteral("help"))) {
            parser.showHelp(0);
        }
        parser.showVersion();
    }
    // The program takes its files through options alone, so a stray word, such as a file name
    // without its option, is refused rather than ignored.
    if (!parser.positionalArguments().isEmpty()) {
        failUsage(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().constFirst()));
    }
    const std::map<QString, std::string> raw = rawValues(argc, argv, allOptions);

    // Answered before the remaining options are checked. The paths are asked for with play as
    // false, so printing them does not create the player's folders.
    if (parser.isSet(pathsOption)) {
        QCoreApplication textOnly(argc, argv);
        const std::string report = sk::describePaths(pathsOf(raw, false));
        std::fputs(report.c_str(), stdout);
        return 0;
    }

    // Tested on the parsed text, where an option given as empty can still be told from an absent
    // one. Further down an empty path means that no pack was asked for, so --levels= would
    // otherwise play the shipped mazes.
    for (const QCommandLineOption* file : {&levelsOption, &exportPackOption, &checkPackOption, &addProofsOption}) {
        if (parser.isSet(*file) && parser.value(*file).isEmpty()) {
            failUsage(QStringLiteral("bad value '' for --%1 (expected a file name)").arg(file->names().constFirst()));
        }
    }
    if (parser.isSet(addProofsOption) && !parser.isSet(checkPackOption)) {
        failUsage(QStringLiteral("--add-proofs writes what --check-pack found: give it with --check-pack"));
    }
    // Both pack jobs return from inside this block, so the options for playing are not looked at
    // for them.
    if (parser.isSet(exportPackOption) || parser.isSet(checkPackOption)) {
        if (parser.isSet(exportPackOption) && parser.isSet(checkPackOption)) {
            failUsage(QStringLiteral("--export-pack and --check-pack are two jobs: give one"));
        }
        if (parser.isSet(checkPackOption) && parser.isSet(levelsOption)) {
            failUsage(QStringLiteral("--check-pack names the pack it checks; --levels is not needed"));
        }
        // Both output files are compared with the game's own files before a job starts, so a
        // refusal costs no checking time and leaves nothing written. An option that was not given
        // has an empty path and passes.
        for (const QCommandLineOption* output : {&exportPackOption, &addProofsOption}) {
            const std::string path = rawValue(raw, *output);
            const std::string problem = path.empty() ? std::string() : sk::ownFileProblem(path, pathsOf(raw, false));
            if (!problem.empty()) {
                failUsage(QStringLiteral("--%1 %2 %3: a level pack never takes its place")
                              .arg(output->names().constFirst(), QFile::decodeName(path.c_str()),
                                   QString::fromStdString(problem)));
            }
        }
        // Has to be set before the application object is made, because Qt picks its platform
        // plugin while constructing it. The pack jobs then run without a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        const std::string dataDirectory = pathsOf(raw, false).data;
        if (parser.isSet(checkPackOption)) {
            return sk::checkLevelPack(dataDirectory, rawValue(raw, checkPackOption), rawValue(raw, addProofsOption));
        }
        return sk::exportLevelPack(dataDirectory, rawValue(raw, levelsOption), rawValue(raw, exportPackOption));
    }

    const bool headless = parser.isSet(headlessOption);
    const std::optional<QSize> screen = screenOption(parser, screenOptionSpec);
    const qint64 tickMs = numberOption(parser, sk::TICK_MS_OPTION).value_or(sk::TICK_MS);
    const qint64 scale = numberOption(parser, sk::SCALE_OPTION).value_or(0);
    sk::ParsedScript script;
    if (parser.isSet(scriptOption)) {
        script = scriptOf(rawValue(raw, scriptOption));
    }
    sk::ParsedScript replay;
    // A recorded game can come in by two ways: --replay shows it in the window, and --script plays
    // it in a headless run. Each way keeps its own parsed file.
    if (parser.isSet(replayOption)) {
        if (headless || parser.isSet(recordOption)) {
            failUsage(
                QStringLiteral("--replay shows a recorded game in the window: without --headless or --record "
                               "(headless runs play a replay with --script)"));
        }
        replay = scriptOf(rawValue(raw, replayOption));
        // An ordinary script parses without error too, so the header is what tells a replay from
        // it.
        if (!replay.header.replay) {
            failUsage(QStringLiteral("%1: not a replay: its first line is no '# skurrow replay' header")
                          .arg(parser.value(replayOption)));
        }
    }
    // At most one of the two can be a replay in a run that gets through the checks: --replay
    // refuses --headless, and --script is refused without it. When neither is one, this is a
    // header whose replay flag is false.
    const sk::ReplayHeader& recorded = script.header.replay ? script.header : replay.header;
    // A replay plays the game it recorded: what would change that game is
    // refused rather than ignored or played on top of it.
    std::vector<std::string> given;
    // Only the names are collected, not the values: giving an option at all is what may clash with
    // a recorded game.
    for (const QString& name : parser.optionNames()) {
        given.push_back(name.toStdString());
    }
    const std::string changing = sk::replayChangesProblem(recorded, given);
    if (!changing.empty()) {
        failUsage(QString::fromStdString(changing));
    }
    // The parser refuses a replay without its seed.
    const uint32_t seed =
        recorded.replay
            ? recorded.seed
            : static_cast<uint32_t>(
                  numberOption(parser, sk::SEED_OPTION).value_or(QDateTime::currentMSecsSinceEpoch() & 0xffffffffu));
    // Level 0 is a real level, so -1 stands for an absent option. The test below therefore catches
    // --level 0 together with --set.
    const int32_t level = static_cast<int32_t>(numberOption(parser, sk::LEVEL_OPTION).value_or(-1));
    if (level >= 0 && parser.isSet(setOption)) {
        failUsage(QStringLiteral("--level and --set both choose where to start: give one"));
    }

    const int32_t levelSet = static_cast<int32_t>(numberOption(parser, sk::SET_OPTION).value_or(0));
    const qint64 ticks = numberOption(parser, sk::TICKS_OPTION).value_or(0);
    std::string dumpFrame;
    if (parser.isSet(dumpFrameOption)) {
        dumpFrame = rawValue(raw, dumpFrameOption);
        // An empty name is refused here because runHeadless takes an empty dumpFrame to mean that
        // no picture is wanted.
        if (dumpFrame.empty()) {
            failUsage(QStringLiteral("bad value '' for --dump-frame (expected a file name)"));
        }
    }
    // These options are read by the headless branch alone, so in a window run they would have no
    // effect. --census and --autoplay are missing from the list because both kinds of run use
    // them.
    if (!headless) {
        for (const QCommandLineOption* only : {&setOption, &ticksOption, &scriptOption, &dumpFrameOption, &levelOption,
                                               &saveGameOption, &resumeOption}) {
            if (parser.isSet(*only)) {
                failUsage(QStringLiteral("--%1 needs --headless").arg(only->names().constFirst()));
            }
        }
    }

    // runHeadless takes an empty path to mean that nothing is saved or resumed, so an empty value
    // would drop the request without a word.
    for (const QCommandLineOption* file : {&saveGameOption, &resumeOption}) {
        if (parser.isSet(*file) && parser.value(*file).isEmpty()) {
            failUsage(QStringLiteral("bad value '' for --%1 (expected a file name)").arg(file->names().constFirst()));
        }
    }
    if (parser.isSet(resumeOption)) {
        // The saved game says where it is, what its source has drawn and how
        // large its view is.
        for (const QCommandLineOption* fresh : {&setOption, &levelOption, &seedOption, &screenOptionSpec}) {
            if (parser.isSet(*fresh)) {
                failUsage(QStringLiteral("--%1 starts a new game; --resume goes on with a saved one")
                              .arg(fresh->names().constFirst()));
            }
        }
        // Only a --script replay can get this far: --resume without --headless has been refused
        // above, and --replay does not go with --headless.
        if (script.header.replay) {
            failUsage(QStringLiteral("--resume goes on with a saved game; a replay plays from the title screen"));
        }
    }
    // One test covers two mistakes, and the message is picked by the first: in a headless run the
    // option is refused even when its file name is good.
    if (parser.isSet(recordOption) && (headless || parser.value(recordOption).isEmpty())) {
        failUsage(headless ? QStringLiteral("--record records a game played in the window, not a headless one")
                           : QStringLiteral("bad value '' for --record (expected a file name)"));
    }
    if (parser.isSet(editOption)) {
        if (parser.value(editOption).isEmpty()) {
            failUsage(QStringLiteral("bad value '' for --edit (expected a file name)"));
        }
        // The options that need --headless are not repeated here. Without it they were refused
        // above, and with it --headless itself is caught by this list.
        for (const QCommandLineOption* other : {&headlessOption, &recordOption, &replayOption, &autoplayOption}) {
            if (parser.isSet(*other)) {
                failUsage(
                    QStringLiteral("--edit opens the maze editor: without --%1").arg(other->names().constFirst()));
            }
        }
    }
    if (headless) {
        // A headless run never opens a window, so it needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Made before pathsOf, which needs an application object. A QGuiApplication is enough,
        // since a headless run draws pictures but has no widgets.
        QGuiApplication app(argc, argv);
        sk::HeadlessOptions options;
        // Unlike the reports and checks above, this is a run that plays, so the player's folders
        // are made if they lie apart from the data.
        const sk::GamePaths paths = pathsOf(raw);
        options.programDirectory = paths.data;
        options.scoresDirectory = paths.scores;
        options.optionsDirectory = paths.options;
        options.levelSet = levelSet;
        options.level = level;
        options.seed = seed;
        options.ticks = ticks;
        // Passed separately because ticks is 0 both for --ticks 0 and for no option. A replay uses
        // the difference: without a given limit it gets -1 and runs to its own end line.
        options.ticksGiven = parser.isSet(ticksOption);
        options.autoplay = parser.isSet(autoplayOption);
        options.replay = script.header;
        options.census = parser.isSet(censusOption);
        // --screen comes first, then the size noted in the script's header. With neither, the
        // client stays at the 640 by 640 that HeadlessOptions starts with, and the command bar
        // keeps its default height.
        if (screen) {
            const sk::WindowGeometry geometry = sk::deviceWindowGeometry(screen->width(), screen->height());
            options.client = sk::ClientSize{geometry.width, geometry.height};
        } else if (script.header.hasClient) {
            options.client = sk::ClientSize{script.header.clientWidth, script.header.clientHeight};
            options.commandBarHeight = script.header.commandBarHeight;
        }
        options.dumpFrame = dumpFrame;
        // The lines can be moved out because this branch returns below and does not read them
        // again; the header was copied before.
        options.script = std::move(script.lines);
        options.saveGame = rawValue(raw, saveGameOption);
        options.resume = rawValue(raw, resumeOption);
        options.levels = rawValue(raw, levelsOption);
        return sk::runHeadless(options);
    }

    // Settled before the window opens, so a path that belongs to the game is refused before
    // anything has been played.
    if (parser.isSet(recordOption)) {
        const std::string path = rawValue(raw, recordOption);
        const std::string problem = sk::ownFileProblem(path, pathsOf(raw, false));
        if (!problem.empty()) {
            failUsage(QStringLiteral("--record %1 %2: a recording never takes its place")
                          .arg(QFile::decodeName(path.c_str()), QString::fromStdString(problem)));
        }
    }
    // The font configuration is read on a second thread while QApplication is being constructed,
    // so the two can overlap.
    std::thread fontConfiguration = sk::startFontConfigurationRead();
    QApplication app(argc, argv);
    // The thread may come back without any work attached, and joining such a one would throw. A
    // running one must be joined before main returns, as destroying a joinable std::thread ends
    // the program.
    if (fontConfiguration.joinable()) {
        fontConfiguration.join();
    }
    const sk::GamePaths paths = pathsOf(raw);
    // The editor shares the application object and paths with the game window but returns here, so
    // none of the window's options below are built for it.
    if (parser.isSet(editOption)) {
        sk::EditorOptions editor;
        editor.programDirectory = paths.data;
        editor.packPath = rawValue(raw, editOption);
        editor.protectedFolders = {paths.data, paths.scores, paths.options};
        editor.seed = seed;
        editor.tickMs = static_cast<int32_t>(tickMs);
        return sk::runEditor(editor);
    }
    sk::WindowOptions options;
    options.programDirectory = paths.data;
    options.scoresDirectory = paths.scores;
    options.optionsDirectory = paths.options;
    options.seed = seed;
    // A replay keeps its own pace unless --tick-ms is given.
    options.tickMs = static_cast<int32_t>(replay.header.replay && !parser.isSet(tickMsOption) ? replay.header.tickMs
                                                                                                 : tickMs);
    options.scale = static_cast<int32_t>(scale);
    // A size given on the command line goes before the recorded one. With neither, the three
    // screen fields keep their defaults.
    if (screen) {
        options.deviceScreen = true;
        options.screenWidth = screen->width();
        options.screenHeight = screen->height();
    } else if (replay.header.hasClient) {
        // The recorded game's own view, since the view's size bounds its
        // scrolling: a device screen keeps 26 rows for its task bar.
        options.deviceScreen = true;
        // A recorded client of 640 by 614 asks for a screen of 640 by 640, which leaves the same
        // 614 rows once the task bar is taken off.
        options.screenWidth = replay.header.clientWidth;
        options.screenHeight = replay.header.clientHeight + 26;
    }
    sk::WindowExtras extras;
    extras.recordPath = rawValue(raw, recordOption);
    extras.programVersion = PROJECT_VERSION;
    extras.autoplay = parser.isSet(autoplayOption);
    extras.census = parser.isSet(censusOption);
    extras.replay = replay.header.replay;
    options.levelsPath = rawValue(raw, levelsOption);
    // Any one of the three switches this off: only a game that is neither replayed, played by the
    // computer nor recorded has it set.
    options.keepsGames = !extras.replay && !parser.isSet(autoplayOption) && !parser.isSet(recordOption);
    options.watched = extras.replay;
    // Moving the lines leaves the header intact, so its levels can still be read on the next line.
    extras.replayLines = std::move(replay.lines);
    extras.replayLevels = replay.header.levels;
    return sk::runWindowWith(options, extras);
}
