// The scroll hint window.
#include "ScrollHint.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

// Sets up a frameless tooltip window that takes neither focus nor mouse events, which showHint
// then recolours, sizes and places on each call.
ScrollHint::ScrollHint(QWidget *owner)
    : QLabel(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setMargin(3);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
}

void ScrollHint::showHint(const QString &Text, const QColor &Background, const QPoint &Anchor,
                          bool Centered)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Background);
    pal.setColor(QPalette::WindowText, QGuiApplication::palette().color(QPalette::ToolTipText));
    setPalette(pal);
    setText(Text);
    // Must come after setText and before the placement, which reads width() and height().
    adjustSize();
    QPoint topLeft(Anchor.x() - width(), Centered ? Anchor.y() - height() / 2 : Anchor.y());
    if (const QScreen *screen = QGuiApplication::screenAt(Anchor)) {
        const QRect area = screen->availableGeometry();
        // The qMax keeps the upper limit from dropping below the lower one when the hint is wider
        // than the screen; its left edge then stays visible.
        topLeft.setX(qBound(area.left(), topLeft.x(), qMax(area.left(), area.right() - width())));
        topLeft.setY(qBound(area.top(), topLeft.y(), qMax(area.top(), area.bottom() - height())));
    }
    move(topLeft);
    if (!isVisible())
        show();
    raise();
}
