// The print component's PDF output and its stored properties.
#include "AppError.h"
#include "ComponentStream.h"
#include "FontSubstitutes.h"
#include "PrintPropertiesStream.h"
#include "TSynEditPrint.h"

#include <QFile>
#include <QPageLayout>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The paper without page margins, so distances in the PDF are measured from the sheet's edges and
// only the component's own margins count.
const QPageLayout kA4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());

// A band item in the default font. Of the alignments used here, 1 sets the text at the right
// margin.
THeaderFooterItem item(const QString &text, int alignment)
{
    THeaderFooterItem i;
    i.Text = text;
    i.Font = defaultBandFont();
    i.Alignment = alignment;
    return i;
}

// pdftotext's words with their boxes (points), per page.
struct Word
{
    int page;
    double xMin, yMin, xMax, yMax;
    QString text;
};

std::vector<Word> wordsOf(const QString &pdf)
{
    QProcess p;
    // The "-" as output name sends the result to standard output, where it is read below.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // If the tool fails there is no output, and the empty result is left for the callers' checks
    // to catch.
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    std::vector<Word> out;
    int page = 0;
    // Matches either a page's opening tag or a whole word. Only the word branch fills the
    // captures, so the loop tells the two apart by how the match begins.
    static const QRegularExpression token(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = token.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // Each page tag raises the counter before that page's words follow, so pages count from 1.
        if (m.captured(0).startsWith(QLatin1String("<page")))
            ++page;
        else
            out.push_back({page, m.captured(1).toDouble(), m.captured(2).toDouble(),
                           m.captured(3).toDouble(), m.captured(4).toDouble(), m.captured(5)});
    }
    return out;
}

TEST(PrintPdfTest, PagesCarryBandsAndTextWithinTheMargins)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    FontSubstitutes::install();
    QTemporaryDir dir;
    TSynEditPrint print;
    print.Title = QStringLiteral("見本.txt");
    print.Header.Items = {item(QStringLiteral("$TITLE$"), 0)};
    print.Footer.Items = {item(QStringLiteral("$PAGENUM$/$PAGECOUNT$"), 2),
                          item(QStringLiteral("Footer-Right"), 1)};
    QStringList lines;
    for (int i = 0; i < 150; ++i)
        lines << QStringLiteral("行%1 日本語のテキスト").arg(i + 1);
    print.setSource(PrintSource::fromLines(lines));
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    print.printToPdf(pdf, kA4);

    const std::vector<Word> words = wordsOf(pdf);
    ASSERT_FALSE(words.empty());
    // Words come in page order and the footer puts some on every page, so the last word's page is
    // the page count.
    const int pages = words.back().page;
    EXPECT_GE(pages, 2);
    // PDF points per millimetre, about 2.83. Y grows downwards from the top of the sheet, so a
    // larger yMin lies lower.
    const double mm = 72 / 25.4;
    double minX = 1e9, minY = 1e9, maxY = 0;
    int pageNumbers = 0;
    for (const Word &w : words) {
        // Only the document's lines start with this character, so the extremes leave out header
        // and footer.
        if (w.text.startsWith(u'行')) {
            minX = std::min(minX, w.xMin);
            minY = std::min(minY, w.yMin);
            maxY = std::max(maxY, w.yMax);
        }
        // The text must name the page it stands on: on page 2 of 4 only "2/4" counts. A wrong
        // number is not counted and makes the total below fall short.
        if (w.text == QStringLiteral("%1/%2").arg(w.page).arg(pages)) {
            ++pageNumbers;
            EXPECT_GT(w.yMin, (297 - 20) * mm - 0.5 * mm); // below the footer's top
        }
        if (w.text == QStringLiteral("見本.txt")) {
            EXPECT_LT(w.yMax, 20 * mm + 0.5 * mm); // above the header's bottom
        }
        if (w.text == QStringLiteral("Footer-Right")) {
            // The right edge is 210 - 15 for the right margin, less 2 mm inside the band: 193 mm,
            // or about 547 points.
            EXPECT_NEAR(w.xMax, (210 - 15 - 2) * mm, 1 * mm);
        }
    }
    EXPECT_EQ(pageNumbers, pages);
    EXPECT_NEAR(minX, 20 * mm, 0.5 * mm);
    EXPECT_GE(minY, 25 * mm - 0.5 * mm);
    // The lowest line must end above the bottom margin, 297 - 25 = 272 mm from the top, with half
    // a millimetre of tolerance.
    EXPECT_LE(maxY, (297 - 25) * mm + 0.5 * mm);
}

