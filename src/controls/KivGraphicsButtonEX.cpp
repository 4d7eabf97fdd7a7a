// The gradient graphic button.
#include "KivGraphicsButtonEX.h"

TKivCustomGrahicButtonEX::TKivCustomGrahicButtonEX(QWidget *parent)
    : TKivGradientControl(parent, true)
{
    setFocusPolicy(Qt::NoFocus);
}
