// The print component's page layout, seen as data: which pieces of which lines each page holds.
#include "FontSubstitutes.h"
#include "TSynEdit.h"
#include "TSynEditPrint.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPdfWriter>
#include <gtest/gtest.h>

namespace {

// A4 at 300 dots per inch with the painter's origin at the paper's corner, as printing uses it.
struct A4Device
{
    // The writer holds this buffer's address, and members are built in the order they stand and
    // destroyed in reverse, so the buffer must stay declared first to outlive it.
    QBuffer buffer;
    QPdfWriter writer{&buffer};
    A4Device()
    {
        // No page margins, so width() and height() span the whole sheet and the expectations below
        // subtract the print margins themselves.
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        // At 300 dots per inch a millimetre is 300 / 25.4, about 11.8 pixels, so A4's 210 mm come
        // to about 2480.
        writer.setResolution(300);
    }
};

// Holds one component and one A4 device for each test. The expected widths and counts are worked
// out from the device's own size and font metrics, not fixed numbers, so they hold for whichever
// font the name resolves to.
class PrintLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes before any text is measured, so that the component and metrics() resolve the font
        // name under the same conditions.
        FontSubstitutes::install();
        print.Font.Name = QStringLiteral("ＭＳ ゴシック");
        print.Font.Height = -13;
    }
    // The width the text may take, in device pixels.
    double textWidth()
    {
        // Pixels per millimetre, since the margins are in millimetres. The gutter counts with the
        // left and right margins as lost width.
        const double mm = device.writer.logicalDpiX() / 25.4;
        return device.writer.width()
               - (print.Margins.Left + print.Margins.Gutter + print.Margins.Right) * mm;
    }
    QFontMetricsF metrics()
    {
        // Uses the component's own font conversion and the same device, so the advances are in the
        // pixels textWidth() returns.
        return QFontMetricsF(TSynEditPrint::toQFont(print.Font), &device.writer);
    }

    // Every page starts where the one before ended, and together they hold every line whole.
    void expectContiguous(int lineCount)
    {
        const int pages = print.pageCount(&device.writer);
        // The position the next piece is expected to start at, carried across page borders.
        int line = 0, from = 0;
        for (int p = 1; p <= pages; ++p) {
            for (const PrintPiece &piece : print.pagePieces(&device.writer, p)) {
                if (piece.from == 0 && (line != piece.line || from != 0)) {
                    EXPECT_EQ(piece.line, line + (from > 0 ? 1 : 0)) << "page " << p;
                } else {
                    EXPECT_EQ(piece.line, line) << "page " << p;
                    EXPECT_EQ(piece.from, from) << "page " << p;
                }
                line = piece.line;
                from = piece.to;
                // A piece that reaches the end of its text moves the expected position to the
                // start of the next line. An empty line does so with a piece that ends at 0.
                if (piece.to == print.source().lines[size_t(line)].text.size()) {
                    ++line;
                    from = 0;
                }
            }
        }
        // Line indexes start at 0, so after the last of 300 lines has been finished the position
        // stands at 300. A last line cut short would leave it at 299.
        EXPECT_EQ(line, lineCount);
    }

    A4Device device;
    TSynEditPrint print;
};

