// The editor's properties on a shown control: colours, font, spacing, edge, carets, selection
// modes, undo depth, wrap, read-only, tabs and returns, bookmarks and the status changes.
#include "EditorFixture.h"
#include "EditorPropertiesSample.h"
#include "SyntaxHighlighter.h"

#include <QLineEdit>
#include <QSignalSpy>

namespace {

using SB = QsciScintillaBase;

QColor pixel(const QImage &image, QPoint p)
{
    return image.pixelColor(p);
}
// Packs a colour as Scintilla takes it, red in the lowest byte: (0x10, 0x20, 0x30) gives 0x302010.
// Each part must be 0 to 255, as a larger one would spill into its neighbour.
long bgrOf(int r, int g, int b)
{
    return r | (g << 8) | (b << 16);
}

// Empty, but needed: GoogleTest names the suite after this class and wants all tests of a suite to
// use the same one.
class SynEditPropertiesTest : public EditorFixture
{
};

TEST_F(SynEditPropertiesTest, AppliedPropertiesComeBackWholeAndReachTheControl)
{
    EXPECT_TRUE(editor->properties() == EditorProperties()); // a new control has the defaults
    setText("kept");
    const EditorProperties changed = everyPropertyChanged();
    editor->applyProperties(changed);
    EXPECT_TRUE(editor->properties() == changed);
    // From here the values are asked of the control and its parts, so a struct that was merely
    // stored and handed back would not pass.
    EXPECT_TRUE(editor->ReadOnly());
    EXPECT_TRUE(editor->AutoDecode());
    EXPECT_EQ(editor->Gutter()->Width(), 55);
    EXPECT_EQ(sci(SB::SCI_GETTABWIDTH), 3);
    EXPECT_EQ(sci(SB::SCI_GETWRAPMODE), long(SB::SC_WRAP_WORD));
    EXPECT_EQ(text(), "kept");

    // Values out of range are kept as the setters keep them.
    EditorProperties wild;
    // Each value lies outside its range on purpose. The nearest allowed one is taken: tab width 0
    // becomes 1, caret 9 the last shape, selection mode -2 the first mode and 40 digits become 12.
    wild.tabWidth = 0;
    wild.maxUndo = -1;
    wild.insertCaret = 9;
    wild.selectionMode = -2;
    wild.options = ~0u;
    wild.gutter.digitCount = 40;
    editor->applyProperties(wild);
    EditorProperties bounded = wild;
    // Comparing with a normalized copy ties the control to normalize(): both must bound values
    // alike. The literal values below then pin down what normalize() itself does.
    bounded.normalize();
    EXPECT_TRUE(editor->properties() == bounded);
    EXPECT_EQ(bounded.tabWidth, 1);
    EXPECT_EQ(bounded.insertCaret, ctBlock);
    EXPECT_EQ(bounded.selectionMode, smNormal);
    EXPECT_EQ(bounded.gutter.digitCount, 12);
    // Only bits that belong to an option survive; with three options the mask would be (1 << 3) -
    // 1 = 7.
    EXPECT_EQ(bounded.options, (1u << kSynEditorOptionCount) - 1);

    // Sizes that could not be drawn come back as the nearest that can.
    struct Case
    {
        int height, spacing;
        int boundedHeight, boundedSpacing;
    };
    // The sign of the height is kept and its size limited to 500. The spacing stops at 200 above,
    // and below where one pixel of line is left: 13 - 12 = 1. A spacing of -2 is within range and
    // stays.
    for (const Case &c : {Case{-13, -500, -13, -12}, Case{-13, 100000, -13, 200},
                          Case{32767, 0, 500, 0}, Case{-32768, -2, -500, -2}}) {
        EditorProperties sizes;
        sizes.font.Height = c.height;
        sizes.extraLineSpacing = c.spacing;
        sizes.normalize();
        EXPECT_EQ(sizes.font.Height, c.boundedHeight) << c.height;
        EXPECT_EQ(sizes.extraLineSpacing, c.boundedSpacing) << c.spacing;
    }
}

TEST_F(SynEditPropertiesTest, ColoursFontAndSpacingReachTheControl)
{
    setText("abc\ndef");
    // This is the background; the colour of the text comes from the font's Color below.
    editor->SetColor(int(bgrOf(0x10, 0x20, 0x30)));
    // A copy, so the changes to it do nothing until SetFont() hands it back.
    StoredFont font = editor->Font();
    font.Name = QStringLiteral("ＭＳ ゴシック");
    font.SetSize(12);
    font.Color = int(bgrOf(0xFF, 0, 0));
    font.Style = fsBold | fsItalic;
    editor->SetFont(font);
    const unsigned long def = SB::STYLE_DEFAULT;
    EXPECT_EQ(sci(SB::SCI_STYLEGETBACK, def), bgrOf(0x10, 0x20, 0x30));
    EXPECT_EQ(sci(SB::SCI_STYLEGETFORE, def), bgrOf(0xFF, 0, 0));
    // Scintilla gives this size in hundredths of a point, so 12 points read as 1200.
    EXPECT_EQ(sci(SB::SCI_STYLEGETSIZEFRACTIONAL, def), 1200);
    EXPECT_TRUE(sci(SB::SCI_STYLEGETBOLD, def));
    EXPECT_TRUE(sci(SB::SCI_STYLEGETITALIC, def));
    // Receives the family name as a zero-terminated string, so it has to be large enough for the
    // name and its terminator.
    char family[64] = {};
    editor->SendScintilla(SB::SCI_STYLEGETFONT, def, family);
    EXPECT_STREQ(family, "IPAGothic"); // the font drawn for the Windows name
    // The substitute is used for drawing only; the property still returns the name that was set,
    // so reading it and setting it again loses nothing.
    EXPECT_EQ(editor->Font().Name, QStringLiteral("ＭＳ ゴシック"));

    // Measured after the font change, because the line height depends on the font; the spacing is
    // then checked as a difference.
    const long height = sci(SB::SCI_TEXTHEIGHT, 0);
    editor->setExtraLineSpacing(7);
    EXPECT_EQ(sci(SB::SCI_TEXTHEIGHT, 0), height + 7);

    // The background shows in the text area.
    const QImage image = grab();
    // A point near the bottom right corner, far from the two short lines, where nothing but
    // background is drawn.
    EXPECT_EQ(pixel(image, QPoint(image.width() - 40, image.height() - 40)),
              QColor(0x10, 0x20, 0x30));
}

TEST_F(SynEditPropertiesTest, ActiveLineAndRightEdge)
{
    setText("one\ntwo\nthree");
    EXPECT_FALSE(sci(SB::SCI_GETCARETLINEVISIBLE)); // no colour: not marked
    editor->setActiveLineColor(int(bgrOf(0xFF, 0xFF, 0x80)));
    EXPECT_TRUE(sci(SB::SCI_GETCARETLINEVISIBLE));
    EXPECT_EQ(sci(SB::SCI_GETCARETLINEBACK), bgrOf(0xFF, 0xFF, 0x80));
    caretTo(1, 2);
    settle();
    const QImage image = grab();
    // Far enough to the right to miss the letters of "two", so the pixel shows the line's own
    // background. The next line is probed at the same distance and must not have the colour.
    const QPoint onLine = pointOf(1, 2) + QPoint(200, 0);
    EXPECT_EQ(pixel(image, onLine), QColor(0xFF, 0xFF, 0x80));
    EXPECT_NE(pixel(image, pointOf(1, 3) + QPoint(200, 0)), QColor(0xFF, 0xFF, 0x80));

    EXPECT_EQ(sci(SB::SCI_GETEDGEMODE), long(SB::EDGE_LINE));
    EXPECT_EQ(sci(SB::SCI_GETEDGECOLUMN), 80);
    EXPECT_EQ(sci(SB::SCI_GETEDGECOLOUR), 0xC0C0C0);
    // The edge can be switched off in two ways: by column 0, or by the colour clNone even though
    // column 20 is set.
    editor->setRightEdge(0);
    EXPECT_EQ(sci(SB::SCI_GETEDGEMODE), long(SB::EDGE_NONE));
    editor->setRightEdge(20);
    editor->setRightEdgeColor(ColorValues::clNone);
    EXPECT_EQ(sci(SB::SCI_GETEDGEMODE), long(SB::EDGE_NONE));
}

TEST_F(SynEditPropertiesTest, CaretShapesCoverTheirPartOfTheCell)
{
    setText("abc\nあい");
    const int h = int(sci(SB::SCI_TEXTHEIGHT, 0));
    const int w
        = int(editor->SendScintilla(SB::SCI_TEXTWIDTH, (unsigned long)SB::STYLE_DEFAULT, "a"));
    struct Case
    {
        int shape;
        QSize size;
        int top; // from the line's top
    };
    // The top offset and the height add up to the full cell for the lower shapes. Half of an odd
    // height is rounded down for the offset: at h = 17 the half block starts at 8 and is 9 high.
    const Case cases[] = {{ctVerticalLine, {2, h}, 0},
                          {ctHorizontalLine, {w, 2}, h - 2},
                          {ctHalfBlock, {w, h - h / 2}, h / 2},
                          {ctBlock, {w, h}, 0}};
    caretTo(2, 1);
    // Position 1 is the "b" at column 2, where the caret stands, so this is the top of the caret's
    // line.
    const int lineTop = int(sci(SB::SCI_POINTYFROMPOSITION, 0, 1));
    for (const Case &c : cases) {
        editor->setInsertCaret(c.shape);
        // Stops the test if there is no caret, because first() must not be called on an empty
        // list.
        ASSERT_EQ(editor->caretRects().size(), 1);
        const QRect r = editor->caretRects().first();
        // Widths come from positions of fractional pixels.
        EXPECT_NEAR(r.width(), c.size.width(), 1) << c.shape;
        EXPECT_EQ(r.height(), c.size.height()) << c.shape;
        EXPECT_EQ(r.top(), lineTop + c.top) << c.shape;
    }
    // Over a double-width character a block covers all of it.
    editor->setInsertCaret(ctBlock);
    caretTo(1, 2);
    EXPECT_GT(editor->caretRects().first().width(), w);
    // The overwrite shape takes over in overwrite mode; Insert toggles it.
    editor->setOverwriteCaret(ctHorizontalLine);
    key(Qt::Key_Insert);
    EXPECT_FALSE(editor->InsertMode());
    EXPECT_TRUE(sci(SB::SCI_GETOVERTYPE));
    EXPECT_EQ(editor->caretRects().first().height(), 2);
    type("X");
    // The caret was in front of "あ", so in overwrite mode the one typed letter replaces that whole
    // double-width character.
    EXPECT_EQ(line(1), "Xい");

    // The caret is drawn inverted over the text.
    editor->setCaretBlinkPeriod(0);
    caretTo(2, 1);
    // The control is still in overwrite mode, so it is this shape, not the insert one, that has to
    // be a block here.
    editor->setOverwriteCaret(ctBlock);
    settle();
    // Taken before the caret is hidden, because eoNoCaret leaves no rectangle to ask for.
    const QRect r = editor->caretRects().first();
    const QImage shown = grab();
    editor->setOption(eoNoCaret, true);
    settle();
    const QImage hidden = grab();
    // One pixel inside the corner of the block, compared at the same place with and without the
    // caret. Each channel must be the complement of the other: a white background turns black
    // under the caret.
    const QPoint p = r.topLeft() + QPoint(1, 1);
    const QColor a = pixel(shown, p), b = pixel(hidden, p);
    EXPECT_EQ(a, QColor(255 - b.red(), 255 - b.green(), 255 - b.blue()));
}

TEST_F(SynEditPropertiesTest, SelectionModesByKeysAndMouse)
{
    setText("abcdef\nghijkl\nmnopqr\nstuvwx");
    editor->setSelectionMode(smColumn);
    caretTo(2, 1);
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_Right, Qt::ShiftModifier);
    key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(sci(SB::SCI_SELECTIONISRECTANGLE));
    // One row down and two columns to the right from column 2 cover "bc" in the first line and
    // "hi" in the second.
    EXPECT_EQ(sci(SB::SCI_GETSELECTIONS), 2);
    editor->copy();
    // Back to normal mode before pasting: the copied block must go in as a column whatever the
    // current mode is. "bc" lands in front of "stuvwx" and "hi" on a fifth line added for it.
    editor->setSelectionMode(smNormal);
    caretTo(1, 4);
    editor->paste();
    EXPECT_EQ(line(3), "bcstuvwx");
    EXPECT_EQ(line(4), "hi");

