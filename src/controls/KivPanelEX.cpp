// The gradient panel.
#include "KivPanelEX.h"

// Forwards to the gradient base; only the protected constructor lets subclasses choose isButton.
TKivCustomPanelEX::TKivCustomPanelEX(QWidget *parent)
    : TKivGradientControl(parent, false)
{}

TKivCustomPanelEX::TKivCustomPanelEX(QWidget *parent, bool isButton)
    : TKivGradientControl(parent, isButton)
{}