TEST_F(PrintLayoutTest, LongJapaneseLinesWrapAtCharactersAndFillPages)
{
    QStringList lines;
    for (int i = 0; i < 300; ++i)
        lines << QString(150, QChar(0x3042)); // "あ" x 150, each as wide as the others
    print.setSource(PrintSource::fromLines(lines));

    print.Wrap = true;
    const int wrapped = print.pageCount(&device.writer);
    expectContiguous(300);
    const std::vector<PrintPiece> first = print.pagePieces(&device.writer, 1);
    // All lines are alike, so every full page holds as many pieces as the first, and this count
    // serves as the page capacity below.
    const int perPage = int(first.size());
    ASSERT_GT(perPage, 10);
    // Each piece but a line's last is as long as fits: one more character would not.
    const QFontMetricsF m = metrics();
    for (const PrintPiece &piece : first) {
        const QString &text = lines[piece.line];
        EXPECT_LE(m.horizontalAdvance(text.mid(piece.from, piece.to - piece.from)),
                  textWidth() + 0.5);
        // A line's last piece is short because the text ran out, so only the others can be tested
        // with one more character.
        if (piece.to < text.size()) {
            EXPECT_GT(m.horizontalAdvance(text.mid(piece.from, piece.to - piece.from + 1)),
                      textWidth());
        }
    }
    // The cast drops the fraction, as only whole characters fit. If 42 fit, a line of 150 needs
    // (150 + 41) / 42 = 4 pieces: three of 42 and one of 24.
    const int perPiece = int(textWidth() / m.horizontalAdvance(QChar(0x3042)));
    const int piecesPerLine = (150 + perPiece - 1) / perPiece;
    // Rounded up, as a partly filled last page counts too: 1200 pieces at 50 to a page give 24
    // pages, 1201 would give 25.
    EXPECT_EQ(wrapped, (300 * piecesPerLine + perPage - 1) / perPage);
    const PageRange last = print.pageRange(&device.writer, wrapped);
    EXPECT_EQ(last.lastLine, 299);
    EXPECT_EQ(last.lastTo, lines[299].size());

    // Without wrapping a line makes one piece, and the row height is unchanged, so the capacity
    // measured above still applies to 300 rows.
    print.Wrap = false;
    EXPECT_EQ(print.pageCount(&device.writer), (300 + perPage - 1) / perPage);
    const PageRange second = print.pageRange(&device.writer, 2);
    EXPECT_EQ(second.firstLine, perPage);
    EXPECT_EQ(second.firstFrom, 0);
    EXPECT_EQ(second.lastLine, 2 * perPage - 1);
    expectContiguous(300);
}

TEST_F(PrintLayoutTest, WrapNeverSplitsASurrogatePairAndExpandsTabs)
{
    // Four UTF-8 bytes that become two QChars, a high and a low surrogate.
    const QString wide = QString::fromUtf8("\xF0\xA0\xAE\xB7"); // a character outside the BMP
    QString line;
    // Every third character is a pair, 67 pairs and 133 single units in all, so a break counted in
    // QChars could easily land inside one.
    for (int i = 0; i < 200; ++i)
        line += (i % 3 == 0 ? wide : QStringLiteral("漢"));
    print.setSource(PrintSource::fromLines(
        {line, QStringLiteral("\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\tx")}));
    const std::vector<PrintPiece> pieces = print.pagePieces(&device.writer, 1);
    // Two lines giving more than two pieces means that at least one of them wrapped; otherwise the
    // loop below would prove nothing.
    ASSERT_GT(pieces.size(), 2u);
    for (const PrintPiece &piece : pieces) {
        if (piece.line == 0) {
            // A piece starting with a low surrogate would mean that the one before it ended
            // between the halves of a pair.
            EXPECT_FALSE(line[piece.from].isLowSurrogate()) << piece.from;
        }
    }
    // Twenty tabs of forty columns are more than a line holds: the tab line wraps.
    print.TabWidth = 40;
    // Nothing announces the new tab width, so the layout has to be worked out from the value in
    // force at this call.
    const std::vector<PrintPiece> tabbed = print.pagePieces(&device.writer, 1);
    EXPECT_GE(std::count_if(tabbed.begin(), tabbed.end(),
                            [](const PrintPiece &p) { return p.line == 1; }),
              2);
}

TEST_F(PrintLayoutTest, EmptyDocumentIsOnePageAndMarginsChangeTheLayout)
{
    // No lines at all still count as one page, which then has no pieces.
    print.setSource(PrintSource::fromLines({}));
    EXPECT_EQ(print.pageCount(&device.writer), 1);
    EXPECT_TRUE(print.pagePieces(&device.writer, 1).empty());

    QStringList lines;
    for (int i = 0; i < 500; ++i)
        lines << QStringLiteral("line %1").arg(i);
    print.setSource(PrintSource::fromLines(lines));
    const size_t perPage = print.pagePieces(&device.writer, 1).size();
    print.Margins.Top += 50;
    EXPECT_LT(print.pagePieces(&device.writer, 1).size(), perPage);
    // The rows on a page are the height between the top and bottom margins divided by the line
    // spacing, with the fraction dropped: room for 40.9 rows gives 40. Header and footer heights
    // play no part.
    const double lineHeight = metrics().lineSpacing();
    const double mm = device.writer.logicalDpiY() / 25.4;
    EXPECT_EQ(print.pagePieces(&device.writer, 1).size(),
              size_t((device.writer.height() - (print.Margins.Top + print.Margins.Bottom) * mm)
                     / lineHeight));
}

