// The list of a combo box: a pop-up window of its own under the drop-down styles, part of the
// control under the simple style. The item under the mouse follows the pointer.
#pragma once

#include <QListWidget>

class TKivComboPopList : public QListWidget
{
    Q_OBJECT
public:
    explicit TKivComboPopList(QWidget *parent = nullptr);

    // The control the pop-up drops from: a click on it closes the pop-up without reaching it
    // again (which would open the pop-up anew).
    void setOwner(QWidget *owner) { m_owner = owner; }

signals:
    // The user chose a row (click, Enter).
    void picked(int row);
    // The pop-up closed without a choice (Esc, F4, a click elsewhere).
    void dismissed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool m_picking = false;
    QWidget *m_owner = nullptr;
};
