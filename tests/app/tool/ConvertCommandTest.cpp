// mivo-tool convert: files written back as the editor's save writes them, converted on request,
// and the errors it stops with.
#include "TestDoubles.h"
#include "ToolRun.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test writes its input into a temporary folder, runs convert on it as a separate process and
// looks at the exit status, the error text and the bytes of the output file. The same folder is
// passed as the settings folder, so the settings of the machine running the tests play no part.
// Reading a file that cannot be opened gives "(missing)", which keeps an absent output from
// passing for an empty one.
class ConvertCommandTest : public ::testing::Test
{
protected:
    QString write(const QString &name, const QByteArray &bytes)
    {
        return writeTestFile(m_dir.filePath(name), bytes);
    }
    QByteArray read(const QString &name) const
    {
        QFile file(m_dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
    ToolRun convert(const QStringList &arguments) const
    {
        return runTool(QStringList{QStringLiteral("convert")} + arguments, m_dir.path());
    }
    QTemporaryDir m_dir;
};

TEST_F(ConvertCommandTest, KeepsTheFileOrConvertsIt)
{
    // The breaks are mixed on purpose, LF then CR LF: without --eol both stay, while crlf changes
    // only the first.
    const QByteArray utf8("# 設定ファイル\nname = 日本語 café 😀\r\n");
    const QString source = write(QStringLiteral("in.txt"), utf8);
    const QString out = m_dir.filePath(QStringLiteral("out.txt"));
    const struct
    {
        QStringList options;
        QByteArray expected;
    } cases[] = {
        {{}, utf8},
        {{"--eol", "crlf"}, "# 設定ファイル\r\nname = 日本語 café 😀\r\n"},
        {{"--to", "U16L", "--eol=lf"},
         QByteArray("#\0 \0-\x8a\x9a[\xd5\x30\xa1\x30\xa4\x30\xeb\x30\n\0", 18)},
        {{"--to=-65001"}, "\xEF\xBB\xBF" + utf8},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.options.join(QLatin1Char(' ')).toStdString());
        // Every case writes to the same out.txt, so from the second one on an existing output has
        // to be replaced.
        const ToolRun run = convert(c.options + QStringList{source, out});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        // Only the beginning is compared, which lets the UTF-16 case list just its first line:
        // nine units, 18 bytes, ending in a lone LF.
        EXPECT_TRUE(read(QStringLiteral("out.txt")).startsWith(c.expected));
    }
    EXPECT_EQ(read(QStringLiteral("in.txt")), utf8) << "the source is only read";
}

TEST_F(ConvertCommandTest, StopsWithAClearMessage)
{
    // Neither ï nor the emoji exists in Shift-JIS; the message must name the first of them,
    // U+00EF, and its line, 2.
    const QString source = write(QStringLiteral("in.txt"), "ok\nnaïve 😀\n");
    const QString out = m_dir.filePath(QStringLiteral("out.txt"));
    const ToolRun sjis = convert({"--to", "SJIS", source, out});
    EXPECT_EQ(sjis.status, 1);
    EXPECT_TRUE(sjis.err.contains("U+00EF")) << sjis.err.toStdString();
    EXPECT_TRUE(sjis.err.contains("2 行目")) << sjis.err.toStdString();
    EXPECT_FALSE(QFile::exists(out)) << "nothing is written";

    EXPECT_EQ(convert({"--to", "NONE", source, out}).status, 1);
    EXPECT_EQ(convert({"--eol", "nl", source, out}).status, 1);
    EXPECT_EQ(convert({m_dir.filePath(QStringLiteral("missing")), out}).status, 1);
    EXPECT_EQ(convert({source, m_dir.path()}).status, 1) << "a folder cannot be written";
    // A missing output path is a usage error with status 2, unlike the unknown charset and line
    // break names above, which end with 1.
    EXPECT_EQ(convert({source}).status, 2);
}

} // namespace
