// The editing control's carets: every shape is drawn by the control itself, blinking while it
// has the focus.
#include "TSynEdit.h"

#include <QApplication>

// Works out a rectangle for each selection's caret and has the viewport repaint just those places.
// applyCaret restarts the blink with the caret shown and refreshes the rectangles through
// invalidateCarets; blinkCaret then only flips m_caretOn and repaints what m_caretRects holds.
// Those rectangles must therefore be refreshed whenever a caret moves or changes shape.
int TSynEdit::caretShape() const
{
    if (hasOption(eoNoCaret))
        return -1;
    return m_props.insertMode ? m_props.insertCaret : m_props.overwriteCaret;
}

void TSynEdit::applyCaret()
{
    m_sci.setOvertype(!m_props.insertMode);
    // A negative period means the platform's: cursorFlashTime covers a full on and off cycle, so
    // 1000 ms gives a toggle every 500. Zero stops the timer and leaves the caret on.
    const int period = m_caretPeriod >= 0 ? m_caretPeriod : QApplication::cursorFlashTime() / 2;
    m_caretOn = true;
    if (period > 0 && hasFocus() && caretShape() >= 0)
        m_caretTimer.start(period);
    else
        m_caretTimer.stop();
    invalidateCarets();
}

void TSynEdit::setCaretBlinkPeriod(int Milliseconds)
{
    m_caretPeriod = qMax(0, Milliseconds);
    applyCaret();
}

QList<QRect> TSynEdit::caretRects() const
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
        // The width of a space serves where no character can be measured: in virtual space, at the
        // line end, on a tab, or where the next position is on another row.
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
    // The old rectangles are repainted before they are replaced, or a moved caret would leave its
    // image behind.
    for (const QRect &r : std::as_const(m_caretRects))
        viewport()->update(r);
    m_caretRects = caretRects();
    for (const QRect &r : std::as_const(m_caretRects))
        viewport()->update(r);
}

void TSynEdit::blinkCaret()
{
    m_caretOn = !m_caretOn;
    for (const QRect &r : std::as_const(m_caretRects))
        viewport()->update(r);
}
