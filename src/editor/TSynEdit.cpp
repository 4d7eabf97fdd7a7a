// The editing control on QScintilla: construction, the document, painting, status, special lines,
// bookmarks and key events. Properties, commands, carets, the large-document mode and the mouse
// have files of their own (TSynEditProperties, TSynEditCommandRunner, TSynEditCaret,
// TSynEditLargeDocument, TSynEditMouse).
#include "TSynEdit.h"

#include "CodePages.h"
#include "FontSubstitutes.h"
#include "ScrollHint.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

using SB = QsciScintillaBase;

namespace {

// Wraps a QScintilla control so that it behaves as an editor with its own key map, gutter, carets
// and Shift-JIS columns. Settings live in m_props; the setters store a value there and carry it
// into the control through the apply methods. Changes in the control come back through its
// signals, and updateUi turns them into one statusChanged report. Text entered by keys, input
// method or paste is filtered to what Shift-JIS can hold before the control gets it. Positions
// inside the control are UTF-8 byte offsets with lines from 0, while callers see lines and columns
// from 1.
constexpr int kSpecialForeIndicator = 22;
constexpr int kFirstSpecialMarker = 10; // markers 10-24 paint special line backgrounds
constexpr int kLastSpecialMarker = 24;
constexpr int kBookmarkMarkers = 10; // markers 0-9
constexpr int kClNone = ColorValues::clNone;

long bgr(const QColor &c)
{
    return ColorValues::fromQColor(c);
}

} // namespace

