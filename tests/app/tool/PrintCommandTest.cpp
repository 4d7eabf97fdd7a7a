// mivo-tool print: the document with the stored header and footer items as a PDF, and clear
// failures that leave no partial file.
#include "TestDoubles.h"
#include "ToolRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Turns the PDF back into text; the "-" argument sends it to standard output. pdftotext ends each
// page with a form feed, so callers count pages by counting those. Without the program the result
// would be empty, which is why the callers look for it first.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QByteArray japaneseLines(int count)
{
    QByteArray text;
    // The number in front makes each line unique, so finding "150 日本語" shows that the last line
    // was printed.
    for (int i = 1; i <= count; ++i)
        text += QByteArray::number(i) + " \x93\xFA\x96\x7B\x8C\xEA\r\n"; // 日本語 in Shift-JIS
    return text;
}

TEST(PrintCommandTest, PrintsTheFileWithTheBuiltInBandsWithoutWritingSettings)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir dir;
    // The settings get a folder of their own, apart from the source and the PDF, so that the check
    // for an empty folder at the end sees only what the tool itself would write there.
    QDir(dir.path()).mkdir(QStringLiteral("settings"));
    const QString settings = dir.filePath(QStringLiteral("settings"));
    const QString source = writeTestFile(dir.filePath("メモ.txt"), japaneseLines(150));
    const QString pdf = dir.filePath("out.pdf");
    const ToolRun run = runTool({"print", "--pdf", pdf, source}, settings);
    ASSERT_EQ(run.status, 0) << run.err.constData();
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("メモ.txt")));
    EXPECT_TRUE(text.contains(QStringLiteral("Print Date: ")));
    EXPECT_TRUE(text.contains(QStringLiteral("(C) Your Company Name")));
    EXPECT_TRUE(text.contains(QStringLiteral("150 日本語")));
    const qsizetype pages = text.count(u'\f');
    // With a single page the loop below could not tell a running page number from a fixed one. For
    // three pages it looks for "1/3", "2/3" and "3/3".
    ASSERT_GE(pages, 2);
    for (qsizetype p = 1; p <= pages; ++p)
        EXPECT_TRUE(text.contains(QStringLiteral("%1/%2").arg(p).arg(pages))) << p;
    EXPECT_TRUE(QDir(settings).isEmpty()); // the tool only reads settings
}

TEST(PrintCommandTest, UsesTheStoredItemsAndPrintsAnEmptyFileAsOnePage)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir dir;
    // The item's fields are separated by "/", so a slash inside the text is stored as a backslash
    // and a dot. The variable names are accepted in either case, and an unknown one such as
    // $OTHER$ is printed as it stands.
    writeTestFile(
        dir.filePath("MivoEditor.ini"),
        "[PrintHeader]\r\nHeaderCount=1\r\nHD_0=Page $pagenum$ of $PAGECOUNT$ \\. "
        "$OTHER$/128/0/-13/\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E/0/96/10/0/1/0\r\n");
    const QString source = writeTestFile(dir.filePath("empty.txt"), QByteArray());
    const QString pdf = dir.filePath("out.pdf");
    const ToolRun run = runTool({"print", "--pdf", pdf, source}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err.constData();
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of 1 / $OTHER$"))) << text.toStdString();
    // The stored items replace the built-in ones, so the default company line must be gone.
    EXPECT_FALSE(text.contains(QStringLiteral("Company")));
    EXPECT_EQ(text.count(u'\f'), 1);
}

TEST(PrintCommandTest, FailuresSayWhyAndLeaveNoFile)
{
    QTemporaryDir dir;
    const QString source = writeTestFile(dir.filePath("a.txt"), "text\r\n");
    // The folder "missing" is never created, so the PDF cannot be opened for writing.
    const QString pdf = dir.filePath("missing/out.pdf");
    const ToolRun unwritable = runTool({"print", "--pdf", pdf, source}, dir.path());
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_TRUE(unwritable.err.contains(QFile::encodeName(pdf))) << unwritable.err.constData();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(runTool({"print", "--pdf", pdf, dir.filePath("missing.txt")}, dir.path()).status, 1);
    // Status 2 is for a wrong command line, here an option without its values and an unknown
    // option; status 1 above is for a correct command that could not be carried out.
    EXPECT_EQ(runTool({"print", "--pdf"}, dir.path()).status, 2);
    EXPECT_EQ(runTool({"print", "--copies", source}, dir.path()).status, 2);
}

} // namespace
