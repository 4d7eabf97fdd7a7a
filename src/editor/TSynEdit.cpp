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
        m_sci.setRepresentation(escape.constData(), label.constData());
    }

    // Keys go through our own key map; the control's map would act on them first otherwise.
    m_sci.clearAllCmdKeys();

    // Margin 0 is the gutter's room: the gutter paints it. The other margins are not used.
    m_sci.setMarginTypeN(0, SC_MARGIN_BACK);
    m_sci.setMarginMaskN(0, 0);
    m_sci.setMarginSensitiveN(0, false);
    for (int m = 1; m < 5; ++m)
        m_sci.setMarginWidthN(m, 0);
    // Every caret shape is drawn by us: the control has only two, and draws a bar in overwrite mode.
    m_sci.setCaretStyle(CARETSTYLE_INVISIBLE);
    m_sci.setCaretLineVisibleAlways(true);
    m_sci.setMultipleSelection(false);
    m_sci.indicSetStyle(kStrikeOutIndicator, INDIC_STRIKE);
    m_sci.indicSetUnder(kStrikeOutIndicator, false);
    m_sci.indicSetStyle(kSpecialForeIndicator, INDIC_TEXTFORE);
    m_sci.indicSetFlags(kSpecialForeIndicator, SC_INDICFLAG_VALUEBEFORE);

    connect(m_gutter, &TSynGutter::changed, this, [this] {
        m_gutterWidth = -1;
        updateGutterWidth();
        viewport()->update();
    });
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, &TSynEdit::updateUi);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this, &TSynEdit::noteModification);
    connect(this, &QsciScintilla::textChanged, this, [this] {
        if (!m_sci.canUndo())
            m_undoDepth = 0;
        if (!m_sci.canRedo())
            m_redoDepth = 0;
        updateGutterWidth();
        if (m_strikeOutFilled)
            updateStrikeOut();
        fitDocumentSize(m_sci.length()); // a load sends no notice of each change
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
    m_sci.setTabWidth(m_props.tabWidth);
    m_sci.setIndent(0);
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

bool TSynEdit::Modified() const
{
    return m_forcedModified || m_sci.modify();
}

void TSynEdit::SetModified(bool On)
{
    const bool was = Modified();
    m_forcedModified = On;
    if (!On)
        m_sci.setSavePoint();
    if (was != Modified())
        reportStatus(scModified);
}

qint64 TSynEdit::RawLength() const
{
    return m_sci.length();
}

QByteArray TSynEdit::RawRange(qint64 From, qint64 To) const
{
    if (To <= From)
        return QByteArray();
    QByteArray out(qsizetype(To - From + 1), Qt::Uninitialized);
    const long n = m_sci.textRange(From, To, out.data());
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
    const long pos = m_sci.currentPos();
    const long line = m_sci.lineFromPosition(pos);
    const long lineStart = m_sci.positionFromLine(line);
    const long main = m_sci.mainSelection();
    const long virtualSpace = m_sci.selectionNCaretVirtualSpace(main);
    TBufferCoord c;
    c.Line = int(line + 1);
    c.Char = int(sjisLength(RawRange(lineStart, pos)) + virtualSpace + 1);
    return c;
}

void TSynEdit::SetCaretXY(const TBufferCoord &Place)
{
    const long lineCount = m_sci.lineCount();
    const long line = std::clamp<long>(Place.Line - 1, 0, lineCount - 1);
    long pos = m_sci.positionFromLine(line);
    const long lineEnd = m_sci.lineEndPosition(line);
    // A column inside a double-byte character puts the caret before it.
    const qsizetype target = Place.Char - 1;
    qsizetype column = 0;
    while (pos < lineEnd) {
        const long next = m_sci.positionAfter(pos);
        const qsizetype width = sjisLength(RawRange(pos, next));
        if (column + width > target)
            break;
        column += width;
        pos = next;
    }
    m_sci.gotoPos(pos);
    m_sci.chooseCaretX(); // moves up and down start from here
}

void TSynEdit::TrimTrailingSpaces()
{
    const long length = m_sci.length();
    if (length == 0 || isReadOnly())
        return;
    // One pass over the control's own buffer for the blank runs before each line end.
    const auto *text = reinterpret_cast<const char *>(m_sci.characterPointer());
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
    m_sci.beginUndoAction();
    for (qsizetype i = runs.size() - 1; i >= 0; --i)
        m_sci.deleteRange(runs[i].first, runs[i].second);
    m_sci.endUndoAction();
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
    const int def = STYLE_DEFAULT;
    m_sci.styleSetFont(def, f.family().toUtf8().constData());
    m_sci.styleSetSizeFractional(def, std::lround(m_props.font.PointSizeF() * 100));
    m_sci.styleSetBold(def, f.bold());
    m_sci.styleSetItalic(def, f.italic());
    m_sci.styleSetUnderline(def, f.underline());
    m_sci.styleSetFore(def, bgr(fore));
    m_sci.styleSetBack(def, bgr(back));
    if (!lexer())
        m_sci.styleClearAll();
    m_sci.setExtraAscent(m_props.extraLineSpacing / 2);
    m_sci.setExtraDescent(m_props.extraLineSpacing - m_props.extraLineSpacing / 2);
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
    const long current = m_sci.indicatorCurrent();
    m_sci.setIndicatorCurrent(kStrikeOutIndicator);
    const long length = m_sci.length();
    if (want) {
        m_sci.indicSetFore(kStrikeOutIndicator, bgr(colorOf(m_props.font.Color, QPalette::Text)));
        m_sci.indicatorFillRange(0, length);
    } else {
        m_sci.indicatorClearRange(0, length);
    }
    m_sci.setIndicatorCurrent(current);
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
    m_sci.setCaretLineVisible(on);
    if (on)
        m_sci.setCaretLineBack(bgr(colorOf(Value, QPalette::Base)));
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
    m_sci.hideSelection(Value && !hasFocus());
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
    m_sci.setVirtualSpaceOptions(SCVS_RECTANGULARSELECTION
                                 | (HasOption(eoScrollPastEol) ? SCVS_USERACCESSIBLE : 0));
    m_sci.setEndAtLastLine(!HasOption(eoScrollPastEof));
    const bool special = HasOption(eoShowSpecialChars);
    m_sci.setViewWS(special ? SCWS_VISIBLEALWAYS : SCWS_INVISIBLE);
    m_sci.setViewEOL(special);
    m_sci.setUseTabs(!HasOption(eoTabsToSpaces));
    if (HasOption(eoNoSelection) && SelAvail())
        m_sci.setEmptySelection(m_sci.currentPos());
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
    m_sci.setEdgeMode(on ? EDGE_LINE : EDGE_NONE);
    if (on) {
        m_sci.setEdgeColumn(m_props.rightEdge);
        m_sci.setEdgeColour(bgr(colorOf(m_props.rightEdgeColor, QPalette::Mid)));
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
    m_sci.setSelBack(true, bgr(back));
    const bool fore = m_props.selectedColor.Foreground != kClNone
                      && m_props.selectedColor.Foreground != KivColors::clDefault;
    m_sci.setSelFore(fore,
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
    m_sci.setSelEOLFilled(Value == smLine);
    if (!SelAvail())
        return;
    // A selection there is keeps its anchor and caret and takes the new shape.
    const bool rect = m_sci.selectionIsRectangle();
    const long anchor = rect ? m_sci.rectangularSelectionAnchor() : m_sci.anchor();
    const long caret = rect ? m_sci.rectangularSelectionCaret() : m_sci.currentPos();
    switch (Value) {
    case smColumn:
        m_sci.setRectangularSelectionAnchor(anchor);
        m_sci.setRectangularSelectionCaret(caret);
        break;
    case smNormal: m_sci.setSel(anchor, caret); break;
    case smLine:
        applyLineSelection(int(m_sci.lineFromPosition(anchor)), int(m_sci.lineFromPosition(caret)));
        break;
    }
}

void TSynEdit::SetTabWidth(int Value)
{
    m_props.tabWidth = Value;
    m_props.normalize();
    m_sci.setTabWidth(m_props.tabWidth);
}

void TSynEdit::SetWordWrap(bool Value)
{
    m_props.wordWrap = Value;
    m_sci.setWrapMode(Value ? SC_WRAP_WORD : SC_WRAP_NONE);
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
    const long charWidth = qMax(1L, m_sci.textWidth(STYLE_DEFAULT, "0"));
    m_sci.setScrollWidth(qMax(1L, m_props.maxScrollWidth * charWidth));
    m_sci.setScrollWidthTracking(HasOption(eoAutoSizeMaxScrollWidth));
}

void TSynEdit::applyUndoLimit()
{
    if (m_props.maxUndo <= 0) {
        m_sci.setUndoCollection(false);
        m_sci.emptyUndoBuffer();
        m_undoDepth = m_redoDepth = 0;
    } else {
        m_sci.setUndoCollection(true);
        m_undoDepth = qMin(m_undoDepth, m_props.maxUndo);
    }
}

void TSynEdit::updateGutterWidth()
{
    const int lines = int(m_sci.lineCount());
    // Only a gutter that fits its digits to the document changes with the text.
    const int digits = m_gutter->DigitsFor(lines);
    if (m_gutterWidth >= 0 && digits == m_gutterDigits)
        return;
    m_gutterDigits = digits;
    const int width = m_gutter->RealGutterWidth(lines, m_props.font);
    if (width == m_gutterWidth)
        return;
    m_gutterWidth = width;
    m_sci.setMarginWidthN(0, width);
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
    m_sci.setOvertype(!m_props.insertMode);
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
    const int spaceWidth = int(m_sci.textWidth(STYLE_DEFAULT, " "));
    const int selections = int(m_sci.selections());
    const QRect area = viewport()->rect();
    for (int i = 0; i < selections; ++i) {
        const long pos = m_sci.selectionNCaret(i);
        const long virtualSpace = m_sci.selectionNCaretVirtualSpace(i);
        const long line = m_sci.lineFromPosition(pos);
        const int x = int(m_sci.pointXFromPosition(pos)) + int(virtualSpace) * spaceWidth;
        const int y = int(m_sci.pointYFromPosition(pos));
        const int h = int(m_sci.textHeight(line));
        int w = spaceWidth;
        if (virtualSpace == 0 && pos < m_sci.lineEndPosition(line) && m_sci.charAt(pos) != '\t') {
            const long next = m_sci.positionAfter(pos);
            if (m_sci.pointYFromPosition(next) == y)
                w = qMax(1, int(m_sci.pointXFromPosition(next)) - x);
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
    const int lineHeight = qMax(1, int(m_sci.textHeight(0)));
    const long lastLine = m_sci.lineCount() - 1;
    const long first = m_sci.firstVisibleLine();
    const long displayLines = m_sci.visibleFromDocLine(lastLine) + m_sci.wrapCount(lastLine);
    const int ascent = int(std::lround(QFontMetricsF(m_props.font.toQFont()).ascent()))
                       + int(m_sci.extraAscent());
    for (int r = qMax(0, Top) / lineHeight; r <= qMax(0, Bottom) / lineHeight; ++r) {
        const long visible = first + r;
        if (visible >= displayLines)
            break;
        const long docLine = m_sci.docLineFromVisible(visible);
        TSynGutter::Row row;
        row.top = r * lineHeight;
        row.height = lineHeight;
        row.baseline = row.top + ascent;
        // Only the first row of a wrapped line carries its number and bookmark.
        if (m_sci.visibleFromDocLine(docLine) == visible) {
            row.line = int(docLine + 1);
            const long markers = m_sci.markerGet(docLine) & ((1 << kBookmarkMarkers) - 1);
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
        const long lines = m_sci.lineCount();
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
            m_sci.setEmptySelection(m_sci.currentPos());
        if (m_props.selectionMode == smLine && !m_applyingLineSelection) {
            const long caret = m_sci.currentPos();
            if (m_lineMouseSelecting && caret != m_lineAppliedCaret)
                // The control moved the caret itself (scrolling while the mouse is held).
                applyLineSelection(m_lineAnchorLine, int(m_sci.lineFromPosition(caret)));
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

    const long pos = m_sci.currentPos();
    const long line = m_sci.lineFromPosition(pos);
    const long column = pos - m_sci.positionFromLine(line)
                        + m_sci.selectionNCaretVirtualSpace(m_sci.mainSelection());
    const int now[6] = {int(column),          int(line),
                        int(m_sci.xOffset()), int(m_sci.firstVisibleLine()),
                        int(m_sci.anchor()),  int(m_sci.selections())};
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
    const long mask = m_sci.modEventMask();
    const long fitting = large ? mask & ~kAfterChangeNotices : mask | kAfterChangeNotices;
    if (mask != 0 && fitting != mask)
        m_sci.setModEventMask(fitting);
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
    const long top = m_sci.docLineFromVisible(topDisplay) + 1;
    QString text;
    if (m_props.scrollHintFormat == shfTopLineOnly) {
        text = QStringLiteral("Top Line: %1").arg(top);
    } else {
        const long lastDisplay = topDisplay + qMax(1L, m_sci.linesOnScreen()) - 1;
        const long lastLine = m_sci.lineCount();
        const long bottom = qMin(lastLine, m_sci.docLineFromVisible(lastDisplay) + 1);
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
        const long length = m_sci.length();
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
        const long current = m_sci.indicatorCurrent();
        m_sci.setIndicatorCurrent(kStrikeOutIndicator);
        m_sci.indicatorFillRange(Position, Length);
        m_sci.setIndicatorCurrent(current);
    }
}

bool TSynEdit::CanUndo() const
{
    return m_props.maxUndo > 0 && m_undoDepth > 0 && m_sci.canUndo();
}

bool TSynEdit::CanRedo() const
{
    return m_sci.canRedo();
}

// Undo and redo set the counts themselves: a large document sends no after-change notice to
// count from, and a step can take a document across the size limit in either direction.
void TSynEdit::undo()
{
    if (!CanUndo())
        return;
    const int undoDepth = m_undoDepth, redoDepth = m_redoDepth;
    m_sci.undo();
    m_undoDepth = qMax(0, undoDepth - 1);
    m_redoDepth = redoDepth + 1;
}

void TSynEdit::redo()
{
    if (!CanRedo())
        return;
    const int undoDepth = m_undoDepth, redoDepth = m_redoDepth;
    m_sci.redo();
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
    const long lines = m_sci.lineCount();
    const long current = m_sci.indicatorCurrent();
    const long currentValue = m_sci.indicatorValue();
    m_sci.setIndicatorCurrent(kSpecialForeIndicator);
    for (int line : std::as_const(m_specialLines)) {
        if (line >= lines)
            continue;
        for (int m = kFirstSpecialMarker; m <= kLastSpecialMarker; ++m)
            m_sci.markerDelete(line, m);
        const long start = m_sci.positionFromLine(line);
        m_sci.indicatorClearRange(start, m_sci.lineEndPosition(line) - start);
    }
    m_specialLines.clear();
    if (m_specialLineColors) {
        QHash<int, int> markerOf; // background colour value -> marker
        const long firstDisplay = m_sci.firstVisibleLine();
        const long first = m_sci.docLineFromVisible(firstDisplay);
        const long last
            = qMin(lines - 1, m_sci.docLineFromVisible(firstDisplay + m_sci.linesOnScreen()));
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
                    m_sci.markerDefine(marker, SC_MARK_BACKGROUND);
                    m_sci.markerSetBack(marker, bgr(colorOf(back, QPalette::Base)));
                }
                if (marker >= 0)
                    m_sci.markerAdd(line, marker);
            }
            if (fore != kClNone && fore != KivColors::clDefault && !HasOption(eoSpecialLineDefaultFg)) {
                const long start = m_sci.positionFromLine(line);
                m_sci.setIndicatorValue(bgr(colorOf(fore, QPalette::Text)) | SC_INDICVALUEBIT);
                m_sci.indicatorFillRange(start, m_sci.lineEndPosition(line) - start);
            }
        }
    }
    m_sci.setIndicatorValue(currentValue);
    m_sci.setIndicatorCurrent(current);
    m_refreshingSpecialLines = false;
}

// ---------------------------------------------------------------------------------------------
// Bookmarks

void TSynEdit::SetBookMark(int Number, int Line)
{
    if (Number < 0 || Number >= kBookmarkMarkers)
        return;
    m_sci.markerDeleteAll(Number);
    const long line = std::clamp<long>(Line - 1, 0, m_sci.lineCount() - 1);
    m_sci.markerAdd(line, Number);
    viewport()->update(0, 0, m_gutterWidth, viewport()->height());
}

void TSynEdit::ClearBookMark(int Number)
{
    if (Number < 0 || Number >= kBookmarkMarkers)
        return;
    m_sci.markerDeleteAll(Number);
    viewport()->update(0, 0, m_gutterWidth, viewport()->height());
}

int TSynEdit::BookMarkLine(int Number) const
{
    if (Number < 0 || Number >= kBookmarkMarkers)
        return 0;
    const long line = m_sci.markerNext(0, 1 << Number);
    return line < 0 ? 0 : int(line + 1);
}

void TSynEdit::GotoBookMark(int Number)
{
    const int line = BookMarkLine(Number);
    if (line <= 0)
        return;
    m_sci.ensureVisibleEnforcePolicy(line - 1);
    m_sci.gotoLine(line - 1);
    m_sci.chooseCaretX();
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
        m_sci.hideSelection(false);
    applyCaret();
}

void TSynEdit::focusOutEvent(QFocusEvent *e)
{
    QsciScintilla::focusOutEvent(e);
    if (m_props.hideSelection)
        m_sci.hideSelection(true);
    m_pendingChord = 0;
    hideScrollHint();
    applyCaret();
}

// ---------------------------------------------------------------------------------------------
// Commands

void TSynEdit::breakUndoGroup()
{
    // An empty step between two changes keeps the control from joining them.
    m_sci.beginUndoAction();
    m_sci.endUndoAction();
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
        const int line = int(m_sci.lineFromPosition(m_sci.currentPos())) + 1;
        if (BookMarkLine(number) == line)
            ClearBookMark(number);
        else
            SetBookMark(number, line);
        return;
    }
    switch (Command) {
    case ecSelectAll:
        if (!HasOption(eoNoSelection))
            m_sci.selectAll();
        break;
    case ecScrollUp: m_sci.lineScrollUp(); break;
    case ecScrollDown: m_sci.lineScrollDown(); break;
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
    case ecDeleteChar: m_sci.clear(); break;
    case ecDeleteWord: m_sci.delWordRightEnd(); break;
    case ecDeleteLastWord: m_sci.delWordLeft(); break;
    case ecDeleteBOL: m_sci.delLineLeft(); break;
    case ecDeleteEOL: m_sci.delLineRight(); break;
    case ecDeleteLine: m_sci.lineDelete(); break;
    case ecClearAll: m_sci.clearAll(); break;
    case ecLineBreak: lineBreak(); break;
    case ecInsertLine: {
        const long pos = m_sci.currentPos();
        m_sci.newLine();
        m_sci.gotoPos(pos);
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
        const long lines = m_sci.lineCount();
        if (m_lineAnchorLine < 0 || !SelAvail())
            startLineSelection();
        int target = m_lineCaretLine;
        const int page
            = qMax(1, int(m_sci.linesOnScreen()) - (HasOption(eoScrollByOneLess) ? 1 : 0));
        switch (Command) {
        case ecUp: target -= 1; break;
        case ecDown: target += 1; break;
        case ecPageUp: target -= HasOption(eoHalfPageScroll) ? page / 2 : page; break;
        case ecPageDown: target += HasOption(eoHalfPageScroll) ? page / 2 : page; break;
        case ecEditorTop: target = 0; break;
        case ecEditorBottom: target = int(lines - 1); break;
        case ecPageTop: target = int(m_sci.docLineFromVisible(m_sci.firstVisibleLine())); break;
        case ecPageBottom:
            target = int(
                m_sci.docLineFromVisible(m_sci.firstVisibleLine() + m_sci.linesOnScreen() - 1));
            break;
        default: break;
        }
        applyLineSelection(m_lineAnchorLine, std::clamp(target, 0, int(lines - 1)));
        return;
    }
    m_lineAnchorLine = -1;
    const bool rect = Extend && m_props.selectionMode == smColumn;
    auto send = [&](int plain, int stream, int rectangular) {
        m_sci.keyCommand(Extend ? (rect ? rectangular : stream) : plain);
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
        int page = qMax(1, int(m_sci.linesOnScreen()));
        if (HasOption(eoHalfPageScroll))
            page = qMax(1, page / 2);
        if (HasOption(eoScrollByOneLess))
            page = qMax(1, page - 1);
        moveDisplayLines(Command == ecPageUp ? -page : page, Extend, true);
        break;
    }
    case ecPageLeft:
    case ecPageRight: {
        const long charWidth = qMax(1L, m_sci.textWidth(STYLE_DEFAULT, "0"));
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
        const long caretDisplay
            = m_sci.visibleFromDocLine(m_sci.lineFromPosition(m_sci.currentPos()));
        const long first = m_sci.firstVisibleLine();
        const long target = Command == ecPageTop ? first : first + m_sci.linesOnScreen() - 1;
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
    const long firstVisible = m_sci.firstVisibleLine();
    for (int i = 0; i < std::abs(Delta); ++i)
        m_sci.keyCommand(message);
    // A page move scrolls the view as far as the caret went, so the caret keeps its place on
    // the screen.
    if (Scroll)
        m_sci.setFirstVisibleLine(qMax(0L, firstVisible + Delta));
    // Without eoKeepCaretX the column reached is the one the next move starts from.
    if (!HasOption(eoKeepCaretX))
        m_sci.chooseCaretX();
}

void TSynEdit::lineEnd(bool Extend)
{
    const bool rect = Extend && m_props.selectionMode == smColumn;
    if (!HasOption(eoEnhanceEndKey)) {
        m_sci.keyCommand(Extend ? (rect ? SCI_LINEENDRECTEXTEND : SCI_LINEENDWRAPEXTEND)
                                : SCI_LINEENDWRAP);
        return;
    }
    // The end of the text of the line first, the end of its trailing blanks next.
    const long caret = m_sci.currentPos();
    const long line = m_sci.lineFromPosition(caret);
    const long start = m_sci.positionFromLine(line);
    const long end = m_sci.lineEndPosition(line);
    const QByteArray text = RawRange(start, end);
    qsizetype last = text.size();
    while (last > 0 && isBlank(text[last - 1]))
        --last;
    long target = start + long(last);
    const long virtualSpace = m_sci.selectionNCaretVirtualSpace(m_sci.mainSelection());
    if (caret == target && virtualSpace == 0)
        target = end;
    if (!Extend) {
        m_sci.gotoPos(target);
    } else if (rect) {
        m_sci.setRectangularSelectionCaret(target);
        m_sci.setRectangularSelectionCaretVirtualSpace(0);
        m_sci.scrollCaret();
    } else {
        m_sci.setSel(m_sci.anchor(), target);
        m_sci.scrollCaret();
    }
    m_sci.chooseCaretX();
}

void TSynEdit::lineBreak()
{
    if (isReadOnly())
        return;
    QByteArray indent;
    if (HasOption(eoAutoIndent)) {
        // The new line starts under the text of the line it breaks.
        const long caret = m_sci.selectionStart();
        const long line = m_sci.lineFromPosition(caret);
        const QByteArray before = RawRange(m_sci.positionFromLine(line), caret);
        qsizetype n = 0;
        while (n < before.size() && isBlank(before[n]))
            ++n;
        indent = before.left(n);
    }
    m_sci.beginUndoAction();
    m_sci.newLine();
    if (!indent.isEmpty())
        m_sci.replaceSel(indent.constData());
    m_sci.endUndoAction();
}

namespace {

bool spansLines(const ScintillaCall &sci)
{
    return sci.lineFromPosition(sci.anchor()) != sci.lineFromPosition(sci.currentPos());
}

} // namespace

void TSynEdit::tabKey()
{
    if (isReadOnly())
        return;
    if (SelAvail() && spansLines(m_sci)) {
        if (HasOption(eoTabIndent) || m_sci.selectionIsRectangle()) {
            if (m_sci.selectionIsRectangle())
                m_sci.tab();
            else
                indentLines(true);
            return;
        }
    }
    const long main = m_sci.mainSelection();
    const long caret = m_sci.selectionStart();
    const long virtualSpace = m_sci.selectionNCaretVirtualSpace(main);
    const long column = m_sci.column(caret) + (SelAvail() ? 0 : virtualSpace);
    const long line = m_sci.lineFromPosition(caret);
    int spaces = 0;
    if (HasOption(eoSmartTabs)) {
        // To where the next word of the nearest line above with text starts.
        for (long above = line - 1; above >= 0 && spaces == 0; --above) {
            const long start = m_sci.positionFromLine(above);
            const long end = m_sci.lineEndPosition(above);
            const QByteArray text = RawRange(start, end);
            if (text.trimmed().isEmpty())
                continue;
            long p = m_sci.findColumn(above, column);
            if (m_sci.column(p) < column)
                p = m_sci.positionAfter(p);
            while (p < end && !isBlank(char(m_sci.charAt(p))))
                p = m_sci.positionAfter(p);
            while (p < end && isBlank(char(m_sci.charAt(p))))
                p = m_sci.positionAfter(p);
            if (p < end)
                spaces = int(m_sci.column(p) - column);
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
    m_sci.beginUndoAction();
    m_sci.replaceSel(insert.constData());
    m_sci.endUndoAction();
}

void TSynEdit::shiftTabKey()
{
    if (isReadOnly())
        return;
    if (SelAvail() && spansLines(m_sci) && HasOption(eoTabIndent)) {
        indentLines(false);
        return;
    }
    if (SelAvail())
        return;
    // Back to the previous tab stop, over blanks only.
    const long caret = m_sci.currentPos();
    const long column = m_sci.column(caret);
    if (column == 0)
        return;
    const long stop = ((column - 1) / m_props.tabWidth) * m_props.tabWidth;
    const long lineStart = m_sci.positionFromLine(m_sci.lineFromPosition(caret));
    long from = caret;
    while (from > lineStart && m_sci.column(from) > stop) {
        const long before = m_sci.positionBefore(from);
        if (!isBlank(char(m_sci.charAt(before))))
            break;
        from = before;
    }
    if (from < caret)
        m_sci.deleteRange(from, caret - from);
}

void TSynEdit::deleteLastChar()
{
    if (isReadOnly())
        return;
    const long main = m_sci.mainSelection();
    if (HasOption(eoSmartTabDelete) && !SelAvail()
        && m_sci.selectionNCaretVirtualSpace(main) == 0) {
        const long caret = m_sci.currentPos();
        const long line = m_sci.lineFromPosition(caret);
        const long start = m_sci.positionFromLine(line);
        const QByteArray before = RawRange(start, caret);
        const long column = m_sci.column(caret);
        if (column > 0 && before.size() > 0 && std::all_of(before.begin(), before.end(), isBlank)) {
            // Back to the indentation of the nearest line above that is indented less.
            for (long above = line - 1; above >= 0; --above) {
                const long aStart = m_sci.positionFromLine(above);
                const long aEnd = m_sci.lineEndPosition(above);
                if (RawRange(aStart, aEnd).trimmed().isEmpty())
                    continue;
                const long indent = m_sci.lineIndentation(above);
                if (indent >= column)
                    continue;
                long from = m_sci.findColumn(line, indent);
                const long reached = m_sci.column(from);
                m_sci.beginUndoAction();
                m_sci.deleteRange(from, caret - from);
                if (reached < indent) {
                    const QByteArray fill(int(indent - reached), ' ');
                    m_sci.gotoPos(from);
                    m_sci.replaceSel(fill.constData());
                }
                m_sci.endUndoAction();
                return;
            }
        }
    }
    m_sci.deleteBack();
}

void TSynEdit::indentLines(bool Indent)
{
    if (isReadOnly())
        return;
    const long selStart = m_sci.selectionStart();
    const long selEnd = m_sci.selectionEnd();
    const long first = m_sci.lineFromPosition(selStart);
    long last = m_sci.lineFromPosition(selEnd);
    if (last > first && m_sci.positionFromLine(last) == selEnd)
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
        const long line = m_sci.lineFromPosition(pos);
        const bool atStart = selection && pos == m_sci.positionFromLine(line);
        return Place{line, atStart ? -1 : m_sci.lineEndPosition(line) - pos};
    };
    auto positionOf = [this](const Place &p) {
        const long start = m_sci.positionFromLine(p.line);
        if (p.fromEnd < 0)
            return start;
        return qMax(start, m_sci.lineEndPosition(p.line) - p.fromEnd);
    };
    const Place anchor = placeOf(m_sci.anchor());
    const Place caret = placeOf(m_sci.currentPos());
    m_sci.beginUndoAction();
    for (long line = first; line <= last; ++line) {
        const long indent = m_sci.lineIndentation(line);
        if (Indent) {
            if (m_sci.lineEndPosition(line) > m_sci.positionFromLine(line))
                m_sci.setLineIndentation(line, indent + m_props.tabWidth);
        } else if (indent > 0) {
            m_sci.setLineIndentation(
                line, qMax(0L, ((indent - 1) / m_props.tabWidth) * m_props.tabWidth));
        }
    }
    m_sci.setSel(positionOf(anchor), positionOf(caret));
    m_sci.endUndoAction();
}

void TSynEdit::changeCase(int Command)
{
    if (isReadOnly() || !SelAvail())
        return;
    if (Command == ecUpperCase) {
        m_sci.upperCase();
        return;
    }
    if (Command == ecLowerCase) {
        m_sci.lowerCase();
        return;
    }
    if (m_sci.selectionIsRectangle())
        return;
    const long start = m_sci.selectionStart();
    QString text = QString::fromUtf8(RawRange(start, m_sci.selectionEnd()));
    for (QChar &c : text)
        c = c.isUpper() ? c.toLower() : c.toUpper();
    const QByteArray utf8 = text.toUtf8();
    m_sci.beginUndoAction();
    m_sci.replaceSel(utf8.constData());
    m_sci.setSel(start, start + long(utf8.size()));
    m_sci.endUndoAction();
}

void TSynEdit::scrollHorizontally(int Columns)
{
    const long charWidth = qMax(1L, m_sci.textWidth(STYLE_DEFAULT, "0"));
    const long offset = m_sci.xOffset() + Columns * charWidth;
    m_sci.setXOffset(qMax(0L, offset));
}

void TSynEdit::gotoMatchingBracket()
{
    const long caret = m_sci.currentPos();
    long match = m_sci.braceMatch(caret);
    if (match < 0 && caret > 0) {
        match = m_sci.braceMatch(caret - 1);
        if (match >= 0)
            ++match; // stays after the bracket, as it stood after the other one
    }
    if (match >= 0)
        m_sci.gotoPos(match);
}

// ---------------------------------------------------------------------------------------------
// Line-wise selections: whole lines from the anchor's line to the caret's.

void TSynEdit::startLineSelection()
{
    m_lineAnchorLine = int(m_sci.lineFromPosition(m_sci.currentPos()));
    m_lineCaretLine = m_lineAnchorLine;
}

void TSynEdit::applyLineSelection(int AnchorLine, int CaretLine)
{
    const long lines = m_sci.lineCount();
    AnchorLine = std::clamp<int>(AnchorLine, 0, int(lines - 1));
    CaretLine = std::clamp<int>(CaretLine, 0, int(lines - 1));
    m_lineAnchorLine = AnchorLine;
    m_lineCaretLine = CaretLine;
    const long top = qMin(AnchorLine, CaretLine);
    const long bottom = qMax(AnchorLine, CaretLine);
    const long startPos = m_sci.positionFromLine(top);
    const long endPos = bottom + 1 < lines ? m_sci.positionFromLine(bottom + 1) : m_sci.length();
    const long caret = CaretLine >= AnchorLine ? endPos : startPos;
    const long anchor = CaretLine >= AnchorLine ? startPos : endPos;
    if (m_sci.currentPos() == caret && m_sci.anchor() == anchor && m_sci.selections() == 1)
        return;
    m_applyingLineSelection = true;
    m_sci.setSel(anchor, caret);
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
    const long pos = m_sci.positionFromPoint(at.x(), at.y());
    const bool inGutter = at.x() < m_gutterWidth;
    const bool inSelection
        = SelAvail() && pos >= m_sci.selectionStart() && pos < m_sci.selectionEnd();
    if (e->button() == Qt::RightButton) {
        if (HasOption(eoRightMouseMovesCursor) && !inGutter && !inSelection)
            m_sci.gotoPos(pos);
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
        m_sci.setEmptySelection(pos);
    const int anchorLine = m_lineAnchorLine;
    QMouseEvent changed(e->type(), e->position(), e->scenePosition(), e->globalPosition(),
                        e->button(), e->buttons(), mouseModifiers(e), e->pointingDevice());
    QsciScintilla::mousePressEvent(&changed);
    if (m_props.selectionMode == smLine && !inGutter) {
        const int line = int(m_sci.lineFromPosition(pos));
        m_lineMouseSelecting = true;
        if ((e->modifiers() & Qt::ShiftModifier) && anchorLine >= 0) {
            applyLineSelection(anchorLine, line);
        } else {
            m_lineAnchorLine = line;
            m_lineCaretLine = line;
            m_lineAppliedCaret = m_sci.currentPos(); // a click alone selects nothing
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
            const long pos = m_sci.positionFromPoint(qMax(at.x(), m_gutterWidth), at.y());
            const int line = int(m_sci.lineFromPosition(pos));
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
