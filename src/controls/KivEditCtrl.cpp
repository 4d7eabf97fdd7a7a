// The single-line Shift-JIS edit field: drawing, keys, input methods and the mouse over the line
// it edits (SjisLine).
#include "KivEditCtrl.h"

#include "CodePages.h"
#include "KivAccessible.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPointer>

// Ties a Qt widget to a SjisLine, which holds the Shift-JIS bytes with caret, anchor and undo
// steps, and draws the line through a one-line QTextLayout. Positions in the line are byte offsets
// while the layout and input methods count displayed characters, so displayIndex and
// byteBoundaryAt translate between the two. Typed, pasted and deleted text goes through
// replaceRange, and caret moves from keys and mouse go through moveCaret. The layout is built on
// demand, so a change of text, font or preedit must call invalidateLayout before scrollToCaret,
// which measures with it. Preedit text stays beside the line until it is committed.
TKivEditCtrl::TKivEditCtrl(QWidget *parent)
    : QWidget(parent)
{
    KivAccessible::install();
    KivAccessible::announceChanges(this);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, true);
    setAttribute(Qt::WA_KeyCompression, false);
    setCursor(Qt::IBeamCursor);
    setBackgroundRole(QPalette::Base);
    resize(121, 20);
    connect(&m_blink, &CaretBlink::toggled, this,
            [this] { update(caretRect().adjusted(-1, -1, 1, 1)); });
}

TKivEditCtrl::~TKivEditCtrl() = default;

QByteArray TKivEditCtrl::typedBytes(QStringView text)
{
    return SjisLine::typedBytes(text);
}

// ---- text and properties

QString TKivEditCtrl::Text() const
{
    return CodePages::sjisToDisplay(m_line.text());
}

void TKivEditCtrl::SetText(const QString &text)
{
    setText(CodePages::displayToSjis(text));
}

void TKivEditCtrl::SetSjisText(const QByteArray &text)
{
    setText(text);
}

void TKivEditCtrl::setText(const QByteArray &bytes)
{
    // A false result means nothing changed, so caret, scrolling and listeners are left alone.
    if (!m_line.reset(bytes))
        return;
    // New text starts unscrolled; scrollToCaret then moves it no further than the caret needs.
    m_scroll = 0;
    invalidateLayout();
    scrollToCaret();
    update();
    updateMicroFocus();
    emit OnChange();
}

void TKivEditCtrl::SetReadonly(bool readonly)
{
    if (m_readonly == readonly)
        return;
    m_readonly = readonly;
    // The input method is switched off along with editing, so no composition is started in a field
    // that would refuse its text.
    setAttribute(Qt::WA_InputMethodEnabled, !readonly);
    update();
}

void TKivEditCtrl::SetTextAlign(TTexAlign align)
{
    if (m_textAlign == align)
        return;
    m_textAlign = align;
    // No scrollToCaret here: m_scroll depends on the widths of text and field, and alignment
    // changes neither.
    update();
}

void TKivEditCtrl::SetTextSpace(const TKivTextMarge &space)
{
    if (m_textSpace == space)
        return;
    m_textSpace = space;
    // The margins narrow or widen contentRect, so the scroll offset has to be fitted to the new
    // width.
    scrollToCaret();
    update();
}

void TKivEditCtrl::SetHideSelection(bool hide)
{
    m_hideSelection = hide;
    update();
}

void TKivEditCtrl::SetBorderStyle(FrameBorderStyle style)
{
    if (m_borderStyle == style)
        return;
    m_borderStyle = style;
    // The frame width is part of contentRect, so a new style can push the caret out of view or
    // leave too much scroll.
    scrollToCaret();
    updateGeometry();
    update();
}

QSize TKivEditCtrl::sizeHint() const
{
    const int frame = KivFieldFrameWidth(this, m_borderStyle);
    // With a font 15 pixels high and a 2 pixel frame the height is 15 + 4 + 2 = 21; with a 1 pixel
    // frame it would be 19 and is raised to 20.
    return QSize(121, qMax(20, fontMetrics().height() + 2 * frame + 2));
}

