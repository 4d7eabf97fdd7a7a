// In-cell editing for the table grid: a text or number field opened over one cell, the keys that
// close it, and its text when it closes.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

class QFont;
class QWidget;

class GridCellEditor : public QObject
{
    Q_OBJECT
public:
    explicit GridCellEditor(QWidget *parent);

    // The open field, or null.
    QWidget *field() const { return m_field; }
    int col() const { return m_col; }
    int row() const { return m_row; }
    // Opens a field over the cell at rect (viewport coordinates) holding text, as a number field
    // (the value read from text) or a text field with all its text selected, and focuses it.
    void open(int col, int row, const QString &text, bool number, const QFont &font,
              const QRect &rect);
    void place(const QRect &rect);

    // What the field held when it closed.
    struct Closed
    {
        QString text;
        bool hadFocus = false;
    };
    // Closes the open field (it goes away once control returns to the event loop).
    Closed close();

signals:
    // Escape, Enter or a key that moves the selection was pressed in the field; the grid closes
    // the field (keeping its text unless the key was Escape) and may act on the key.
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);
    // The field lost the focus to something other than a popup.
    void focusLost();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_viewport;
    QPointer<QWidget> m_field;
    int m_col = -1;
    int m_row = -1;
};
