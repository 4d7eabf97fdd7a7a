// The gutter: number format and width rules, what its copy carries, and what it paints beside
// plain, wrapped, scrolled and very long documents.
#include "EditorFixture.h"
#include "EditorGutter.h"

#include <climits>
#include <functional>

namespace {

using SB = QsciScintillaBase;

// Checks the gutter at two levels. The first tests use a bare EditorGutter and compare number
// strings, widths and copied properties, with no window. The rest go through GutterPaintTest,
// which gives the gutter of a shown editor plain, distinct colours and then reads single pixels,
// the list of rows, the width in use and the mouse cursor. Expected widths of numbers are built
// from the measured advance of the digit 0, so they follow whatever font the machine supplies.
TEST(GutterFormatTest, LineNumbers)
{
    struct Case
    {
        int digits;
        bool leadingZeros, zeroStart, autoSize;
        int start, line, lineCount;
        const char *shown;
    };
    const Case cases[] = {
        {4, false, false, false, 1, 7, 10, "   7"},
        {4, true, false, false, 1, 7, 10, "0007"},
        {4, false, true, false, 1, 7, 10, "   6"},
        {4, false, true, false, 100, 7, 10, "   6"}, // ZeroStart wins over the start number
        {4, false, false, false, 100, 7, 10, " 106"},
        {4, false, false, false, 0, 1, 10, "   0"},
        {2, false, false, false, 1, 12345, 20000, "12345"}, // never cut
        {2, true, false, true, 1, 7, 20000, "00007"},       // AutoSize: digits of the last line
        {6, false, false, true, 1, 7, 20000, "     7"},     // but at least DigitCount
    };
    for (const Case &c : cases) {
        EditorGutter g;
        g.SetDigitCount(c.digits);
        g.SetLeadingZeros(c.leadingZeros);
        g.SetZeroStart(c.zeroStart);
        g.SetAutoSize(c.autoSize);
        g.SetLineNumberStart(c.start);
        EXPECT_EQ(g.FormatLineNumber(c.line, c.lineCount), QString::fromLatin1(c.shown)) << c.shown;
    }
}

TEST(GutterFormatTest, WidthRules)
{
    EditorGutter g;
    StoredFont text;
    const int digit = QFontMetrics(g.Font().toQFont()).horizontalAdvance(QLatin1Char('0'));
    g.SetWidth(30);
    EXPECT_EQ(g.realGutterWidth(10, text), 30); // no numbers: the width
    g.SetShowLineNumbers(true);
    const int numbers = 16 + 2 + 4 * digit + 2;
    EXPECT_EQ(g.realGutterWidth(10, text), qMax(30, numbers));
    // Fixed digits still make room for a longer last number rather than cut it.
    EXPECT_EQ(g.realGutterWidth(10000001, text), numbers + 4 * digit);
    g.SetWidth(200);
    EXPECT_EQ(g.realGutterWidth(10, text), 200); // at least the width
    // With AutoSize the Width of 200 is no longer a lower bound. Ten lines still get four digits,
    // and 1000000, with seven digits, gets three more.
    g.SetAutoSize(true);
    EXPECT_EQ(g.realGutterWidth(10, text), numbers); // fitted to the digits
    EXPECT_EQ(g.realGutterWidth(1000000, text), numbers + 3 * digit);
    g.SetVisible(false);
    EXPECT_EQ(g.realGutterWidth(10, text), 0);
}

// The source gets values unlike the defaults for border, gradient and cursor, so a copy would
// show: the target must still have gbsMiddle instead of gbsRight and 48 gradient steps instead of
// 7.
TEST(GutterFormatTest, AssignLeavesBorderGradientAndCursor)
{
    EditorGutter source, target;
    source.SetWidth(50);
    source.SetShowLineNumbers(true);
    source.SetLeftOffset(3);
    source.SetBorderStyle(gbsRight);
    source.SetBorderColor(0x123456);
    source.SetGradient(true);
    source.SetGradientSteps(7);
    source.SetCursor(-21);
    StoredFont f;
    f.Name = "X";
    source.SetFont(f);
    target.Assign(source);
    EXPECT_EQ(target.Width(), 50);
    EXPECT_TRUE(target.ShowLineNumbers());
    EXPECT_EQ(target.LeftOffset(), 3);
    EXPECT_EQ(target.Font().Name, "X");
    EXPECT_EQ(target.BorderStyle(), gbsMiddle);
    EXPECT_EQ(target.BorderColor(), int(0xFF000005));
    EXPECT_FALSE(target.Gradient());
    EXPECT_EQ(target.GradientSteps(), 48);
    EXPECT_EQ(target.Cursor(), 0);
}

// Colours are stored as 0xBBGGRR, so 0x0000FF is red. Pure green, red, blue and black let a test
// tell by the exact pixel value which part of the gutter was painted there.
class GutterPaintTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        EditorGutter *g = editor->Gutter();
        g->SetShowLineNumbers(true);
        g->SetColor(0x00FF00);
        g->SetGradientStartColor(0x0000FF); // red
        g->SetGradientEndColor(0xFF0000);   // blue
        g->SetBorderColor(0x000000);
        settle();
    }
    // Renders the viewport anew on each call, so a property set on the line before is visible
    // without a settle().
    QColor at(int x, int y) const { return grab().pixelColor(x, y); }
};