QSize TKivEditCtrl::minimumSizeHint() const
{
    const int frame = KivFieldFrameWidth(this, m_borderStyle);
    // The extra 12 pixels leave a little room for text: a 2 pixel frame and the default margins
    // give 4 + 3 + 3 + 12 = 22.
    return QSize(2 * frame + m_textSpace.LeftSpace + m_textSpace.RightSpace + 12,
                 fontMetrics().height() + 2 * frame);
}

// ---- characters and selection

void TKivEditCtrl::SetSelection(int start, int length)
{
    m_line.select(start, length);
    scrollToCaret();
    update();
    updateMicroFocus();
}

QString TKivEditCtrl::SelText() const
{
    return CodePages::sjisToDisplay(m_line.text().mid(SelStart(), SelLength()));
}

void TKivEditCtrl::SelectAll()
{
    m_line.selectAll();
    scrollToCaret();
    update();
    updateMicroFocus();
}

// Moves the caret to a byte position; with extend the anchor stays and the selection grows or
// shrinks, without it the selection is dropped. The micro focus update tells the input method
// where the caret now is.
void TKivEditCtrl::moveCaret(int pos, bool extend)
{
    m_line.moveCaret(pos, extend);
    scrollToCaret();
    restartBlink();
    update();
    updateMicroFocus();
}

// ---- editing and undo

void TKivEditCtrl::replaceRange(int from, int to, const QByteArray &bytes, bool typing)
{
    // OnChange follows from textChanged, so a replacement that the line reports as no change stays
    // silent.
    if (m_line.replace(from, to, bytes, typing))
        textChanged();
}

// The layout must be dropped first, because scrollToCaret measures the text and would otherwise
// use the widths from before the change. OnChange comes last, when listeners can already read the
// new text and caret.
void TKivEditCtrl::textChanged()
{
    invalidateLayout();
    scrollToCaret();
    restartBlink();
    update();
    updateMicroFocus();
    emit OnChange();
}

void TKivEditCtrl::insertTyped(QStringView text)
{
    if (m_readonly)
        return;
    const QByteArray bytes = typedBytes(text);
    // Text with nothing left to insert returns before the replacement, so it does not delete the
    // selection.
    if (bytes.isEmpty())
        return;
    // Text that replaces a selection is passed as not typing, which keeps it from merging with the
    // undo step before it.
    replaceRange(SelStart(), SelStart() + SelLength(), bytes, !hasSelection());
}

void TKivEditCtrl::deleteBackward()
{
    if (m_readonly)
        return;
    if (hasSelection())
        replaceRange(SelStart(), SelStart() + SelLength(), {}, false);
    else if (m_line.caret() > 0)
        replaceRange(m_line.prevBoundary(m_line.caret()), m_line.caret(), {}, false);
}

void TKivEditCtrl::deleteForward()
{
    if (m_readonly)
        return;
    if (hasSelection())
        replaceRange(SelStart(), SelStart() + SelLength(), {}, false);
    else if (m_line.caret() < m_line.text().size())
        replaceRange(m_line.caret(), m_line.nextBoundary(m_line.caret()), {}, false);
}

void TKivEditCtrl::Undo()
{
    if (!m_readonly && m_line.undo())
        textChanged();
}

void TKivEditCtrl::Redo()
{
    if (!m_readonly && m_line.redo())
        textChanged();
}

void TKivEditCtrl::CopyToClipboard()
{
    if (hasSelection())
        QGuiApplication::clipboard()->setText(SelText());
}

void TKivEditCtrl::CutToClipboard()
{
    if (m_readonly || !hasSelection())
        return;
    // The copy has to come first, since ClearSelection removes the text it reads.
    CopyToClipboard();
    ClearSelection();
}

void TKivEditCtrl::PasteFromClipboard()
{
    if (!m_readonly)
        insertTyped(QGuiApplication::clipboard()->text());
}

