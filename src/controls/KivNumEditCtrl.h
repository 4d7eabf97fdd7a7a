// The number field with optional decimals.
#pragma once

#include "KivCustomNum.h"

class TKivNumEditCtrl : public TKivCustomNum
{
    Q_OBJECT
public:
    explicit TKivNumEditCtrl(QWidget *parent = nullptr)
        : TKivCustomNum(parent)
    {}

    // Digits after the point (0: an integer field, the point is not accepted).
    using TKivCustomNum::DecimalLen;
    using TKivCustomNum::SetDecimalLen;
    // Trailing zeros of the decimals are shown [false].
    using TKivCustomNum::DeciDispZero;
    using TKivCustomNum::SetDeciDispZero;
};
