// The editing control's properties: the text's look, and one setter per stored property, each
// handing its value to the control at once.
#include "TSynEdit.h"

#include "SyntaxHighlighter.h"

#include <QApplication>
#include <QFontInfo>
#include <QScrollBar>

#include <cmath>

namespace {

// The gutter is never cut below this when the control is narrow.
constexpr int kMinGutterCap = 30;

// The control takes colours as numbers with red in the lowest byte.
long bgr(const QColor &c)
{
    return ColorValues::fromQColor(c);
}

} // namespace

// The palette is asked on each call, so a colour that follows it is right as of the last time it
// was applied; after a palette change it has to be applied again.
QColor TSynEdit::colorOf(int Value, int Role) const
{
    return ColorValues::toQColor(Value, QApplication::palette().color(QPalette::ColorRole(Role)));
}

// Builds the default style first and then redoes what depends on it: the other styles or the
// highlighter, the strike-out, the gutter and the scroll width. The colour, font and line spacing
// setters come here because the text colour can depend on the background, and the measured widths
// on the font.
void TSynEdit::applyTextLook()
{
    const QColor back = colorOf(m_props.color, QPalette::Base);
    QColor fore = colorOf(m_props.font.Color, QPalette::Text);
    // A text colour from the palette on a stored background (or the reverse) may be unreadable
    // under a palette the colours were not chosen for: the stored values stay as they are.
    if (ColorValues::followsPalette(m_props.font.Color)
        != ColorValues::followsPalette(m_props.color))
        fore = ColorValues::readableOn(fore, back);
    QFont f = m_props.font.toQFont();
    // Strike-out is drawn by an indicator instead, see updateStrikeOut().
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
    // The control takes the size in hundredths of a point: 10.5 points become 1050.
    m_sci.styleSetSizeFractional(def, std::lround(m_props.font.PointSizeF() * 100));
    m_sci.styleSetBold(def, f.bold());
    m_sci.styleSetItalic(def, f.italic());
    m_sci.styleSetUnderline(def, f.underline());
    m_sci.styleSetFore(def, bgr(fore));
    m_sci.styleSetBack(def, bgr(back));
    // Copies the default style to the other styles, so it has to follow the setters above. With a
    // lexer attached it would wipe the lexer's own styles.
    if (!lexer())
        m_sci.styleClearAll();
    // An odd amount puts the spare pixel below the text: 5 gives 2 above and 3 below.
    m_sci.setExtraAscent(m_props.extraLineSpacing / 2);
    m_sci.setExtraDescent(m_props.extraLineSpacing - m_props.extraLineSpacing / 2);
    if (SyntaxHighlighter *h = SyntaxHighlighter::highlighterOf(this))
        h->editorLookChanged(this);
    updateStrikeOut();
    // Forces a new width: updateGutterWidth() otherwise stops when the number of digits is
    // unchanged, though a new font changes the width too.
    m_gutterWidth = -1;
    updateGutterWidth();
    // Measures a digit in the default style, so it has to come after the style is set.
    applyScrollWidth();
    invalidateCarets();
    viewport()->update();
}

void TSynEdit::setLexer(QsciLexer *lexer)
{
    // A text loaded while nothing highlighted it has no style bytes; the lexer needs them. A
    // large text never gets them (it shows unstyled).
    const int options = m_sci.documentOptions();
    // Done before the lexer is attached, so that the style bytes are there when it starts to
    // style.
    if (lexer && (options & SC_DOCUMENTOPTION_STYLES_NONE)
        && !(options & SC_DOCUMENTOPTION_TEXT_LARGE))
        m_sci.allocateStyles();
    QsciScintilla::setLexer(lexer);
    // Without a lexer the control falls back to its own look; make that ours again.
    if (!lexer)
        applyTextLook();
    else
        updateStrikeOut();
}