void TKivEditCtrl::ClearSelection()
{
    if (!m_readonly && hasSelection())
        replaceRange(SelStart(), SelStart() + SelLength(), {}, false);
}

// Builds the menu with its items enabled for the state at this moment. The editing slots test
// read-only again when triggered, as the state may change while the menu is open. The menu belongs
// to the given parent; without one the caller has to delete it.
QMenu *TKivEditCtrl::createContextMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    const QPointer<TKivEditCtrl> self(this);
    auto add = [&](const QString &caption, bool enabled, void (TKivEditCtrl::*slot)()) {
        QAction *action = menu->addAction(caption);
        action->setEnabled(enabled);
        // The inner lambda outlives this call, so it captures the guarded pointer and the slot by
        // value and not by reference.
        connect(action, &QAction::triggered, this, [self, slot] {
            if (self)
                (self.data()->*slot)();
        });
    };
    const bool selected = hasSelection();
    const QMimeData *clip = QGuiApplication::clipboard()->mimeData();
    const bool canPaste = !m_readonly && clip && clip->hasText();
    add(QStringLiteral("Undo(&U)"), !m_readonly && CanUndo(), &TKivEditCtrl::Undo);
    add(QStringLiteral("Redo(&R)"), !m_readonly && CanRedo(), &TKivEditCtrl::Redo);
    menu->addSeparator();
    add(QStringLiteral("切り取り(&T)"), !m_readonly && selected, &TKivEditCtrl::CutToClipboard);
    add(QStringLiteral("コピー(&C)"), selected, &TKivEditCtrl::CopyToClipboard);
    add(QStringLiteral("貼り付け(&P)"), canPaste, &TKivEditCtrl::PasteFromClipboard);
    add(QStringLiteral("削除(&D)"), !m_readonly && selected, &TKivEditCtrl::ClearSelection);
    // Disabled when the whole text is already selected, and for empty text, where 0 < 0 is false.
    add(QStringLiteral("すべて選択(&A)"), SelLength() < m_line.text().size(),
        &TKivEditCtrl::SelectAll);
    return menu;
}

// ---- layout

void TKivEditCtrl::invalidateLayout()
{
    m_layoutValid = false;
}

// Rebuilds the display text, the byte table and the layout if they were invalidated. It is const
// and works on mutable members so that const queries such as caretRect can call it.
void TKivEditCtrl::ensureLayout() const
{
    if (m_layoutValid)
        return;
    m_display.clear();
    // One entry per byte plus one for the end of the text. For a single-byte character, a
    // double-byte one and another single-byte one, each shown as one character, the table becomes
    // 0, 1, -1, 2, 3.
    m_displayOfByte.assign(size_t(m_line.text().size()) + 1, -1);
    for (int pos = 0; pos < m_line.text().size();) {
        const int next = m_line.nextBoundary(pos);
        m_displayOfByte[size_t(pos)] = int(m_display.size());
        // Each character is converted by itself, so its place in the table holds even if its
        // displayed form has a different length from its bytes.
        m_display
            += CodePages::sjisToDisplay(QByteArrayView(m_line.text()).sliced(pos, next - pos));
        pos = next;
    }
    m_displayOfByte[size_t(m_line.text().size())] = int(m_display.size());

    m_layout.clearLayout();
    m_layout.setText(m_display);
    m_layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    m_layout.setTextOption(option);
    m_layout.setCacheEnabled(true);
    if (!m_preedit.isEmpty()) {
        // The table is read directly: displayIndex would call ensureLayout again while
        // m_layoutValid is still false and never return.
        const int at
            = m_displayOfByte[size_t(qBound(0, m_line.caret(), int(m_line.text().size())))];
        m_layout.setPreeditArea(at, m_preedit);
        QList<QTextLayout::FormatRange> formats = m_preeditFormats;
        // The input method counts its formats from the start of the preedit, the layout from the
        // start of the text. With the caret at display position 3, a range starting at 2 moves to
        // 5.
        for (QTextLayout::FormatRange &range : formats)
            range.start += at;
        m_layout.setFormats(formats);
    } else {
        // The layout object is reused, so an earlier composition would stay in it if it were not
        // cleared here.
        m_layout.setPreeditArea(-1, QString());
        m_layout.clearFormats();
    }
    m_layout.beginLayout();
    // One unwrapped line takes the whole text; hit testing, scrolling and the caret read it as
    // lineAt(0).
    m_layout.createLine();
    m_layout.endLayout();
    m_layoutValid = true;
}

