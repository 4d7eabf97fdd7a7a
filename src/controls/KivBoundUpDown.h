// The up/down arrows attached to the right edge of a spin field; holding an arrow repeats it.
#pragma once

#include <QTimer>
#include <QWidget>

class TBoundUpDown : public QWidget
{
    Q_OBJECT
public:
    explicit TBoundUpDown(QWidget *field);

    // The arrow shown pressed: 1 up, -1 down, 0 none.
    int pressedArrow() const { return m_pressed; }
    QSize sizeHint() const override { return QSize(16, 20); }

signals:
    // An arrow was pressed (or repeats): 1 up, -1 down.
    void stepped(int direction);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRect arrowRect(int direction) const;

    int m_pressed = 0;
    QTimer m_repeat;
};
