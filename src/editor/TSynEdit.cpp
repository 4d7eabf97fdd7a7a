// The editing control on QScintilla.
#include "TSynEdit.h"

#include "CodePages.h"
#include "FontSubstitutes.h"
#include "KivCursors.h"
#include "KivHighlighter.h"
#include "KivHighlighterAttribute.h"
#include "TSynEditAccessible.h"
#include "TSynScrollHint.h"

#include <QAccessible>
#include <QApplication>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QUrl>

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

using SB = QsciScintillaBase;

namespace {

constexpr int kStrikeOutIndicator = 21;
constexpr int kSpecialForeIndicator = 22;
constexpr int kFirstSpecialMarker = 10; // markers 10-24 paint special line backgrounds
constexpr int kLastSpecialMarker = 24;
constexpr int kBookmarkMarkers = 10; // markers 0-9
constexpr int kClNone = KivColors::clNone;

long bgr(const QColor &c) { return long(c.red() | (c.green() << 8) | (c.blue() << 16)); }

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Counting characters from the start of the document costs about 5 ms per megabyte on each
// change and caret move; below this size that stays near a millisecond.
qint64 largeDocumentLimit = 256 * 1024;

// The after-change notices the control's accessibility support counts characters for. The
// control sends a notice when any of its flags is in the mask, so the flags that come with an
// insert or delete go too; the before-change notices still pass by their own flags.
constexpr long kAfterChangeNotices = SB::SC_MOD_INSERTTEXT | SB::SC_MOD_DELETETEXT
                                     | SB::SC_PERFORMED_USER | SB::SC_PERFORMED_UNDO
                                     | SB::SC_PERFORMED_REDO | SB::SC_MULTISTEPUNDOREDO
                                     | SB::SC_LASTSTEPINUNDOREDO | SB::SC_MULTILINEUNDOREDO
                                     | SB::SC_STARTACTION;

} // namespace

// Shorthand for messages whose arguments are plain numbers.
#define SCI(msg, ...) SendScintilla(SB::msg __VA_OPT__(, ) __VA_ARGS__)

TSynEdit::TSynEdit(QWidget *parent)
    : QsciScintilla(parent)
    , m_lines(std::make_unique<TSynEditStringJPList>(this))
    , m_gutter(new TSynGutter(this))
{
    FontSubstitutes::install();
    // Ours is asked before the control's own factory, which the base class has installed.
    static const bool accessibleFactoryInstalled = [] {
        QAccessible::installFactory(&TSynEdit::accessibleFactory);
        return true;
    }();
    Q_UNUSED(accessibleFactoryInstalled);
    setUtf8(true);
    setEolMode(EolWindows);
    // Bytes that are not a Shift-JIS character (a lone byte, or either byte of a pair that is no
    // character) are kept as escape characters; show their value.
    for (int b = 0; b < 0x100; ++b) {
        const QByteArray escape = QString(QChar(char16_t(CodePages::kEscapeBase + b))).toUtf8();
        const QByteArray label = "x" + QByteArray::number(b, 16).toUpper().rightJustified(2, '0');
        SendScintilla(SCI_SETREPRESENTATION, escape.constData(), label.constData());
    }

    // Keys go through our own key map; the control's map would act on them first otherwise.
    SCI(SCI_CLEARALLCMDKEYS);

    // Margin 0 is the gutter's room: the gutter paints it. The other margins are not used.
    SCI(SCI_SETMARGINTYPEN, 0UL, long(SC_MARGIN_BACK));
    SCI(SCI_SETMARGINMASKN, 0UL, 0L);
    SCI(SCI_SETMARGINSENSITIVEN, 0UL, 0L);
    for (unsigned long m = 1; m < 5; ++m)
        SCI(SCI_SETMARGINWIDTHN, m, 0L);
    // Every caret shape is drawn by us: the control has only two, and draws a bar in overwrite mode.
    SCI(SCI_SETCARETSTYLE, (unsigned long)CARETSTYLE_INVISIBLE);
    SCI(SCI_SETCARETLINEVISIBLEALWAYS, 1UL);
    SCI(SCI_SETMULTIPLESELECTION, 0UL);
    SCI(SCI_INDICSETSTYLE, (unsigned long)kStrikeOutIndicator, long(INDIC_STRIKE));
    SCI(SCI_INDICSETUNDER, (unsigned long)kStrikeOutIndicator, 0L);
    SCI(SCI_INDICSETSTYLE, (unsigned long)kSpecialForeIndicator, long(INDIC_TEXTFORE));
    SCI(SCI_INDICSETFLAGS, (unsigned long)kSpecialForeIndicator, long(SC_INDICFLAG_VALUEBEFORE));

    connect(m_gutter, &TSynGutter::changed, this, [this] {
        m_gutterWidth = -1;
        updateGutterWidth();
        viewport()->update();
    });
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, &TSynEdit::updateUi);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this, &TSynEdit::noteModification);
    connect(this, &QsciScintilla::textChanged, this, [this] {
        if (!SCI(SCI_CANUNDO))
            m_undoDepth = 0;
        if (!SCI(SCI_CANREDO))
            m_redoDepth = 0;
        updateGutterWidth();
        if (m_strikeOutFilled)
            updateStrikeOut();
        fitDocumentSize(SCI(SCI_GETLENGTH)); // a load sends no notice of each change
    });
    connect(this, &QsciScintilla::modificationChanged, this, [this] { reportStatus(scModified); });
    QScrollBar *vsb = verticalScrollBar();
    connect(vsb, &QScrollBar::sliderPressed, this, &TSynEdit::showScrollHint);
    connect(vsb, &QScrollBar::sliderMoved, this, &TSynEdit::showScrollHint);
    connect(vsb, &QScrollBar::sliderReleased, this, &TSynEdit::hideScrollHint);
    for (QScrollBar *bar : {verticalScrollBar(), horizontalScrollBar()})
        connect(bar, &QScrollBar::rangeChanged, this, [this] { applyScrollBars(); });
    connect(&m_caretTimer, &QTimer::timeout, this, &TSynEdit::blinkCaret);

    applyTextLook();
    SCI(SCI_SETTABWIDTH, (unsigned long)m_props.tabWidth);
    SCI(SCI_SETINDENT, 0UL);
    applySelectionColors();
    applyEdge();
    applyUndoLimit();
    SetOptions(m_props.options);
    applyCaret();
    SetActiveLineColor(m_props.activeLineColor);
}

TSynEdit::~TSynEdit() = default;

// ---------------------------------------------------------------------------------------------
// Document

void TSynEdit::SetAutoDecode(bool On)
{
    if (m_lines->AutoDecode() != On)
        m_lines->SetAutoDecode(On);
}

void TSynEdit::ReloadWithCharset(int32_t Id, const QString &FileName)
{
    m_lines->ReloadWithCharset(Id, FileName);
}

void TSynEdit::LoadFromFile(const QString &FileName) { m_lines->LoadFromFile(FileName); }

void TSynEdit::SaveToFile(const QString &FileName)
{
    m_lines->SaveToFile(FileName);
    SetModified(false);
}

bool TSynEdit::Modified() const { return m_forcedModified || SCI(SCI_GETMODIFY) != 0; }

void TSynEdit::SetModified(bool On)
{
    const bool was = Modified();
    m_forcedModified = On;
    if (!On)
        SCI(SCI_SETSAVEPOINT);
    if (was != Modified())
        reportStatus(scModified);
}

qint64 TSynEdit::RawLength() const { return SCI(SCI_GETLENGTH); }

QByteArray TSynEdit::RawRange(qint64 From, qint64 To) const
{
    if (To <= From)
        return QByteArray();
    QByteArray out(qsizetype(To - From + 1), Qt::Uninitialized);
    const long n = SendScintilla(SCI_GETTEXTRANGE, long(From), long(To), out.data());
    out.truncate(qsizetype(n));
    return out;
}

namespace {
qsizetype sjisLength(const QByteArray &utf8)
{
    std::string sjis;
    CodePages::utf8ToSjis(utf8.constData(), size_t(utf8.size()), sjis);
    return qsizetype(sjis.size());
}
} // namespace

TBufferCoord TSynEdit::CaretXY() const
{
    const long pos = SCI(SCI_GETCURRENTPOS);
    const long line = SCI(SCI_LINEFROMPOSITION, (unsigned long)pos);
    const long lineStart = SCI(SCI_POSITIONFROMLINE, (unsigned long)line);
    const long main = SCI(SCI_GETMAINSELECTION);
    const long virtualSpace = SCI(SCI_GETSELECTIONNCARETVIRTUALSPACE, (unsigned long)main);
    TBufferCoord c;
    c.Line = int(line + 1);
    c.Char = int(sjisLength(RawRange(lineStart, pos)) + virtualSpace + 1);
    return c;
}

void TSynEdit::SetCaretXY(const TBufferCoord &Place)
{
    const long lineCount = SCI(SCI_GETLINECOUNT);
    const long line = std::clamp<long>(Place.Line - 1, 0, lineCount - 1);
    long pos = SCI(SCI_POSITIONFROMLINE, (unsigned long)line);
    const long lineEnd = SCI(SCI_GETLINEENDPOSITION, (unsigned long)line);
    // A column inside a double-byte character puts the caret before it.
    const qsizetype target = Place.Char - 1;
    qsizetype column = 0;
    while (pos < lineEnd) {
        const long next = SCI(SCI_POSITIONAFTER, (unsigned long)pos);
        const qsizetype width = sjisLength(RawRange(pos, next));
        if (column + width > target)
            break;
        column += width;
        pos = next;
    }
    SCI(SCI_GOTOPOS, (unsigned long)pos);
    SCI(SCI_CHOOSECARETX); // moves up and down start from here
}

void TSynEdit::TrimTrailingSpaces()
{
    const long length = SCI(SCI_GETLENGTH);
    if (length == 0 || isReadOnly())
        return;
    // One pass over the control's own buffer for the blank runs before each line end.
    const auto *text = reinterpret_cast<const char *>(SCI(SCI_GETCHARACTERPOINTER));
    QList<QPair<long, long>> runs;
    auto runBefore = [&](long end) {
        long start = end;
        while (start > 0 && isBlank(text[start - 1]))
            --start;
        if (start < end)
            runs.append({start, end - start});
    };
    for (long i = 0; i < length; ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            runBefore(i);
            if (c == '\r' && i + 1 < length && text[i + 1] == '\n')
                ++i;
        }
    }
    runBefore(length);
    if (runs.isEmpty())
        return;
    SCI(SCI_BEGINUNDOACTION);
    for (qsizetype i = runs.size() - 1; i >= 0; --i)
        SCI(SCI_DELETERANGE, (unsigned long)runs[i].first, runs[i].second);
    SCI(SCI_ENDUNDOACTION);
}

