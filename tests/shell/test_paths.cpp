// Where the program looks for its files and writes the player's: the XDG
// folders as their rules say, and any folder name the system can hold,
// handed to it as the bytes it is.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <string>

#include "shell/paths.h"

namespace sk {
namespace {

TEST(Paths, RelativeXdgFoldersAreIgnored) {
    const struct {
        const char* value;
        const char* folder;
    } cases[] = {
        {nullptr, "/home/ann/.local/share/"},
        {"", "/home/ann/.local/share/"},
        {"rel/data", "/home/ann/.local/share/"},
        {"~/x", "/home/ann/.local/share/"},
        {"./data", "/home/ann/.local/share/"},
        {"/srv/data", "/srv/data/"},
        {"/srv/data/", "/srv/data/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value == nullptr ? "unset" : c.value);
        EXPECT_EQ(xdgBaseFolder(c.value, "/home/ann/", ".local/share"), c.folder);
    }
}

// Runs a shell script with the program's build folder as $1 and a fresh
// folder as $2 (the shell passes names as bytes, which QProcess's
// arguments, taken as text, would not); its output and exit code.
struct ScriptRun {
    int exitCode;
    std::string output;
};

ScriptRun runShell(const char* script, const QProcessEnvironment& environment) {
    QTemporaryDir folder;
    EXPECT_TRUE(folder.isValid());
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-euc"), QString::fromUtf8(script), QStringLiteral("sh"),
                                              QStringLiteral(SKURROW_BIN_DIR), folder.path()});
    EXPECT_TRUE(process.waitForFinished(60000));
    return ScriptRun{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                     process.readAll().toStdString()};
}

TEST(Paths, RelativeXdgFoldersGiveWayToTheHomeFolders) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QStringLiteral("rel/data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("~/x"));
    // The program alone in a folder of its own, its data in an XDG data
    // folder; run from the home folder, where a relative folder would land.
    const ScriptRun run = runShell(R"sh(
        mkdir -p "$2/program/bin" "$2/home" "$2/share/skurrow"
        cp "$1/skurrow" "$2/program/bin/"
        cp "$1/level.lvl" "$2/share/skurrow/"
        cd "$2/home"
        HOME="$2/home" XDG_DATA_DIRS="relative/share:$2/share" "$2/program/bin/skurrow" --paths
        HOME="$2/home" XDG_DATA_DIRS="$2/share" "$2/program/bin/skurrow" --headless --ticks 1 2>&1 >/dev/null ||
            echo "run failed"
        ls -A "$2/home" | sed 's/^/home holds /'
        ls -A "$2/home/.local/share/skurrow" | sed 's/^/table folder holds /'
    )sh",
                                   environment);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string& out = run.output;
    EXPECT_NE(out.find("skurrow/  (the XDG data folders)"), std::string::npos) << out;
    EXPECT_NE(out.find("/home/.local/share/skurrow/skurrow.dat\n"), std::string::npos) << out;
    EXPECT_NE(out.find("/home/.config/skurrow/skurrow.opt\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("run failed"), std::string::npos) << out;
    EXPECT_EQ(out.find("home holds rel"), std::string::npos) << out;
    EXPECT_EQ(out.find("home holds ~"), std::string::npos) << out;
    EXPECT_NE(out.find("table folder holds skurrow.dat"), std::string::npos) << out;
}

TEST(Paths, FolderAndFileNamesThatAreNoUtf8AreUsedAsTheyAre) {
    // A prefix and a --data-dir whose names hold the byte 0xE9 (Latin-1 e
    // acute), and a picture saved to such a name.
    const ScriptRun run = runShell(R"sh(
        e=$(printf '\351')
        prefix="$2/pr${e}fix"
        mkdir -p "$prefix/bin" "$prefix/share/skurrow" "$2/d${e}ta"
        cp "$1/skurrow" "$prefix/bin/"
        for f in level.lvl level1.bmp level2.bmp level3.bmp level4.bmp; do
            cp "$1/$f" "$prefix/share/skurrow/"
            cp "$1/$f" "$2/d${e}ta/"
        done
        export HOME="$2" XDG_DATA_HOME="$2/xdg"
        "$prefix/bin/skurrow" --paths | head -n 1
        "$prefix/bin/skurrow" --headless --ticks 3 --census | tail -n 1
        "$prefix/bin/skurrow" --headless --data-dir "$2/d${e}ta" --ticks 3 --census --dump-frame "$2/fr${e}me.png" |
            tail -n 1
        [ -f "$2/fr${e}me.png" ] && echo "picture saved"
        [ -f "$2/d${e}ta/skurrow.dat" ] && echo "table written"
        replaced=$(ls "$2" | grep -c "$(printf '\357\277\275')" || true)
        rm -rf "$prefix" "$2/d${e}ta" "$2/fr${e}me.png"  # names the temporary folder could not remove
        echo "$replaced"
    )sh",
                                   QProcessEnvironment::systemEnvironment());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string& out = run.output;
    EXPECT_NE(out.find("pr\xe9"
                       "fix/share/skurrow/  (../share/skurrow beside the program)"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("not found"), std::string::npos) << out;
    EXPECT_EQ(out.find("Couldn't open level.lvl"), std::string::npos) << out;
    EXPECT_NE(out.find("picture saved\n"), std::string::npos) << out;
    EXPECT_NE(out.find("table written\n"), std::string::npos) << out;
    // No name with U+FFFD in place of the byte was made.
    EXPECT_TRUE(out.size() >= 2 && out.compare(out.size() - 2, 2, "0\n") == 0) << out;
}

}  // namespace
}  // namespace sk
