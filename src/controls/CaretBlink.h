// The blinking of a field's caret, at the platform's cursor flash rate.
#pragma once

#include <QObject>
#include <QTimer>

class CaretBlink : public QObject
{
    Q_OBJECT
public:
    explicit CaretBlink(QObject *parent = nullptr);

    // The caret is drawn in this phase.
    bool shown() const { return m_shown; }
    // Shows the caret at once (after a key or a click) and blinks while the field has the focus.
    void restart(bool focused);
    void stop() { m_timer.stop(); }

signals:
    // The phase changed; the field repaints its caret.
    void toggled();

private:
    QTimer m_timer;
    bool m_shown = true;
};
