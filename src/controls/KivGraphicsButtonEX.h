// The gradient graphic button: the look of the gradient button without taking the focus
// (toolbar buttons).
#pragma once

#include "GradientControl.h"

class TKivCustomGrahicButtonEX : public GradientControl
{
    Q_OBJECT
public:
    explicit TKivCustomGrahicButtonEX(QWidget *parent = nullptr);
};

class TKivGraphicsButtonEX : public TKivCustomGrahicButtonEX
{
    Q_OBJECT
public:
    explicit TKivGraphicsButtonEX(QWidget *parent = nullptr)
        : TKivCustomGrahicButtonEX(parent)
    {}
};
