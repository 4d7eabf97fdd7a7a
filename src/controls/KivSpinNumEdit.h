// The integer field with up/down arrows at its right edge.
#pragma once

#include "KivBoundUpDown.h"
#include "KivCustomNum.h"

class TKivSpinNumEdit : public TKivCustomNum
{
    Q_OBJECT
public:
    explicit TKivSpinNumEdit(QWidget *parent = nullptr);

    TBoundUpDown *UpDown() const { return m_upDown; }

    // Bounds start at -32768 and 32767; values beyond those are refused. Unlike the plain number
    // field, 0 is a bound like any other here: the arrows need a range.
    void SetMinValue(int value) override;
    void SetMaxValue(int value) override;

    // Steps the number by `delta` within the bounds; fires OnChange when it changed.
    void Step(int delta);

protected:
    bool hasMinBound() const override { return true; }
    bool hasMaxBound() const override { return true; }
    int rightReserve() const override;
    bool stepKey(int key) override;
    void borderChanged() override { placeUpDown(); }
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void placeUpDown();

    TBoundUpDown *m_upDown;
};