// Strikes out the whole text with an indicator while no lexer is attached. m_strikeOutFilled tells
// noteModification() to extend it over text inserted later.
void TSynEdit::updateStrikeOut()
{
    const bool want = (m_props.font.Style & fsStrikeOut) && !lexer();
    // With nothing to draw and nothing to clear the text is not touched. A wanted strike-out is
    // filled again even if it is there, since its colour may have changed.
    if (!want && !m_strikeOutFilled)
        return;
    // The current indicator is one setting shared by everything that fills or clears indicators,
    // so it is put back at the end.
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

// These three values are kept outside m_props, so they are read from where they live at the moment
// of asking.
EditorProperties TSynEdit::properties() const
{
    EditorProperties p = m_props;
    p.autoDecode = AutoDecode();
    p.gutter = m_gutter->properties();
    p.readOnly = ReadOnly();
    return p;
}

// Goes through the setters, so that each value takes effect as if set alone. The options come
// before the selection mode: if they forbid selections, the old one is gone before the mode would
// reshape it.
void TSynEdit::applyProperties(const EditorProperties &Value)
{
    SetAutoDecode(Value.autoDecode);
    setActiveLineColor(Value.activeLineColor);
    SetColor(Value.color);
    setExtraLineSpacing(Value.extraLineSpacing);
    SetFont(Value.font);
    m_gutter->setProperties(Value.gutter);
    SetHideSelection(Value.hideSelection);
    setInsertCaret(Value.insertCaret);
    setInsertMode(Value.insertMode);
    setKeystrokes(Value.keystrokes);
    setMaxScrollWidth(Value.maxScrollWidth);
    setMaxUndo(Value.maxUndo);
    setOptions(Value.options);
    setOverwriteCaret(Value.overwriteCaret);
    SetReadOnly(Value.readOnly);
    setRightEdge(Value.rightEdge);
    setRightEdgeColor(Value.rightEdgeColor);
    setScrollHintColor(Value.scrollHintColor);
    setScrollHintFormat(Value.scrollHintFormat);
    setSelectedColor(Value.selectedColor);
    setSelectionMode(Value.selectionMode);
    SetTabWidth(Value.tabWidth);
    setWantReturns(Value.wantReturns);
    setWantTabs(Value.wantTabs);
    setWordWrap(Value.wordWrap);
}

// Both clNone and clDefault switch the highlight off; the value is stored as given either way.
void TSynEdit::setActiveLineColor(int Value)
{
    m_props.activeLineColor = Value;
    const bool on = Value != ColorValues::clNone && Value != ColorValues::clDefault;
    m_sci.setCaretLineVisible(on);
    if (on)
        m_sci.setCaretLineBack(bgr(colorOf(Value, QPalette::Base)));
}

void TSynEdit::SetColor(int Value)
{
    m_props.color = Value;
    applyTextLook();
}

void TSynEdit::setExtraLineSpacing(int Value)
{
    m_props.extraLineSpacing = Value;
    applyTextLook();
}

void TSynEdit::SetFont(const StoredFont &Value)
{
    m_props.font = Value;
    applyTextLook();
}

void TSynEdit::SetHideSelection(bool Value)
{
    m_props.hideSelection = Value;
    // Goes by the focus at this moment, so it has to be applied again when the focus changes.
    m_sci.hideSelection(Value && !hasFocus());
}

void TSynEdit::setInsertCaret(int Value)
{
    m_props.insertCaret = Value;
    // normalize() may alter what was just stored, so the steps after it work from m_props and not
    // from Value.
    m_props.normalize();
    applyCaret();
}

void TSynEdit::setOverwriteCaret(int Value)
{
    m_props.overwriteCaret = Value;
    m_props.normalize();
    applyCaret();
}

// An unchanged mode returns early, so that no status change is reported for it.
void TSynEdit::setInsertMode(bool Value)
{
    if (m_props.insertMode == Value)
        return;
    m_props.insertMode = Value;
    applyCaret();
    reportStatus(scInsertMode);
}

void TSynEdit::setKeystrokes(const KeyStrokes &Value)
{
    m_props.keystrokes = Value;
    // A chord begun under the old key table must not be completed under the new one.
    m_pendingChord = 0;
}

void TSynEdit::setMaxScrollWidth(int Value)
{
    m_props.maxScrollWidth = Value;
    m_props.normalize();
    applyScrollWidth();
}

void TSynEdit::setMaxUndo(int Value)
{
    m_props.maxUndo = Value;
    m_props.normalize();
    // A limit of zero turns undo collection off and drops the steps already recorded.
    applyUndoLimit();
}

// Changes one bit and hands over the whole set, so a single option gets the same follow-up work as
// a full change.
void TSynEdit::setOption(EditorOption Option, bool On)
{
    setOptions(On ? m_props.options | eoBit(Option) : m_props.options & ~eoBit(Option));
}

void TSynEdit::setOptions(EditorOptions Value)
{
    m_props.options = Value;
    m_props.normalize();
    // Column selections can reach past the line ends whatever the options say; the caret itself
    // can go there just with eoScrollPastEol.
    m_sci.setVirtualSpaceOptions(SCVS_RECTANGULARSELECTION
                                 | (hasOption(eoScrollPastEol) ? SCVS_USERACCESSIBLE : 0));
    // The control's setting is the reverse of the option: true stops scrolling at the last line.
    m_sci.setEndAtLastLine(!hasOption(eoScrollPastEof));
    const bool special = hasOption(eoShowSpecialChars);
    m_sci.setViewWS(special ? SCWS_VISIBLEALWAYS : SCWS_INVISIBLE);
    m_sci.setViewEOL(special);
    m_sci.setUseTabs(!hasOption(eoTabsToSpaces));
    // Forbidding selections also drops the one there is, leaving the caret in place.
    if (hasOption(eoNoSelection) && selAvail())
        m_sci.setEmptySelection(m_sci.currentPos());
    applyScrollBars();
    applyScrollWidth();
    applyCaret();
    if (m_specialLineColors || !m_specialLines.isEmpty())
        refreshSpecialLines();
}

void TSynEdit::SetReadOnly(bool Value)
{
    // Compared with the control's own state, as m_props.readOnly is not updated here.
    if (isReadOnly() == Value)
        return;
    setReadOnly(Value);
    reportStatus(scReadOnly);
}

void TSynEdit::setRightEdge(int Value)
{
    m_props.rightEdge = Value;
    applyEdge();
}

void TSynEdit::setRightEdgeColor(int Value)
{
    m_props.rightEdgeColor = Value;
    applyEdge();
}

// A column of zero or less, or the colour clNone, hides the line. The column and colour in the
// control are then left alone and set again when it is next shown.
void TSynEdit::applyEdge()
{
    const bool on = m_props.rightEdge > 0 && m_props.rightEdgeColor != ColorValues::clNone;
    m_sci.setEdgeMode(on ? EDGE_LINE : EDGE_NONE);
    if (on) {
        m_sci.setEdgeColumn(m_props.rightEdge);
        m_sci.setEdgeColour(bgr(colorOf(m_props.rightEdgeColor, QPalette::Mid)));
    }
}

void TSynEdit::setScrollHintFormat(int Value)
{
    m_props.scrollHintFormat = Value;
    m_props.normalize();
}

void TSynEdit::setSelectedColor(const SelectionColors &Value)
{
    m_props.selectedColor = Value;
    applySelectionColors();
}

void TSynEdit::applySelectionColors()
{
    const QColor back = colorOf(m_props.selectedColor.Background, QPalette::Highlight);
    m_sci.setSelBack(true, bgr(back));
    // Without a colour of its own the selected text keeps the colours it has; the background falls
    // back to the palette's highlight.
    const bool fore = m_props.selectedColor.Foreground != ColorValues::clNone
                      && m_props.selectedColor.Foreground != ColorValues::clDefault;
    m_sci.setSelFore(fore,
                     bgr(colorOf(m_props.selectedColor.Foreground, QPalette::HighlightedText)));
}

void TSynEdit::setSelectionMode(int Value)
{
    const int was = m_props.selectionMode;
    m_props.selectionMode = Value;
    m_props.normalize();
    // Compared after normalize(), so a value it turns back into the present mode changes nothing.
    Value = m_props.selectionMode;
    if (Value == was)
        return;
    m_sci.setSelEOLFilled(Value == smLine);
    if (!selAvail())
        return;
    // A selection there is keeps its anchor and caret and takes the new shape.
    const bool rect = m_sci.selectionIsRectangle();
    // A column selection is held as one selection per line, and anchor() and currentPos() give the
    // ends of just one of them; the rectangular pair gives the corners of the whole.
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

void TSynEdit::setWordWrap(bool Value)
{
    m_props.wordWrap = Value;
    m_sci.setWrapMode(Value ? SC_WRAP_WORD : SC_WRAP_NONE);
    // Wrapped text has no use for the horizontal bar, whose policy depends on wordWrap.
    applyScrollBars();
    viewport()->update();
}

void TSynEdit::applyScrollBars()
{
    const Qt::ScrollBarPolicy policy
        = hasOption(eoHideShowScrollbars) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn;
    if (verticalScrollBarPolicy() != policy)
        setVerticalScrollBarPolicy(policy);
    const Qt::ScrollBarPolicy hpolicy = m_props.wordWrap ? Qt::ScrollBarAlwaysOff : policy;
    if (horizontalScrollBarPolicy() != hpolicy)
        setHorizontalScrollBarPolicy(hpolicy);
    // With eoDisableScrollArrows a bar with nothing to scroll shows greyed out.
    for (QScrollBar *bar : {verticalScrollBar(), horizontalScrollBar()}) {
        // A bar has something to scroll when its maximum is above its minimum.
        const bool enabled = !hasOption(eoDisableScrollArrows) || bar->maximum() > bar->minimum();
        if (bar->isEnabled() != enabled)
            bar->setEnabled(enabled);
    }
}

void TSynEdit::applyScrollWidth()
{
    // The stored width counts characters, taken as wide as a "0": 1000 characters of 8 pixels give
    // 8000. The lower bounds of 1 keep a zero width from reaching the control.
    const long charWidth = qMax(1L, m_sci.textWidth(STYLE_DEFAULT, "0"));
    m_sci.setScrollWidth(qMax(1L, m_props.maxScrollWidth * charWidth));
    m_sci.setScrollWidthTracking(hasOption(eoAutoSizeMaxScrollWidth));
}

// Whoever changes something other than the line count that affects the width sets m_gutterWidth to
// -1 first, or the digit test ends the call early.
void TSynEdit::updateGutterWidth()
{
    const int lines = int(m_sci.lineCount());
    // The width changes with the text only when the last line number gains or loses a digit.
    const int digits = m_gutter->widthDigitsFor(lines);
    if (m_gutterWidth >= 0 && digits == m_gutterDigits)
        return;
    // The cap itself has a floor: a viewport 400 wide allows 200, while one 40 wide allows 30 and
    // not 20.
    m_gutterDigits = digits;
    // However large the gutter is set, half of the control stays for the text.
    const int width = qMin(m_gutter->realGutterWidth(lines, m_props.font),
                           qMax(kMinGutterCap, viewport()->width() / 2));
    if (width == m_gutterWidth)
        return;
    // The mouse code tells gutter from text by this value, so it has to match the margin's width
    // in the control.
    m_gutterWidth = width;
    m_sci.setMarginWidthN(0, width);
    viewport()->update();
}
