// The gradient button.
#include "KivButtonEX.h"

// Repaints when focus arrives or the mark setting changes, since focusMarkShown depends on both.
TKivCustomButtonEX::TKivCustomButtonEX(QWidget *parent)
    : TKivCustomPanelEX(parent, true)
{
    setFocusPolicy(Qt::StrongFocus);
}

void TKivCustomButtonEX::SetDrawFocusMark(bool draw)
{
    if (m_drawFocusMark == draw)
        return;
    m_drawFocusMark = draw;
    update();
}

void TKivCustomButtonEX::focusInEvent(QFocusEvent *event)
{
    update();
    TKivCustomPanelEX::focusInEvent(event);
}