    setText("abcdef\nghijkl\nmnopqr\nstuvwx");
    editor->setSelectionMode(smLine);
    caretTo(3, 2);
    key(Qt::Key_Down, Qt::ShiftModifier);
    // Line mode takes both lines whole, with their line ends, though the caret started at column
    // 3.
    EXPECT_EQ(editor->selectedText(), "ghijkl\nmnopqr\n");
    key(Qt::Key_Up, Qt::ShiftModifier);
    key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(editor->selectedText(), "abcdef\nghijkl\n");
    key(Qt::Key_Right);
    EXPECT_FALSE(editor->hasSelectedText());

    // Still in line mode, so the columns of both mouse points make no difference.
    drag(pointOf(3, 2), pointOf(2, 3));
    EXPECT_EQ(editor->selectedText(), "ghijkl\nmnopqr\n");

    editor->setSelectionMode(smColumn);
    drag(pointOf(2, 1), pointOf(4, 3));
    EXPECT_TRUE(sci(SB::SCI_SELECTIONISRECTANGLE));
    EXPECT_EQ(sci(SB::SCI_GETSELECTIONS), 3);

    // The selection-mode keys.
    key(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor->SelectionMode(), smNormal);
    key(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor->SelectionMode(), smLine);
    key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor->SelectionMode(), smColumn);
}

