// In-cell editing for the table grid.
#include "GridCellEditor.h"

#include "KivEditCtrl.h"
#include "KivNumEditCtrl.h"

#include <QFocusEvent>
#include <QKeyEvent>

// Keeps one editing field over a grid cell and hands its text back when it closes. open() builds a
// number or text field, remembers the cell and filters the field's events; eventFilter() turns
// closing keys and loss of focus into signals, and close() returns the text. m_field is the state
// they share, null while nothing is open, so close() has to come before the next open().
GridCellEditor::GridCellEditor(QWidget *parent)
    : QObject(parent)
    , m_viewport(parent)
{}

void GridCellEditor::open(int col, int row, const QString &text, bool number, const QFont &font,
                          const QRect &rect)
{
    if (number) {
        auto *field = new TKivNumEditCtrl(m_viewport);
        field->SetBorderStyle(FrameBorderStyle::bsNone);
        field->SetComma(false);
        field->SetDecimalLen(4);
        field->SetIntLen(12);
        field->SetEnterMove(false);
        field->SetValue(text.toDouble());
        m_field = field;
    } else {
        auto *field = new TKivEditCtrl(m_viewport);
        field->SetBorderStyle(FrameBorderStyle::bsNone);
        field->SetEnterMove(false);
        field->SetText(text);
        field->SelectAll();
        m_field = field;
    }
    m_col = col;
    m_row = row;
    m_field->setFont(font);
    m_field->setGeometry(rect);
    m_field->installEventFilter(this);
    m_field->show();
    m_field->setFocus(Qt::OtherFocusReason);
}

void GridCellEditor::place(const QRect &rect)
{
    if (m_field)
        m_field->setGeometry(rect);
}

GridCellEditor::Closed GridCellEditor::close()
{
    Closed closed;
    QWidget *field = m_field;
    if (!field)
        return closed;
    // Fifteen significant digits keep binary rounding noise out of the cell: 0.1 + 0.2 gives
    // "0.3".
    if (auto *number = qobject_cast<TKivNumEditCtrl *>(field))
        closed.text = QString::number(number->Value(), 'g', 15);
    else if (auto *text = qobject_cast<TKivEditCtrl *>(field))
        closed.text = text->Text();
    closed.hadFocus = field->hasFocus();
    // The filter and m_field go before hide(), because hiding a focused field takes its focus away
    // and would emit focusLost() for a field already closing.
    field->removeEventFilter(this);
    m_field = nullptr;
    field->hide();
    field->deleteLater();
    return closed;
}

bool GridCellEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            switch (key->key()) {
            case Qt::Key_Escape:
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown: emit keyPressed(key->key(), key->modifiers()); return true;
            default: break;
            }
        } else if (event->type() == QEvent::FocusOut
                   && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
            // A popup such as the field's own context menu takes the focus only for a while, so it
            // must not end the editing.
            emit focusLost();
        }
    }
    return QObject::eventFilter(watched, event);
}