TSynEdit::TSynEdit(QWidget *parent)
    : QsciScintilla(parent)
    , m_store(std::make_unique<EditorTextStore>(this))
    , m_lines(std::make_unique<TSynEditStringJPList>(*m_store))
    , m_gutter(new EditorGutter(this))
{
    FontSubstitutes::install();
    // Ours is asked before the control's own factory, which the base class has installed.
    static const bool accessibleFactoryInstalled = [] {
        QAccessible::installFactory(&TSynEdit::accessibleFactory);
        return true;
    }();
    Q_UNUSED(accessibleFactoryInstalled);
    setUtf8(true);
    m_lines->SetLineBreak(m_lines->LineBreak());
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
    // Every caret shape is drawn by us: the control has only two, and draws a bar in overwrite
    // mode.
    m_sci.setCaretStyle(CARETSTYLE_INVISIBLE);
    m_sci.setCaretLineVisibleAlways(true);
    m_sci.setMultipleSelection(false);
    m_sci.indicSetStyle(kStrikeOutIndicator, INDIC_STRIKE);
    m_sci.indicSetUnder(kStrikeOutIndicator, false);
    m_sci.indicSetStyle(kSpecialForeIndicator, INDIC_TEXTFORE);
    m_sci.indicSetFlags(kSpecialForeIndicator, SC_INDICFLAG_VALUEBEFORE);

    connect(m_gutter, &EditorGutter::changed, this, [this] {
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
    connect(this, &QsciScintilla::modificationChanged, this, [this] {
        if (!m_composing)
            reportStatus(scModified);
    });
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
    setOptions(m_props.options);
    applyCaret();
    setActiveLineColor(m_props.activeLineColor);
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

void TSynEdit::LoadFromFile(const QString &FileName)
{
    m_lines->LoadFromFile(FileName);
}

// Puts the anchor at the start and the caret at the end of the text.
void TSynEdit::selectAll(bool select)
{
    if (select)
        m_sci.setSel(0, m_sci.length());
    else
        QsciScintilla::selectAll(false);
}

void TSynEdit::SaveToFile(const QString &FileName)
{
    finishComposition();
    if (hasOption(eoTrimTrailingSpaces))
        trimTrailingSpaces();
    const long line = m_sci.lineFromPosition(m_sci.currentPos());
    const long top = m_sci.firstVisibleLine();
    if (m_lines->SaveToFile(FileName)) {
        // Read back after a converting save: the caret stays on its line.
        m_sci.gotoLine(line);
        m_sci.setFirstVisibleLine(top);
    }
    SetModified(false);
}

bool TSynEdit::Modified() const
{
    if (m_composing)
        return m_composeModified; // text being composed is not yet the document's
    return m_forcedModified || m_sci.modify();
}

// Modified is the flag or the control's own state. Turning it on raises only the flag and leaves
// the save point alone; turning it off has to clear both, or an edited text would still count as
// modified.
void TSynEdit::SetModified(bool On)
{
    const bool was = Modified();
    m_forcedModified = On;
    if (!On)
        m_sci.setSavePoint();
    if (was != Modified())
        reportStatus(scModified);
}

qint64 TSynEdit::rawLength() const
{
    return m_sci.length();
}

QByteArray TSynEdit::rawRange(qint64 From, qint64 To) const
{
    if (To <= From)
        return QByteArray();
    // The control ends the text with a zero byte, hence one byte more than asked for: a range of 5
    // bytes needs 6. The truncation then drops it.
    QByteArray out(qsizetype(To - From + 1), Qt::Uninitialized);
    const long n = m_sci.textRange(From, To, out.data());
    out.truncate(qsizetype(n));
    return out;
}

namespace {
qsizetype sjisLength(const QByteArray &utf8)
{
    return qsizetype(CodePages::columnsOfUtf8(utf8.constData(), size_t(utf8.size())));
}
} // namespace

BufferCoord TSynEdit::bufferCoordOf(long Position) const
{
    const long line = m_sci.lineFromPosition(Position);
    const long lineStart = m_sci.positionFromLine(line);
    BufferCoord c;
    c.Line = int(line + 1);
    c.Char = int(sjisLength(rawRange(lineStart, Position)) + 1);
    return c;
}

long TSynEdit::positionOf(const BufferCoord &Place) const
{
    const long lineCount = m_sci.lineCount();
    const long line = std::clamp<long>(Place.Line - 1, 0, lineCount - 1);
    long pos = m_sci.positionFromLine(line);
    const long lineEnd = m_sci.lineEndPosition(line);
    // A column inside a double-byte character means the place before it.
    const qsizetype target = Place.Char - 1;
    qsizetype column = 0;
    while (pos < lineEnd) {
        const long next = m_sci.positionAfter(pos);
        const qsizetype width = sjisLength(rawRange(pos, next));
        if (column + width > target)
            break;
        column += width;
        pos = next;
    }
    return pos;
}

BufferCoord TSynEdit::caretXY() const
{
    BufferCoord c = bufferCoordOf(m_sci.currentPos());
    c.Char += int(m_sci.selectionNCaretVirtualSpace(m_sci.mainSelection()));
    return c;
}

void TSynEdit::setCaretXY(const BufferCoord &Place)
{
    m_sci.gotoPos(positionOf(Place));
    m_sci.chooseCaretX(); // moves up and down start from here
}

QPoint TSynEdit::bufferToPixels(const BufferCoord &Place) const
{
    const long pos = positionOf(Place);
    return {int(m_sci.pointXFromPosition(pos)), int(m_sci.pointYFromPosition(pos))};
}

int TSynEdit::lineHeight() const
{
    return int(m_sci.textHeight(0));
}

void TSynEdit::trimTrailingSpaces()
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
// Painting: the control paints text and margins; the gutter, the carets and the struck-out
// font go on top.

QList<EditorGutter::Row> TSynEdit::gutterRows(int Top, int Bottom) const
{
    // Only the rows on screen are looked at, so a million lines cost no more than ten.
    QList<EditorGutter::Row> rows;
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
        EditorGutter::Row row;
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
        const QList<EditorGutter::Row> rows = gutterRows(e->rect().top(), e->rect().bottom());
        const long lines = m_sci.lineCount();
        p.setClipRegion(e->region());
        m_gutter->paint(p, m_gutterWidth, height, rows, int(lines), m_props.font);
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
    if (e->size().width() != e->oldSize().width()) {
        m_gutterWidth = -1; // its share of the width may have changed
        updateGutterWidth();
    }
    invalidateCarets();
}

// ---------------------------------------------------------------------------------------------
// Status, selection upkeep and the scroll hint

void TSynEdit::reportStatus(int Changes)
{
    if (Changes)
        emit statusChanged(Changes);
}

void TSynEdit::updateUi(int Updated)
{
    // Input methods that are not told (IBus) would leave the candidate window where the caret
    // was when the control got the focus.
    if (hasFocus())
        updateMicroFocus(Qt::ImCursorRectangle);
    if (Updated & SC_UPDATE_SELECTION) {
        if (hasOption(eoNoSelection) && selAvail())
            m_sci.setEmptySelection(m_sci.currentPos());
        if (m_props.selectionMode == smLine && !m_applyingLineSelection) {
            const long caret = m_sci.currentPos();
            if (m_lineMouseSelecting && caret != m_lineAppliedCaret)
                // The control moved the caret itself (scrolling while the mouse is held).
                applyLineSelection(m_lineAnchorLine, int(m_sci.lineFromPosition(caret)));
            else if (!m_lineMouseSelecting && !selAvail())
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

    const long pos = m_composing ? m_composeStart : m_sci.currentPos();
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
    if ((changes & (scCaretX | scCaretY)) && selAvail())
        changes |= scSelection;
    reportStatus(changes);
}

void TSynEdit::showScrollHint()
{
    if (!hasOption(eoShowScrollHint))
        return;
    if (!m_scrollHint)
        m_scrollHint = new ScrollHint(this);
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
    const bool follows = hasOption(eoScrollHintFollows);
    const int y = follows ? viewport()->mapFromGlobal(QCursor::pos()).y() : 10;
    const QPoint anchor = viewport()->mapToGlobal(QPoint(viewport()->width() - 4, y));
    m_scrollHint->showHint(text, colorOf(m_props.scrollHintColor, QPalette::ToolTipBase), anchor,
                           follows);
}

void TSynEdit::hideScrollHint()
{
    if (m_scrollHint)
        m_scrollHint->hide();
}

// ---------------------------------------------------------------------------------------------
// Special lines: asked for the lines on screen only, painted with a background marker per colour
// and a text-colour indicator.

void TSynEdit::setOnSpecialLineColors(SpecialLineColorsHandler Handler)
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
            if (back != kClNone && back != ColorValues::clDefault) {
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
            if (fore != kClNone && fore != ColorValues::clDefault
                && !hasOption(eoSpecialLineDefaultFg)) {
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

void TSynEdit::setBookMark(int Number, int Line)
{
    if (Number < 0 || Number >= kBookmarkMarkers)
        return;
    // A bookmark is the marker of the same number. Taking it off everywhere first means that it
    // stands on one line at most.
    m_sci.markerDeleteAll(Number);
    const long line = std::clamp<long>(Line - 1, 0, m_sci.lineCount() - 1);
    m_sci.markerAdd(line, Number);
    // Bookmarks show only in the gutter, so only that strip is repainted.
    viewport()->update(0, 0, m_gutterWidth, viewport()->height());
}

void TSynEdit::clearBookMark(int Number)
{
    if (Number < 0 || Number >= kBookmarkMarkers)
        return;
    m_sci.markerDeleteAll(Number);
    viewport()->update(0, 0, m_gutterWidth, viewport()->height());
}

// Gives the line from 1, so that 0 can mean no such bookmark or a number out of range. The search
// takes a bit mask: bookmark 3 is looked for with 8.
int TSynEdit::bookMarkLine(int Number) const
{
    if (Number < 0 || Number >= kBookmarkMarkers)
        return 0;
    const long line = m_sci.markerNext(0, 1 << Number);
    return line < 0 ? 0 : int(line + 1);
}

void TSynEdit::gotoBookMark(int Number)
{
    const int line = bookMarkLine(Number);
    if (line <= 0)
        return;
    // A line inside folded text has to be shown before the caret goes there.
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
                    || m_props.keystrokes.FindKeycode(KeyStrokes::ShortCut(ke->key(), mods))
                           >= 0))) {
            ke->accept();
            return true;
        }
        return QsciScintillaBase::event(e);
    }
    return QsciScintilla::event(e);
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
    if (!hasOption(eoGroupUndo))
        breakUndoGroup(); // each key its own step
    const QString kept = m_lines->FilterIncoming(text);
    if (!m_playing)
        emit commandProcessed(0, kept);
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
    const QString kept = m_lines->FilterIncoming(text);
    if (!kept.isEmpty() && !m_playing)
        emit commandProcessed(0, kept);
    // A commit is one step of its own: undone at once, never joined with the typing around it.
    const bool committing = !kept.isEmpty() || e->replacementLength() > 0;
    if (committing) {
        if (m_composing) {
            // The control takes the shown preedit out first, undoing to where it began; done
            // here, before the step starts, so that the undo cannot reach into the step.
            QInputMethodEvent clear;
            QsciScintilla::inputMethodEvent(&clear);
        }
        if (!hasOption(eoGroupUndo))
            breakUndoGroup();
        m_sci.beginUndoAction();
    }
    const bool wasComposing = m_composing;
    const bool wasModified = Modified();
    if (!m_composing && !e->preeditString().isEmpty()) {
        m_composeModified = wasModified;
        m_composeStart = m_sci.selectionStart();
    }
    m_composing = !e->preeditString().isEmpty();
    if (kept == text) {
        QsciScintilla::inputMethodEvent(e);
    } else {
        QInputMethodEvent filtered(e->preeditString(), e->attributes());
        filtered.setCommitString(kept, e->replacementStart(), e->replacementLength());
        QsciScintilla::inputMethodEvent(&filtered);
        e->setAccepted(filtered.isAccepted());
    }
    if (committing)
        m_sci.endUndoAction();
    m_preedit = e->preeditString();
    if (wasComposing && !m_composing && Modified() != wasModified)
        reportStatus(scModified);
}

QVariant TSynEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const QVariant value = QsciScintilla::inputMethodQuery(query);
    // The control measures from its viewport; the input method maps from this widget.
    if (query == Qt::ImCursorRectangle || query == Qt::ImAnchorRectangle)
        return value.toRect().translated(viewport()->pos());
    return value;
}

void TSynEdit::finishComposition()
{
    if (!m_composing)
        return;
    if (hasFocus())
        QGuiApplication::inputMethod()->commit();
    // commit may have delivered its event during the call, in which case inputMethodEvent has
    // already cleared m_composing.
    if (!m_composing)
        return;
    // No input method took the request (none is running, or the control lost its focus):
    // commit the preedit as it is shown, and let the input method start afresh.
    QInputMethodEvent commit;
    commit.setCommitString(m_preedit);
    // Through this class's own handler, so that the text is filtered, reported and made one undo
    // step like any other commit. Its empty preedit also ends the composition.
    inputMethodEvent(&commit);
    if (hasFocus())
        QGuiApplication::inputMethod()->reset();
}

QByteArray TSynEdit::fromMimeData(const QMimeData *source, bool &rectangular) const
{
    const QByteArray utf8 = QsciScintilla::fromMimeData(source, rectangular);
    return m_lines->FilterIncoming(QString::fromUtf8(utf8)).toUtf8();
}

bool TSynEdit::focusNextPrevChild(bool next)
{
    // Without WantTabs the Tab key moves the focus as in any other control.
    if (!m_props.wantTabs)
        return QWidget::focusNextPrevChild(next);
    return QsciScintilla::focusNextPrevChild(next);
}

// The base class handles the focus first; then a selection hidden for the lost focus is shown
// again and the caret is set up for the new state.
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
    // The second key of a chord would no longer arrive here; left pending, the chord would swallow
    // the first key after the focus comes back.
    m_pendingChord = 0;
    hideScrollHint();
    applyCaret();
}
