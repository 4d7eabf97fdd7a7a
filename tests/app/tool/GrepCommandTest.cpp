// mivo-tool grep: output format, options, exit status and the counts on standard error.
#include "TestDoubles.h"
#include "ToolRun.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Runs grep over small folders and compares whole output lines, which consist of the path, an
// optional encoding name, the line number and the text, separated by tabs. The matched text is
// expected in UTF-8 whatever the file's encoding, so u8 literals serve as the expected side. The
// fixture's three files are written afresh before each test, and some tests add their own files or
// a second folder. Status 0 means hits, 1 none, and 2 wrong arguments or a folder that is not
// there.
QByteArray u8(const char *text)
{
    return QByteArray(text);
}

ToolRun grep(const QStringList &args)
{
    return runTool(QStringList{"grep"} + args);
}

class GrepCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The third line is Shift-JIS: 82 A0 is あ, directly after "cat" and, with a space, before
        // it.
        write("top.txt", "A Cat here\r\nconcat\r\n\x82\xa0 cat\x82\xa0\r\n");
        write("sub/deep.TXT", "cat\n");
        // This file holds the searched word twice, yet no expected output below contains a line
        // from it.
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

TEST_F(GrepCommandTest, PrintsPathLineAndDecodedText)
{
    const ToolRun r = grep({"--case", "-w", "cat", dir.path()});
    EXPECT_EQ(r.status, 0);
    // Line 3 is printed in UTF-8, without its CR LF.
    EXPECT_EQ(r.out, path("top.txt") + "\t3\t" + u8("あ catあ") + "\n");
    // Without -r only top.txt and prog.exe are seen. Both count as passing the filter although
    // prog.exe adds no matching line.
    EXPECT_TRUE(r.err.contains("2 files seen, 2 passed the filter, 1 matching lines"))
        << r.err.constData();
}

TEST_F(GrepCommandTest, DefaultIgnoresCaseAndSubfoldersFollowFilter)
{
    // The search text ignores case but the filter does not: *.TXT finds deep.TXT and leaves out
    // top.txt, and the bare txt below does the reverse.
    ToolRun r = grep({"-r", "--filter", "*.TXT", "CAT", dir.path()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, path("sub/deep.TXT") + "\t1\tcat\n");

    r = grep({"-r", "--filter", "txt", "cat", dir.path()});
    EXPECT_EQ(r.out, path("top.txt") + "\t1\tA Cat here\n" + path("top.txt") + "\t2\tconcat\n"
                         + path("top.txt") + "\t3\t" + u8("あ catあ") + "\n");
}

TEST_F(GrepCommandTest, EachFileInItsOwnEncodingWithEncodingInfo)
{
    QTemporaryDir mixed;
    const QByteArray line = u8("設定ファイルの日本語を検索します。");
    writeTestFile(mixed.filePath("utf8.txt"), "x\n" + line + "\n");
    writeTestFile(mixed.filePath("euc.txt"),
                  "x\n\xc0\xdf\xc4\xea\xa5\xd5\xa5\xa1\xa5\xa4\xa5\xeb\xa4\xce\xc6\xfc\xcb\xdc"
                  "\xb8\xec\xa4\xf2\xb8\xa1\xba\xf7\xa4\xb7\xa4\xde\xa4\xb9\xa1\xa3\n");
    QByteArray utf16("\xff\xfe");
    for (const QChar c : QString::fromUtf8("x\n" + line + "\n")) {
        // The unit is copied in the byte order of the host, which fits the FF FE mark on a
        // little-endian machine.
        const char16_t unit = c.unicode();
        utf16 += QByteArray(reinterpret_cast<const char *>(&unit), 2);
    }
    writeTestFile(mixed.filePath("utf16.txt"), utf16);
    const auto out = [&](const char *name, const char *encoding) {
        return QFile::encodeName(mixed.filePath(QString::fromLatin1(name))) + "\t" + encoding
               + "\t2\t" + line + "\n";
    };
    const ToolRun r = grep({"--encoding-info", QString::fromUtf8("日本語"), mixed.path()});
    EXPECT_EQ(r.status, 0) << r.err.constData();
    QByteArrayList lines = r.out.split('\n');
    // Splitting after the last line break leaves an empty entry, which would otherwise sort to the
    // front. Sorting makes the comparison independent of the order in which the files are visited.
    lines.removeAll(QByteArray());
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines.join('\n') + '\n',
              out("euc.txt", "EUC") + out("utf16.txt", "U16L") + out("utf8.txt", "UTF8"));

    // Without detection every file is Shift-JIS bytes: none of these holds the text so.
    EXPECT_EQ(grep({"--no-auto", QString::fromUtf8("日本語"), mixed.path()}).status, 1);
    // The same option still finds あ in top.txt, which really is Shift-JIS.
    EXPECT_EQ(grep({"--no-auto", QString::fromUtf8("あ"), dir.path()}).status, 0);
}

// Files searched on several threads still print in the order one thread prints them.
TEST_F(GrepCommandTest, ThreadsDoNotChangeTheOutput)
{
    for (int i = 0; i < 60; ++i)
        write(QStringLiteral("many/f%1.txt").arg(i),
              QByteArray(i % 5 == 0 ? 100000 : 10, 'x') + "\ncat " + QByteArray::number(i) + "\n");
    // Some megabytes of output: written in several blocks, in order, also while searching on.
    QByteArray lines;
    for (int i = 0; i < 40000; ++i)
        lines += "cat " + QByteArray::number(i) + "\n";
    // This replaces the f30.txt written in the loop, leaving 59 files with a single hit.
    write(QStringLiteral("many/f30.txt"), lines);
    const ToolRun one = grep({"-r", "-j", "1", "cat", dir.path()});
    ASSERT_EQ(one.status, 0);
    // 59 single hits, 40000 from f30.txt, three from top.txt and one from deep.TXT.
    EXPECT_EQ(one.out.count('\n'), 59 + 40000 + 4);
    EXPECT_EQ(grep({"-r", "-j", "4", "cat", dir.path()}).out, one.out);
    EXPECT_EQ(grep({"-r", "cat", dir.path()}).out, one.out);
}

TEST_F(GrepCommandTest, ExitStatusWithoutHitsAndOnBadUsage)
{
    EXPECT_EQ(grep({"-r", "nothing-like-this", dir.path()}).status, 1);
    EXPECT_EQ(grep({"cat"}).status, 2);
    EXPECT_EQ(grep({"--bogus", "cat", dir.path()}).status, 2);
    EXPECT_EQ(grep({"--filter"}).status, 2);
    // An empty search text is refused as wrong usage rather than matching every line.
    EXPECT_EQ(grep({"", dir.path()}).status, 2);
    EXPECT_EQ(grep({"-j", "0", "cat", dir.path()}).status, 2);
    EXPECT_EQ(grep({"-j", "x", "cat", dir.path()}).status, 2);
    const ToolRun missing = grep({"cat", dir.filePath("missing")});
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(missing.err.contains("is not a folder"));
}

} // namespace