TEST_F(SynEditPropertiesTest, MaxUndoLimitsHowFarUndoGoes)
{
    // Each typed letter has to be a step of its own, or the limit of two could not be counted in
    // letters.
    editor->setOption(eoGroupUndo, false);
    editor->setMaxUndo(2);
    setText("");
    type("abcd");
    EXPECT_TRUE(editor->CanUndo());
    key(Qt::Key_Z, Qt::ControlModifier);
    key(Qt::Key_Z, Qt::ControlModifier);
    // Four steps were typed but only the last two can be taken back: "d", then "c". At the limit
    // CanUndo() is false, and one more Ctrl+Z leaves "ab" alone.
    EXPECT_EQ(text(), "ab");
    EXPECT_FALSE(editor->CanUndo());
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), "ab");
    // Ctrl+Shift+Z is redo. It brings back "c" and with it one step that can be undone.
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(text(), "abc");
    EXPECT_TRUE(editor->CanUndo());

    // A limit of 0 means no undo at all, so even the letter just typed can't be taken back. After
    // the limit is raised, the next letter can be.
    editor->setMaxUndo(0);
    type("e");
    EXPECT_FALSE(editor->CanUndo());
    editor->setMaxUndo(5);
    type("f");
    EXPECT_TRUE(editor->CanUndo());
}

