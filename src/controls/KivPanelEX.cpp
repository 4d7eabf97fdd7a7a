// The gradient panel.
#include "KivPanelEX.h"

// Both constructors only choose GradientControl's button flag; the public one passes false.
TKivCustomPanelEX::TKivCustomPanelEX(QWidget *parent)
    : GradientControl(parent, false)
{}

TKivCustomPanelEX::TKivCustomPanelEX(QWidget *parent, bool isButton)
    : GradientControl(parent, isButton)
{}
