// One line of Shift-JIS text being edited: its bytes, the caret and the selection, character and
// word boundaries, and the undo and redo steps. No widgets: the edit field draws it.
#pragma once

#include <QByteArray>
#include <QStringView>
#include <QtGlobal>
#include <vector>

class SjisLine
{
public:
    const QByteArray &text() const { return m_text; }
    int caret() const { return m_caret; }
    int anchor() const { return m_anchor; }
    // The selection in bytes; selStart is also the caret when nothing is selected.
    int selStart() const { return qMin(m_caret, m_anchor); }
    int selLength() const { return qAbs(m_caret - m_anchor); }
    bool hasSelection() const { return m_caret != m_anchor; }
    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }

    // New text: the caret at its start and no steps to undo or redo. False when it is the text
    // already held (nothing changes then).
    bool reset(const QByteArray &bytes);
    // Sets the anchor and the caret as they are; the caller keeps them on character boundaries.
    void setAnchorAndCaret(int anchor, int caret);
    // Selects whole characters from `start` over `length` bytes, widened to the characters they
    // touch.
    void select(int start, int length);
    void selectAll();
    // The caret to `pos` (kept inside the text); the anchor stays when `extend` is set.
    void moveCaret(int pos, bool extend);

    // Character boundaries: the byte offset of the character after / before `pos`.
    int nextBoundary(int pos) const;
    int prevBoundary(int pos) const;
    int wordStart(int pos) const;
    int wordEnd(int pos) const;

    // Replaces bytes [from, to) with `bytes`, records it for undo (merging with the step before
    // when `typing` continues it) and puts the caret after it. False when nothing changed.
    bool replace(int from, int to, const QByteArray &bytes, bool typing);
    // Undoes or redoes the last step; false when there is none.
    bool undo();
    bool redo();

    // The bytes that typed or pasted text becomes: characters without a Shift-JIS form become
    // "?", and only printable bytes (20-7E, A0-FF hex, double-byte characters) are kept.
    static QByteArray typedBytes(QStringView text);

private:
    struct UndoStep
    {
        int pos;
        QByteArray removed;
        QByteArray inserted;
        int caretBefore;
        int anchorBefore;
    };
    void applyStep(const UndoStep &step, bool undo);
    // Moves the last step of `from` to `to` and applies it (undone or redone).
    bool transferStep(std::vector<UndoStep> &from, std::vector<UndoStep> &to, bool undo);

    QByteArray m_text;
    int m_caret = 0;
    int m_anchor = 0;
    std::vector<UndoStep> m_undo;
    std::vector<UndoStep> m_redo;
    bool m_typingOpen = false;
};