// ---------------------------------------------------------------------------------------------
// Properties

QColor TSynEdit::colorOf(int Value, int Role) const
{
    return KivColors::toQColor(Value, QApplication::palette().color(QPalette::ColorRole(Role)));
}

void TSynEdit::applyTextLook()
{
    const QColor fore = colorOf(m_props.font.Color, QPalette::Text);
    const QColor back = colorOf(m_props.color, QPalette::Base);
    QFont f = m_props.font.toQFont();
    f.setStrikeOut(false);
    // The control (and a highlighter's lexer after it) passes family names on as Latin-1, so it
    // gets the family actually drawn with ("IPAGothic" for "ＭＳ ゴシック").
    f.setFamily(QFontInfo(f).family());
    if (!lexer()) {
        // Kept by the control for the times when no highlighter is attached.
        QsciScintilla::setFont(f);
        QsciScintilla::setColor(fore);
        QsciScintilla::setPaper(back);
    }
    const unsigned long def = STYLE_DEFAULT;
    SendScintilla(SCI_STYLESETFONT, def, f.family().toUtf8().constData());
    SCI(SCI_STYLESETSIZEFRACTIONAL, def, long(std::lround(m_props.font.PointSizeF() * 100)));
    SCI(SCI_STYLESETBOLD, def, long(f.bold()));
    SCI(SCI_STYLESETITALIC, def, long(f.italic()));
    SCI(SCI_STYLESETUNDERLINE, def, long(f.underline()));
    SCI(SCI_STYLESETFORE, def, bgr(fore));
    SCI(SCI_STYLESETBACK, def, bgr(back));
    if (!lexer())
        SCI(SCI_STYLECLEARALL);
    SCI(SCI_SETEXTRAASCENT, (unsigned long)(m_props.extraLineSpacing / 2));
    SCI(SCI_SETEXTRADESCENT,
        (unsigned long)(m_props.extraLineSpacing - m_props.extraLineSpacing / 2));
    if (TKivHighlighter *h = TKivHighlighter::highlighterOf(this))
        h->editorLookChanged(this);
    updateStrikeOut();
    m_gutterWidth = -1;
    updateGutterWidth();
    applyScrollWidth();
    invalidateCarets();
    viewport()->update();
}

void TSynEdit::setLexer(QsciLexer *lexer)
{
    QsciScintilla::setLexer(lexer);
    // Without a lexer the control falls back to its own look; make that ours again.
    if (!lexer)
        applyTextLook();
    else
        updateStrikeOut();
}

void TSynEdit::updateStrikeOut()
{
    const bool want = (m_props.font.Style & fsStrikeOut) && !lexer();
    if (!want && !m_strikeOutFilled)
        return;
    const long current = SCI(SCI_GETINDICATORCURRENT);
    SCI(SCI_SETINDICATORCURRENT, (unsigned long)kStrikeOutIndicator);
    const long length = SCI(SCI_GETLENGTH);
    if (want) {
        SCI(SCI_INDICSETFORE, (unsigned long)kStrikeOutIndicator,
            bgr(colorOf(m_props.font.Color, QPalette::Text)));
        SCI(SCI_INDICATORFILLRANGE, 0UL, length);
    } else {
        SCI(SCI_INDICATORCLEARRANGE, 0UL, length);
    }
    SCI(SCI_SETINDICATORCURRENT, (unsigned long)current);
    m_strikeOutFilled = want;
}

EditorProperties TSynEdit::properties() const
{
    EditorProperties p = m_props;
    p.autoDecode = AutoDecode();
    p.gutter = m_gutter->properties();
    p.readOnly = ReadOnly();
    return p;
}

void TSynEdit::applyProperties(const EditorProperties &Value)
{
    SetAutoDecode(Value.autoDecode);
    SetActiveLineColor(Value.activeLineColor);
    SetColor(Value.color);
    SetExtraLineSpacing(Value.extraLineSpacing);
    SetFont(Value.font);
    m_gutter->setProperties(Value.gutter);
    SetHideSelection(Value.hideSelection);
    SetInsertCaret(Value.insertCaret);
    SetInsertMode(Value.insertMode);
    SetKeystrokes(Value.keystrokes);
    SetMaxScrollWidth(Value.maxScrollWidth);
    SetMaxUndo(Value.maxUndo);
    SetOptions(Value.options);
    SetOverwriteCaret(Value.overwriteCaret);
    SetReadOnly(Value.readOnly);
    SetRightEdge(Value.rightEdge);
    SetRightEdgeColor(Value.rightEdgeColor);
    SetScrollHintColor(Value.scrollHintColor);
    SetScrollHintFormat(Value.scrollHintFormat);
    SetSelectedColor(Value.selectedColor);
    SetSelectionMode(Value.selectionMode);
    SetTabWidth(Value.tabWidth);
    SetWantReturns(Value.wantReturns);
    SetWantTabs(Value.wantTabs);
    SetWordWrap(Value.wordWrap);
}

void TSynEdit::SetActiveLineColor(int Value)
{
    m_props.activeLineColor = Value;
    const bool on = Value != kClNone && Value != KivColors::clDefault;
    SCI(SCI_SETCARETLINEVISIBLE, (unsigned long)on);
    if (on)
        SCI(SCI_SETCARETLINEBACK, (unsigned long)bgr(colorOf(Value, QPalette::Base)));
}

void TSynEdit::SetColor(int Value)
{
    m_props.color = Value;
    applyTextLook();
}

void TSynEdit::SetExtraLineSpacing(int Value)
{
    m_props.extraLineSpacing = Value;
    applyTextLook();
}

void TSynEdit::SetFont(const TSynFont &Value)
{
    m_props.font = Value;
    applyTextLook();
}

void TSynEdit::SetHideSelection(bool Value)
{
    m_props.hideSelection = Value;
    SCI(SCI_HIDESELECTION, (unsigned long)(Value && !hasFocus()));
}

void TSynEdit::SetInsertCaret(int Value)
{
    m_props.insertCaret = Value;
    m_props.normalize();
    applyCaret();
}

void TSynEdit::SetOverwriteCaret(int Value)
{
    m_props.overwriteCaret = Value;
    m_props.normalize();
    applyCaret();
}

void TSynEdit::SetInsertMode(bool Value)
{
    if (m_props.insertMode == Value)
        return;
    m_props.insertMode = Value;
    applyCaret();
    reportStatus(scInsertMode);
}

void TSynEdit::SetKeystrokes(const TSynEditKeyStrokes &Value)
{
    m_props.keystrokes = Value;
    m_pendingChord = 0;
}

void TSynEdit::SetMaxScrollWidth(int Value)
{
    m_props.maxScrollWidth = Value;
    m_props.normalize();
    applyScrollWidth();
}

void TSynEdit::SetMaxUndo(int Value)
{
    m_props.maxUndo = Value;
    m_props.normalize();
    applyUndoLimit();
}

void TSynEdit::SetOption(TSynEditorOption Option, bool On)
{
    SetOptions(On ? m_props.options | eoBit(Option) : m_props.options & ~eoBit(Option));
}

void TSynEdit::SetOptions(TSynEditorOptions Value)
{
    m_props.options = Value;
    m_props.normalize();
    SCI(SCI_SETVIRTUALSPACEOPTIONS,
        (unsigned long)(SCVS_RECTANGULARSELECTION | (HasOption(eoScrollPastEol) ? SCVS_USERACCESSIBLE : 0)));
    SCI(SCI_SETENDATLASTLINE, (unsigned long)!HasOption(eoScrollPastEof));
    const bool special = HasOption(eoShowSpecialChars);
    SCI(SCI_SETVIEWWS, (unsigned long)(special ? SCWS_VISIBLEALWAYS : SCWS_INVISIBLE));
    SCI(SCI_SETVIEWEOL, (unsigned long)special);
    SCI(SCI_SETUSETABS, (unsigned long)!HasOption(eoTabsToSpaces));
    if (HasOption(eoNoSelection) && SelAvail())
        SCI(SCI_SETEMPTYSELECTION, (unsigned long)SCI(SCI_GETCURRENTPOS));
    applyScrollBars();
    applyScrollWidth();
    applyCaret();
    if (m_specialLineColors || !m_specialLines.isEmpty())
        refreshSpecialLines();
}

void TSynEdit::SetReadOnly(bool Value)
{
    if (isReadOnly() == Value)
        return;
    setReadOnly(Value);
    reportStatus(scReadOnly);
}

void TSynEdit::SetRightEdge(int Value)
{
    m_props.rightEdge = Value;
    applyEdge();
}

void TSynEdit::SetRightEdgeColor(int Value)
{
    m_props.rightEdgeColor = Value;
    applyEdge();
}

void TSynEdit::applyEdge()
{
    const bool on = m_props.rightEdge > 0 && m_props.rightEdgeColor != kClNone;
    SCI(SCI_SETEDGEMODE, (unsigned long)(on ? EDGE_LINE : EDGE_NONE));
    if (on) {
        SCI(SCI_SETEDGECOLUMN, (unsigned long)m_props.rightEdge);
        SCI(SCI_SETEDGECOLOUR, (unsigned long)bgr(colorOf(m_props.rightEdgeColor, QPalette::Mid)));
    }
}

void TSynEdit::SetScrollHintFormat(int Value)
{
    m_props.scrollHintFormat = Value;
    m_props.normalize();
}

void TSynEdit::SetSelectedColor(const TSynSelectedColor &Value)
{
    m_props.selectedColor = Value;
    applySelectionColors();
}

void TSynEdit::applySelectionColors()
{
    const QColor back = colorOf(m_props.selectedColor.Background, QPalette::Highlight);
    SCI(SCI_SETSELBACK, 1UL, bgr(back));
    const bool fore = m_props.selectedColor.Foreground != kClNone
                      && m_props.selectedColor.Foreground != KivColors::clDefault;
    SCI(SCI_SETSELFORE, (unsigned long)fore,
        bgr(colorOf(m_props.selectedColor.Foreground, QPalette::HighlightedText)));
}

