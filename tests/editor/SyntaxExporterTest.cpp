// Export of highlighted text: each format carries the text, its colours and styles, escaped as
// the format needs, and only the four extensions choose a format.
#include "SyntaxExporter.h"
#include "SyntaxHighlighter.h"
#include "TSynEdit.h"

#include <QBuffer>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The fixture holds an editor with a short C++ sample coloured by the "SynCppSyn1" highlighter.
// The highlighter is declared after the editor it is attached to, so it is destroyed first, while
// the editor still exists.
class SyntaxExporterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const HighlighterDefinition &def : highlighterDefinitions())
            if (qstrcmp(def.componentName, "SynCppSyn1") == 0)
                highlighter = std::make_unique<SyntaxHighlighter>(def);
        // Without a matching definition the pointer stays null; the fatal check ends SetUp before
        // the calls below use it, and the test body is not run.
        ASSERT_TRUE(highlighter);
        highlighter->setEnabled(true);
        highlighter->attach(&editor);
        // One sample serves the three format tests: a keyword, a comment, Japanese, a tab, braces,
        // and the characters that HTML, RTF and TeX must escape.
        editor.setText(QStringLiteral("int a < b; // 日本語 & {x}\n\treturn $_%#~^\\;\n"));
    }
    QByteArray exported(ExportFormat format)
    {
        return SyntaxExporter::exportDocument(&editor, format, "T & <t>");
    }

    TSynEdit editor;
    std::unique_ptr<SyntaxHighlighter> highlighter;
};

TEST_F(SyntaxExporterTest, HtmlIsWellFormedUtf8WithTheTextEscapedAndStyled)
{
    const QByteArray html = exported(ExportFormat::Html);
    QXmlStreamReader xml(html);
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        // The reader hands back character data with entities resolved, and the pieces from
        // separate spans are joined, so the sample line can be searched for in its unescaped form.
        if (xml.isCharacters() && xml.name().isEmpty())
            text += xml.text();
    }
    // The loop also stops at malformed input, because atEnd() turns true on an error; this check
    // tells that from a real end.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(html.contains("<meta charset=\"UTF-8\"/>"));
    EXPECT_TRUE(html.contains("<title>T &amp; &lt;t&gt;</title>"));
    EXPECT_TRUE(text.contains(QStringLiteral("int a < b; // 日本語 & {x}")));
    // The keyword "int" and the comment have looks of their own.
    EXPECT_TRUE(html.contains("font-weight: bold;"));
    EXPECT_GE(html.count("<span class="), 3);
}

TEST_F(SyntaxExporterTest, RtfBalancesItsBracesAndCarriesJapaneseAndColours)
{
    const QByteArray rtf = exported(ExportFormat::Rtf);
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            // Skipping one character keeps \{ and \} out of the count. For a control word it skips
            // a letter, which changes nothing.
            ++i; // an escaped character or the start of a control word
            continue;
        }
        depth += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0;
        // A sum of zero at the end is not enough: "}{" would give that too, so the depth may not
        // drop below zero on the way.
        ASSERT_GE(depth, 0);
    }
    EXPECT_EQ(depth, 0);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg932"));
    EXPECT_TRUE(rtf.contains("\\u26085?\\u26412?\\u-30050?")); // 日本語
    EXPECT_TRUE(rtf.contains("\\{x\\}"));
    EXPECT_TRUE(rtf.contains("\\colortbl;\\red"));
    EXPECT_TRUE(rtf.contains("\\tab "));
}

TEST_F(SyntaxExporterTest, TexEscapesItsSpecialCharacters)
{
    const QString tex = QString::fromUtf8(exported(ExportFormat::Tex));
    EXPECT_TRUE(tex.contains("\\usepackage{luatexja}"));
    EXPECT_TRUE(tex.contains(QStringLiteral("日本語")));
    for (const char *escaped :
         {"\\$", "\\_", "\\%", "\\#", "\\textasciitilde{}", "\\textasciicircum{}",
          "\\textbackslash{}", "\\&", "\\{x\\}", "\\textless{}"})
        EXPECT_TRUE(tex.contains(QString::fromLatin1(escaped))) << escaped;
    EXPECT_TRUE(tex.contains("\\textcolor[RGB]"));
}

// The text is walked a block at a time: where the blocks end must not show in the output, even
// inside a character, a CR LF or a run of one look.
TEST_F(SyntaxExporterTest, OutputDoesNotDependOnTheBlocksTheTextIsWalkedIn)
{
    editor.setText(QStringLiteral("int x; // 😀日本\r\n\r\n\"s<&>\"\r\rint\t{y}; /* a\r\nb */\r"
                                  "\n$_^~|😀\n"));
    for (const ExportFormat format : {ExportFormat::Html, ExportFormat::Rtf, ExportFormat::Tex}) {
        QBuffer whole;
        whole.open(QIODevice::WriteOnly);
        SyntaxExporter::write(&editor, format, "t", whole);
        // Sizes this close together move the cuts along the text, so that they fall at different
        // places in the characters, breaks and runs.
        for (const size_t block : {8, 9, 10, 11, 13}) {
            QBuffer cut;
            cut.open(QIODevice::WriteOnly);
            SyntaxExporter::write(&editor, format, "t", cut, block);
            ASSERT_EQ(cut.data(), whole.data()) << int(format) << " block " << block;
        }
    }
    const QByteArray rtf = exported(ExportFormat::Rtf);
    EXPECT_TRUE(rtf.contains("\\u-10179?\\u-8704?")); // 😀 as its two UTF-16 halves
    // CR LF, lone CR and lone LF count as one break each: four up to the second lone CR, then one
    // inside the comment, one after it and the final LF.
    EXPECT_EQ(rtf.count("\\par\n"), 7);
}

TEST(SyntaxExporterFormatTest, OnlyTheFourExtensionsChooseAFormat)
{
    struct Case
    {
        const char *name;
        bool known;
        ExportFormat format;
    };
    for (const Case &c :
         {Case{"a.html", true, ExportFormat::Html}, Case{"a.HTM", true, ExportFormat::Html},
          Case{"a.Rtf", true, ExportFormat::Rtf}, Case{"a.tex", true, ExportFormat::Tex},
          Case{"a.txt", false, ExportFormat::Html}, Case{"html", false, ExportFormat::Html}}) {
        ExportFormat format = ExportFormat::Html;
        EXPECT_EQ(SyntaxExporter::formatForFileName(c.name, &format), c.known) << c.name;
        // For an unknown name the format column is just a filler, so it is not compared.
        if (c.known) {
            EXPECT_EQ(format, c.format) << c.name;
        }
    }
}

} // namespace
