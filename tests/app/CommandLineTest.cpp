// The editor's command line: files with their lines, "--", Qt's options, and what is refused
// before anything starts.
#include "CommandLine.h"
#include "TestDoubles.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

using Action = CommandLine::Action;

// Puts the program's name in front, as in a real argument list. It comes back as the first entry
// of qtArguments, so the tests expect it there.
CommandLine parse(const QStringList &arguments)
{
    return CommandLine::parse(QStringList{"MivoEditor"} + arguments);
}

TEST(CommandLineTest, FilesTakeTheirLines)
{
    TempSettingsDir dir;
    // A file whose whole name ends in ":LINE" is opened as it is named.
    const QString colon = dir.writeBytes("e:12", "");
    // "+3" belongs to the next file only, so b.txt gets 3. For d.txt the ":9" wins over the "+2"
    // before it. "+5" reaches across "--" to "-x", but behind "--" nothing is interpreted any
    // more: "+4" is a file, "f:8" keeps its ending, and the empty name stays in the list. A line
    // of -1 means that none was given.
    const CommandLine line = parse({"a.txt", "+3", "b.txt", "c.txt:7", "+2", "d.txt:9", colon, "+5",
                                    "--", "-x", "+4", "f:8", ""});
    EXPECT_EQ(line.action, Action::Run);
    EXPECT_EQ(line.files, QList<FileArgument>({{"a.txt", -1},
                                               {"b.txt", 3},
                                               {"c.txt", 7},
                                               {"d.txt", 9},
                                               {colon, -1},
                                               {"-x", 5},
                                               {"+4", -1},
                                               {"f:8", -1},
                                               {"", -1}}));
    EXPECT_EQ(line.qtArguments, QStringList({"MivoEditor"}));
}

TEST(CommandLineTest, OwnAndQtOptions)
{
    // "-style" and "-session" take the argument after them along, while "-reverse" stands alone;
    // otherwise "Fusion" and "1234_5" would turn up among the files.
    const CommandLine line
        = parse({"--settings-dir", "/s", "-style", "Fusion", "a", "-reverse", "--platform=xcb",
                 "-session", "1234_5", "--settings-dir=/t", "--", "-", "-style"});
    // "-" after "--" is a file like any other.
    ASSERT_EQ(line.action, Action::Run) << line.refusal.toStdString();
    // The folder is given twice, once in each spelling, and the later one wins.
    EXPECT_EQ(line.settingsDir, "/t");
    EXPECT_EQ(line.qtArguments, QStringList({"MivoEditor", "-style", "Fusion", "-reverse",
                                             "--platform=xcb", "-session", "1234_5"}));
    EXPECT_EQ(line.files, QList<FileArgument>({{"a", -1}, {"-", -1}, {"-style", -1}}));

    // Reading stops at the help option, so the unknown option behind it is not reported. With the
    // order reversed the arguments are refused, as the first case of the next test shows.
    EXPECT_EQ(parse({"x", "--help", "--bogus"}).action, Action::Help);
    EXPECT_EQ(parse({"-h"}).action, Action::Help);
    EXPECT_EQ(parse({"--version", "x"}).action, Action::Version);
}

TEST(CommandLineTest, MistakesAreRefusedWithTheReason)
{
    // Each case gives the start of the expected refusal. A number too large for a 32-bit line,
    // such as 99999999999, gets the same answer as 0.
    const struct
    {
        QStringList arguments;
        const char *reason;
    } cases[] = {
        {{"--bogus", "--help"}, "unknown option '--bogus'"},
        {{"--new-window"}, "unknown option '--new-window'"},
        {{"a.txt", "-x"}, "unknown option '-x'"},
        {{"+0", "a"}, "'+0': lines are numbered from 1"},
        {{"+99999999999", "a"}, "'+99999999999': lines are numbered from 1"},
        {{"a.txt:0"}, "'a.txt:0': lines are numbered from 1"},
        {{"a.txt", "+3"}, "'+3' is not followed by a file"},
        {{"--settings-dir"}, "option '--settings-dir' needs a folder"},
        {{"--settings-dir="}, "option '--settings-dir' needs a folder"},
        {{"-style"}, "option '-style' needs a value"},
        {{"-"}, "'-': the editor does not read standard input"},
    };
    for (const auto &c : cases) {
        const CommandLine line = parse(c.arguments);
        EXPECT_EQ(line.action, Action::Refused) << c.reason;
        EXPECT_TRUE(line.refusal.startsWith(QLatin1String(c.reason))) << line.refusal.toStdString();
        // Files read before the mistake are dropped too: "a.txt" in front of "-x" does not stay in
        // the list.
        EXPECT_TRUE(line.files.isEmpty());
    }
}

// Refused at once with status 2, also where no display could be opened.
TEST(CommandLineTest, TheProgramRefusesWithStatusTwoWithoutADisplay)
{
    // Without these variables a Qt program finds no display to connect to, so the program can only
    // end with its own status if it refuses before the application object is made.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    for (const QStringList &arguments :
         {QStringList{"--bogus"}, QStringList{"a.txt", "+3"}, QStringList{"--new-window", "x"}}) {
        QProcess editor;
        editor.setProcessEnvironment(env);
        editor.start(MIVO_BIN_DIR "/MivoEditor", arguments);
        // The checks below mean nothing while the program still runs, so a timeout of ten seconds
        // ends the test here.
        ASSERT_TRUE(editor.waitForFinished(10000));
        // A crash has to be told apart first, because the exit code is valid only after a normal
        // exit.
        EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(editor.exitCode(), 2);
        const QString error = QString::fromLocal8Bit(editor.readAllStandardError());
        EXPECT_TRUE(error.startsWith("MivoEditor: ")) << error.toStdString();
        EXPECT_TRUE(error.contains("MivoEditor --help")) << error.toStdString();
        // The refusal goes to standard error alone, which keeps it out of a pipe reading the
        // output.
        EXPECT_TRUE(editor.readAllStandardOutput().isEmpty());
    }
}

} // namespace