int TKivEditCtrl::displayIndex(int bytePos) const
{
    ensureLayout();
    // Positions outside the text are brought to its start or end, which keeps the table lookup in
    // range.
    bytePos = qBound(0, bytePos, int(m_line.text().size()));
    // Only boundaries are ever asked for; a byte inside a character counts as its start.
    while (bytePos > 0 && m_displayOfByte[size_t(bytePos)] < 0)
        --bytePos;
    return m_displayOfByte[size_t(bytePos)];
}

// Goes through the character boundaries and keeps the last one whose display position is not past
// index. With the table 0, 1, -1, 2, 3 an index of 2 gives byte 3. A negative index gives 0, and
// one past the end gives the end of the text.
int TKivEditCtrl::byteBoundaryAt(int index) const
{
    ensureLayout();
    int best = 0;
    for (int pos = 0; pos <= m_line.text().size();
         pos = pos < m_line.text().size() ? m_line.nextBoundary(pos) : pos + 1) {
        if (m_displayOfByte[size_t(pos)] > index)
            break;
        best = pos;
    }
    return best;
}

QRect TKivEditCtrl::contentRect() const
{
    const int frame = KivFieldFrameWidth(this, m_borderStyle);
    return rect().adjusted(frame + m_textSpace.LeftSpace, frame, -frame - m_textSpace.RightSpace,
                           -frame);
}

// Alignment counts only while the text fits; wider text is placed by m_scroll alone. In an area
// 100 pixels wide room is 99, so text 39 wide starts 30 pixels in when centred and 60 when
// right-aligned.
qreal TKivEditCtrl::textOriginX() const
{
    ensureLayout();
    const QRect area = contentRect();
    const qreal textWidth = m_layout.lineAt(0).naturalTextWidth();
    const qreal room = area.width() - 1; // the caret after the last character
    // This test must match the one in scrollToCaret, which sets m_scroll to 0 for text that fits.
    if (textWidth > room)
        return area.left() - m_scroll;
    switch (m_textAlign) {
    case TTexAlign::taTopCenter:
    case TTexAlign::taMidCenter:
    case TTexAlign::taBottomCenter: return area.left() + qRound((room - textWidth) / 2);
    case TTexAlign::taTopRight:
    case TTexAlign::taMidRight:
    case TTexAlign::taBottomRight: return area.left() + room - textWidth;
    default: return area.left();
    }
}

qreal TKivEditCtrl::textOriginY() const
{
    const QRect area = contentRect();
    const int lineHeight = fontMetrics().height();
    switch (m_textAlign) {
    case TTexAlign::taTopLeft:
    case TTexAlign::taTopCenter:
    case TTexAlign::taTopRight: return area.top();
    case TTexAlign::taBottomLeft:
    case TTexAlign::taBottomCenter:
    // QRect::bottom() is top + height - 1, hence the + 1: an area from 1 with height 18 and a line
    // of 12 gives 18 + 1 - 12 = 7.
    case TTexAlign::taBottomRight: return area.bottom() + 1 - lineHeight;
    default: return area.top() + (area.height() - lineHeight) / 2;
    }
}

int TKivEditCtrl::hitTest(const QPoint &point) const
{
    ensureLayout();
    // textOriginX already contains alignment and scrolling, so subtracting it turns the widget's x
    // into the line's own x.
    const int index = m_layout.lineAt(0).xToCursor(point.x() - textOriginX());
    return byteBoundaryAt(index);
}

