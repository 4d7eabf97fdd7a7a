// The behaviour flags: each one, switched on and off on a shown control, changes what the user
// sees or gets.
#include "EditorFixture.h"

#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUrl>

namespace {

using SB = QsciScintillaBase;

// Two ways of setting flags: only() replaces the whole set, with() changes one flag and keeps the
// rest. The rounds of a loop inside one test share one editor, so most loops call only({}) first;
// otherwise a flag from an earlier round or a default could decide the result.
class SynEditOptionsTest : public EditorFixture
{
protected:
    // Starts from zero, so a flag that isn't listed is switched off even if the control began with
    // it on; only({}) clears them all. Listing a flag twice does no harm, because the bits are
    // or-ed.
    void only(std::initializer_list<EditorOption> on)
    {
        EditorOptions o = 0;
        for (EditorOption f : on)
            o |= eoBit(f);
        editor->setOptions(o);
    }
    void with(EditorOption flag, bool value) { editor->setOption(flag, value); }
};

TEST_F(SynEditOptionsTest, AutoIndentStartsTheNewLineUnderTheText)
{
    for (bool on : {true, false}) {
        with(eoAutoIndent, on);
        setText("  \tabc");
        // caretTo() takes the column before the line, both counted from 1, while line() counts
        // from 0. Column 7 is just behind the six characters of "  \tabc", and line(1) is the new
        // second line.
        caretTo(7, 1);
        key(Qt::Key_Return);
        // The two spaces and the tab are copied as they stand, three characters in all, which puts
        // the caret at column 4; a tab counts as one column here.
        EXPECT_EQ(line(1), on ? "  \t" : "") << on;
        EXPECT_EQ(caret().Char, on ? 4 : 1);
    }
}

TEST_F(SynEditOptionsTest, TabKeyFlags)
{
    struct Case
    {
        const char *name;
        // The list doesn't own its elements. They live as long as the local cases array, so a Case
        // must not be copied out to something that outlives it.
        std::initializer_list<EditorOption> options;
        const char *text;
        int column, line;
        const char *expected; // the caret's line after Tab
    };
    const Case cases[] = {
        {"tab character", {}, "ab", 3, 1, "ab\t"},
        {"spaces to the tab stop", {eoTabsToSpaces}, "ab", 3, 1, "ab      "},
        {"smart tab to the next word above",
         {eoSmartTabs, eoTabsToSpaces},
         "foo    bar\n",
         1,
         2,
         "       "},
        {"smart tab past the word above the caret",
         {eoSmartTabs},
         "x = value;\n\nxy",
         3,
         3,
         "xy  "},
        {"smart tab with nothing further above",
         {eoSmartTabs, eoTabsToSpaces},
         "abcd\nabcd",
         5,
         2,
         "abcd    "},
    };
    // Without this the Tab key moves the focus to another widget and never reaches the text.
    editor->setWantTabs(true);
    for (const Case &c : cases) {
        only(c.options);
        setText(c.text);
        caretTo(c.column, c.line);
        key(Qt::Key_Tab);
        EXPECT_EQ(line(c.line - 1), QString::fromUtf8(c.expected)) << c.name;
    }
}

TEST_F(SynEditOptionsTest, TabIndentIndentsTheSelectedLines)
{
    editor->setWantTabs(true);
    for (bool on : {true, false}) {
        only({});
        with(eoTabIndent, on);
        setText("one\ntwo\nthree");
        // Arguments are line and index pairs counted from 0: the selection runs from behind "o" in
        // the first line to behind "tw" in the second. Both lines are only partly selected, yet
        // both are indented as a whole.
        editor->setSelection(0, 1, 1, 2);
        key(Qt::Key_Tab);
        if (on) {
            EXPECT_EQ(text(), "\tone\n\ttwo\nthree");
            // Qt reports Shift+Tab as Key_Backtab. It relies on the selection that Tab has left
            // over both lines, so nothing may move the caret in between.
            key(Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_EQ(text(), "one\ntwo\nthree");
        } else {
            // With the flag off, Tab is typed over the selection: "ne\ntw" is replaced, which
            // joins the rest of both lines around one tab.
            EXPECT_EQ(text(), "o\to\nthree");
        }
    }
}

TEST_F(SynEditOptionsTest, SmartTabDeleteGoesBackToTheIndentationAbove)
{
    for (bool on : {true, false}) {
        only({});
        with(eoSmartTabDelete, on);
        setText("    a\n        b\n        ");
        // The caret stands behind eight blanks. The line directly above is indented by eight too,
        // so the search goes on to "    a" and Backspace leaves four; without the flag it removes
        // a single blank and leaves seven.
        caretTo(9, 3);
        key(Qt::Key_Backspace);
        EXPECT_EQ(line(2), on ? "    " : "       ") << on;
    }
}

TEST_F(SynEditOptionsTest, EnhancedHomeAndEndKeys)
{
    for (bool on : {true, false}) {
        only({});
        with(eoEnhanceHomeKey, on);
        with(eoEnhanceEndKey, on);
        // The word covers columns 4 to 7 and the line ends at column 11. Enhanced Home stops at 4,
        // and enhanced End stops at 8 first, behind the word, then at 11 when pressed again. The
        // plain End is at 11 at once and stays there.
        setText("   text   ");
        caretTo(8, 1);
        key(Qt::Key_Home);
        EXPECT_EQ(caret().Char, on ? 4 : 1) << on;
        caretTo(1, 1);
        key(Qt::Key_End);
        EXPECT_EQ(caret().Char, on ? 8 : 11) << on;
        key(Qt::Key_End);
        EXPECT_EQ(caret().Char, 11) << on;
    }
}

TEST_F(SynEditOptionsTest, GroupUndoTakesBackTypingAsOneStep)
{
    for (bool on : {true, false}) {
        only({});
        with(eoGroupUndo, on);
        setText("");
        // Empties the undo history, so that the Ctrl+Z below can only meet the typing and not the
        // setText() before it.
        sci(SB::SCI_EMPTYUNDOBUFFER);
        type("abc");
        key(Qt::Key_Z, Qt::ControlModifier);
        // As a group, "abc" goes in one step; ungrouped, only the "c" does.
        EXPECT_EQ(text(), on ? "" : "ab") << on;
    }
}

TEST_F(SynEditOptionsTest, PageKeysMoveByAPageOrHalfAndKeepOneLine)
{
    QString many;
    for (int i = 0; i < 400; ++i)
        many += QStringLiteral("line %1\n").arg(i);
    editor->setText(many);
    settle();
    const int page = int(sci(SB::SCI_LINESONSCREEN));
    // A window this high keeps the four steps apart and well above zero: 7 lines give steps of 7,
    // 3, 6 and 2.
    ASSERT_GT(page, 6);
    struct Case
    {
        std::initializer_list<EditorOption> options;
        int lines;
    };
    // Halving comes before the one line less, and it rounds down: a page of 25 lines gives 25, 12,
    // 24 and 11.
    const Case cases[] = {{{}, page},
                          {{eoHalfPageScroll}, page / 2},
                          {{eoScrollByOneLess}, page - 1},
                          {{eoHalfPageScroll, eoScrollByOneLess}, page / 2 - 1}};
    for (const Case &c : cases) {
        only(c.options);
        caretTo(1, 1);
        key(Qt::Key_PageDown);
        // The caret and the view move by the same number of lines. The caret's line counts from 1
        // and the first visible line from 0, hence the extra 1 here only. The 400 lines leave room
        // for a full page, so the end of the text doesn't shorten the step.
        EXPECT_EQ(caret().Line, 1 + c.lines);
        EXPECT_EQ(sci(SB::SCI_GETFIRSTVISIBLELINE), c.lines);
        key(Qt::Key_PageUp);
        EXPECT_EQ(caret().Line, 1);
    }
}

TEST_F(SynEditOptionsTest, KeepCaretXRemembersTheColumnAcrossShortLines)
{
    for (bool on : {true, false}) {
        only({});
        with(eoKeepCaretX, on);
        setText("abcdefgh\nab\nabcdefgh");
        caretTo(7, 1);
        key(Qt::Key_Down);
        // Column 7 doesn't exist in "ab", so the caret stops behind it at column 3 with either
        // setting. The flag shows only on the next Down, which goes back to column 7 or stays at
        // 3.
        EXPECT_EQ(caret().Char, 3);
        key(Qt::Key_Down);
        EXPECT_EQ(caret().Char, on ? 7 : 3) << on;
    }
}

TEST_F(SynEditOptionsTest, ScrollPastEndOfLineAndOfFile)
{
    for (bool on : {true, false}) {
        only({});
        with(eoScrollPastEol, on);
        with(eoScrollPastEof, on);
        setText("ab\ncd");
        caretTo(3, 1);
        key(Qt::Key_Right);
        // Column 3 is already behind "ab". With the flag the caret goes on into the empty space at
        // column 4; without it, Right wraps to the start of the next line.
        EXPECT_EQ(caret(), (on ? BufferCoord{4, 1} : BufferCoord{1, 2})) << on;
        QString many;
        for (int i = 0; i < 200; ++i)
            many += QStringLiteral("x\n");
        editor->setText(many);
        // The text has 201 lines, the last one empty, so index 199 can be at the top only if the
        // view may run past the end. Otherwise the control stops earlier, with the window still
        // filled.
        sci(SB::SCI_SETFIRSTVISIBLELINE, 199);
        settle();
        EXPECT_EQ(sci(SB::SCI_GETFIRSTVISIBLELINE) == 199, on);
    }
}

TEST_F(SynEditOptionsTest, ShowSpecialCharsShowsBlanksAndLineEnds)
{
    only({eoShowSpecialChars});
    EXPECT_EQ(sci(SB::SCI_GETVIEWWS), long(SB::SCWS_VISIBLEALWAYS));
    EXPECT_TRUE(sci(SB::SCI_GETVIEWEOL));
    setText("a b\tc\n");
    // The same text is drawn again after the flag is cleared, so the two pictures differ by the
    // marks for blanks and line ends.
    const QImage shown = grab();
    only({});
    EXPECT_EQ(sci(SB::SCI_GETVIEWWS), long(SB::SCWS_INVISIBLE));
    EXPECT_FALSE(sci(SB::SCI_GETVIEWEOL));
    EXPECT_NE(shown, grab());
}

TEST_F(SynEditOptionsTest, NoCaretAndNoSelection)
{
    setText("abc def");
    // Shows that a caret is drawn to begin with; without this, the empty list expected below would
    // prove nothing.
    EXPECT_FALSE(editor->caretRects().isEmpty());
    only({eoNoCaret, eoNoSelection});
    EXPECT_TRUE(editor->caretRects().isEmpty());
    caretTo(1, 1);
    // Shift+Right still moves from column 1 to 2 but selects nothing, and Ctrl+A neither selects
    // nor moves, so column 2 is expected after both.
    key(Qt::Key_Right, Qt::ShiftModifier);
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(editor->hasSelectedText());
    EXPECT_EQ(caret().Char, 2); // the caret still moves
    only({});
    key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(editor->hasSelectedText());
}

TEST_F(SynEditOptionsTest, RightMouseButtonMovesTheCaret)
{
    for (bool on : {true, false}) {
        only({});
        with(eoRightMouseMovesCursor, on);
        setText("abcdef\nghijkl");
        caretTo(1, 1);
        mouse(QEvent::MouseButtonPress, Qt::RightButton, {}, pointOf(4, 2));
        mouse(QEvent::MouseButtonRelease, Qt::RightButton, {}, pointOf(4, 2));
        EXPECT_EQ(caret(), (on ? BufferCoord{4, 2} : BufferCoord{1, 1})) << on;
    }
}

TEST_F(SynEditOptionsTest, AltDragSelectsAColumnOnlyWithItsFlag)
{
    for (bool on : {true, false}) {
        only({});
        with(eoAltSetsColumnMode, on);
        setText("abcdef\nghijkl\nmnopqr");
        drag(pointOf(2, 1), pointOf(4, 3), Qt::AltModifier);
        EXPECT_EQ(sci(SB::SCI_SELECTIONISRECTANGLE) != 0, on) << on;
        if (on)
            EXPECT_EQ(sci(SB::SCI_GETSELECTIONS), 3);
        else
            EXPECT_EQ(editor->selectedText(), "bcdef\nghijkl\nmno");
    }
}

TEST_F(SynEditOptionsTest, ScrollBarsAlwaysShownOrAsNeededAndGreyedWhenIdle)
{
    setText("short");
    only({});
    EXPECT_EQ(editor->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The bar stays enabled although "short" fits in the window; only eoDisableScrollArrows greys
    // it, and then only until there is something to scroll.
    EXPECT_TRUE(editor->verticalScrollBar()->isEnabled());
    only({eoHideShowScrollbars});
    EXPECT_EQ(editor->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    only({eoDisableScrollArrows});
    EXPECT_FALSE(editor->verticalScrollBar()->isEnabled());
    QString many;
    for (int i = 0; i < 300; ++i)
        many += QStringLiteral("x\n");
    editor->setText(many);
    settle();
    EXPECT_TRUE(editor->verticalScrollBar()->isEnabled());
}

TEST_F(SynEditOptionsTest, ScrollHintShowsWhileTheBarIsDragged)
{
    QString many;
    for (int i = 1; i <= 300; ++i)
        many += QStringLiteral("x\n");
    editor->setText(many);
    settle();
    // The hint is a window of its own, so it is looked for among the top-level widgets by its
    // parent. The result is null when none is visible, or when the first match isn't a label.
    auto hint = [this]() -> QLabel * {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->parent() == editor && w->isVisible())
                return qobject_cast<QLabel *>(w);
        return nullptr;
    };
    QScrollBar *bar = editor->verticalScrollBar();
    for (int format : {shfTopLineOnly, shfTopToBottom}) {
        only({eoShowScrollHint});
        editor->setScrollHintFormat(format);
        // Must come before setSliderPosition(): Qt emits sliderMoved only while the slider is
        // down.
        bar->setSliderDown(true);
        bar->setSliderPosition(40);
        QLabel *label = hint();
        ASSERT_TRUE(label);
        // Slider position 40 is the index of the top line, shown as 41. With 20 lines on screen
        // the last one is 40 + 20, so the label reads "41 - 60".
        const QString bottom = QString::number(40 + sci(SB::SCI_LINESONSCREEN));
        EXPECT_EQ(label->text(), format == shfTopLineOnly ? "Top Line: 41" : "41 - " + bottom);
        bar->setSliderDown(false);
        EXPECT_FALSE(hint());
    }
    // Beside the top of the text, or at the mouse with eoScrollHintFollows.
    const QPoint mouse = editor->viewport()->mapToGlobal(QPoint(100, 200));
    QCursor::setPos(mouse);
    for (bool follows : {false, true}) {
        only({eoShowScrollHint});
        with(eoScrollHintFollows, follows);
        bar->setSliderDown(true);
        bar->setSliderPosition(20);
        QLabel *label = hint();
        ASSERT_TRUE(label);
        // Reads the pointer's position back instead of using the requested point, so the check
        // holds wherever the pointer really ended up.
        const int expectedY
            = follows ? QCursor::pos().y() : editor->viewport()->mapToGlobal(QPoint(0, 10)).y();
        // A following hint is centred on the mouse, a fixed one has its top 10 pixels below the
        // viewport's. A top-level widget's geometry is in screen coordinates, hence mapToGlobal().
        // One pixel of tolerance covers the rounding of the centre.
        EXPECT_NEAR(follows ? label->geometry().center().y() : label->geometry().top(), expectedY,
                    1)
            << follows;
        bar->setSliderDown(false);
    }
    only({});
    bar->setSliderDown(true);
    bar->setSliderPosition(10);
    EXPECT_FALSE(hint());
    bar->setSliderDown(false);
}

TEST_F(SynEditOptionsTest, DragAndDropOfTextAndFiles)
{
    QMimeData text;
    text.setText("dropped");
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/tmp/a.txt")});
    QStringList received;
    QObject::connect(editor, &TSynEdit::dropFiles, [&](const QStringList &f) { received = f; });
    struct Case
    {
        std::initializer_list<EditorOption> options;
        bool textAccepted, filesAccepted;
    };
    const Case cases[]
        = {{{eoDragDropEditing}, true, false}, {{}, false, false}, {{eoDropFiles}, false, true}};
    for (const Case &c : cases) {
        only(c.options);
        for (QMimeData *mime : {&text, &files}) {
            // A new event for each try, because the answer is stored in the event itself and would
            // carry over to the next one.
            QDragEnterEvent enter(QPoint(50, 5), Qt::CopyAction, mime, Qt::LeftButton, {});
            QApplication::sendEvent(editor->viewport(), &enter);
            EXPECT_EQ(enter.isAccepted(), mime == &text ? c.textAccepted : c.filesAccepted);
        }
    }
    // Relies on the last case of the table, eoDropFiles, being still in force; with another case
    // at the end the drop would meet other flags.
    QDropEvent drop(QPointF(50, 5), Qt::CopyAction, &files, Qt::LeftButton, {});
    QApplication::sendEvent(editor->viewport(), &drop);
    // The signal hands over plain local paths, not the file URLs that came with the drop.
    EXPECT_EQ(received, QStringList{"/tmp/a.txt"});
}

TEST_F(SynEditOptionsTest, DragDropEditingOffMakesAPressInTheSelectionStartANewOne)
{
    setText("abcdef");
    for (bool on : {true, false}) {
        only({});
        with(eoDragDropEditing, on);
        editor->setSelection(0, 0, 0, 5);
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, {}, pointOf(3, 1));
        // With drag-and-drop editing the press may start dragging the selection.
        EXPECT_EQ(editor->hasSelectedText(), on) << on;
        // Ends the press, so that the next round starts with the button up.
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {}, pointOf(3, 1));
    }
}

TEST_F(SynEditOptionsTest, TrimTrailingSpacesWhenSaving)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("t.txt");
    for (bool on : {true, false}) {
        only({});
        with(eoTrimTrailingSpaces, on);
        setText("a  \r\n\tb\t \r\n  \r\nc ");
        // Trimming also changes the text in the control, not just the file, which is why there is
        // something to undo below.
        editor->SaveToFile(file);
        // Opened without the Text flag, so the bytes come back unconverted and the "\r\n" line
        // ends can be compared.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Blanks go only from the ends: the tab before "b" stays, the line of two spaces becomes
        // empty, and the last line is trimmed although no line end follows it.
        EXPECT_EQ(f.readAll(),
                  on ? QByteArray("a\r\n\tb\r\n\r\nc") : QByteArray("a  \r\n\tb\t \r\n  \r\nc "));
        EXPECT_FALSE(editor->Modified());
        if (on) {
            // One step, which undo takes back.
            editor->undo();
            EXPECT_EQ(text(), "a  \r\n\tb\t \r\n  \r\nc ");
        }
    }
}