void TSynEdit::SetSelectionMode(int Value)
{
    const int was = m_props.selectionMode;
    m_props.selectionMode = Value;
    m_props.normalize();
    Value = m_props.selectionMode;
    if (Value == was)
        return;
    SCI(SCI_SETSELEOLFILLED, (unsigned long)(Value == smLine));
    if (!SelAvail())
        return;
    // A selection there is keeps its anchor and caret and takes the new shape.
    const bool rect = SCI(SCI_SELECTIONISRECTANGLE) != 0;
    const long anchor = rect ? SCI(SCI_GETRECTANGULARSELECTIONANCHOR) : SCI(SCI_GETANCHOR);
    const long caret = rect ? SCI(SCI_GETRECTANGULARSELECTIONCARET) : SCI(SCI_GETCURRENTPOS);
    switch (Value) {
    case smColumn:
        SCI(SCI_SETRECTANGULARSELECTIONANCHOR, (unsigned long)anchor);
        SCI(SCI_SETRECTANGULARSELECTIONCARET, (unsigned long)caret);
        break;
    case smNormal:
        SCI(SCI_SETSEL, (unsigned long)anchor, caret);
        break;
    case smLine:
        applyLineSelection(int(SCI(SCI_LINEFROMPOSITION, (unsigned long)anchor)),
                           int(SCI(SCI_LINEFROMPOSITION, (unsigned long)caret)));
        break;
    }
}

void TSynEdit::SetTabWidth(int Value)
{
    m_props.tabWidth = Value;
    m_props.normalize();
    SCI(SCI_SETTABWIDTH, (unsigned long)m_props.tabWidth);
}

void TSynEdit::SetWordWrap(bool Value)
{
    m_props.wordWrap = Value;
    SCI(SCI_SETWRAPMODE, (unsigned long)(Value ? SC_WRAP_WORD : SC_WRAP_NONE));
    applyScrollBars();
    viewport()->update();
}

void TSynEdit::applyScrollBars()
{
    const Qt::ScrollBarPolicy policy =
        HasOption(eoHideShowScrollbars) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn;
    if (verticalScrollBarPolicy() != policy)
        setVerticalScrollBarPolicy(policy);
    const Qt::ScrollBarPolicy hpolicy = m_props.wordWrap ? Qt::ScrollBarAlwaysOff : policy;
    if (horizontalScrollBarPolicy() != hpolicy)
        setHorizontalScrollBarPolicy(hpolicy);
    // With eoDisableScrollArrows a bar with nothing to scroll shows greyed out.
    for (QScrollBar *bar : {verticalScrollBar(), horizontalScrollBar()}) {
        const bool enabled = !HasOption(eoDisableScrollArrows) || bar->maximum() > bar->minimum();
        if (bar->isEnabled() != enabled)
            bar->setEnabled(enabled);
    }
}

void TSynEdit::applyScrollWidth()
{
    const long charWidth = qMax(1L, SendScintilla(SCI_TEXTWIDTH, (unsigned long)STYLE_DEFAULT, "0"));
    SCI(SCI_SETSCROLLWIDTH, (unsigned long)qMax(1L, m_props.maxScrollWidth * charWidth));
    SCI(SCI_SETSCROLLWIDTHTRACKING, (unsigned long)HasOption(eoAutoSizeMaxScrollWidth));
}

void TSynEdit::applyUndoLimit()
{
    if (m_props.maxUndo <= 0) {
        SCI(SCI_SETUNDOCOLLECTION, 0UL);
        SCI(SCI_EMPTYUNDOBUFFER);
        m_undoDepth = m_redoDepth = 0;
    } else {
        SCI(SCI_SETUNDOCOLLECTION, 1UL);
        m_undoDepth = qMin(m_undoDepth, m_props.maxUndo);
    }
}

void TSynEdit::updateGutterWidth()
{
    const int lines = int(SCI(SCI_GETLINECOUNT));
    // Only a gutter that fits its digits to the document changes with the text.
    const int digits = m_gutter->DigitsFor(lines);
    if (m_gutterWidth >= 0 && digits == m_gutterDigits)
        return;
    m_gutterDigits = digits;
    const int width = m_gutter->RealGutterWidth(lines, m_props.font);
    if (width == m_gutterWidth)
        return;
    m_gutterWidth = width;
    SCI(SCI_SETMARGINWIDTHN, 0UL, long(width));
    viewport()->update();
}

// ---------------------------------------------------------------------------------------------
// Carets

int TSynEdit::caretShape() const
{
    if (HasOption(eoNoCaret))
        return -1;
    return m_props.insertMode ? m_props.insertCaret : m_props.overwriteCaret;
}

void TSynEdit::applyCaret()
{
    SCI(SCI_SETOVERTYPE, (unsigned long)!m_props.insertMode);
    const int period = m_caretPeriod >= 0 ? m_caretPeriod : QApplication::cursorFlashTime() / 2;
    m_caretOn = true;
    if (period > 0 && hasFocus() && caretShape() >= 0)
        m_caretTimer.start(period);
    else
        m_caretTimer.stop();
    invalidateCarets();
}

void TSynEdit::SetCaretBlinkPeriod(int Milliseconds)
{
    m_caretPeriod = qMax(0, Milliseconds);
    applyCaret();
}

QList<QRect> TSynEdit::CaretRects() const
{
    QList<QRect> rects;
    const int shape = caretShape();
    if (shape < 0)
        return rects;
    const int spaceWidth = int(SendScintilla(SCI_TEXTWIDTH, (unsigned long)STYLE_DEFAULT, " "));
    const int selections = int(SCI(SCI_GETSELECTIONS));
    const QRect area = viewport()->rect();
    for (int i = 0; i < selections; ++i) {
        const long pos = SCI(SCI_GETSELECTIONNCARET, (unsigned long)i);
        const long virtualSpace = SCI(SCI_GETSELECTIONNCARETVIRTUALSPACE, (unsigned long)i);
        const long line = SCI(SCI_LINEFROMPOSITION, (unsigned long)pos);
        const int x = int(SCI(SCI_POINTXFROMPOSITION, 0UL, pos)) + int(virtualSpace) * spaceWidth;
        const int y = int(SCI(SCI_POINTYFROMPOSITION, 0UL, pos));
        const int h = int(SCI(SCI_TEXTHEIGHT, (unsigned long)line));
        int w = spaceWidth;
        if (virtualSpace == 0 && pos < SCI(SCI_GETLINEENDPOSITION, (unsigned long)line)
            && SCI(SCI_GETCHARAT, (unsigned long)pos) != '\t') {
            const long next = SCI(SCI_POSITIONAFTER, (unsigned long)pos);
            if (SCI(SCI_POINTYFROMPOSITION, 0UL, next) == y)
                w = qMax(1, int(SCI(SCI_POINTXFROMPOSITION, 0UL, next)) - x);
        }
        QRect r;
        switch (shape) {
        case ctVerticalLine: r = QRect(x, y, 2, h); break;
        case ctHorizontalLine: r = QRect(x, y + h - 2, w, 2); break;
        case ctHalfBlock: r = QRect(x, y + h / 2, w, h - h / 2); break;
        default: r = QRect(x, y, w, h); break;
        }
        if (x < m_gutterWidth || !r.intersects(area))
            continue;
        rects.append(r);
    }
    return rects;
}

void TSynEdit::invalidateCarets()
{
    for (const QRect &r : std::as_const(m_caretRects))
        viewport()->update(r);
    m_caretRects = CaretRects();
    for (const QRect &r : std::as_const(m_caretRects))
        viewport()->update(r);
}

void TSynEdit::blinkCaret()
{
    m_caretOn = !m_caretOn;
    for (const QRect &r : std::as_const(m_caretRects))
        viewport()->update(r);
}

// ---------------------------------------------------------------------------------------------
// Painting: the control paints text and margins; the gutter, the carets and the struck-out
// font go on top.

QList<TSynGutter::Row> TSynEdit::GutterRows(int Top, int Bottom) const
{
    // Only the rows on screen are looked at, so a million lines cost no more than ten.
    QList<TSynGutter::Row> rows;
    const int lineHeight = qMax(1, int(SCI(SCI_TEXTHEIGHT, 0UL)));
    const long lastLine = SCI(SCI_GETLINECOUNT) - 1;
    const long first = SCI(SCI_GETFIRSTVISIBLELINE);
    const long displayLines = SCI(SCI_VISIBLEFROMDOCLINE, (unsigned long)lastLine)
                              + SCI(SCI_WRAPCOUNT, (unsigned long)lastLine);
    const int ascent = int(std::lround(QFontMetricsF(m_props.font.toQFont()).ascent()))
                       + int(SCI(SCI_GETEXTRAASCENT));
    for (int r = qMax(0, Top) / lineHeight; r <= qMax(0, Bottom) / lineHeight; ++r) {
        const long visible = first + r;
        if (visible >= displayLines)
            break;
        const long docLine = SCI(SCI_DOCLINEFROMVISIBLE, (unsigned long)visible);
        TSynGutter::Row row;
        row.top = r * lineHeight;
        row.height = lineHeight;
        row.baseline = row.top + ascent;
        // Only the first row of a wrapped line carries its number and bookmark.
        if (SCI(SCI_VISIBLEFROMDOCLINE, (unsigned long)docLine) == visible) {
            row.line = int(docLine + 1);
            const long markers = SCI(SCI_MARKERGET, (unsigned long)docLine) & ((1 << kBookmarkMarkers) - 1);
            if (markers)
                row.bookmark = std::countr_zero(quint32(markers));
        }
        rows.append(row);
    }
    return rows;
}

void TSynEdit::paintEvent(QPaintEvent *e)
{
    QsciScintilla::paintEvent(e);
    QPainter p(viewport());
    const int height = viewport()->height();
    if (m_gutterWidth > 0 && e->rect().left() < m_gutterWidth) {
        const QList<TSynGutter::Row> rows = GutterRows(e->rect().top(), e->rect().bottom());
        const long lines = SCI(SCI_GETLINECOUNT);
        p.setClipRegion(e->region());
        m_gutter->Paint(p, m_gutterWidth, height, rows, int(lines), m_props.font);
    }
    if (m_caretOn && hasFocus() && !m_caretRects.isEmpty()) {
        p.setClipRegion(e->region() & QRegion(m_gutterWidth, 0, viewport()->width(), height));
        // Inverted like a system caret, so it shows on any colour.
        p.setCompositionMode(QPainter::RasterOp_NotDestination);
        for (const QRect &r : std::as_const(m_caretRects))
            p.fillRect(r, Qt::black);
    }
}

