// The gradient button: a gradient panel that takes the focus, shows itself pressed and clicks.
#pragma once

#include "KivPanelEX.h"

class TKivCustomButtonEX : public TKivCustomPanelEX
{
    Q_OBJECT
public:
    explicit TKivCustomButtonEX(QWidget *parent = nullptr);

    // The dotted focus rectangle while the button has the focus [true].
    bool DrawFocusMark() const { return m_drawFocusMark; }
    void SetDrawFocusMark(bool draw);

protected:
    bool focusMarkShown() const override { return m_drawFocusMark && hasFocus(); }
    void focusInEvent(QFocusEvent *event) override;

private:
    bool m_drawFocusMark = true;
};

class TKivButtonEX : public TKivCustomButtonEX
{
    Q_OBJECT
public:
    explicit TKivButtonEX(QWidget *parent = nullptr)
        : TKivCustomButtonEX(parent)
    {}
    explicit TKivButtonEX(const QString &caption, QWidget *parent = nullptr)
        : TKivCustomButtonEX(parent)
    {
        SetCaption(caption);
    }
};