TEST_F(GutterPaintTest, ColourGradientAndBorders)
{
    setText("one\ntwo");
    const int w = editor->gutterWidth();
    const int y = editor->viewport()->height() - 5; // below the text: background only
    EXPECT_EQ(at(1, y), QColor(0, 255, 0));
    EXPECT_EQ(at(w - 3, y), QColor(0, 255, 0));
    EXPECT_EQ(at(w - 2, y), QColor(0, 0, 0));   // middle border: the border colour...
    EXPECT_EQ(at(w - 1, y), QColor(0, 255, 0)); // ...and the gutter colour beside it
    editor->Gutter()->SetBorderStyle(gbsRight);
    EXPECT_EQ(at(w - 2, y), QColor(0, 255, 0));
    EXPECT_EQ(at(w - 1, y), QColor(0, 0, 0));
    editor->Gutter()->SetBorderStyle(gbsNone);
    EXPECT_EQ(at(w - 1, y), QColor(0, 255, 0));

    editor->SetGutterGradient(true);
    EXPECT_EQ(at(0, y), QColor(255, 0, 0));
    EXPECT_EQ(at(w - 1, y), QColor(0, 0, 255));
    const QColor middle = at(w / 2, y);
    EXPECT_GT(middle.red(), 40);
    EXPECT_GT(middle.blue(), 40);
    // With two bands the left half is one solid start colour, so a pixel just left of the middle
    // is pure red, where the finer gradient above had already mixed in blue.
    editor->Gutter()->SetGradientSteps(2); // two bands
    EXPECT_EQ(at(w / 2 - 2, y), QColor(255, 0, 0));
    editor->SetGutterGradient(false);
    EXPECT_EQ(at(0, y), QColor(0, 255, 0));
}

TEST_F(GutterPaintTest, NumbersOnlyWhereShownAndTheWidthFollowsTheirFont)
{
    setText("one\ntwo");
    // Counts the dark pixels of one text row inside the gutter. The green background has a
    // lightness of 127 and stays out of the count, and the last three columns are left out because
    // the black middle border would count as ink. The row is found as row * line height, which
    // holds while the view is unscrolled.
    auto inked = [this](int row) {
        const QImage image = grab();
        const int lh = int(sci(SB::SCI_TEXTHEIGHT, 0));
        int dark = 0;
        for (int y = row * lh; y < (row + 1) * lh; ++y)
            for (int x = 0; x < editor->gutterWidth() - 3; ++x)
                dark += image.pixelColor(x, y).lightness() < 100;
        return dark;
    };
    EXPECT_GT(inked(0), 0);
    editor->Gutter()->SetShowLineNumbers(false);
    EXPECT_EQ(inked(0), 0);
    EXPECT_EQ(editor->gutterWidth(), 30);
    editor->Gutter()->SetShowLineNumbers(true);

    // Its own font when UseFontStyle is set, the text font otherwise.
    editor->Gutter()->SetAutoSize(true);
    StoredFont big = editor->Gutter()->Font();
    big.SetSize(20);
    editor->Gutter()->SetFont(big);
    editor->Gutter()->SetUseFontStyle(false);
    // AutoSize has to be on for this comparison: otherwise the Width is a lower bound and could
    // hide the difference between the two fonts.
    const int withTextFont = editor->gutterWidth();
    editor->Gutter()->SetUseFontStyle(true);
    EXPECT_GT(editor->gutterWidth(), withTextFont);
    editor->Gutter()->SetVisible(false);
    EXPECT_EQ(editor->gutterWidth(), 0);
    EXPECT_EQ(sci(SB::SCI_GETMARGINWIDTHN, 0), 0);
}

TEST_F(GutterPaintTest, RowsWithWordWrapAndScrolling)
{
    QString text;
    for (int i = 1; i <= 200; ++i)
        text += i == 3 ? QString(400, QLatin1Char('w')) + QStringLiteral(" x\n")
                       : QStringLiteral("line\n");
    editor->setText(text);
    editor->setWordWrap(true);
    settle();
    const QList<EditorGutter::Row> rows = editor->gutterRows(0, editor->viewport()->height());
    ASSERT_GT(rows.size(), 5);
    EXPECT_EQ(rows[0].line, 1);
    EXPECT_EQ(rows[2].line, 3);
    EXPECT_EQ(rows[3].line, 0); // the wrapped part of line 3
    const int wraps = int(sci(SB::SCI_WRAPCOUNT, 2));
    ASSERT_GT(wraps, 1);
    EXPECT_EQ(rows[2 + wraps].line, 4);

    sci(SB::SCI_SETFIRSTVISIBLELINE, 50);
    settle();
    const QList<EditorGutter::Row> scrolled = editor->gutterRows(0, 100);
    EXPECT_EQ(scrolled[0].line, 51 - (wraps - 1));
    EXPECT_EQ(scrolled[0].top, 0);
}