void TSynEdit::resizeEvent(QResizeEvent *e)
{
    QsciScintilla::resizeEvent(e);
    invalidateCarets();
}

// ---------------------------------------------------------------------------------------------
// Status, selection upkeep and the scroll hint

void TSynEdit::reportStatus(int Changes)
{
    if (Changes)
        emit StatusChange(Changes);
}

void TSynEdit::updateUi(int Updated)
{
    if (Updated & SC_UPDATE_SELECTION) {
        if (HasOption(eoNoSelection) && SelAvail())
            SCI(SCI_SETEMPTYSELECTION, (unsigned long)SCI(SCI_GETCURRENTPOS));
        if (m_props.selectionMode == smLine && !m_applyingLineSelection) {
            const long caret = SCI(SCI_GETCURRENTPOS);
            if (m_lineMouseSelecting && caret != m_lineAppliedCaret)
                // The control moved the caret itself (scrolling while the mouse is held).
                applyLineSelection(m_lineAnchorLine, int(SCI(SCI_LINEFROMPOSITION, (unsigned long)caret)));
            else if (!m_lineMouseSelecting && !SelAvail())
                m_lineAnchorLine = -1;
        }
    }
    if (Updated & (SC_UPDATE_V_SCROLL | SC_UPDATE_H_SCROLL))
        viewport()->update(); // the gutter and the caret are ours to repaint
    if (m_specialLineColors && (Updated & (SC_UPDATE_V_SCROLL | SC_UPDATE_CONTENT)))
        refreshSpecialLines();
    m_caretOn = true;
    if (m_caretTimer.isActive())
        m_caretTimer.start();
    invalidateCarets();

    const long pos = SCI(SCI_GETCURRENTPOS);
    const long line = SCI(SCI_LINEFROMPOSITION, (unsigned long)pos);
    const long column = pos - SCI(SCI_POSITIONFROMLINE, (unsigned long)line)
                        + SCI(SCI_GETSELECTIONNCARETVIRTUALSPACE, (unsigned long)SCI(SCI_GETMAINSELECTION));
    const int now[6] = {int(column), int(line), int(SCI(SCI_GETXOFFSET)),
                        int(SCI(SCI_GETFIRSTVISIBLELINE)), int(SCI(SCI_GETANCHOR)),
                        int(SCI(SCI_GETSELECTIONS))};
    const int flags[6] = {scCaretX, scCaretY, scLeftChar, scTopLine, scSelection, scSelection};
    int changes = 0;
    for (int i = 0; i < 6; ++i)
        if (now[i] != m_lastStatus[i]) {
            changes |= flags[i];
            m_lastStatus[i] = now[i];
        }
    if ((changes & (scCaretX | scCaretY)) && SelAvail())
        changes |= scSelection;
    reportStatus(changes);
}

qint64 TSynEdit::LargeDocumentLimit() { return largeDocumentLimit; }

void TSynEdit::SetLargeDocumentLimit(qint64 Bytes) { largeDocumentLimit = Bytes; }

QAccessibleInterface *TSynEdit::accessibleFactory(const QString &ClassName, QObject *Object)
{
    if (ClassName != QLatin1String("TSynEdit"))
        return nullptr;
    auto *editor = qobject_cast<TSynEdit *>(Object);
    if (!editor)
        return nullptr;
    if (editor->m_large) {
        editor->m_accessible = Accessible::Plain;
        return new TSynEditAccessible(editor);
    }
    // The control's own factory answers further up the class hierarchy.
    editor->m_accessible = Accessible::Full;
    return nullptr;
}

void TSynEdit::fitDocumentSize(qint64 Length)
{
    const bool large = m_large ? Length >= largeDocumentLimit / 2 : Length >= largeDocumentLimit;
    // Checked on every call, since a load puts back the notices it found when it started. While
    // a load runs no notices are sent at all (mask 0); that mask is fitted after it.
    const long mask = SCI(SCI_GETMODEVENTMASK);
    const long fitting = large ? mask & ~kAfterChangeNotices : mask | kAfterChangeNotices;
    if (mask != 0 && fitting != mask)
        SCI(SCI_SETMODEVENTMASK, (unsigned long)fitting);
    if (large != m_large) {
        m_large = large;
        dropAccessible();
    }
}

void TSynEdit::dropAccessible()
{
    if (m_accessible == Accessible::None)
        return;
    // The next question for the editor's accessible object makes the one that fits.
    m_accessible = Accessible::None;
    if (QAccessibleInterface *current = QAccessible::queryAccessibleInterface(this))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(current));
}

void TSynEdit::finishQuietChanges()
{
    m_quietChangesPending = false;
    if (m_gutter->AutoSize())
        updateGutterWidth();
    emit textChanged();
}

void TSynEdit::showScrollHint()
{
    if (!HasOption(eoShowScrollHint))
        return;
    if (!m_scrollHint)
        m_scrollHint = new TSynScrollHint(this);
    const long topDisplay = verticalScrollBar()->sliderPosition();
    const long top = SCI(SCI_DOCLINEFROMVISIBLE, (unsigned long)topDisplay) + 1;
    QString text;
    if (m_props.scrollHintFormat == shfTopLineOnly) {
        text = QStringLiteral("Top Line: %1").arg(top);
    } else {
        const long lastDisplay = topDisplay + qMax(1L, SCI(SCI_LINESONSCREEN)) - 1;
        const long lastLine = SCI(SCI_GETLINECOUNT);
        const long bottom = qMin(lastLine, SCI(SCI_DOCLINEFROMVISIBLE, (unsigned long)lastDisplay) + 1);
        text = QStringLiteral("%1 - %2").arg(top).arg(bottom);
    }
    const bool follows = HasOption(eoScrollHintFollows);
    const int y = follows ? viewport()->mapFromGlobal(QCursor::pos()).y() : 10;
    const QPoint anchor = viewport()->mapToGlobal(QPoint(viewport()->width() - 4, y));
    m_scrollHint->ShowHint(text, colorOf(m_props.scrollHintColor, QPalette::ToolTipBase), anchor,
                           follows);
}

void TSynEdit::hideScrollHint()
{
    if (m_scrollHint)
        m_scrollHint->hide();
}

// ---------------------------------------------------------------------------------------------
// Undo

void TSynEdit::noteModification(int Position, int ModificationType, const char *, int Length,
                                int LinesAdded, int, int, int, int, int)
{
    if (ModificationType & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)) {
        // Decided before the change, since its after-change notice goes by the notices set then.
        const long length = SCI(SCI_GETLENGTH);
        fitDocumentSize(ModificationType & SC_MOD_BEFOREINSERT ? length + Length : length - Length);
        if (!m_large)
            return;
        // No after-change notice follows: count each change by a user as a new undo step (a
        // count above the true one never lets more than the limit be undone), and leave the rest
        // of the upkeep to the event loop. Undo and redo count in undo() and redo().
        if (ModificationType & SC_PERFORMED_USER) {
            m_undoDepth = qMin(m_undoDepth + 1, m_props.maxUndo);
            m_redoDepth = 0;
        }
        if (!m_quietChangesPending) {
            m_quietChangesPending = true;
            QMetaObject::invokeMethod(this, &TSynEdit::finishQuietChanges, Qt::QueuedConnection);
        }
        return;
    }
    if (!(ModificationType & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)))
        return;
    if (ModificationType & SC_PERFORMED_USER) {
        if (ModificationType & SC_STARTACTION) {
            m_undoDepth = qMin(m_undoDepth + 1, m_props.maxUndo);
            m_redoDepth = 0;
        }
    } else if (ModificationType & SC_LASTSTEPINUNDOREDO) {
        if (ModificationType & SC_PERFORMED_UNDO) {
            m_undoDepth = qMax(0, m_undoDepth - 1);
            ++m_redoDepth;
        } else if (ModificationType & SC_PERFORMED_REDO) {
            m_undoDepth = qMin(m_undoDepth + 1, m_props.maxUndo);
            m_redoDepth = qMax(0, m_redoDepth - 1);
        }
    }
    if (LinesAdded != 0 && m_gutter->AutoSize())
        updateGutterWidth();
    if (m_strikeOutFilled && (ModificationType & SC_MOD_INSERTTEXT)) {
        const long current = SCI(SCI_GETINDICATORCURRENT);
        SCI(SCI_SETINDICATORCURRENT, (unsigned long)kStrikeOutIndicator);
        SCI(SCI_INDICATORFILLRANGE, (unsigned long)Position, long(Length));
        SCI(SCI_SETINDICATORCURRENT, (unsigned long)current);
    }
}

bool TSynEdit::CanUndo() const
{
    return m_props.maxUndo > 0 && m_undoDepth > 0 && SCI(SCI_CANUNDO);
}

bool TSynEdit::CanRedo() const { return SCI(SCI_CANREDO) != 0; }

// Undo and redo set the counts themselves: a large document sends no after-change notice to
// count from, and a step can take a document across the size limit in either direction.
void TSynEdit::undo()
{
    if (!CanUndo())
        return;
    const int undoDepth = m_undoDepth, redoDepth = m_redoDepth;
    SCI(SCI_UNDO);
    m_undoDepth = qMax(0, undoDepth - 1);
    m_redoDepth = redoDepth + 1;
}

void TSynEdit::redo()
{
    if (!CanRedo())
        return;
    const int undoDepth = m_undoDepth, redoDepth = m_redoDepth;
    SCI(SCI_REDO);
    m_undoDepth = qMin(undoDepth + 1, m_props.maxUndo);
    m_redoDepth = qMax(0, redoDepth - 1);
}

// ---------------------------------------------------------------------------------------------
// Special lines: asked for the lines on screen only, painted with a background marker per colour
// and a text-colour indicator.

void TSynEdit::SetOnSpecialLineColors(TSpecialLineColorsEvent Handler)
{
    m_specialLineColors = std::move(Handler);
    refreshSpecialLines();
}