TEST_F(SynEditOptionsTest, SpecialLinesKeepTheirTextColourWithSpecialLineDefaultFg)
{
    setText("one\ntwo\nthree");
    // The callback gets line numbers from 1 and returns false for lines it leaves alone. Its
    // colours have red in the lowest byte: 0x0000FF is red and 0x00FFFF yellow, which is
    // QColor(255, 255, 0) below.
    editor->setOnSpecialLineColors([](int line, int &fore, int &back) {
        if (line != 2)
            return false;
        fore = 0x0000FF;
        back = 0x00FFFF;
        return true;
    });
    settle();
    const long two = sci(SB::SCI_POSITIONFROMLINE, 1);
    // 200 pixels to the right of the line's start is well clear of "two", so the pixel shows the
    // line's background and no part of a letter.
    EXPECT_EQ(grab().pixelColor(pointOf(1, 2) + QPoint(200, 0)), QColor(255, 255, 0));
    // The line's text colour is carried by indicator 22, whose value holds the colour plus
    // SC_INDICVALUEBIT. With eoSpecialLineDefaultFg the value is 0, while the background stays
    // yellow.
    EXPECT_EQ(sci(SB::SCI_INDICATORVALUEAT, 22, two), 0x0000FF | SB::SC_INDICVALUEBIT);
    with(eoSpecialLineDefaultFg, true);
    EXPECT_EQ(sci(SB::SCI_INDICATORVALUEAT, 22, two), 0);
    EXPECT_EQ(grab().pixelColor(pointOf(1, 2) + QPoint(200, 0)), QColor(255, 255, 0));
    editor->setOnSpecialLineColors(nullptr);
    EXPECT_NE(grab().pixelColor(pointOf(1, 2) + QPoint(200, 0)), QColor(255, 255, 0));
}

TEST_F(SynEditOptionsTest, AutoSizeMaxScrollWidthFollowsLongLines)
{
    editor->setMaxScrollWidth(10);
    only({});
    const long narrow = sci(SB::SCI_GETSCROLLWIDTH);
    EXPECT_EQ(narrow,
              10 * editor->SendScintilla(SB::SCI_TEXTWIDTH, (unsigned long)SB::STYLE_DEFAULT, "0"));
    with(eoAutoSizeMaxScrollWidth, true);
    // The temporary byte array lives until the call has returned, so the pointer is valid for as
    // long as setText() runs.
    setText(QByteArray(300, 'x').constData());
    // Brings the end of the long line into view, and settle() lets the control catch up before its
    // scroll width is read again.
    sci(SB::SCI_GOTOPOS, 300);
    settle();
    EXPECT_GT(sci(SB::SCI_GETSCROLLWIDTH), narrow);
}

} // namespace