// Changes m_scroll by the least that brings the caret into view, and leaves it to the caller to
// repaint. In an area 100 wide with text 250 wide, room is 99: a caret at x 180 scrolls an
// unscrolled field to 81, and a caret then moved to 50 scrolls it back to 50.
void TKivEditCtrl::scrollToCaret()
{
    ensureLayout();
    const QRect area = contentRect();
    const qreal room = area.width() - 1;
    const QTextLine line = m_layout.lineAt(0);
    const qreal textWidth = line.naturalTextWidth();
    if (textWidth <= room) {
        m_scroll = 0;
        return;
    }
    // During a composition the visible caret stands inside the preedit, which the layout holds at
    // the caret's place, so its offset is added.
    const int index = displayIndex(m_line.caret()) + (m_preedit.isEmpty() ? 0 : m_preeditCursor);
    const qreal x = line.cursorToX(index);
    if (x - m_scroll < 0)
        m_scroll = x;
    else if (x - m_scroll > room)
        m_scroll = x - room;
    // Keeps empty space from opening after the text when it gets shorter or the field wider. The
    // upper limit is above 0 here, as text that fits has returned already.
    m_scroll = qBound<qreal>(0, m_scroll, textWidth - room);
}

QRect TKivEditCtrl::caretRect() const
{
    ensureLayout();
    const int index = displayIndex(m_line.caret()) + (m_preedit.isEmpty() ? 0 : m_preeditCursor);
    const qreal x = textOriginX() + m_layout.lineAt(0).cursorToX(index);
    return QRect(qFloor(x), qFloor(textOriginY()), 1, fontMetrics().height());
}

// ---- painting

void TKivEditCtrl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    KivPaintFieldFrame(painter, this, m_borderStyle, m_readonly);
    ensureLayout();
    const QRect area = contentRect();
    // The clip covers the side margins too, so scrolled text and the parts of glyphs that overhang
    // the content area may show there, but not over the frame.
    painter.setClipRect(area.adjusted(-m_textSpace.LeftSpace, 0, m_textSpace.RightSpace, 0));
    const QPointF origin(textOriginX(), textOriginY());
    const QPalette &pal = palette();

    QList<QTextLayout::FormatRange> selections;
    // While composing, no selection is painted; inputMethodEvent removes the selected text when a
    // composition starts.
    if (hasSelection() && m_preedit.isEmpty() && (hasFocus() || !m_hideSelection)) {
        QTextLayout::FormatRange range;
        range.start = displayIndex(SelStart());
        // The length is the difference of two display positions, because SelLength counts bytes
        // and a double-byte character would be counted twice.
        range.length = displayIndex(SelStart() + SelLength()) - range.start;
        range.format.setBackground(pal.brush(QPalette::Highlight));
        range.format.setForeground(pal.brush(QPalette::HighlightedText));
        selections.append(range);
    }
    // A read-only field is drawn on the window's colour (KivPaintFieldFrame), so in its text
    // colour.
    painter.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                             m_readonly ? QPalette::WindowText : QPalette::Text));
    m_layout.draw(&painter, origin, selections);
    if (hasFocus() && m_blink.shown() && isEnabled()
        && (m_preedit.isEmpty() || m_preeditCursorVisible)) {
        const int index
            = displayIndex(m_line.caret()) + (m_preedit.isEmpty() ? 0 : m_preeditCursor);
        m_layout.drawCursor(&painter, origin, index, 1);
    }
}

// ---- keyboard

