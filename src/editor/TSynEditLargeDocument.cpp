// The editing control's large-document mode and its undo counting: above a size the control gets
// a plain accessible object and no after-change notices, and the undo steps are counted from the
// before-change notices so that MaxUndo still holds.
#include "TSynEdit.h"

#include "PlainEditorAccessible.h"

#include <QAccessible>

using SB = QsciScintillaBase;

namespace {

// Counting characters from the start of the document costs about 5 ms per megabyte on each
// change and caret move; below this size that stays near a millisecond.
qint64 s_largeDocumentLimit = 256 * 1024;

// The after-change notices the control's accessibility support counts characters for. The
// control sends a notice when any of its flags is in the mask, so the flags that come with an
// insert or delete go too; the before-change notices still pass by their own flags.
constexpr long kAfterChangeNotices
    = SB::SC_MOD_INSERTTEXT | SB::SC_MOD_DELETETEXT | SB::SC_PERFORMED_USER | SB::SC_PERFORMED_UNDO
      | SB::SC_PERFORMED_REDO | SB::SC_MULTISTEPUNDOREDO | SB::SC_LASTSTEPINUNDOREDO
      | SB::SC_MULTILINEUNDOREDO | SB::SC_STARTACTION;

} // namespace

qint64 TSynEdit::largeDocumentLimit()
{
    return s_largeDocumentLimit;
}

void TSynEdit::setLargeDocumentLimit(qint64 Bytes)
{
    s_largeDocumentLimit = Bytes;
}

QAccessibleInterface *TSynEdit::accessibleFactory(const QString &ClassName, QObject *Object)
{
    if (ClassName != QLatin1String("TSynEdit"))
        return nullptr;
    auto *editor = qobject_cast<TSynEdit *>(Object);
    if (!editor)
        return nullptr;
    if (editor->m_large) {
        editor->m_accessible = Accessible::Plain;
        return new PlainEditorAccessible(editor);
    }
    // The control's own factory answers further up the class hierarchy.
    editor->m_accessible = Accessible::Full;
    return nullptr;
}

void TSynEdit::fitDocumentSize(qint64 Length)
{
    const bool large
        = m_large ? Length >= s_largeDocumentLimit / 2 : Length >= s_largeDocumentLimit;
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
    updateGutterWidth();
    emit textChanged();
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

void TSynEdit::noteModification(int Position, int ModificationType, const char *, int Length,
                                int LinesAdded, int, int, int, int, int)
{
    if (m_macroPlaying) {
        // The upkeep is done once when the macro has played.
        if (ModificationType & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE))
            m_macroChanged = true;
        return;
    }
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
    if (LinesAdded != 0)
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
