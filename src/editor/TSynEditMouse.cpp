// The editing control's mouse: line-wise and column selections by mouse, the gutter's cursor,
// and dragged text and files.
#include "TSynEdit.h"

#include "Cursors.h"

#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include <algorithm>

// ---------------------------------------------------------------------------------------------
// Line-wise selections: whole lines from the anchor's line to the caret's.

void TSynEdit::startLineSelection()
{
    // Both ends start on the caret's line, so the first extension grows from there.
    m_lineAnchorLine = int(m_sci.lineFromPosition(m_sci.currentPos()));
    m_lineCaretLine = m_lineAnchorLine;
}

void TSynEdit::applyLineSelection(int AnchorLine, int CaretLine)
{
    const long lines = m_sci.lineCount();
    // Clamped before being stored, so that a line number kept from a longer text cannot point past
    // the end.
    AnchorLine = std::clamp<int>(AnchorLine, 0, int(lines - 1));
    CaretLine = std::clamp<int>(CaretLine, 0, int(lines - 1));
    m_lineAnchorLine = AnchorLine;
    m_lineCaretLine = CaretLine;
    const long top = qMin(AnchorLine, CaretLine);
    const long bottom = qMax(AnchorLine, CaretLine);
    const long startPos = m_sci.positionFromLine(top);
    // The last line has no next line to end at, so its selection runs to the end of the text.
    const long endPos = bottom + 1 < lines ? m_sci.positionFromLine(bottom + 1) : m_sci.length();
    const long caret = CaretLine >= AnchorLine ? endPos : startPos;
    const long anchor = CaretLine >= AnchorLine ? startPos : endPos;
    // A drag comes here for many moves within one line; a selection already in place is left
    // alone.
    if (m_sci.currentPos() == caret && m_sci.anchor() == anchor && m_sci.selections() == 1)
        return;
    // The flag is up just while setSel runs and marks the selection change as this method's own.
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
    // Read before Alt is cleared. Outside a column drag and without the option, a real Ctrl+Alt
    // thus reaches the control as plain Ctrl; with the option, Alt alone becomes Ctrl+Alt.
    const bool alt = mods & Qt::AltModifier;
    mods &= ~(Qt::AltModifier);
    if (m_columnDrag || (alt && hasOption(eoAltSetsColumnMode)))
        mods |= Qt::ControlModifier | Qt::AltModifier;
    return mods;
}

void TSynEdit::mousePressEvent(QMouseEvent *e)
{
    const QPoint at = e->position().toPoint();
    const long pos = m_sci.positionFromPoint(at.x(), at.y());
    const bool inGutter = at.x() < m_gutterWidth;
    // The end is exclusive: with positions 5 to 8 selected, a press at 8 counts as outside.
    const bool inSelection
        = selAvail() && pos >= m_sci.selectionStart() && pos < m_sci.selectionEnd();
    if (e->button() == Qt::RightButton) {
        // A press inside the selection leaves it as it is, so that a context menu can still act on
        // it.
        if (hasOption(eoRightMouseMovesCursor) && !inGutter && !inSelection)
            m_sci.gotoPos(pos);
        QsciScintilla::mousePressEvent(e);
        return;
    }
    if (e->button() != Qt::LeftButton) {
        QsciScintilla::mousePressEvent(e);
        return;
    }
    // Set before mouseModifiers() reads it below, and kept until the release so that the moves of
    // this drag get the same modifiers.
    m_columnDrag
        = !inGutter && m_props.selectionMode == smColumn && !(e->modifiers() & Qt::ShiftModifier);
    // Without drag-and-drop editing a press in the selection starts a new selection.
    if (inSelection && !hasOption(eoDragDropEditing) && !(e->modifiers() & Qt::ShiftModifier))
        m_sci.setEmptySelection(pos);
    // Saved before the base class handles the press and moves the caret: a Shift press extends
    // from the line that was the anchor until then.
    const int anchorLine = m_lineAnchorLine;
    QMouseEvent changed(e->type(), e->position(), e->scenePosition(), e->globalPosition(),
                        e->button(), e->buttons(), mouseModifiers(e), e->pointingDevice());
    QsciScintilla::mousePressEvent(&changed);
    if (m_props.selectionMode == smLine && !inGutter) {
        const int line = int(m_sci.lineFromPosition(pos));
        m_lineMouseSelecting = true;
        // A negative anchor line means there is nothing to extend from, so the press starts
        // afresh.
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
            // The x is kept out of the gutter, so that a drag over it still finds the line at the
            // mouse's height.
            const long pos = m_sci.positionFromPoint(qMax(at.x(), m_gutterWidth), at.y());
            const int line = int(m_sci.lineFromPosition(pos));
            // On the anchor's own line nothing happens until the base class has selected
            // something; from then on the whole line is taken.
            if (line != m_lineAnchorLine || selAvail())
                applyLineSelection(m_lineAnchorLine, line);
        }
    } else {
        QsciScintilla::mouseMoveEvent(e);
    }
    // Set after the base class has handled the move, so that the gutter's cursor is the one that
    // stays.
    if (at.x() < m_gutterWidth)
        viewport()->setCursor(Cursors::cursorShape(m_gutter->Cursor()));
}

void TSynEdit::mouseReleaseEvent(QMouseEvent *e)
{
    QMouseEvent changed(e->type(), e->position(), e->scenePosition(), e->globalPosition(),
                        e->button(), e->buttons(), mouseModifiers(e), e->pointingDevice());
    // Asked before the base class handles the release, which can change the selection.
    const bool lines = m_lineMouseSelecting && selAvail();
    QsciScintilla::mouseReleaseEvent(&changed);
    // The control ends a drag at the mouse; a line-wise one keeps its whole lines.
    if (lines)
        applyLineSelection(m_lineAnchorLine, m_lineCaretLine);
    // Cleared last, since mouseModifiers() and the line test above still need the flags.
    m_columnDrag = false;
    m_lineMouseSelecting = false;
}

void TSynEdit::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (hasOption(eoNoSelection))
        return;
    QsciScintilla::mouseDoubleClickEvent(e);
}

namespace {

// All or nothing: two files and one web link give an empty list, and the callers then treat the
// drag as text.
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

// True leaves the event for the base class to answer. False means it has been answered here, even
// where files were accepted.
bool TSynEdit::acceptsDrag(QDropEvent *e)
{
    if (!localFiles(e->mimeData()).isEmpty()) {
        // Files go to the window unless the control takes them itself.
        if (hasOption(eoDropFiles))
            e->acceptProposedAction();
        else
            e->ignore();
        return false;
    }
    if (!hasOption(eoDragDropEditing) || isReadOnly()) {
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
    // Files are looked at before the read-only test, so they can be dropped on a read-only text
    // too.
    const QStringList files = localFiles(e->mimeData());
    if (!files.isEmpty()) {
        if (hasOption(eoDropFiles)) {
            e->acceptProposedAction();
            emit dropFiles(files);
        } else {
            e->ignore();
        }
        return;
    }
    if (!hasOption(eoDragDropEditing) || isReadOnly()) {
        e->ignore();
        return;
    }
    QsciScintilla::dropEvent(e);
}