bool TKivEditCtrl::event(QEvent *e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        // The keys the field handles itself win over the window's shortcuts.
        auto *key = static_cast<QKeyEvent *>(e);
        // The keypad flag is removed so that keys on the keypad compare equal to the same keys
        // elsewhere.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        const bool standard
            = key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut)
              || key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Undo)
              || key->matches(QKeySequence::Redo) || key->matches(QKeySequence::SelectAll)
              || (mods == Qt::ControlModifier && key->key() == Qt::Key_Y);
        bool own = false;
        switch (key->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Insert: own = !(mods & (Qt::AltModifier | Qt::MetaModifier)); break;
        // Escape is claimed only while there is a selection to drop; otherwise a shortcut of the
        // window can have it, which agrees with keyPressEvent.
        case Qt::Key_Escape: own = hasSelection(); break;
        default:
            own = !key->text().isEmpty() && key->text().at(0).isPrint()
                  && !(mods & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier));
        }
        if (standard || own) {
            // Accepting a ShortcutOverride makes Qt send the key as a normal key press, so the
            // work itself is done in keyPressEvent.
            e->accept();
            return true;
        }
    }
    return QWidget::event(e);
}

// Tries the fixed combinations first, then the platform's standard keys, then single keys, and
// last printable text. The order matters: the plain Delete case ignores modifiers and would
// swallow Shift+Delete, which is meant to cut.
void TKivEditCtrl::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;

    if (event->key() == Qt::Key_Insert && mods == Qt::ControlModifier) {
        CopyToClipboard();
        return;
    }
    if (event->key() == Qt::Key_Insert && mods == Qt::ShiftModifier) {
        PasteFromClipboard();
        return;
    }
    if (event->key() == Qt::Key_Delete && mods == Qt::ShiftModifier) {
        CutToClipboard();
        return;
    }
    // Tested separately because the platform's own Redo sequence is not Ctrl+Y everywhere.
    if (mods == Qt::ControlModifier && event->key() == Qt::Key_Y) {
        Redo();
        return;
    }
    static const std::pair<QKeySequence::StandardKey, void (TKivEditCtrl::*)()> standardKeys[] = {
        {QKeySequence::Undo, &TKivEditCtrl::Undo},
        {QKeySequence::Redo, &TKivEditCtrl::Redo},
        {QKeySequence::Copy, &TKivEditCtrl::CopyToClipboard},
        {QKeySequence::Cut, &TKivEditCtrl::CutToClipboard},
        {QKeySequence::Paste, &TKivEditCtrl::PasteFromClipboard},
        {QKeySequence::SelectAll, &TKivEditCtrl::SelectAll},
    };
    for (const auto &[key, action] : standardKeys) {
        if (event->matches(key)) {
            (this->*action)();
            return;
        }
    }

    switch (event->key()) {
    case Qt::Key_Backspace: deleteBackward(); return;
    case Qt::Key_Delete: deleteForward(); return;
    case Qt::Key_Home: moveCaret(0, shift); return;
    case Qt::Key_End: moveCaret(int(m_line.text().size()), shift); return;
    case Qt::Key_Left:
        // Without Shift an arrow key first collapses the selection to its edge and goes no
        // further: with bytes 3 to 7 selected, Left puts the caret at 3 and Right at 7.
        if (hasSelection() && !shift)
            moveCaret(SelStart(), false);
        else
            moveCaret(ctrl ? m_line.wordStart(m_line.caret()) : m_line.prevBoundary(m_line.caret()),
                      shift);
        return;
    case Qt::Key_Right:
        if (hasSelection() && !shift)
            moveCaret(SelStart() + SelLength(), false);
        else
            moveCaret(ctrl ? m_line.wordEnd(m_line.caret()) : m_line.nextBoundary(m_line.caret()),
                      shift);
        return;
    case Qt::Key_Escape:
        if (hasSelection()) {
            // Moving the caret to where it already is, without extending, drops the selection and
            // nothing else.
            moveCaret(m_line.caret(), false);
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_enterMove) {
            focusNextChild();
            return;
        }
        break;
    default: {
        const QString text = event->text();
        // Windows reports AltGr as Ctrl+Alt, so characters typed with that pair are let in
        // although Ctrl alone blocks text.
        const bool altGr = (mods & Qt::ControlModifier) && (mods & Qt::AltModifier);
        if (!text.isEmpty() && text.at(0).isPrint()
            && (!(mods & (Qt::ControlModifier | Qt::MetaModifier)) || altGr)) {
            insertTyped(text);
            return;
        }
    }
    }
    // Keys not used here are passed on to the parent widget, such as Escape without a selection or
    // Enter when m_enterMove is off.
    event->ignore();
}

