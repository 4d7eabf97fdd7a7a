// The gradient panel: a container that paints a gradient (or plain fill), a picture, an
// embossed caption and a raised or flat border.
#pragma once

#include "GradientControl.h"

class TKivCustomPanelEX : public GradientControl
{
    Q_OBJECT
public:
    explicit TKivCustomPanelEX(QWidget *parent = nullptr);

protected:
    TKivCustomPanelEX(QWidget *parent, bool isButton);
};

class TKivPanelEX : public TKivCustomPanelEX
{
    Q_OBJECT
public:
    explicit TKivPanelEX(QWidget *parent = nullptr)
        : TKivCustomPanelEX(parent)
    {}
    explicit TKivPanelEX(const QString &caption, QWidget *parent = nullptr)
        : TKivCustomPanelEX(parent)
    {
        SetCaption(caption);
    }
};
