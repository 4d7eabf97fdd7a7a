// The spin number field.
#include "KivSpinNumEdit.h"

#include <QWheelEvent>

namespace {
// Adds arrows to the number field and limits it to the range of a signed 16-bit integer. Arrow
// clicks, step keys and the wheel all end in Step, which clamps the result and sets the value only
// when it differs. placeUpDown keeps the arrows inside the frame and runs again after a resize, a
// border change or any change event.
constexpr int kLowest = -32768;
constexpr int kHighest = 32767;
} // namespace

TKivSpinNumEdit::TKivSpinNumEdit(QWidget *parent)
    : TKivCustomNum(parent)
    , m_upDown(new TBoundUpDown(this))
{
    TKivCustomNum::SetMinValue(kLowest);
    TKivCustomNum::SetMaxValue(kHighest);
    SetIntLen(5);
    SetDecimalLen(0);
    connect(m_upDown, &TBoundUpDown::stepped, this, [this](int direction) {
        // Clicking the arrows gives the field the focus first.
        if (!hasFocus())
            setFocus(Qt::MouseFocusReason);
        Step(direction);
    });
    placeUpDown();
}

void TKivSpinNumEdit::SetMinValue(int value)
{
    if (value >= kLowest && value <= kHighest)
        TKivCustomNum::SetMinValue(value);
}

void TKivSpinNumEdit::SetMaxValue(int value)
{
    if (value <= kHighest)
        TKivCustomNum::SetMaxValue(value);
}

void TKivSpinNumEdit::Step(int delta)
{
    if (ReadOnly() || !isEnabled())
        return;
    const double current = Value();
    // The upper limit is never taken below the lower one, as qBound needs. With a maximum of 10,
    // stepping 9 by 3 gives 10.
    const double next
        = qBound(double(MinValue()), current + delta, double(qMax(MinValue(), MaxValue())));
    if (next != current)
        SetValue(next);
}

int TKivSpinNumEdit::rightReserve() const
{
    return m_upDown->sizeHint().width();
}

bool TKivSpinNumEdit::stepKey(int key)
{
    Step(key == Qt::Key_Up ? 1 : -1);
    update();
    return true;
}

void TKivSpinNumEdit::placeUpDown()
{
    const int frame = KivFieldFrameWidth(this, BorderStyle());
    const int width = m_upDown->sizeHint().width();
    // With a width of 100, a frame of 2 and arrows 16 wide, they start at x = 82.
    m_upDown->setGeometry(this->width() - frame - width, frame, width, height() - 2 * frame);
}

void TKivSpinNumEdit::resizeEvent(QResizeEvent *event)
{
    placeUpDown();
    TKivCustomNum::resizeEvent(event);
}

void TKivSpinNumEdit::wheelEvent(QWheelEvent *event)
{
    // Only a field being worked on turns with the wheel, so that scrolling a dialog changes
    // nothing.
    if (!hasFocus()) {
        // An ignored wheel event goes on to the parent widget, which can scroll.
        event->ignore();
        return;
    }
    // Qt reports 120 for one notch of a usual wheel, so 240 gives two steps.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        Step(steps);
}

void TKivSpinNumEdit::changeEvent(QEvent *event)
{
    placeUpDown();
    TKivCustomNum::changeEvent(event);
}
