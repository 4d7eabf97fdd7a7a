// The spin field's arrows.
#include "KivBoundUpDown.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

// A press on either half of the widget emits stepped at once and starts a timer that repeats the
// step until the left button is released. m_pressed links the parts: the mouse handlers set it,
// the timer sends it as the direction and painting draws that arrow sunken. arrowRect gives both
// painting and hit testing the same halves.
TBoundUpDown::TBoundUpDown(QWidget *field)
    : QWidget(field)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    connect(&m_repeat, &QTimer::timeout, this, [this] {
        // The press starts the timer at 400 ms; after that first timeout the steps come every 50
        // ms.
        m_repeat.setInterval(50);
        if (m_pressed != 0)
            emit stepped(m_pressed);
    });
}

QRect TBoundUpDown::arrowRect(int direction) const
{
    const int half = height() / 2;
    // The lower half takes the odd pixel: a height of 21 splits into 10 and 11 with no gap.
    return direction > 0 ? QRect(0, 0, width(), half) : QRect(0, half, width(), height() - half);
}

void TBoundUpDown::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (int direction : {1, -1}) {
        QStyleOption option;
        option.initFrom(this);
        option.rect = arrowRect(direction);
        const bool down = m_pressed == direction;
        option.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, &painter, this);
        // A half of 16 x 10 gives an arrow of 6; tiny halves still get 4.
        const int arrow = qMax(4, qMin(option.rect.width(), option.rect.height()) - 4);
        QRect mark(0, 0, arrow, arrow);
        mark.moveCenter(option.rect.center() + (down ? QPoint(1, 1) : QPoint(0, 0)));
        option.rect = mark;
        style()->drawPrimitive(direction > 0 ? QStyle::PE_IndicatorArrowUp
                                             : QStyle::PE_IndicatorArrowDown,
                               &option, &painter, this);
    }
}

void TBoundUpDown::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Whatever isn't in the upper half counts as down.
    m_pressed = arrowRect(1).contains(event->position().toPoint()) ? 1 : -1;
    update();
    emit stepped(m_pressed);
    m_repeat.start(400);
}

void TBoundUpDown::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = 0;
    m_repeat.stop();
    update();
}