TEST(PrintMacrosTest, ExpandsKnownMacrosInAnyCaseAndKeepsOthers)
{
    const QDateTime now(QDate(2024, 3, 9), QTime(14, 5));
    // Japanese formats whatever the system's locale.
    const QString date = QStringLiteral("2024/03/09");
    const QString time = QStringLiteral("14:05");
    struct Case
    {
        QString text;
        bool roman;
        QString expected;
    };
    // Page 4 of 12 throughout. An unknown name stays as typed, and its closing "$" may open the
    // next macro: in "$FOO$PAGENUM$" the text "$FOO" is kept and "$PAGENUM$" becomes 4. In
    // "$$TITLE$" the first "$" is likewise plain text.
    const Case cases[] = {
        {QStringLiteral("$PAGENUM$/$PAGECOUNT$"), false, QStringLiteral("4/12")},
        {QStringLiteral("$pagenum$/$PageCount$"), true, QStringLiteral("IV/XII")},
        {QStringLiteral("$TITLE$"), false, QStringLiteral("メモ.txt")},
        {QStringLiteral("$Date$ $TIME$"), false, date + u' ' + time},
        {QStringLiteral("$DATETIME$|$TIMEDATE$"), false,
         date + u' ' + time + u'|' + time + u' ' + date},
        {QStringLiteral("$FOO$ costs $5"), false, QStringLiteral("$FOO$ costs $5")},
        {QStringLiteral("$FOO$PAGENUM$"), false, QStringLiteral("$FOO4")},
        {QStringLiteral("$$TITLE$"), false, QStringLiteral("$メモ.txt")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(
            TSynEditPrint::expandMacros(c.text, 4, 12, QStringLiteral("メモ.txt"), now, c.roman),
            c.expected)
            << c.text.toStdString();
    // 1000 + 900 + 90 + 4 is M, CM, XC, IV. Zero has no Roman form and comes out as a decimal
    // digit.
    EXPECT_EQ(TSynEditPrint::romanNumber(1994), QStringLiteral("MCMXCIV"));
    EXPECT_EQ(TSynEditPrint::romanNumber(0), QStringLiteral("0"));
}

} // namespace

namespace {

// A document handed to the print component brings its font, tab width and text, whatever the
// stored defaults said; with SelectedOnly only the selection, numbered from its first line.
TEST(PrintDocumentTest, TakesTheDocumentsFontTabWidthAndSelection)
{
    TSynEdit editor;
    editor.setText(QStringLiteral("zero\r\none 日本\r\ntwo\r\nthree"));
    StoredFont font;
    font.Name = QStringLiteral("ＭＳ 明朝");
    font.Height = -16;
    editor.SetFont(font);
    editor.SetTabWidth(6);

    TSynEditPrint print;
    // Differs from the editor's 6, so the check below shows that the document's value replaces it.
    print.TabWidth = 2;
    print.takeDocument(&editor, QStringLiteral("t.txt"));
    EXPECT_EQ(print.Font.Name, QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(print.Font.Height, -16);
    EXPECT_EQ(print.TabWidth, 6);
    EXPECT_EQ(print.Title, QStringLiteral("t.txt"));
    ASSERT_EQ(print.source().lines.size(), 4u);
    EXPECT_EQ(print.source().lines[1].text, QStringLiteral("one 日本"));

    // From after "one " (bytes in the control) to after "tw".
    editor.setSelection(1, 4, 2, 2);
    print.SelectedOnly = true;
    // SelectedOnly is set before this call because the selection is picked out while the document
    // is taken, not at printing.
    print.takeDocument(&editor, QStringLiteral("t.txt"));
    ASSERT_EQ(print.source().lines.size(), 2u);
    EXPECT_EQ(print.source().lines[0].text, QStringLiteral("日本"));
    EXPECT_EQ(print.source().lines[1].text, QStringLiteral("tw"));
    // Counted from 1: the selection starts on the line with index 1, which is the document's
    // second.
    EXPECT_EQ(print.source().firstLineNumber, 2);
}

} // namespace