TEST_F(GutterPaintTest, AMillionLines)
{
    editor->Gutter()->SetAutoSize(true);
    const int small = editor->gutterWidth();
    QByteArray text;
    for (int i = 0; i < 1000000; ++i)
        text.append("x\n");
    editor->SendScintilla(SB::SCI_SETTEXT, text.constData());
    editor->executeCommand(ecEditorBottom);
    settle();
    const StoredFont &numbers = editor->Gutter()->numberFont(editor->Font());
    const int digit = QFontMetrics(numbers.toQFont()).horizontalAdvance(QLatin1Char('0'));
    EXPECT_EQ(editor->gutterWidth(), small + 3 * digit); // seven digits instead of four
    const QList<EditorGutter::Row> rows = editor->gutterRows(0, editor->viewport()->height());
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.last().line, 1000001);
    EXPECT_EQ(editor->Gutter()->FormatLineNumber(rows.last().line, 1000001), "1000001");
}

TEST_F(GutterPaintTest, CursorOverTheGutter)
{
    setText("abc");
    editor->Gutter()->SetCursor(-21); // crHandPoint
    mouse(QEvent::MouseMove, Qt::NoButton, {}, QPoint(3, 3));
    EXPECT_EQ(editor->viewport()->cursor().shape(), Qt::PointingHandCursor);
}

// Sizes no screen can show, as a hand-edited settings file may hold them: nothing overflows, the
// gutter keeps its numbers and half the control stays for the text, and a narrower window
// takes the gutter's share down with it.
TEST_F(GutterPaintTest, SizesThatCannotBeShownAreBounded)
{
    setText("one\ntwo");
    struct Case
    {
        const char *name;
        std::function<void(EditorGutter *, TSynEdit *)> set;
    };
    const Case cases[] = {
        {"LeftOffset max", [](EditorGutter *g, TSynEdit *) { g->SetLeftOffset(INT_MAX); }},
        {"LeftOffset min", [](EditorGutter *g, TSynEdit *) { g->SetLeftOffset(INT_MIN); }},
        {"RightOffset max", [](EditorGutter *g, TSynEdit *) { g->SetRightOffset(INT_MAX); }},
        {"Width max", [](EditorGutter *g, TSynEdit *) { g->SetWidth(INT_MAX); }},
        {"own font huge",
         [](EditorGutter *g, TSynEdit *) {
             StoredFont f = g->Font();
             f.Height = 32767;
             g->SetFont(f);
             g->SetUseFontStyle(true);
         }},
        {"text font huge",
         [](EditorGutter *g, TSynEdit *e) {
             StoredFont f = e->Font();
             f.Height = -32767;
             e->SetFont(f);
             g->SetUseFontStyle(false);
         }},
    };
    for (const Case &c : cases) {
        EditorGutter *g = editor->Gutter();
        const GutterProperties fresh = g->properties();
        const StoredFont textFont = editor->Font();
        c.set(g, editor);
        settle();
        // This is the width the settings ask for before the window is considered, and it must stay
        // a sane number. gutterWidth() is the width in use and may take no more than half the
        // viewport. The loop puts the properties and the text font back after each case, so the
        // next starts from the same state.
        const int needed = g->realGutterWidth(2, editor->Font());
        EXPECT_GT(needed, 0) << c.name;
        EXPECT_LT(needed, 100000) << c.name;
        EXPECT_GT(editor->gutterWidth(), 0) << c.name;
        EXPECT_LE(editor->gutterWidth(), editor->viewport()->width() / 2) << c.name;
        g->setProperties(fresh);
        editor->SetFont(textFont);
    }

    editor->Gutter()->SetWidth(400);
    settle();
    EXPECT_EQ(editor->gutterWidth(), qMin(400, editor->viewport()->width() / 2));
    editor->window()->resize(300, 400);
    settle();
    EXPECT_LE(editor->gutterWidth(), editor->viewport()->width() / 2);
    // The cap limits the width in use and leaves the Width setting at 400, so the full 400 returns
    // once half the viewport is wider than that: 1200 / 2 = 600.
    editor->window()->resize(1200, 400);
    settle();
    EXPECT_EQ(editor->gutterWidth(), 400);
}

} // namespace