void TSynEdit::refreshSpecialLines()
{
    if (m_refreshingSpecialLines)
        return;
    m_refreshingSpecialLines = true;
    const long lines = SCI(SCI_GETLINECOUNT);
    const long current = SCI(SCI_GETINDICATORCURRENT);
    const long currentValue = SCI(SCI_GETINDICATORVALUE);
    SCI(SCI_SETINDICATORCURRENT, (unsigned long)kSpecialForeIndicator);
    for (int line : std::as_const(m_specialLines)) {
        if (line >= lines)
            continue;
        for (int m = kFirstSpecialMarker; m <= kLastSpecialMarker; ++m)
            SCI(SCI_MARKERDELETE, (unsigned long)line, long(m));
        const long start = SCI(SCI_POSITIONFROMLINE, (unsigned long)line);
        SCI(SCI_INDICATORCLEARRANGE, (unsigned long)start, SCI(SCI_GETLINEENDPOSITION, (unsigned long)line) - start);
    }
    m_specialLines.clear();
    if (m_specialLineColors) {
        QHash<int, int> markerOf; // background colour value -> marker
        const long firstDisplay = SCI(SCI_GETFIRSTVISIBLELINE);
        const long first = SCI(SCI_DOCLINEFROMVISIBLE, (unsigned long)firstDisplay);
        const long last = qMin(lines - 1, SCI(SCI_DOCLINEFROMVISIBLE, (unsigned long)(firstDisplay + SCI(SCI_LINESONSCREEN))));
        for (long line = first; line <= last; ++line) {
            int fore = kClNone, back = kClNone;
            if (!m_specialLineColors(int(line + 1), fore, back))
                continue;
            m_specialLines.append(int(line));
            if (back != kClNone && back != KivColors::clDefault) {
                int marker = markerOf.value(back, -1);
                if (marker < 0 && markerOf.size() <= kLastSpecialMarker - kFirstSpecialMarker) {
                    marker = kFirstSpecialMarker + int(markerOf.size());
                    markerOf.insert(back, marker);
                    SCI(SCI_MARKERDEFINE, (unsigned long)marker, long(SC_MARK_BACKGROUND));
                    SCI(SCI_MARKERSETBACK, (unsigned long)marker, bgr(colorOf(back, QPalette::Base)));
                }
                if (marker >= 0)
                    SCI(SCI_MARKERADD, (unsigned long)line, long(marker));
            }
            if (fore != kClNone && fore != KivColors::clDefault && !HasOption(eoSpecialLineDefaultFg)) {
                const long start = SCI(SCI_POSITIONFROMLINE, (unsigned long)line);
                SCI(SCI_SETINDICATORVALUE, (unsigned long)(bgr(colorOf(fore, QPalette::Text)) | SC_INDICVALUEBIT));
                SCI(SCI_INDICATORFILLRANGE, (unsigned long)start, SCI(SCI_GETLINEENDPOSITION, (unsigned long)line) - start);
            }
        }
    }
    SCI(SCI_SETINDICATORVALUE, (unsigned long)currentValue);
    SCI(SCI_SETINDICATORCURRENT, (unsigned long)current);
    m_refreshingSpecialLines = false;
}

// ---------------------------------------------------------------------------------------------
// Bookmarks

void TSynEdit::SetBookMark(int Number, int Line)
{
    if (Number < 0 || Number >= kBookmarkMarkers)
        return;
    SCI(SCI_MARKERDELETEALL, (unsigned long)Number);
    const long line = std::clamp<long>(Line - 1, 0, SCI(SCI_GETLINECOUNT) - 1);
    SCI(SCI_MARKERADD, (unsigned long)line, long(Number));
    viewport()->update(0, 0, m_gutterWidth, viewport()->height());
}

void TSynEdit::ClearBookMark(int Number)
{
    if (Number < 0 || Number >= kBookmarkMarkers)
        return;
    SCI(SCI_MARKERDELETEALL, (unsigned long)Number);
    viewport()->update(0, 0, m_gutterWidth, viewport()->height());
}

int TSynEdit::BookMarkLine(int Number) const
{
    if (Number < 0 || Number >= kBookmarkMarkers)
        return 0;
    const long line = SCI(SCI_MARKERNEXT, 0UL, long(1 << Number));
    return line < 0 ? 0 : int(line + 1);
}

void TSynEdit::GotoBookMark(int Number)
{
    const int line = BookMarkLine(Number);
    if (line <= 0)
        return;
    SCI(SCI_ENSUREVISIBLEENFORCEPOLICY, (unsigned long)(line - 1));
    SCI(SCI_GOTOLINE, (unsigned long)(line - 1));
    SCI(SCI_CHOOSECARETX);
}

// ---------------------------------------------------------------------------------------------
// Keys

bool TSynEdit::event(QEvent *e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        // The window's own shortcuts win over the key map, except for plain typing and the keys
        // without Ctrl or Alt that the map gives a command (arrows, Home, Delete, Tab...).
        auto *ke = static_cast<QKeyEvent *>(e);
        const Qt::KeyboardModifiers mods = ke->modifiers() & ~Qt::KeypadModifier;
        const bool plain = !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        const bool printable = !ke->text().isEmpty() && ke->text().at(0).isPrint();
        if (m_pendingChord
            || (plain
                && (printable
                    || m_props.keystrokes.FindKeycode(TSynEditKeyStrokes::ShortCut(ke->key(), mods))
                           >= 0))) {
            ke->accept();
            return true;
        }
        return QsciScintillaBase::event(e);
    }
    return QsciScintilla::event(e);
}

bool TSynEdit::handleKeyStroke(QKeyEvent *e)
{
    const int key = e->key();
    if (key == 0 || key == Qt::Key_unknown || key == Qt::Key_Shift || key == Qt::Key_Control
        || key == Qt::Key_Alt || key == Qt::Key_Meta || key == Qt::Key_AltGr)
        return false;
    const Qt::KeyboardModifiers mods = e->modifiers();
    int shortCut = TSynEditKeyStrokes::ShortCut(key, mods);
    // Shift turns the digit keys into symbols on most layouts; the keys stay digits here.
    if ((mods & Qt::ShiftModifier) && e->nativeScanCode() >= 10 && e->nativeScanCode() <= 19) {
        const int digit = int(e->nativeScanCode() - 9) % 10;
        shortCut = TSynEditKeyStrokes::ShortCut(Qt::Key_0 + digit, mods);
    }
    int index = -1;
    if (m_pendingChord) {
        index = m_props.keystrokes.FindKeycode(m_pendingChord, shortCut);
        m_pendingChord = 0;
        if (index < 0)
            return true; // an unknown second key ends the pair and does nothing
    } else {
        index = m_props.keystrokes.FindKeycode(shortCut);
        if (index < 0 && m_props.keystrokes.StartsChord(shortCut)) {
            m_pendingChord = shortCut;
            return true;
        }
    }
    if (index < 0)
        return false;
    const int command = m_props.keystrokes.Items(index).Command;
    if ((command == ecTab || command == ecShiftTab) && !m_props.wantTabs
        && (key == Qt::Key_Tab || key == Qt::Key_Backtab))
        return false;
    if (command == ecLineBreak && !m_props.wantReturns
        && (key == Qt::Key_Return || key == Qt::Key_Enter))
        return false;
    ExecuteCommand(command);
    return true;
}

void TSynEdit::keyPressEvent(QKeyEvent *e)
{
    if (handleKeyStroke(e)) {
        e->accept();
        return;
    }
    const Qt::KeyboardModifiers mods = e->modifiers();
    const QString text = e->text();
    const bool typing = !text.isEmpty() && text.at(0).isPrint()
                        && !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!typing) {
        e->ignore();
        return;
    }
    if (!HasOption(eoGroupUndo))
        breakUndoGroup(); // each key its own step
    const QString kept = CodePages::filterForSjis(text);
    const QList<uint> chars = kept.toUcs4();
    if (kept == text && chars.size() == 1) {
        QsciScintilla::keyPressEvent(e);
        return;
    }
    // The control takes one character per key event: more overruns its conversion buffer.
    bool accepted = false;
    for (const uint c : chars) {
        const char32_t one[1] = {char32_t(c)};
        QKeyEvent filtered(e->type(), e->key(), e->modifiers(), e->nativeScanCode(),
                           e->nativeVirtualKey(), e->nativeModifiers(), QString::fromUcs4(one, 1),
                           e->isAutoRepeat(), ushort(e->count()));
        QsciScintilla::keyPressEvent(&filtered);
        accepted |= filtered.isAccepted();
    }
    e->setAccepted(accepted);
}

void TSynEdit::inputMethodEvent(QInputMethodEvent *e)
{
    const QString text = e->commitString();
    const QString kept = CodePages::filterForSjis(text);
    if (kept == text) {
        QsciScintilla::inputMethodEvent(e);
        return;
    }
    QInputMethodEvent filtered(e->preeditString(), e->attributes());
    filtered.setCommitString(kept, e->replacementStart(), e->replacementLength());
    QsciScintilla::inputMethodEvent(&filtered);
    e->setAccepted(filtered.isAccepted());
}

QByteArray TSynEdit::fromMimeData(const QMimeData *source, bool &rectangular) const
{
    const QByteArray utf8 = QsciScintilla::fromMimeData(source, rectangular);
    return CodePages::filterForSjis(QString::fromUtf8(utf8)).toUtf8();
}

bool TSynEdit::focusNextPrevChild(bool next)
{
    // Without WantTabs the Tab key moves the focus as in any other control.
    if (!m_props.wantTabs)
        return QWidget::focusNextPrevChild(next);
    return QsciScintilla::focusNextPrevChild(next);
}

void TSynEdit::focusInEvent(QFocusEvent *e)
{
    QsciScintilla::focusInEvent(e);
    if (m_props.hideSelection)
        SCI(SCI_HIDESELECTION, 0UL);
    applyCaret();
}

void TSynEdit::focusOutEvent(QFocusEvent *e)
{
    QsciScintilla::focusOutEvent(e);
    if (m_props.hideSelection)
        SCI(SCI_HIDESELECTION, 1UL);
    m_pendingChord = 0;
    hideScrollHint();
    applyCaret();
}

// ---------------------------------------------------------------------------------------------
// Commands