// ---- input methods

void TKivEditCtrl::inputMethodEvent(QInputMethodEvent *event)
{
    if (m_readonly) {
        event->ignore();
        return;
    }
    if (event->replacementLength() > 0 || event->replacementStart() != 0) {
        // The input method replaces text around the caret (counted in displayed characters).
        const int at = displayIndex(m_line.caret()) + event->replacementStart();
        const int from = byteBoundaryAt(qMax(0, at));
        const int to = byteBoundaryAt(qMax(0, at + event->replacementLength()));
        // The range becomes the selection, so the commit or preedit below takes its place. With
        // the caret at display position 5, a start of -2 and a length of 2 select positions 3 to
        // 5.
        m_line.setAnchorAndCaret(from, qMax(from, to));
    }
    const bool composing = !event->preeditString().isEmpty();
    if (!event->commitString().isEmpty())
        insertTyped(event->commitString());
    else if (composing && hasSelection())
        replaceRange(SelStart(), SelStart() + SelLength(), {}, false);

    m_preedit = event->preeditString();
    // The caret stands at the end of the preedit unless a Cursor attribute below says otherwise;
    // an attribute of length 0 hides it.
    m_preeditCursor = int(m_preedit.size());
    m_preeditCursorVisible = true;
    m_preeditFormats.clear();
    for (const QInputMethodEvent::Attribute &a : event->attributes()) {
        if (a.type == QInputMethodEvent::Cursor) {
            m_preeditCursor = a.start;
            m_preeditCursorVisible = a.length != 0;
        } else if (a.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = qvariant_cast<QTextFormat>(a.value).toCharFormat();
            if (format.isValid())
                m_preeditFormats.append({a.start, a.length, format});
        }
    }
    // If the input method sends no format of its own, an underline marks the text as not yet
    // committed.
    if (composing && m_preeditFormats.isEmpty()) {
        QTextCharFormat underline;
        underline.setFontUnderline(true);
        m_preeditFormats.append({0, int(m_preedit.size()), underline});
    }
    // Needed even after a commit: textChanged has by then rebuilt the layout with the preedit from
    // the previous event.
    invalidateLayout();
    scrollToCaret();
    restartBlink();
    update();
    updateMicroFocus();
}

// Answers in displayed characters, the unit that inputMethodEvent also expects for replacement
// ranges. The surrounding text is m_display, which does not include the preedit.
QVariant TKivEditCtrl::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled: return isEnabled() && !m_readonly;
    case Qt::ImCursorRectangle: return caretRect();
    case Qt::ImAnchorRectangle: {
        ensureLayout();
        const qreal x = textOriginX() + m_layout.lineAt(0).cursorToX(displayIndex(m_line.anchor()));
        return QRect(qFloor(x), qFloor(textOriginY()), 1, fontMetrics().height());
    }
    case Qt::ImFont: return font();
    case Qt::ImCursorPosition: return displayIndex(m_line.caret());
    case Qt::ImAnchorPosition: return displayIndex(m_line.anchor());
    case Qt::ImSurroundingText: ensureLayout(); return m_display;
    case Qt::ImCurrentSelection: return SelText();
    case Qt::ImMaximumTextLength: return QVariant();
    case Qt::ImHints: return int(Qt::ImhNone);
    case Qt::ImEnterKeyType: return m_enterMove ? Qt::EnterKeyNext : Qt::EnterKeyDefault;
    case Qt::ImReadOnly: return m_readonly;
    default: return QWidget::inputMethodQuery(query);
    }
}

// ---- mouse