TEST_F(SynEditPropertiesTest, ReadOnlyWordWrapTabWidthAndHideSelection)
{
    QSignalSpy status(editor, &TSynEdit::statusChanged);
    setText("abc");
    editor->SetReadOnly(true);
    type("x");
    key(Qt::Key_Backspace);
    EXPECT_EQ(text(), "abc");
    // last() must not be called on an empty list, so the test stops here if no signal came.
    ASSERT_FALSE(status.isEmpty());
    EXPECT_TRUE(status.last().at(0).toInt() & scReadOnly);
    editor->SetReadOnly(false);

    editor->setWordWrap(true);
    EXPECT_EQ(sci(SB::SCI_GETWRAPMODE), long(SB::SC_WRAP_WORD));
    EXPECT_EQ(editor->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    editor->setWordWrap(false);
    EXPECT_EQ(sci(SB::SCI_GETWRAPMODE), long(SB::SC_WRAP_NONE));

    editor->SetTabWidth(3);
    EXPECT_EQ(sci(SB::SCI_GETTABWIDTH), 3);

    editor->SetHideSelection(true);
    editor->selectAll();
    // A local widget with a parent: it is destroyed at the end of the test and takes itself off
    // its parent's list, so the parent doesn't delete it a second time.
    QLineEdit other(editor->parentWidget());
    other.show();
    other.setFocus();
    settle();
    EXPECT_TRUE(editor->caretRects().size() <= 1);
    const QImage hidden = grab();
    // The focus goes to the editor and away again, so that both pictures are taken while the line
    // edit has it and HideSelection is what differs.
    editor->setFocus();
    settle();
    editor->SetHideSelection(false);
    other.setFocus();
    settle();
    EXPECT_NE(hidden, grab()); // the selection shows without the focus now
}

TEST_F(SynEditPropertiesTest, WantTabsAndWantReturns)
{
    // Gives the focus somewhere to go when the editor doesn't want the Tab key.
    QLineEdit next(editor->parentWidget());
    next.show();
    setText("");
    editor->setFocus();
    settle();
    // Clears the flags that would turn Tab into spaces, a smart tab or an indent, so that a plain
    // tab character can be expected.
    editor->setOptions(0);
    editor->setWantTabs(true);
    key(Qt::Key_Tab);
    EXPECT_EQ(text(), "\t");
    EXPECT_TRUE(editor->hasFocus());
    editor->setWantReturns(false);
    // Built by hand because its accepted state is checked afterwards. An unwanted Return must be
    // left unaccepted, so that Qt can pass it on to the parent widget.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(editor, &enter);
    EXPECT_FALSE(enter.isAccepted());
    EXPECT_EQ(text(), "\t");
    editor->setWantTabs(false);
    key(Qt::Key_Tab);
    EXPECT_EQ(text(), "\t");
    EXPECT_TRUE(next.hasFocus());
}

TEST_F(SynEditPropertiesTest, StatusChangesReportWhatChanged)
{
    setText("abc\ndef");
    QSignalSpy status(editor, &TSynEdit::statusChanged);
    // Joins the flags of all signals since the last call and then clears the spy, so each check
    // sees only what its own step caused. A step may report its changes in one signal or in
    // several.
    auto reported = [&status] {
        int all = 0;
        for (const QList<QVariant> &args : std::as_const(status))
            all |= args.at(0).toInt();
        status.clear();
        return all;
    };
    key(Qt::Key_Right);
    // Other flags are masked out: Right has to report the column, must not report the line, and
    // may report anything else.
    EXPECT_EQ(reported() & (scCaretX | scCaretY), scCaretX);
    key(Qt::Key_Down);
    EXPECT_TRUE(reported() & scCaretY);
    key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(reported() & scSelection);
    key(Qt::Key_Insert);
    EXPECT_TRUE(reported() & scInsertMode);
    type("x");
    EXPECT_TRUE(reported() & scModified);
    editor->SetModified(false);
    // The flag says that the modified state has changed, not that the text is modified, so it also
    // comes when the state is reset.
    EXPECT_TRUE(reported() & scModified);
}

TEST_F(SynEditPropertiesTest, BookmarksShowInTheGutterAndTakeTheCaretBack)
{
    setText("a\nb\nc\nd");
    caretTo(1, 3);
    const QImage before = grab();
    // Ctrl+Shift with a digit sets that bookmark on the caret's line, and Ctrl with the digit goes
    // to it. bookMarkLine() counts lines from 1, which leaves 0 free to mean that the bookmark
    // isn't set.
    key(Qt::Key_5, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor->bookMarkLine(5), 3);
    EXPECT_NE(before, grab());
    caretTo(1, 1);
    key(Qt::Key_5, Qt::ControlModifier);
    EXPECT_EQ(caret().Line, 3);
    key(Qt::Key_5, Qt::ControlModifier | Qt::ShiftModifier); // again on its line: removed
    EXPECT_EQ(editor->bookMarkLine(5), 0);
}

TEST_F(SynEditPropertiesTest, StrikeOutFontWithoutAHighlighter)
{
    setText("struck out text");
    StoredFont font = editor->Font();
    const QImage plain = grab();
    font.Style = fsStrikeOut;
    editor->SetFont(font);
    settle();
    EXPECT_NE(plain, grab());
    // Strike-out is drawn with indicator 21 over the text. A style without it must take the
    // indicator off text that is already there, as the last check shows.
    EXPECT_EQ(sci(SB::SCI_INDICATORVALUEAT, 21, 3), 1);
    type("x");
    EXPECT_EQ(sci(SB::SCI_INDICATORVALUEAT, 21, 0), 1); // typed text is struck out too
    font.Style = 0;
    editor->SetFont(font);
    EXPECT_EQ(sci(SB::SCI_INDICATORVALUEAT, 21, 3), 0);
}

TEST_F(SynEditPropertiesTest, HighlighterFollowsTheEditorsLook)
{
    QObject owner;
    const QList<SyntaxHighlighter *> all = CreateHighlighters(&owner);
    SyntaxHighlighter *cpp = nullptr;
    // Looked up by component name, not by place in the list. If none matches, the pointer stays
    // null and the assertion below stops the test before it is used.
    for (SyntaxHighlighter *h : all)
        if (h->componentName() == QLatin1String("SynCppSyn1"))
            cpp = h;
    ASSERT_TRUE(cpp);
    cpp->setEnabled(true);
    setText("int x; // note");
    // Attached before the colour and font are changed, so the changes have to reach the
    // highlighter's styles and not just the plain control.
    cpp->attach(editor);
    editor->SetColor(int(bgrOf(0x20, 0x20, 0x20)));
    StoredFont font = editor->Font();
    font.Name = QStringLiteral("ＭＳ ゴシック");
    font.SetSize(12);
    editor->SetFont(font);
    // Every style of the lexer takes the new size and an installed family.
    for (int style : {0, 1, 2, 5, 32}) {
        EXPECT_EQ(sci(SB::SCI_STYLEGETSIZEFRACTIONAL, style), 1200) << style;
        char family[64] = {};
        editor->SendScintilla(SB::SCI_STYLEGETFONT, (unsigned long)style, family);
        EXPECT_STREQ(family, "IPAGothic") << style;
    }
    EXPECT_EQ(sci(SB::SCI_STYLEGETBACK, 32), bgrOf(0x20, 0x20, 0x20));
    // Without the highlighter, style 0 must still have the editor's background and size instead of
    // falling back to other values.
    cpp->detach(editor);
    EXPECT_EQ(sci(SB::SCI_STYLEGETBACK, 0), bgrOf(0x20, 0x20, 0x20));
    EXPECT_EQ(sci(SB::SCI_STYLEGETSIZEFRACTIONAL, 0), 1200);
}

} // namespace
