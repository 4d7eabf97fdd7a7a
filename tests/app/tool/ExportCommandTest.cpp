// mivo-tool export: the same exporter as the editor, the highlighter chosen as the editor would,
// and clear failures.
#include "TestDoubles.h"
#include "ToolRun.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ExportCommandTest, WritesTheHighlightedDocumentOrSaysWhyNot)
{
    QTemporaryDir dir;
    writeTestFile(dir.filePath("HighLighter.ini"),
                  "[SynCppSyn1]\r\nEnabled=1\r\nReserved Word=255,536870911,1\r\n");
    // Shift-JIS source with a Japanese comment.
    const QString source = writeTestFile(dir.filePath("a.c"), "int x; // \x93\xFA\x96\x7B\r\n");
    const ToolRun ok = runTool({"export", "--html", source, dir.filePath("a.html")}, dir.path());
    EXPECT_EQ(ok.status, 0) << ok.err.constData();
    QFile html(dir.filePath("a.html"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QByteArray written = html.readAll();
    EXPECT_TRUE(written.contains("\xE6\x97\xA5\xE6\x9C\xAC"));           // 日本 in UTF-8
    EXPECT_TRUE(written.contains("color: #ff0000; font-weight: bold;")); // the keyword, as stored

    EXPECT_EQ(runTool({"export", source, dir.filePath("x.html")}, dir.path()).status, 2);
    EXPECT_EQ(
        runTool({"export", "--rtf", dir.filePath("missing.c"), dir.filePath("x.rtf")}, dir.path())
            .status,
        1);
    const ToolRun unwritable = runTool({"export", "--tex", source, dir.path()}, dir.path());
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_TRUE(unwritable.err.contains(QFile::encodeName(dir.path())))
        << unwritable.err.constData();
}

} // namespace