void TKivEditCtrl::mousePressEvent(QMouseEvent *event)
{
    // The composition is ended before the hit test, because preedit text is in the layout but has
    // no bytes in the line that a click could map to.
    if (!m_preedit.isEmpty())
        QGuiApplication::inputMethod()->commit();
    if (event->button() == Qt::LeftButton) {
        if (!hasFocus())
            setFocus(Qt::MouseFocusReason);
        moveCaret(hitTest(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
        m_dragging = true;
        return;
    }
    // Middle-click paste, for platforms with a separate mouse selection such as X11. The caret is
    // moved without extending, so the text goes in at the click and replaces no selection.
    if (event->button() == Qt::MiddleButton && !m_readonly
        && QGuiApplication::clipboard()->supportsSelection()) {
        moveCaret(hitTest(event->position().toPoint()), false);
        insertTyped(QGuiApplication::clipboard()->text(QClipboard::Selection));
        return;
    }
    QWidget::mousePressEvent(event);
}

void TKivEditCtrl::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        moveCaret(hitTest(event->position().toPoint()), true);
}

void TKivEditCtrl::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_dragging) {
        m_dragging = false;
        QClipboard *clipboard = QGuiApplication::clipboard();
        // The mouse selection is set once, when the drag ends, and not for each move.
        if (hasSelection() && clipboard->supportsSelection())
            clipboard->setText(SelText(), QClipboard::Selection);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void TKivEditCtrl::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int pos = hitTest(event->position().toPoint());
    // wordStart searches backwards, so it starts one character further on to take in the character
    // after the click. At the end of the text there is none, and the search starts at the end
    // itself.
    const int start = pos < m_line.text().size() ? m_line.wordStart(m_line.nextBoundary(pos))
                                                 : m_line.wordStart(pos);
    // Only the anchor matters here; moveCaret then extends from it to the end of the word and
    // refreshes the view.
    m_line.setAnchorAndCaret(start, m_line.caret());
    moveCaret(m_line.wordEnd(start), true);
    // Ends dragging, so moving the mouse before the button is released does not change the
    // selected word.
    m_dragging = false;
}

void TKivEditCtrl::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_preedit.isEmpty())
        return;
    QMenu *menu = createContextMenu(this);
    // popup() returns at once, so the menu deletes itself on closing; otherwise one would pile up
    // under the field for each right click.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// ---- focus and state

void TKivEditCtrl::focusInEvent(QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    // Coming back with its window keeps the selection the field had.
    const bool returning = reason == Qt::ActiveWindowFocusReason && m_keptFocus;
    // A mouse click sets its own caret, and the end of a pop-up such as the context menu must not
    // disturb the selection, so neither selects the text.
    if (m_autoSelect && reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason
        && !returning)
        SelectAll();
    m_keptFocus = false;
    restartBlink();
    update();
    QWidget::focusInEvent(event);
}

void TKivEditCtrl::focusOutEvent(QFocusEvent *event)
{
    if (!m_preedit.isEmpty()) {
        // The composition is kept as typed rather than lost with the focus.
        const QString pending = m_preedit;
        // The preedit is cleared before its text is inserted; otherwise the layout built during
        // the insertion would show it twice.
        m_preedit.clear();
        m_preeditFormats.clear();
        invalidateLayout();
        insertTyped(pending);
        // The input method drops its own copy of the composition, which is now in the line.
        QGuiApplication::inputMethod()->reset();
    }
    // Remembered for the next focusInEvent, which uses it once and clears it.
    m_keptFocus
        = event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
    m_blink.stop();
    m_dragging = false;
    update();
    QWidget::focusOutEvent(event);
}

void TKivEditCtrl::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        // Glyph widths depend on the font, so layout, scroll offset and size hints are all out of
        // date.
        invalidateLayout();
        scrollToCaret();
        updateGeometry();
    }
    update();
    QWidget::changeEvent(event);
}

void TKivEditCtrl::resizeEvent(QResizeEvent *event)
{
    // The layout does not depend on the widget's width, so only the scroll offset is fitted again.
    scrollToCaret();
    QWidget::resizeEvent(event);
}
