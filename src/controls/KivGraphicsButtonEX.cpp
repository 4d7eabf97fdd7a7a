// The gradient graphic button.
#include "KivGraphicsButtonEX.h"

TKivCustomGrahicButtonEX::TKivCustomGrahicButtonEX(QWidget *parent)
    : GradientControl(parent, true)
{
    setFocusPolicy(Qt::NoFocus);
}
