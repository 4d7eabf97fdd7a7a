// The version table reader and the shell verb component.
#include "KivShellExec.h"
#include "KivVersionInfo.h"
#include "TestDoubles.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Two components are checked through their own calls. The version reader is pointed at a table
// file and must take FileVersion from the 041103A4 block alone; another block, another key, an
// empty file or an absent one all give the same Japanese message. The shell component is not
// handed its shell: constructing a RecordingShell or a class derived from it beforehand is enough
// for Execute to reach it.
TEST(VersionInfoTest, FileVersionComesFromTheJapaneseTableOnly)
{
    const QString none = QStringLiteral("Version情報はありません");
    const struct
    {
        const char *table;
        QString expected;
    } cases[] = {
        {"; comment\nStringFileInfo\\041103A4\\ProductName=x\r\n"
         "StringFileInfo\\041103A4\\FileVersion=1.2.3.4\r\n",
         QStringLiteral("1.2.3.4")},
        {"StringFileInfo\\040904B0\\FileVersion=1.2.3.4\n", none},
        {"StringFileInfo\\041103A4\\ProductVersion=1.2\n", none},
        {"", none},
    };
    TempSettingsDir dir;
    for (const auto &c : cases) {
        TKivVersionInfo info;
        info.SetTableFile(dir.writeBytes("table.version", c.table));
        // Starting from a leftover text shows that the call overwrites it even when no version is
        // found.
        QString text = QStringLiteral("stale");
        info.GetFileVersion(text);
        EXPECT_EQ(text, c.expected) << c.table;
    }
    TKivVersionInfo missing;
    missing.SetTableFile(dir.file("absent.version"));
    QString text;
    missing.GetFileVersion(text);
    EXPECT_EQ(text, none);
}

// Fails in two ways, by returning false or, with raise set, by throwing; Execute must turn both
// into -1.
class FailingShell : public RecordingShell
{
public:
    bool execute(const QString &, const QString &, const QString &, const QString &) override
    {
        if (raise)
            throw std::runtime_error("no desktop");
        return false;
    }
    bool raise = false;
};

TEST(ShellExecTest, RunsItsVerbOnTheNameAndGivesMinusOneWhenTheShellFails)
{
    {
        RecordingShell shell;
        TKivShellExec exec;
        exec.FileName = QStringLiteral("https://example.org/");
        // No verb has been set yet, and the first recorded entry shows that open is the default.
        EXPECT_EQ(exec.Execute(), 0);
        exec.Verb = TKivSHVerb::svPrint;
        exec.Execute();
        EXPECT_EQ(shell.executed,
                  QStringList({"open https://example.org/ ", "print https://example.org/ "}));
    }
    FailingShell failing;
    TKivShellExec exec;
    EXPECT_EQ(exec.Execute(), -1);
    failing.raise = true;
    EXPECT_EQ(exec.Execute(), -1);
}

} // namespace
