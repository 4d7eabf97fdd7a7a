// The highlighter component: shared attributes, the enabled flag, the attribute under a position,
// attaching and detaching editors, strike-out, and lexing only the lines asked for.
#include "HighlightTestSupport.h"
#include "HighlighterBinding.h"
#include "SyntaxHighlighter.h"
#include "TSynEdit.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>

using SB = QsciScintillaBase;

namespace {

// Tests SyntaxHighlighter through the state it leaves in real Scintilla editors: style colours,
// weights, indicators and how far the text has been styled. A test typically picks a definition by
// component name, builds a highlighter from it, attaches an editor and reads the result back with
// Scintilla messages. Attributes live in the highlighter, so one change has to reach the attached
// editors, and enabling and attaching can come in either order. definitionOf throws on an unknown
// name, which fails the test rather than handing back a wrong definition.
const HighlighterDefinition &definitionOf(const char *component)
{
    for (const HighlighterDefinition &def : highlighterDefinitions())
        if (qstrcmp(def.componentName, component) == 0)
            return def;
    throw std::runtime_error(component);
}

// Tests use byte offsets into this text: the comment covers 0 to 7, its line break is 8, program
// starts at 9, P is 17, the semicolon 18, and the string opens at 33.
const QByteArray kPascal = "{ note }\nprogram P;\nbegin\n  x := 'abc';\nend.\n";
// Styles of the built-in Pascal lexer.
constexpr long kBraceComment = 2;
constexpr long kReservedWord = 9;

// The editor stores a font's weight negated; bold is anything heavier than normal.
bool isBold(QsciScintilla *ed, long style)
{
    return std::abs(ed->SendScintilla(SB::SCI_STYLEGETWEIGHT, style)) > 400;
}

// Scintilla colours are 0xBBGGRR, so pure red reads back as 0x0000FF.
long foreOf(QsciScintilla *ed, long style)
{
    return ed->SendScintilla(SB::SCI_STYLEGETFORE, style);
}

TEST(HighlighterTest, TheFiftyThreeComponentsHaveDistinctNamesAndEveryStyleAnAttribute)
{
    QObject owner;
    const QList<SyntaxHighlighter *> list = CreateHighlighters(&owner);
    ASSERT_EQ(list.size(), 53);
    QSet<QString> names;
    for (SyntaxHighlighter *h : list) {
        names.insert(h->componentName());
        EXPECT_FALSE(h->enabled()) << qPrintable(h->componentName());
        ASSERT_NE(h->whiteSpaceAttribute(), nullptr);
        EXPECT_TRUE(h->attributes().contains(h->whiteSpaceAttribute()));
        // The attributes are in name order, and names are unique within a highlighter.
        for (qsizetype i = 1; i < h->attributes().size(); ++i)
            EXPECT_LT(h->attributes()[i - 1]->name().compare(h->attributes()[i]->name(),
                                                             Qt::CaseInsensitive),
                      0)
                << qPrintable(h->componentName());
    }
    // A set drops duplicates, so 53 names left from 53 highlighters means that no two share one.
    EXPECT_EQ(names.size(), 53);
}

TEST(HighlighterTest, AnAttributeChangeRecoloursEveryEditorAtOnce)
{
    SyntaxHighlighter pascal(definitionOf("SynPasSyn1"));
    pascal.setEnabled(true);
    auto first = makeEditor(kPascal);
    auto second = makeEditor(kPascal);
    pascal.attach(first.get());
    pascal.attach(second.get());
    EXPECT_EQ(pascal.editors().size(), 2);

    // The lookup ignores case: the attribute's own name is Comment.
    HighlighterAttribute *comment = pascal.attributeByName("comment");
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(foreOf(first.get(), kBraceComment), comment->foreground());
    int changes = 0;
    QObject::connect(&pascal, &SyntaxHighlighter::changed, [&changes] { ++changes; });
    comment->assign(ColorValues::rgb(255, 0, 0), ColorValues::rgb(0, 0, 255), fsBold);
    // Two colours and a style set in one assign() give one changed signal, not one for each value.
    EXPECT_EQ(changes, 1);
    for (QsciScintilla *ed : {first.get(), second.get()}) {
        EXPECT_EQ(foreOf(ed, kBraceComment), 0x0000FF);
        EXPECT_EQ(ed->SendScintilla(SB::SCI_STYLEGETBACK, kBraceComment), 0xFF0000);
        EXPECT_TRUE(isBold(ed, kBraceComment));
        EXPECT_FALSE(ed->SendScintilla(SB::SCI_STYLEGETITALIC, kBraceComment));
    }
    // No colour means the editor's own colours.
    comment->assign(ColorValues::clNone, ColorValues::clNone, 0);
    EXPECT_EQ(foreOf(first.get(), kBraceComment), 0x000000);
    EXPECT_EQ(second->SendScintilla(SB::SCI_STYLEGETBACK, kBraceComment), 0xFFFFFF);
}

TEST(HighlighterTest, ADisabledHighlighterPaintsNothing)
{
    SyntaxHighlighter pascal(definitionOf("SynPasSyn1"));
    auto ed = makeEditor(kPascal);
    pascal.attach(ed.get());
    // Black in normal weight is the look from makeEditor(): attaching alone changes none of it, as
    // a new highlighter is disabled.
    EXPECT_EQ(foreOf(ed.get(), kReservedWord), 0x000000);
    EXPECT_FALSE(isBold(ed.get(), kReservedWord));

    pascal.setEnabled(true);
    const HighlighterAttribute *reserved = pascal.attributeByName("Reserved Word");
    EXPECT_EQ(foreOf(ed.get(), kReservedWord), reserved->foreground());
    EXPECT_TRUE(isBold(ed.get(), kReservedWord));

    pascal.setEnabled(false);
    EXPECT_EQ(foreOf(ed.get(), kReservedWord), 0x000000);
    EXPECT_FALSE(isBold(ed.get(), kReservedWord));
    // It still knows what is where.
    EXPECT_EQ(pascal.attributeAt(ed.get(), 12), reserved);
}

TEST(HighlighterTest, TheAttributeAtAPosition)
{
    SyntaxHighlighter pascal(definitionOf("SynPasSyn1"));
    auto ed = makeEditor(kPascal);
    pascal.attach(ed.get());
    struct Case
    {
        int position;
        const char *attribute; // nullptr: on no token
    };
    // A line break, the end of the text and a negative position are on no token, while the blank
    // at 16 belongs to the Space attribute.
    const Case cases[] = {
        {0, "Comment"},       {3, "Comment"}, {8, nullptr},
        {9, "Reserved Word"}, {16, "Space"},  {17, "Identifier"},
        {18, "Symbol"},       {33, "String"}, {int(kPascal.size()), nullptr},
        {-1, nullptr},
    };
    for (const Case &c : cases) {
        const HighlighterAttribute *a = pascal.attributeAt(ed.get(), c.position);
        if (c.attribute) {
            ASSERT_NE(a, nullptr) << c.position;
            EXPECT_EQ(a->name(), c.attribute) << c.position;
        } else {
            EXPECT_EQ(a, nullptr) << c.position;
        }
    }
    auto other = makeEditor(kPascal);
    EXPECT_EQ(pascal.attributeAt(other.get(), 0), nullptr); // not attached
}

TEST(HighlighterTest, AttachingAnotherHighlighterOrDetachingLeavesNoTrace)
{
    auto ed = makeEditor(kPascal);
    {
        SyntaxHighlighter pascal(definitionOf("SynPasSyn1"));
        SyntaxHighlighter python(definitionOf("SynPythonSyn1"));
        pascal.setEnabled(true);
        pascal.attach(ed.get());
        EXPECT_EQ(SyntaxHighlighter::highlighterOf(ed.get()), &pascal);
        // An editor has one highlighter at a time, so this attach also takes it off pascal's list;
        // no detach is needed first.
        python.attach(ed.get());
        EXPECT_EQ(SyntaxHighlighter::highlighterOf(ed.get()), &python);
        EXPECT_FALSE(pascal.isAttachedTo(ed.get()));
        EXPECT_TRUE(pascal.editors().isEmpty());
        python.detach(ed.get());
        EXPECT_EQ(ed->lexer(), nullptr);
        pascal.attach(ed.get());
        // The highlighter goes first: the editor is left plain.
    }
    EXPECT_EQ(ed->lexer(), nullptr);
    EXPECT_EQ(SyntaxHighlighter::highlighterOf(ed.get()), nullptr);

    // The editor goes first: the highlighter forgets it.
    SyntaxHighlighter pascal(definitionOf("SynPasSyn1"));
    pascal.attach(ed.get());
    ed.reset();
    EXPECT_TRUE(pascal.editors().isEmpty());
    // Enabling repaints the attached editors. The destroyed one has left the list, so this must
    // not reach it.
    pascal.setEnabled(true);
}

TEST(HighlighterTest, TheEditorLookIsTheBaseOfEveryStyle)
{
    SyntaxHighlighter pascal(definitionOf("SynPasSyn1"));
    pascal.setEnabled(true);
    auto ed = makeEditor(kPascal);
    ed->SendScintilla(SB::SCI_STYLESETFONT, long(SB::STYLE_DEFAULT), "IPAGothic");
    ed->SendScintilla(SB::SCI_STYLESETSIZE, long(SB::STYLE_DEFAULT), 14L);
    pascal.attach(ed.get());
    char font[64] = {};
    ed->SendScintilla(SB::SCI_STYLEGETFONT, static_cast<unsigned long>(kReservedWord), font);
    EXPECT_STREQ(font, "IPAGothic");
    EXPECT_EQ(ed->SendScintilla(SB::SCI_STYLEGETSIZE, kReservedWord), 14);

    // A later change of the editor's look reaches the styles when the editor says so.
    ed->SendScintilla(SB::SCI_STYLESETSIZE, long(SB::STYLE_DEFAULT), 20L);
    ed->SendScintilla(SB::SCI_STYLESETBACK, long(SB::STYLE_DEFAULT), 0x202020L);
    // The two messages went straight to Scintilla, past the highlighter, so it has to be told to
    // rebuild its styles on the new default.
    pascal.editorLookChanged(ed.get());
    EXPECT_EQ(ed->SendScintilla(SB::SCI_STYLEGETSIZE, kReservedWord), 20);
    // The new background shows through because the reserved word attribute sets none of its own.
    EXPECT_EQ(ed->SendScintilla(SB::SCI_STYLEGETBACK, kReservedWord), 0x202020);
}

TEST(HighlighterTest, StruckOutAttributesAreDrawnOverTheVisibleText)
{
    SyntaxHighlighter pascal(definitionOf("SynPasSyn1"));
    pascal.setEnabled(true);
    auto ed = makeEditor(kPascal);
    pascal.attach(ed.get());
    ed->show();
    const auto indicatorAt = [&](long pos) {
        return ed->SendScintilla(SB::SCI_INDICATORVALUEAT,
                                 long(HighlighterBinding::kStrikeOutIndicator), pos);
    };
    pascal.attributeByName("Comment")->setStyle(fsStrikeOut);
    // The strike-out is an indicator whose value carries the colour: the comment's green 0x008000
    // with SC_INDICVALUEBIT added, which keeps the value non-zero even for black, as 0 means no
    // indicator. Position 2 is in the comment, 10 in the word program.
    EXPECT_EQ(indicatorAt(2), ColorValues::rgb(0, 128, 0) | SB::SC_INDICVALUEBIT);
    EXPECT_EQ(indicatorAt(10), 0);
    pascal.setEnabled(false);
    EXPECT_EQ(indicatorAt(2), 0);
}

TEST(HighlighterTest, TheTableLexerStylesOnlyTheLinesAskedForAndCarriesCommentsOver)
{
    SyntaxHighlighter modelica(definitionOf("SynModelicaSyn1"));
    QByteArray text = "model M\n  /* a comment\n  over lines */ Real x;\nend M;\n";
    for (int i = 0; i < 5000; ++i)
        text += "  Real y = 1; // line\n";
    auto ed = makeEditor(text);
    modelica.attach(ed.get());
    const long line3 = ed->SendScintilla(SB::SCI_POSITIONFROMLINE, 3L);
    ed->SendScintilla(SB::SCI_COLOURISE, 0L, ed->SendScintilla(SB::SCI_POSITIONFROMLINE, 2L) + 3);
    EXPECT_LE(ed->SendScintilla(SB::SCI_GETENDSTYLED), line3);
    // The rest, styled in a second request, starts inside the comment.
    ed->SendScintilla(SB::SCI_COLOURISE, line3 - 2, line3 + 4);
    EXPECT_EQ(modelica.attributeAt(ed.get(), int(text.indexOf("over")))->name(), "Comment");
    EXPECT_EQ(modelica.attributeAt(ed.get(), int(text.indexOf("Real x")))->name(), "Type");
    // The text is over 110000 bytes long, so an end below 200 shows that the long tail was left
    // unstyled.
    EXPECT_LT(ed->SendScintilla(SB::SCI_GETENDSTYLED), 200);
}

// A line of minified source far longer than the screen is styled after each edit from a place
// near it, not from the line's start, and only a little past what is shown. Shown to its end
// after edits that open and close strings and comments, it has the styles a styling of the
// whole line from its start gives.
TEST(HighlighterTest, ALongLineStyledAfterEditsNearThemIsStyledAsFromItsStart)
{
    QByteArray line;
    static const char *const pieces[] = {
        "function f(a,b){return a+b}", "var x=1;",   "if(x>2){y=[1,2,3]}", "s=\"str\"+'q';",
        "r=/ab+c/g.test(t);",          "/* note */", "this.#p=`t${x}`;",   "case 2:return new X;"};
    // The i / 3 term shifts the choice so that the order of the eight pieces repeats after 24
    // steps and not after 8. The text is the same on each run, which keeps a failure repeatable.
    for (int i = 0; line.size() < 400000; ++i)
        line += pieces[(i * 7 + i / 3) % std::size(pieces)];
    SyntaxHighlighter script(definitionOf("SynJScriptSyn1"));
    script.setEnabled(true);
    auto ed = std::make_unique<TSynEdit>();
    ed->resize(600, 200);
    ed->SendScintilla(SB::SCI_SETTEXT, line.constData());
    script.attach(ed.get());
    ed->show();
    QApplication::processEvents();
    // Moves the caret, which scrolls the place into view, inserts the text and lets the editor
    // repaint. Running the events after each edit matters: without that, several edits would be
    // styled in one go and the restart near an edit would not be tried for each.
    const auto typeAt = [&](long pos, const char *text) {
        ed->SendScintilla(SB::SCI_GOTOPOS, (unsigned long)pos);
        ed->SendScintilla(SB::SCI_ADDTEXT, qstrlen(text), text);
        QApplication::processEvents();
    };
    const long length = long(line.size());
    typeAt(length / 2, "\"");        // opens a string over the rest of the line
    typeAt(length / 2 + 9000, "\""); // and closes it
    typeAt(length / 4, "/*");        // a comment up to the next one's end
    typeAt(length - 10, " #q ");
    // Takes out the two characters of the comment opener again. The other edits so far lie behind
    // length / 4, so the offset still holds.
    ed->SendScintilla(SB::SCI_DELETERANGE, (unsigned long)(length / 4), 2L);
    QApplication::processEvents();
    typeAt(3 * length / 4, " word ");
    // The caret walks along the line in steps of 20000, so that styling advances through many
    // paints and not in one jump to the end.
    for (long pos = 0; pos <= ed->SendScintilla(SB::SCI_GETLENGTH); pos += 20000) {
        ed->SendScintilla(SB::SCI_GOTOPOS, (unsigned long)pos);
        QApplication::processEvents();
    }
    ed->SendScintilla(SB::SCI_DOCUMENTEND);
    QApplication::processEvents();
    const long total = ed->SendScintilla(SB::SCI_GETLENGTH);
    // Styles beyond the styled end would be stale, so the comparison means something just when
    // painting has brought styling to the end of the text.
    ASSERT_GE(ed->SendScintilla(SB::SCI_GETENDSTYLED), total);
    std::vector<int> styled(static_cast<size_t>(total));
    for (long pos = 0; pos < total; ++pos)
        styled[size_t(pos)] = int(ed->SendScintilla(SB::SCI_GETSTYLEAT, (unsigned long)pos));

    // Throws away the styles left by the edits and styles the whole text from its first byte,
    // which gives the reference to compare with.
    ed->SendScintilla(SB::SCI_CLEARDOCUMENTSTYLE);
    ed->SendScintilla(SB::SCI_COLOURISE, 0L, -1L);
    long differing = 0, first = -1;
    for (long pos = 0; pos < total; ++pos)
        if (styled[size_t(pos)] != int(ed->SendScintilla(SB::SCI_GETSTYLEAT, (unsigned long)pos))) {
            ++differing;
            if (first < 0)
                first = pos;
        }
    EXPECT_EQ(differing, 0) << "first at " << first;
}

TEST(HighlighterTest, ColourValues)
{
    const QColor fallback(1, 2, 3);
    struct Case
    {
        int value;
        QColor expected;
    };
    // Bytes run blue, green, red: 0x804020 is red 0x20, green 0x40, blue 0x80. A top byte of FF
    // picks a palette colour by number, 5 being the Base role; the unknown number 0x63 and the
    // unknown top byte 0x12 give the fallback.
    const Case cases[] = {
        {0x0000FF, QColor(255, 0, 0)},
        {0x804020, QColor(0x20, 0x40, 0x80)},
        {ColorValues::clNone, fallback},
        {ColorValues::clDefault, fallback},
        {int(0xFF000005), QGuiApplication::palette().color(QPalette::Base)},
        {int(0xFF000063), fallback},
        {0x12000000, fallback},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ColorValues::toQColor(c.value, fallback), c.expected) << std::hex << c.value;
}

TEST(HighlighterTest, ColoursStayReadableOnAPalettesPageAndAreStoredAsTheyWere)
{
    const QPalette saved = QGuiApplication::palette();
    QPalette dark = saved;
    dark.setColor(QPalette::Base, QColor(0x3d, 0x3d, 0x3d));
    dark.setColor(QPalette::Text, Qt::white);
    // The palette belongs to the whole application, so it is put back at the end, after the inner
    // block has destroyed the editor and the highlighter.
    QGuiApplication::setPalette(dark);
    auto backOf = [](QsciScintilla *ed, long style) {
        const long v = ed->SendScintilla(SB::SCI_STYLEGETBACK, style);
        return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
    };
    auto inkOf = [](QsciScintilla *ed, long style) {
        const long v = foreOf(ed, style);
        return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
    };
    {
        SyntaxHighlighter pascal(definitionOf("SynPasSyn1"));
        pascal.setEnabled(true);
        TSynEdit ed; // its page is the palette's window colour
        ed.setText(QString::fromUtf8(kPascal));
        pascal.attach(&ed);
        const HighlighterAttribute *reserved = pascal.attributeForStyle(kReservedWord);
        const int stored = reserved->foreground();
        const QColor ink = inkOf(&ed, kReservedWord);
        EXPECT_GE(ColorValues::contrast(ink, backOf(&ed, kReservedWord)), 3.0)
            << ink.name().toStdString();
        EXPECT_GT(ink.blue(), ink.red()) << "still blue: " << ink.name().toStdString();
        EXPECT_EQ(reserved->foreground(), stored);

        // A stored page of its own with the palette's text colour: the text is drawn readable.
        ed.SetColor(ColorValues::rgb(255, 251, 240));
        const QColor text = inkOf(&ed, SB::STYLE_DEFAULT);
        EXPECT_GE(ColorValues::contrast(text, QColor(255, 251, 240)), 3.0)
            << text.name().toStdString();
        // The font still holds the palette reference: the readable colour is used for drawing and
        // isn't written back.
        EXPECT_EQ(ed.Font().Color, int(0xFF000008));
        // Navy on that fixed light page was chosen for it and stays.
        EXPECT_EQ(inkOf(&ed, kReservedWord), ColorValues::toQColor(stored, Qt::red));
    }
    QGuiApplication::setPalette(saved);
}

} // namespace
