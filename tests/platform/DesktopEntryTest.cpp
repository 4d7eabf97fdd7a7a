// Desktop entries: the command an Exec line stands for, and starting it without a shell.
#include "DesktopEntry.h"
#include "AppError.h"
#include "TestDoubles.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// Puts the body inside the main group, between a Name that %c can expand to and a second group
// with an Exec of its own. A reader that ran on past the group header would therefore return
// "other". Successive calls in one folder overwrite the same file.
QString entryFile(const TempSettingsDir &dir, const QByteArray &body)
{
    return dir.writeBytes("app.desktop", "# comment\n[Desktop Entry]\nName=My App\n" + body
                                             + "\n[Desktop Action other]\nExec=other\n");
}

TEST(DesktopEntryTest, ExecLineBecomesTheProgramAndItsArguments)
{
    TempSettingsDir dir;
    const QString file = dir.file("app.desktop");
    const struct
    {
        const char *exec;
        // No value means that the line yields no command at all, as with an open quote, an empty
        // line or a lone %F that expands to nothing.
        std::optional<QStringList> expected;
    } cases[] = {
        {"gedit %U", QStringList{"gedit"}},
        {R"("/opt/my app/run" --name=%c --from=%k -x%f)",
         QStringList{"/opt/my app/run", "--name=My App", "--from=" + file, "-x"}},
        // A shell's syntax reaches the program as plain text: nothing reads it as commands.
        {R"(sh -c "echo \\"hi\\" \\$HOME; \\`id\\`")",
         QStringList{"sh", "-c", "echo \"hi\" $HOME; `id`"}},
        {"prog; rm -rf ~ &", QStringList{"prog;", "rm", "-rf", "~", "&"}},
        {"prog --done=100%% %i \"\" %F", QStringList{"prog", "--done=100%", "--icon", "ic", ""}},
        {R"(prog\sx	y)", QStringList{"prog", "x", "y"}},
        {"prog \"open", std::nullopt},
        {"", std::nullopt},
        {"%F", std::nullopt},
    };
    // Loading succeeds even when the Exec line is bad; the fault shows only in command(). Quoted
    // text is unescaped twice: \\$HOME in the file becomes \$HOME as a string value and then $HOME
    // as an argument.
    for (const auto &c : cases) {
        DesktopEntry entry;
        ASSERT_TRUE(entry.load(entryFile(dir, "Icon=ic\nExec=" + QByteArray(c.exec))));
        EXPECT_EQ(entry.command(), c.expected) << c.exec;
    }
    DesktopEntry none;
    // Without a [Desktop Entry] header the file is no entry, although it has an Exec line.
    EXPECT_FALSE(none.load(dir.writeBytes("plain.desktop", "Exec=prog\n")));
    EXPECT_FALSE(none.load(dir.file("absent.desktop")));
}

TEST(DesktopEntryTest, LaunchStartsTheProgramFromThePathOrRaises)
{
    TempSettingsDir dir;
    RecordingShell shell;
    DesktopEntry entry;
    entry.load(entryFile(dir, "Exec=true --flag %u\nPath=/tmp"));
    entry.launch();
    ASSERT_EQ(shell.started.size(), 1);
    // The bare name "true" has been looked up and replaced by a full path, so only its end can be
    // compared.
    EXPECT_TRUE(shell.started[0][0].endsWith("/true")) << shell.started[0][0].toStdString();
    EXPECT_EQ(shell.started[0].mid(1), QStringList{"--flag"});
    EXPECT_EQ(shell.startedIn, QStringList{"/tmp"});

    // The same object is loaded again, so the command of the previous file must not survive: a
    // link is opened and nothing more is started.
    entry.load(entryFile(dir, "Type=Link\nURL=https://example.org/"));
    entry.launch();
    EXPECT_EQ(shell.executed, QStringList{"open https://example.org/ "});

    // The file exists but is not executable, which must raise just like a missing program.
    const QByteArray notAProgram = "Exec=" + dir.writeBytes("data.txt", "text").toUtf8();
    for (const QByteArray &body :
         {QByteArray("Exec=no-such-program-here"), QByteArray("Exec=\"unterminated"),
          QByteArray("Name=x"), notAProgram, QByteArray("Type=Link")}) {
        entry.load(entryFile(dir, body));
        EXPECT_THROW(entry.launch(), AppError) << body.constData();
    }
    shell.startAnswer = false;
    entry.load(entryFile(dir, "Exec=true"));
    EXPECT_THROW(entry.launch(), AppError);
    // The first launch and the refused one make two; the failures in the loop above were raised
    // before anything was started.
    EXPECT_EQ(shell.started.size(), 2);
}

// Entries are text from anywhere: whatever the bytes, reading and splitting end normally, and
// a command that comes out never starts with an empty program name.
TEST(DesktopEntryTest, ArbitraryBytesNeverBreakReadingOrSplitting)
{
    TempSettingsDir dir;
    // The fixed seed repeats the same 300 entries on each run, so a failure can be reproduced.
    QRandomGenerator random(20261215);
    // The characters are those that steer the parser, with line breaks and brackets that can end
    // the Exec line or open a new group. E3 81 82 is one UTF-8 character whose bytes are drawn
    // singly and so mostly arrive broken. The zero byte is appended by itself because a literal
    // would end at it.
    const QByteArray alphabet = QByteArray("\"\\%$`' =\n\r\tabcEx[]#") + char(0xE3) + char(0x81)
                                + char(0x82) + char(0xFF) + char(0);
    for (int round = 0; round < 300; ++round) {
        QByteArray body = "[Desktop Entry]\nExec=";
        const int length = int(random.bounded(60));
        for (int i = 0; i < length; ++i)
            body += alphabet[int(random.bounded(alphabet.size()))];
        DesktopEntry entry;
        entry.load(dir.writeBytes("r.desktop", body));
        const auto command = entry.command();
        if (command) {
            EXPECT_FALSE(command->first().isEmpty()) << body.toHex().constData();
        }
    }
}

} // namespace
