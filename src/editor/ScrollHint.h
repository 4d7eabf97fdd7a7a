// The small window that tells which lines the view shows while the scroll bar is dragged.
#pragma once

#include <QLabel>

class ScrollHint : public QLabel
{
    Q_OBJECT
public:
    explicit ScrollHint(QWidget *owner);

    // Shows the text on that background with its right edge at the global point `Anchor`: its top
    // there, or its middle when `Centered`; kept on the screen.
    void showHint(const QString &Text, const QColor &Background, const QPoint &Anchor,
                  bool Centered);
};
