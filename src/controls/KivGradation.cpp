// The gradient settings of a panel or button.
#include "KivGradation.h"

// Holds gradient settings, whose setters emit changed() only when the value differs, and works out
// the colour of a single gradient line.
TKivGradation::TKivGradation(QObject *parent)
    : QObject(parent)
{}

void TKivGradation::SetUseGradation(bool on)
{
    if (m_useGradation == on)
        return;
    m_useGradation = on;
    emit changed();
}

void TKivGradation::SetStartColor(const QColor &color)
{
    if (m_startColor == color)
        return;
    m_startColor = color;
    emit changed();
}

void TKivGradation::SetEndColor(const QColor &color)
{
    if (m_endColor == color)
        return;
    m_endColor = color;
    emit changed();
}

void TKivGradation::SetGradFrow(TGradFlow flow)
{
    if (m_flow == flow)
        return;
    m_flow = flow;
    emit changed();
}

QColor TKivGradation::lineColor(const QColor &start, const QColor &end, int index, int count)
{
    if (count <= 1)
        return QColor(start.red(), start.green(), start.blue());
    auto channel = [index, count](int s, int e) { return s + (e - s) * index / (count - 1); };
    return QColor(channel(start.red(), end.red()), channel(start.green(), end.green()),
                  channel(start.blue(), end.blue()));
}