void TSynEdit::breakUndoGroup()
{
    // An empty step between two changes keeps the control from joining them.
    SCI(SCI_BEGINUNDOACTION);
    SCI(SCI_ENDUNDOACTION);
}

void TSynEdit::ExecuteCommand(int Command)
{
    if (!HasOption(eoGroupUndo) && Command > ecMatchBracket)
        breakUndoGroup();
    if (Command >= ecLeft && Command <= ecEditorBottom) {
        moveCaret(Command, false);
        return;
    }
    if (Command >= ecSelLeft && Command <= ecSelEditorBottom) {
        moveCaret(Command - ecSelection, !HasOption(eoNoSelection));
        return;
    }
    if (Command >= ecGotoMarker0 && Command <= ecGotoMarker0 + 9) {
        GotoBookMark(Command - ecGotoMarker0);
        return;
    }
    if (Command >= ecSetMarker0 && Command <= ecSetMarker0 + 9) {
        const int number = Command - ecSetMarker0;
        const int line = int(SCI(SCI_LINEFROMPOSITION, (unsigned long)SCI(SCI_GETCURRENTPOS))) + 1;
        if (BookMarkLine(number) == line)
            ClearBookMark(number);
        else
            SetBookMark(number, line);
        return;
    }
    switch (Command) {
    case ecSelectAll:
        if (!HasOption(eoNoSelection))
            SCI(SCI_SELECTALL);
        break;
    case ecScrollUp: SCI(SCI_LINESCROLLUP); break;
    case ecScrollDown: SCI(SCI_LINESCROLLDOWN); break;
    case ecScrollLeft: scrollHorizontally(-1); break;
    case ecScrollRight: scrollHorizontally(1); break;
    case ecInsertMode: SetInsertMode(true); break;
    case ecOverwriteMode: SetInsertMode(false); break;
    case ecToggleMode: SetInsertMode(!m_props.insertMode); break;
    case ecNormalSelect: SetSelectionMode(smNormal); break;
    case ecColumnSelect: SetSelectionMode(smColumn); break;
    case ecLineSelect: SetSelectionMode(smLine); break;
    case ecMatchBracket: gotoMatchingBracket(); break;
    case ecDeleteLastChar: deleteLastChar(); break;
    case ecDeleteChar: SCI(SCI_CLEAR); break;
    case ecDeleteWord: SCI(SCI_DELWORDRIGHTEND); break;
    case ecDeleteLastWord: SCI(SCI_DELWORDLEFT); break;
    case ecDeleteBOL: SCI(SCI_DELLINELEFT); break;
    case ecDeleteEOL: SCI(SCI_DELLINERIGHT); break;
    case ecDeleteLine: SCI(SCI_LINEDELETE); break;
    case ecClearAll: SCI(SCI_CLEARALL); break;
    case ecLineBreak: lineBreak(); break;
    case ecInsertLine: {
        const long pos = SCI(SCI_GETCURRENTPOS);
        SCI(SCI_NEWLINE);
        SCI(SCI_GOTOPOS, (unsigned long)pos);
        break;
    }
    case ecUndo: undo(); break;
    case ecRedo: redo(); break;
    case ecCut: cut(); break;
    case ecCopy: copy(); break;
    case ecPaste: paste(); break;
    case ecBlockIndent: indentLines(true); break;
    case ecBlockUnindent: indentLines(false); break;
    case ecTab: tabKey(); break;
    case ecShiftTab: shiftTabKey(); break;
    case ecUpperCase:
    case ecLowerCase:
    case ecToggleCase: changeCase(Command); break;
    default: break;
    }
}

namespace {
// Line and column of the main caret, the column in display cells (tabs expanded).
struct CaretPlace
{
    long pos;
    long line;
    long column;
    long virtualSpace;
};
} // namespace

void TSynEdit::moveCaret(int Command, bool Extend)
{
    if (Extend && m_props.selectionMode == smLine) {
        const long lines = SCI(SCI_GETLINECOUNT);
        if (m_lineAnchorLine < 0 || !SelAvail())
            startLineSelection();
        int target = m_lineCaretLine;
        const int page = qMax(1, int(SCI(SCI_LINESONSCREEN)) - (HasOption(eoScrollByOneLess) ? 1 : 0));
        switch (Command) {
        case ecUp: target -= 1; break;
        case ecDown: target += 1; break;
        case ecPageUp: target -= HasOption(eoHalfPageScroll) ? page / 2 : page; break;
        case ecPageDown: target += HasOption(eoHalfPageScroll) ? page / 2 : page; break;
        case ecEditorTop: target = 0; break;
        case ecEditorBottom: target = int(lines - 1); break;
        case ecPageTop: target = int(SCI(SCI_DOCLINEFROMVISIBLE, (unsigned long)SCI(SCI_GETFIRSTVISIBLELINE))); break;
        case ecPageBottom:
            target = int(SCI(SCI_DOCLINEFROMVISIBLE, (unsigned long)(SCI(SCI_GETFIRSTVISIBLELINE) + SCI(SCI_LINESONSCREEN) - 1)));
            break;
        default: break;
        }
        applyLineSelection(m_lineAnchorLine, std::clamp(target, 0, int(lines - 1)));
        return;
    }
    m_lineAnchorLine = -1;
    const bool rect = Extend && m_props.selectionMode == smColumn;
    auto send = [&](int plain, int stream, int rectangular) {
        SendScintilla(Extend ? (rect ? rectangular : stream) : plain);
    };
    switch (Command) {
    case ecLeft: send(SCI_CHARLEFT, SCI_CHARLEFTEXTEND, SCI_CHARLEFTRECTEXTEND); break;
    case ecRight: send(SCI_CHARRIGHT, SCI_CHARRIGHTEXTEND, SCI_CHARRIGHTRECTEXTEND); break;
    case ecUp: moveDisplayLines(-1, Extend, false); break;
    case ecDown: moveDisplayLines(1, Extend, false); break;
    case ecWordLeft: send(SCI_WORDLEFT, SCI_WORDLEFTEXTEND, SCI_CHARLEFTRECTEXTEND); break;
    case ecWordRight: send(SCI_WORDRIGHT, SCI_WORDRIGHTEXTEND, SCI_CHARRIGHTRECTEXTEND); break;
    case ecLineStart:
        if (HasOption(eoEnhanceHomeKey))
            send(SCI_VCHOMEWRAP, SCI_VCHOMEWRAPEXTEND, SCI_VCHOMERECTEXTEND);
        else
            send(SCI_HOMEWRAP, SCI_HOMEWRAPEXTEND, SCI_HOMERECTEXTEND);
        break;
    case ecLineEnd: lineEnd(Extend); break;
    case ecPageUp:
    case ecPageDown: {
        int page = qMax(1, int(SCI(SCI_LINESONSCREEN)));
        if (HasOption(eoHalfPageScroll))
            page = qMax(1, page / 2);
        if (HasOption(eoScrollByOneLess))
            page = qMax(1, page - 1);
        moveDisplayLines(Command == ecPageUp ? -page : page, Extend, true);
        break;
    }
    case ecPageLeft:
    case ecPageRight: {
        const long charWidth = qMax(1L, SendScintilla(SCI_TEXTWIDTH, (unsigned long)STYLE_DEFAULT, "0"));
        int columns = qMax(1, int((viewport()->width() - m_gutterWidth) / charWidth));
        if (HasOption(eoScrollByOneLess))
            columns = qMax(1, columns - 1);
        scrollHorizontally(Command == ecPageLeft ? -columns : columns);
        for (int i = 0; i < columns; ++i)
            send(Command == ecPageLeft ? SCI_CHARLEFT : SCI_CHARRIGHT,
                 Command == ecPageLeft ? SCI_CHARLEFTEXTEND : SCI_CHARRIGHTEXTEND,
                 Command == ecPageLeft ? SCI_CHARLEFTRECTEXTEND : SCI_CHARRIGHTRECTEXTEND);
        break;
    }
    case ecPageTop:
    case ecPageBottom: {
        const long caretDisplay = SCI(SCI_VISIBLEFROMDOCLINE,
                                      (unsigned long)SCI(SCI_LINEFROMPOSITION, (unsigned long)SCI(SCI_GETCURRENTPOS)));
        const long first = SCI(SCI_GETFIRSTVISIBLELINE);
        const long target = Command == ecPageTop ? first : first + SCI(SCI_LINESONSCREEN) - 1;
        moveDisplayLines(int(target - caretDisplay), Extend, false);
        break;
    }
    case ecEditorTop: send(SCI_DOCUMENTSTART, SCI_DOCUMENTSTARTEXTEND, SCI_DOCUMENTSTARTEXTEND); break;
    case ecEditorBottom: send(SCI_DOCUMENTEND, SCI_DOCUMENTENDEXTEND, SCI_DOCUMENTENDEXTEND); break;
    default: break;
    }
}

void TSynEdit::moveDisplayLines(int Delta, bool Extend, bool Scroll)
{
    if (Delta == 0)
        return;
    const bool rect = Extend && m_props.selectionMode == smColumn;
    const int message = Delta < 0 ? (Extend ? (rect ? SCI_LINEUPRECTEXTEND : SCI_LINEUPEXTEND) : SCI_LINEUP)
                                  : (Extend ? (rect ? SCI_LINEDOWNRECTEXTEND : SCI_LINEDOWNEXTEND) : SCI_LINEDOWN);
    const long firstVisible = SCI(SCI_GETFIRSTVISIBLELINE);
    for (int i = 0; i < std::abs(Delta); ++i)
        SendScintilla(message);
    // A page move scrolls the view as far as the caret went, so the caret keeps its place on
    // the screen.
    if (Scroll)
        SCI(SCI_SETFIRSTVISIBLELINE, (unsigned long)qMax(0L, firstVisible + Delta));
    // Without eoKeepCaretX the column reached is the one the next move starts from.
    if (!HasOption(eoKeepCaretX))
        SCI(SCI_CHOOSECARETX);
}

