// mivo-tool grep: output format, options, exit status and the counts on standard error.
#include "TestDoubles.h"
#include "ToolRun.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

ToolRun grep(const QStringList &args)
{
    // The subcommand name goes first, so each test lists only what follows "grep" on the command
    // line.
    return runTool(QStringList{"grep"} + args);
}

class GrepCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        write("top.txt", "A Cat here\r\nconcat\r\n\x82\xa0 cat\x82\xa0\r\n");
        write("sub/deep.TXT", "cat\n");
        write("prog.exe", "MZ cat\ncat\n");
    }
    void write(const QString &name, const QByteArray &content)
    {
        writeTestFile(dir.filePath(name), content);
    }
    QByteArray path(const char *name) const
    {
        return QFile::encodeName(dir.filePath(QString::fromLatin1(name)));
    }
    QTemporaryDir dir;
};

TEST_F(GrepCommandTest, PrintsPathLineAndStoredBytes)
{
    const ToolRun r = grep({"--case", "-w", "cat", dir.path()});
    EXPECT_EQ(r.status, 0);
    // Line 3 is printed as stored (Shift-JIS), without its CR LF.
    EXPECT_EQ(r.out, path("top.txt") + "\t3\t\x82\xa0 cat\x82\xa0\n");
    // Without -r the two files are top.txt and prog.exe. The program file passes the filter and is
    // counted, yet its "cat" lines are not reported.
    EXPECT_TRUE(r.err.contains("2 files seen, 2 passed the filter, 1 matching lines"))
        << r.err.constData();
}

TEST_F(GrepCommandTest, DefaultIgnoresCaseAndSubfoldersFollowFilter)
{
    // The search text ignores case but the filter does not: "*.TXT" finds sub/deep.TXT and passes
    // over top.txt, while the bare "txt" below does the opposite.
    ToolRun r = grep({"-r", "--filter", "*.TXT", "CAT", dir.path()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, path("sub/deep.TXT") + "\t1\tcat\n");

    r = grep({"-r", "--filter", "txt", "cat", dir.path()});
    EXPECT_EQ(r.out, path("top.txt") + "\t1\tA Cat here\n" + path("top.txt") + "\t2\tconcat\n"
                         + path("top.txt") + "\t3\t\x82\xa0 cat\x82\xa0\n");
}

TEST_F(GrepCommandTest, TextIsConvertedToShiftJis)
{
    const ToolRun r = grep({QString::fromUtf8("あ"), dir.path()});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.endsWith("\t3\t\x82\xa0 cat\x82\xa0\n"));
}

TEST_F(GrepCommandTest, ExitStatusWithoutHitsAndOnBadUsage)
{
    // Status 1 means a valid search without hits; 2 covers a missing folder argument, an unknown
    // option, an option without its value, an empty search text and a path that is no folder.
    EXPECT_EQ(grep({"-r", "nothing-like-this", dir.path()}).status, 1);
    EXPECT_EQ(grep({"cat"}).status, 2);
    EXPECT_EQ(grep({"--bogus", "cat", dir.path()}).status, 2);
    EXPECT_EQ(grep({"--filter"}).status, 2);
    EXPECT_EQ(grep({"", dir.path()}).status, 2);
    const ToolRun missing = grep({"cat", dir.filePath("missing")});
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(missing.err.contains("is not a folder"));
}

} // namespace
