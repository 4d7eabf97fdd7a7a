// The single-line edit field: edits Shift-JIS text character by character (a double-byte
// character is one character), with its own undo and redo, its own context menu and Japanese
// input methods.
#pragma once

#include "CaretBlink.h"
#include "KivFieldFrame.h"
#include "SjisLine.h"

#include <QByteArray>
#include <QList>
#include <QTextLayout>
#include <QWidget>
#include <vector>

class QMenu;

enum class TTexAlign {
    taTopLeft,
    taMidLeft,
    taBottomLeft,
    taTopCenter,
    taMidCenter,
    taBottomCenter,
    taTopRight,
    taMidRight,
    taBottomRight
};

// Pixels kept free at either side of the text.
struct TKivTextMarge
{
    int LeftSpace = 3;
    int RightSpace = 3;
    bool operator==(const TKivTextMarge &) const = default;
};

class TKivEditCtrl : public QWidget
{
    Q_OBJECT
public:
    explicit TKivEditCtrl(QWidget *parent = nullptr);
    ~TKivEditCtrl() override;

    // The text in its displayed form. Setting it replaces the contents (characters without a
    // Shift-JIS form become "?"), clears the undo history and fires OnChange; an unchanged
    // text does nothing.
    QString Text() const;
    void SetText(const QString &text);
    // The text as the Shift-JIS bytes it is.
    QByteArray SjisText() const { return m_line.text(); }
    void SetSjisText(const QByteArray &text);

    // Nothing can be typed, pasted or deleted; selecting and copying still work.
    bool Readonly() const { return m_readonly; }
    void SetReadonly(bool readonly);
    TTexAlign TextAlign() const { return m_textAlign; }
    void SetTextAlign(TTexAlign align);
    TKivTextMarge TextSpace() const { return m_textSpace; }
    void SetTextSpace(const TKivTextMarge &space);
    // The whole text is selected when the field is entered with the keyboard [true].
    bool AutoSelect() const { return m_autoSelect; }
    void SetAutoSelect(bool on) { m_autoSelect = on; }
    // The selection is not shown while the field has no focus [true].
    bool HideSelection() const { return m_hideSelection; }
    void SetHideSelection(bool hide);
    // Enter moves the focus to the next control [true].
    bool EnterMove() const { return m_enterMove; }
    void SetEnterMove(bool on) { m_enterMove = on; }
    FrameBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(FrameBorderStyle style);

    // The selection in bytes; SelStart is also the caret when nothing is selected.
    int SelStart() const { return m_line.selStart(); }
    int SelLength() const { return m_line.selLength(); }
    // Selects `length` bytes from `start`, widened to whole characters; the caret goes to the end.
    void SetSelection(int start, int length);
    QString SelText() const;
    int CaretPos() const { return m_line.caret(); }
    void SelectAll();

    bool CanUndo() const { return m_line.canUndo(); }
    bool CanRedo() const { return m_line.canRedo(); }
    void Undo();
    void Redo();
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();
    // Deletes the selection.
    void ClearSelection();

    // The field's context menu, built anew each time with its items enabled for the moment:
    // "Undo(&U)", "Redo(&R)", a separator, "切り取り(&T)", "コピー(&C)", "貼り付け(&P)",
    // "削除(&D)", "すべて選択(&A)".
    QMenu *createContextMenu(QWidget *parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // The bytes that typed or pasted text becomes: characters without a Shift-JIS form become
    // "?", and only printable bytes (20-7E, A0-FF hex, double-byte characters) are kept.
    static QByteArray typedBytes(QStringView text);

signals:
    // The text changed (typing, deleting, pasting, undo, redo, or Text set from code).
    void OnChange();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool hasSelection() const { return m_line.hasSelection(); }

    // Replaces bytes [from, to) with `bytes`, records it for undo (merging with the step
    // before when `typing` continues it), puts the caret after it and fires OnChange.
    void replaceRange(int from, int to, const QByteArray &bytes, bool typing);
    // After the text changed: layout, scrolling, caret, repaint, OnChange.
    void textChanged();
    void insertTyped(QStringView text);
    void deleteBackward();
    void deleteForward();
    void moveCaret(int pos, bool extend);
    void setText(const QByteArray &bytes);

    // Display mapping and layout (rebuilt after every change of text, font or preedit).
    void invalidateLayout();
    void ensureLayout() const;
    int displayIndex(int bytePos) const;
    int byteBoundaryAt(int displayIndex) const;
    QRect contentRect() const;
    // x of the text's origin inside the widget, after alignment and scrolling.
    qreal textOriginX() const;
    qreal textOriginY() const;
    int hitTest(const QPoint &point) const;
    void scrollToCaret();
    QRect caretRect() const;
    void restartBlink() { m_blink.restart(hasFocus()); }

    SjisLine m_line;
    bool m_readonly = false;
    TTexAlign m_textAlign = TTexAlign::taMidLeft;
    TKivTextMarge m_textSpace;
    bool m_autoSelect = true;
    bool m_hideSelection = true;
    bool m_enterMove = true;
    FrameBorderStyle m_borderStyle = FrameBorderStyle::bsSingle;

    QString m_preedit;
    int m_preeditCursor = 0;
    bool m_preeditCursorVisible = true;
    QList<QTextLayout::FormatRange> m_preeditFormats;

    mutable bool m_layoutValid = false;
    mutable QString m_display;
    mutable std::vector<int> m_displayOfByte; // -1 inside a character
    mutable QTextLayout m_layout;
    qreal m_scroll = 0;

    CaretBlink m_blink;
    bool m_dragging = false;
    // The focus left with the window (or for a pop-up) and will come back to the field.
    bool m_keptFocus = false;
};