void TSynEdit::lineEnd(bool Extend)
{
    const bool rect = Extend && m_props.selectionMode == smColumn;
    if (!HasOption(eoEnhanceEndKey)) {
        SendScintilla(Extend ? (rect ? SCI_LINEENDRECTEXTEND : SCI_LINEENDWRAPEXTEND) : SCI_LINEENDWRAP);
        return;
    }
    // The end of the text of the line first, the end of its trailing blanks next.
    const long caret = SCI(SCI_GETCURRENTPOS);
    const long line = SCI(SCI_LINEFROMPOSITION, (unsigned long)caret);
    const long start = SCI(SCI_POSITIONFROMLINE, (unsigned long)line);
    const long end = SCI(SCI_GETLINEENDPOSITION, (unsigned long)line);
    const QByteArray text = RawRange(start, end);
    qsizetype last = text.size();
    while (last > 0 && isBlank(text[last - 1]))
        --last;
    long target = start + long(last);
    const long virtualSpace = SCI(SCI_GETSELECTIONNCARETVIRTUALSPACE, (unsigned long)SCI(SCI_GETMAINSELECTION));
    if (caret == target && virtualSpace == 0)
        target = end;
    if (!Extend) {
        SCI(SCI_GOTOPOS, (unsigned long)target);
    } else if (rect) {
        SCI(SCI_SETRECTANGULARSELECTIONCARET, (unsigned long)target);
        SCI(SCI_SETRECTANGULARSELECTIONCARETVIRTUALSPACE, 0UL);
        SCI(SCI_SCROLLCARET);
    } else {
        SCI(SCI_SETSEL, (unsigned long)SCI(SCI_GETANCHOR), target);
        SCI(SCI_SCROLLCARET);
    }
    SCI(SCI_CHOOSECARETX);
}

void TSynEdit::lineBreak()
{
    if (isReadOnly())
        return;
    QByteArray indent;
    if (HasOption(eoAutoIndent)) {
        // The new line starts under the text of the line it breaks.
        const long caret = SCI(SCI_GETSELECTIONSTART);
        const long line = SCI(SCI_LINEFROMPOSITION, (unsigned long)caret);
        const QByteArray before = RawRange(SCI(SCI_POSITIONFROMLINE, (unsigned long)line), caret);
        qsizetype n = 0;
        while (n < before.size() && isBlank(before[n]))
            ++n;
        indent = before.left(n);
    }
    SCI(SCI_BEGINUNDOACTION);
    SCI(SCI_NEWLINE);
    if (!indent.isEmpty())
        SendScintilla(SCI_REPLACESEL, 0UL, indent.constData());
    SCI(SCI_ENDUNDOACTION);
}

namespace {

bool spansLines(const QsciScintillaBase *e)
{
    const long a = e->SendScintilla(SB::SCI_LINEFROMPOSITION, (unsigned long)e->SendScintilla(SB::SCI_GETANCHOR));
    const long c = e->SendScintilla(SB::SCI_LINEFROMPOSITION, (unsigned long)e->SendScintilla(SB::SCI_GETCURRENTPOS));
    return a != c;
}

} // namespace

void TSynEdit::tabKey()
{
    if (isReadOnly())
        return;
    if (SelAvail() && spansLines(this)) {
        if (HasOption(eoTabIndent) || SCI(SCI_SELECTIONISRECTANGLE)) {
            if (SCI(SCI_SELECTIONISRECTANGLE))
                SCI(SCI_TAB);
            else
                indentLines(true);
            return;
        }
    }
    const long main = SCI(SCI_GETMAINSELECTION);
    const long caret = SCI(SCI_GETSELECTIONSTART);
    const long virtualSpace = SCI(SCI_GETSELECTIONNCARETVIRTUALSPACE, (unsigned long)main);
    const long column = SCI(SCI_GETCOLUMN, (unsigned long)caret) + (SelAvail() ? 0 : virtualSpace);
    const long line = SCI(SCI_LINEFROMPOSITION, (unsigned long)caret);
    int spaces = 0;
    if (HasOption(eoSmartTabs)) {
        // To where the next word of the nearest line above with text starts.
        for (long above = line - 1; above >= 0 && spaces == 0; --above) {
            const long start = SCI(SCI_POSITIONFROMLINE, (unsigned long)above);
            const long end = SCI(SCI_GETLINEENDPOSITION, (unsigned long)above);
            const QByteArray text = RawRange(start, end);
            if (text.trimmed().isEmpty())
                continue;
            long p = SCI(SCI_FINDCOLUMN, (unsigned long)above, column);
            if (SCI(SCI_GETCOLUMN, (unsigned long)p) < column)
                p = SCI(SCI_POSITIONAFTER, (unsigned long)p);
            while (p < end && !isBlank(char(SCI(SCI_GETCHARAT, (unsigned long)p))))
                p = SCI(SCI_POSITIONAFTER, (unsigned long)p);
            while (p < end && isBlank(char(SCI(SCI_GETCHARAT, (unsigned long)p))))
                p = SCI(SCI_POSITIONAFTER, (unsigned long)p);
            if (p < end)
                spaces = int(SCI(SCI_GETCOLUMN, (unsigned long)p) - column);
            break;
        }
    }
    QByteArray insert;
    if (!SelAvail())
        insert.fill(' ', virtualSpace); // the caret stands past the line end
    if (spaces > 0)
        insert.append(QByteArray(spaces, ' '));
    else if (HasOption(eoTabsToSpaces))
        insert.append(QByteArray(int(m_props.tabWidth - column % m_props.tabWidth), ' '));
    else
        insert.append('\t');
    SCI(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_REPLACESEL, 0UL, insert.constData());
    SCI(SCI_ENDUNDOACTION);
}

void TSynEdit::shiftTabKey()
{
    if (isReadOnly())
        return;
    if (SelAvail() && spansLines(this) && HasOption(eoTabIndent)) {
        indentLines(false);
        return;
    }
    if (SelAvail())
        return;
    // Back to the previous tab stop, over blanks only.
    const long caret = SCI(SCI_GETCURRENTPOS);
    const long column = SCI(SCI_GETCOLUMN, (unsigned long)caret);
    if (column == 0)
        return;
    const long stop = ((column - 1) / m_props.tabWidth) * m_props.tabWidth;
    const long lineStart = SCI(SCI_POSITIONFROMLINE, (unsigned long)SCI(SCI_LINEFROMPOSITION, (unsigned long)caret));
    long from = caret;
    while (from > lineStart && SCI(SCI_GETCOLUMN, (unsigned long)from) > stop) {
        const long before = SCI(SCI_POSITIONBEFORE, (unsigned long)from);
        if (!isBlank(char(SCI(SCI_GETCHARAT, (unsigned long)before))))
            break;
        from = before;
    }
    if (from < caret)
        SCI(SCI_DELETERANGE, (unsigned long)from, caret - from);
}

void TSynEdit::deleteLastChar()
{
    if (isReadOnly())
        return;
    const long main = SCI(SCI_GETMAINSELECTION);
    if (HasOption(eoSmartTabDelete) && !SelAvail()
        && SCI(SCI_GETSELECTIONNCARETVIRTUALSPACE, (unsigned long)main) == 0) {
        const long caret = SCI(SCI_GETCURRENTPOS);
        const long line = SCI(SCI_LINEFROMPOSITION, (unsigned long)caret);
        const long start = SCI(SCI_POSITIONFROMLINE, (unsigned long)line);
        const QByteArray before = RawRange(start, caret);
        const long column = SCI(SCI_GETCOLUMN, (unsigned long)caret);
        if (column > 0 && before.size() > 0 && std::all_of(before.begin(), before.end(), isBlank)) {
            // Back to the indentation of the nearest line above that is indented less.
            for (long above = line - 1; above >= 0; --above) {
                const long aStart = SCI(SCI_POSITIONFROMLINE, (unsigned long)above);
                const long aEnd = SCI(SCI_GETLINEENDPOSITION, (unsigned long)above);
                if (RawRange(aStart, aEnd).trimmed().isEmpty())
                    continue;
                const long indent = SCI(SCI_GETLINEINDENTATION, (unsigned long)above);
                if (indent >= column)
                    continue;
                long from = SCI(SCI_FINDCOLUMN, (unsigned long)line, indent);
                const long reached = SCI(SCI_GETCOLUMN, (unsigned long)from);
                SCI(SCI_BEGINUNDOACTION);
                SCI(SCI_DELETERANGE, (unsigned long)from, caret - from);
                if (reached < indent) {
                    const QByteArray fill(int(indent - reached), ' ');
                    SCI(SCI_GOTOPOS, (unsigned long)from);
                    SendScintilla(SCI_REPLACESEL, 0UL, fill.constData());
                }
                SCI(SCI_ENDUNDOACTION);
                return;
            }
        }
    }
    SCI(SCI_DELETEBACK);
}

void TSynEdit::indentLines(bool Indent)
{
    if (isReadOnly())
        return;
    const long selStart = SCI(SCI_GETSELECTIONSTART);
    const long selEnd = SCI(SCI_GETSELECTIONEND);
    const long first = SCI(SCI_LINEFROMPOSITION, (unsigned long)selStart);
    long last = SCI(SCI_LINEFROMPOSITION, (unsigned long)selEnd);
    if (last > first && SCI(SCI_POSITIONFROMLINE, (unsigned long)last) == selEnd)
        --last; // a selection that ends at a line start leaves that line alone
    // The caret and the anchor move with their text; the ends of a selection that stand at a line
    // start stay there, so that whole lines stay selected.
    struct Place
    {
        long line;
        long fromEnd; // -1: at the line start
    };
    const bool selection = SelAvail();
    auto placeOf = [this, selection](long pos) {
        const long line = SCI(SCI_LINEFROMPOSITION, (unsigned long)pos);
        const bool atStart = selection && pos == SCI(SCI_POSITIONFROMLINE, (unsigned long)line);
        return Place{line, atStart ? -1 : SCI(SCI_GETLINEENDPOSITION, (unsigned long)line) - pos};
    };
    auto positionOf = [this](const Place &p) {
        const long start = SCI(SCI_POSITIONFROMLINE, (unsigned long)p.line);
        if (p.fromEnd < 0)
            return start;
        return qMax(start, SCI(SCI_GETLINEENDPOSITION, (unsigned long)p.line) - p.fromEnd);
    };
    const Place anchor = placeOf(SCI(SCI_GETANCHOR));
    const Place caret = placeOf(SCI(SCI_GETCURRENTPOS));
    SCI(SCI_BEGINUNDOACTION);
    for (long line = first; line <= last; ++line) {
        const long indent = SCI(SCI_GETLINEINDENTATION, (unsigned long)line);
        if (Indent) {
            if (SCI(SCI_GETLINEENDPOSITION, (unsigned long)line) > SCI(SCI_POSITIONFROMLINE, (unsigned long)line))
                SCI(SCI_SETLINEINDENTATION, (unsigned long)line, indent + m_props.tabWidth);
        } else if (indent > 0) {
            SCI(SCI_SETLINEINDENTATION, (unsigned long)line,
                qMax(0L, ((indent - 1) / m_props.tabWidth) * m_props.tabWidth));
        }
    }
    SCI(SCI_SETSEL, (unsigned long)positionOf(anchor), positionOf(caret));
    SCI(SCI_ENDUNDOACTION);
}

