// The blinking caret.
#include "CaretBlink.h"

#include <QApplication>

CaretBlink::CaretBlink(QObject *parent)
    : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_shown = !m_shown;
        emit toggled();
    });
}

void CaretBlink::restart(bool focused)
{
    m_shown = true;
    // The flash time covers a whole on-off cycle, so a phase lasts half of it: 1000 ms gives 500.
    // Where the platform turns blinking off the interval is not positive, and the caret stays
    // shown.
    const int interval = QApplication::cursorFlashTime() / 2;
    if (focused && interval > 0)
        m_timer.start(interval);
    else
        m_timer.stop();
}