TEST(PrintPdfTest, UnwritableTargetRaisesAndLeavesNoFile)
{
    QTemporaryDir dir;
    TSynEditPrint print;
    print.setSource(PrintSource::fromLines({QStringLiteral("x")}));
    // The parent folder does not exist, and printing must not create it.
    const QString pdf = dir.filePath(QStringLiteral("missing/out.pdf"));
    EXPECT_THROW(print.printToPdf(pdf, kA4), AppError);
    EXPECT_FALSE(QFile::exists(pdf));
    // Looks at the whole folder, so a temporary file left behind would fail the test too.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST(PrintPdfTest, AFileThatCannotBeReplacedStaysWhole)
{
    QTemporaryDir dir;
    TSynEditPrint print;
    print.setSource(PrintSource::fromLines({QStringLiteral("x")}));
    const QString old = dir.filePath(QStringLiteral("old.pdf"));
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    // Without write permission on the folder no file can be created in it or renamed over the old
    // one.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    // An administrator account can write here all the same, and then the refusal cannot be
    // provoked. The probe finds that out by trying.
    if (QFile(dir.filePath(QStringLiteral("probe"))).open(QIODevice::WriteOnly))
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    QFile::setPermissions(old, QFile::ReadOwner);
    EXPECT_THROW(print.printToPdf(old, kA4), AppError);
    // Write permission comes back before the test ends, so that the temporary folder can be
    // emptied and removed.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
}

TEST(PrintPropertiesStreamTest, RoundTripsEveryPropertyButNeverItemsTitleOrText)
{
    TSynEditPrint a;
    a.Copies = 3;
    // The values differ from one another, so two margins swapped in writing or reading would show
    // in the comparison.
    a.Margins = {11, 12, 13, 14, 15, 16, 1.5, 2.5, 0.75, 4, true};
    a.Font = {QStringLiteral("ＭＳ 明朝"), 128, 0x0000FF, -16, 2, 120, 5};
    a.TabWidth = 8;
    a.Colors = false;
    a.Highlight = false;
    a.Wrap = false;
    a.LineNumbers = true;
    a.LineNumbersInMargin = true;
    a.LineOffset = -7;
    a.SelectedOnly = true;
    a.Color = 0x00E0FFFF;
    a.Header.FrameTypes = ftBox | ftShaded;
    a.Header.LineColor = 0x0000FF;
    a.Header.RomanNumbers = true;
    a.Footer.ShadedColor = 0x808080;
    a.Footer.MirrorPosition = true;
    a.Footer.DefaultFont.Style = 3;
    a.Title = QStringLiteral("TitleText");
    a.Header.Items = {item(QStringLiteral("ItemText"), 0)};
    a.setSource(PrintSource::fromLines({QStringLiteral("DocumentText")}));

    const QByteArray data = PrintPropertiesStream::write(a);
    // Both the contents and the property names are looked for, so an empty title or item list may
    // not be written either.
    for (const char *absent : {"TitleText", "ItemText", "DocumentText", "Items", "Title"})
        EXPECT_FALSE(data.contains(absent)) << absent;

    TSynEditPrint b;
    PrintPropertiesStream::read(data, b);
    EXPECT_EQ(b.Copies, 3);
    EXPECT_EQ(b.Margins, a.Margins);
    EXPECT_EQ(b.Font, a.Font);
    EXPECT_EQ(b.TabWidth, 8);
    EXPECT_EQ(std::make_tuple(b.Colors, b.Highlight, b.Wrap, b.LineNumbers, b.LineNumbersInMargin,
                              b.SelectedOnly, b.LineOffset, b.Color),
              std::make_tuple(false, false, false, true, true, true, -7, 0x00E0FFFF));
    // Items are not stored, so b has none. Clearing them here lets the rest of the header be
    // compared as a whole.
    a.Header.Items.clear();
    EXPECT_EQ(b.Header, a.Header);
    EXPECT_EQ(b.Footer, a.Footer);
    EXPECT_TRUE(b.Title.isEmpty());

    // A stream that cannot be read changes nothing.
    TSynEditPrint c;
    // Half the stream must raise an error before anything is applied: c still has its default
    // margins afterwards.
    EXPECT_THROW(PrintPropertiesStream::read(data.left(data.size() / 2), c), AppError);
    EXPECT_EQ(c.Margins, PrintMargins());
    EXPECT_EQ(ComponentStream::read(data).className, QStringLiteral("TSynEditPrint"));
}

} // namespace

namespace {

// Line numbers start at LineOffset + 1; in the margin they stand left of the text, which keeps
// its margin; otherwise they take a column and the text moves right.
TEST(PrintPdfTest, LineNumbersInTheMarginOrInAColumn)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    FontSubstitutes::install();
    QTemporaryDir dir;
    const double mm = 72 / 25.4;
    for (const bool inMargin : {true, false}) {
        TSynEditPrint print;
        print.LineNumbers = true;
        print.LineNumbersInMargin = inMargin;
        // With an offset of 10 the first line is numbered 11, which is the word looked for below.
        print.LineOffset = 10;
        print.setSource(PrintSource::fromLines({QStringLiteral("alpha"), QStringLiteral("beta")}));
        const QString pdf = dir.filePath(QStringLiteral("n.pdf"));
        print.printToPdf(pdf, kA4);
        // -1 stands for "not found". A missing number stops at the assertion, and a missing text
        // fails the comparison after it.
        double numberMax = -1, textMin = -1;
        for (const Word &w : wordsOf(pdf)) {
            if (w.text == QStringLiteral("11"))
                numberMax = w.xMax;
            if (w.text == QStringLiteral("alpha"))
                textMin = w.xMin;
        }
        ASSERT_GT(numberMax, 0) << inMargin;
        EXPECT_LT(numberMax, textMin) << inMargin;
        // In the margin the numbers leave the text at its 20 mm. In a column they push it more
        // than 2 mm further right.
        if (inMargin)
            EXPECT_NEAR(textMin, 20 * mm, 0.5 * mm);
        else
            EXPECT_GT(textMin, 20 * mm + 2 * mm);
    }
}

} // namespace