void TSynEdit::changeCase(int Command)
{
    if (isReadOnly() || !SelAvail())
        return;
    if (Command == ecUpperCase) {
        SCI(SCI_UPPERCASE);
        return;
    }
    if (Command == ecLowerCase) {
        SCI(SCI_LOWERCASE);
        return;
    }
    if (SCI(SCI_SELECTIONISRECTANGLE))
        return;
    const long start = SCI(SCI_GETSELECTIONSTART);
    QString text = QString::fromUtf8(RawRange(start, SCI(SCI_GETSELECTIONEND)));
    for (QChar &c : text)
        c = c.isUpper() ? c.toLower() : c.toUpper();
    const QByteArray utf8 = text.toUtf8();
    SCI(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_REPLACESEL, 0UL, utf8.constData());
    SCI(SCI_SETSEL, (unsigned long)start, start + long(utf8.size()));
    SCI(SCI_ENDUNDOACTION);
}

void TSynEdit::scrollHorizontally(int Columns)
{
    const long charWidth = qMax(1L, SendScintilla(SCI_TEXTWIDTH, (unsigned long)STYLE_DEFAULT, "0"));
    const long offset = SCI(SCI_GETXOFFSET) + Columns * charWidth;
    SCI(SCI_SETXOFFSET, (unsigned long)qMax(0L, offset));
}

void TSynEdit::gotoMatchingBracket()
{
    const long caret = SCI(SCI_GETCURRENTPOS);
    long match = SCI(SCI_BRACEMATCH, (unsigned long)caret);
    if (match < 0 && caret > 0) {
        match = SCI(SCI_BRACEMATCH, (unsigned long)(caret - 1));
        if (match >= 0)
            ++match; // stays after the bracket, as it stood after the other one
    }
    if (match >= 0)
        SCI(SCI_GOTOPOS, (unsigned long)match);
}

// ---------------------------------------------------------------------------------------------
// Line-wise selections: whole lines from the anchor's line to the caret's.

void TSynEdit::startLineSelection()
{
    m_lineAnchorLine = int(SCI(SCI_LINEFROMPOSITION, (unsigned long)SCI(SCI_GETCURRENTPOS)));
    m_lineCaretLine = m_lineAnchorLine;
}

void TSynEdit::applyLineSelection(int AnchorLine, int CaretLine)
{
    const long lines = SCI(SCI_GETLINECOUNT);
    AnchorLine = std::clamp<int>(AnchorLine, 0, int(lines - 1));
    CaretLine = std::clamp<int>(CaretLine, 0, int(lines - 1));
    m_lineAnchorLine = AnchorLine;
    m_lineCaretLine = CaretLine;
    const long top = qMin(AnchorLine, CaretLine);
    const long bottom = qMax(AnchorLine, CaretLine);
    const long startPos = SCI(SCI_POSITIONFROMLINE, (unsigned long)top);
    const long endPos = bottom + 1 < lines ? SCI(SCI_POSITIONFROMLINE, (unsigned long)(bottom + 1))
                                           : SCI(SCI_GETLENGTH);
    const long caret = CaretLine >= AnchorLine ? endPos : startPos;
    const long anchor = CaretLine >= AnchorLine ? startPos : endPos;
    if (SCI(SCI_GETCURRENTPOS) == caret && SCI(SCI_GETANCHOR) == anchor && SCI(SCI_GETSELECTIONS) == 1)
        return;
    m_applyingLineSelection = true;
    SCI(SCI_SETSEL, (unsigned long)anchor, caret);
    m_applyingLineSelection = false;
    m_lineAppliedCaret = caret;
}

// ---------------------------------------------------------------------------------------------
// Mouse

Qt::KeyboardModifiers TSynEdit::mouseModifiers(const QMouseEvent *e) const
{
    // The control makes column selections with Ctrl+Alt; we make them in column mode, and with
    // Alt where eoAltSetsColumnMode says so.
    Qt::KeyboardModifiers mods = e->modifiers();
    const bool alt = mods & Qt::AltModifier;
    mods &= ~(Qt::AltModifier);
    if (m_columnDrag || (alt && HasOption(eoAltSetsColumnMode)))
        mods |= Qt::ControlModifier | Qt::AltModifier;
    return mods;
}

void TSynEdit::mousePressEvent(QMouseEvent *e)
{
    const QPoint at = e->position().toPoint();
    const long pos = SCI(SCI_POSITIONFROMPOINT, (unsigned long)at.x(), long(at.y()));
    const bool inGutter = at.x() < m_gutterWidth;
    const bool inSelection = SelAvail() && pos >= SCI(SCI_GETSELECTIONSTART)
                             && pos < SCI(SCI_GETSELECTIONEND);
    if (e->button() == Qt::RightButton) {
        if (HasOption(eoRightMouseMovesCursor) && !inGutter && !inSelection)
            SCI(SCI_GOTOPOS, (unsigned long)pos);
        QsciScintilla::mousePressEvent(e);
        return;
    }
    if (e->button() != Qt::LeftButton) {
        QsciScintilla::mousePressEvent(e);
        return;
    }
    m_columnDrag
        = !inGutter && m_props.selectionMode == smColumn && !(e->modifiers() & Qt::ShiftModifier);
    // Without drag-and-drop editing a press in the selection starts a new selection.
    if (inSelection && !HasOption(eoDragDropEditing) && !(e->modifiers() & Qt::ShiftModifier))
        SCI(SCI_SETEMPTYSELECTION, (unsigned long)pos);
    const int anchorLine = m_lineAnchorLine;
    QMouseEvent changed(e->type(), e->position(), e->scenePosition(), e->globalPosition(),
                        e->button(), e->buttons(), mouseModifiers(e), e->pointingDevice());
    QsciScintilla::mousePressEvent(&changed);
    if (m_props.selectionMode == smLine && !inGutter) {
        const int line = int(SCI(SCI_LINEFROMPOSITION, (unsigned long)pos));
        m_lineMouseSelecting = true;
        if ((e->modifiers() & Qt::ShiftModifier) && anchorLine >= 0) {
            applyLineSelection(anchorLine, line);
        } else {
            m_lineAnchorLine = line;
            m_lineCaretLine = line;
            m_lineAppliedCaret = SCI(SCI_GETCURRENTPOS); // a click alone selects nothing
        }
    }
}

void TSynEdit::mouseMoveEvent(QMouseEvent *e)
{
    const QPoint at = e->position().toPoint();
    if (e->buttons() & Qt::LeftButton) {
        QMouseEvent changed(e->type(), e->position(), e->scenePosition(), e->globalPosition(),
                        e->button(), e->buttons(), mouseModifiers(e), e->pointingDevice());
        QsciScintilla::mouseMoveEvent(&changed);
        if (m_lineMouseSelecting) {
            const long pos = SCI(SCI_POSITIONFROMPOINT, (unsigned long)qMax(at.x(), m_gutterWidth), long(at.y()));
            const int line = int(SCI(SCI_LINEFROMPOSITION, (unsigned long)pos));
            if (line != m_lineAnchorLine || SelAvail())
                applyLineSelection(m_lineAnchorLine, line);
        }
    } else {
        QsciScintilla::mouseMoveEvent(e);
    }
    if (at.x() < m_gutterWidth)
        viewport()->setCursor(KivCursors::CursorShape(m_gutter->Cursor()));
}

void TSynEdit::mouseReleaseEvent(QMouseEvent *e)
{
    QMouseEvent changed(e->type(), e->position(), e->scenePosition(), e->globalPosition(),
                        e->button(), e->buttons(), mouseModifiers(e), e->pointingDevice());
    const bool lines = m_lineMouseSelecting && SelAvail();
    QsciScintilla::mouseReleaseEvent(&changed);
    // The control ends a drag at the mouse; a line-wise one keeps its whole lines.
    if (lines)
        applyLineSelection(m_lineAnchorLine, m_lineCaretLine);
    m_columnDrag = false;
    m_lineMouseSelecting = false;
}

void TSynEdit::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (HasOption(eoNoSelection))
        return;
    QsciScintilla::mouseDoubleClickEvent(e);
}

namespace {

QStringList localFiles(const QMimeData *mime)
{
    QStringList files;
    if (!mime || !mime->hasUrls())
        return files;
    for (const QUrl &url : mime->urls()) {
        if (!url.isLocalFile())
            return {};
        files.append(url.toLocalFile());
    }
    return files;
}

} // namespace

bool TSynEdit::acceptsDrag(QDropEvent *e)
{
    if (!localFiles(e->mimeData()).isEmpty()) {
        // Files go to the window unless the control takes them itself.
        if (HasOption(eoDropFiles))
            e->acceptProposedAction();
        else
            e->ignore();
        return false;
    }
    if (!HasOption(eoDragDropEditing) || isReadOnly()) {
        e->ignore();
        return false;
    }
    return true;
}

void TSynEdit::dragEnterEvent(QDragEnterEvent *e)
{
    if (acceptsDrag(e))
        QsciScintilla::dragEnterEvent(e);
}

void TSynEdit::dragMoveEvent(QDragMoveEvent *e)
{
    if (acceptsDrag(e))
        QsciScintilla::dragMoveEvent(e);
}

void TSynEdit::dropEvent(QDropEvent *e)
{
    const QStringList files = localFiles(e->mimeData());
    if (!files.isEmpty()) {
        if (HasOption(eoDropFiles)) {
            e->acceptProposedAction();
            emit DropFiles(files);
        } else {
            e->ignore();
        }
        return;
    }
    if (!HasOption(eoDragDropEditing) || isReadOnly()) {
        e->ignore();
        return;
    }
    QsciScintilla::dropEvent(e);
}
