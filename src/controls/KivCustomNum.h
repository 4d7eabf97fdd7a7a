// The common ground of the numeric entry fields: a right-aligned number typed digit by digit
// (calculator style), with bounds, digit grouping, decimals and its own keyboard rules.
#pragma once

#include "CaretBlink.h"
#include "KivFieldFrame.h"

#include <QWidget>

enum class TVartAlign { taTopV, taCenterV, taBottomV };

class TKivCustomNum : public QWidget
{
    Q_OBJECT
public:
    // The number, clamped to the bounds; when it clamps, the field shows the bound from then on.
    double Value();
    // Shows `value` (rounded to the decimals) and fires OnChange when it differs from the number
    // shown; a value that has more integer digits than IntLen, or is no number, is ignored.
    void SetValue(double value);
    // The integer part of Value.
    int IntValue();
    // The number as typed: sign, digits and point, without grouping ("-1234.5").
    QString Text() const;
    // The number as drawn (grouped, padded).
    QString DisplayText() const;

    // Bounds; 0 means no bound (see hasMinBound). MaxValue is taken only when it is 0 or
    // greater than MinValue.
    int MinValue() const { return m_min; }
    virtual void SetMinValue(int value);
    int MaxValue() const { return m_max; }
    virtual void SetMaxValue(int value);
    // Most digits of the integer part.
    int IntLen() const { return m_intLen; }
    void SetIntLen(int digits);
    // Digit grouping in the display [true].
    bool Comma() const { return m_comma; }
    void SetComma(bool on);
    // The integer part is padded with zeros to IntLen digits in the display [false].
    bool ZeroFixed() const { return m_zeroFixed; }
    void SetZeroFixed(bool on);
    TVartAlign VertAlign() const { return m_vertAlign; }
    void SetVertAlign(TVartAlign align);
    // The whole number is selected on entry and typing then replaces it [true].
    bool AutoSelect() const { return m_autoSelect; }
    void SetAutoSelect(bool on) { m_autoSelect = on; }
    bool EnterMove() const { return m_enterMove; }
    void SetEnterMove(bool on) { m_enterMove = on; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);
    bool HideSelection() const { return m_hideSelection; }
    void SetHideSelection(bool hide);
    FrameBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(FrameBorderStyle style);

    // The whole number is selected.
    bool IsAllSelected() const { return m_allSelected; }
    void SelectAll();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The number changed by typing, by the arrows, or by SetValue.
    void OnChange();

protected:
    explicit TKivCustomNum(QWidget *parent);

    int DecimalLen() const { return m_decimalLen; }
    void SetDecimalLen(int digits);
    bool DeciDispZero() const { return m_deciDispZero; }
    void SetDeciDispZero(bool on);

    // Whether a bound is in force: by default only a non-zero one.
    virtual bool hasMinBound() const { return m_min != 0; }
    virtual bool hasMaxBound() const { return m_max != 0; }
    // Width kept free at the right edge inside the frame (the spin arrows).
    virtual int rightReserve() const { return 0; }
    // Up and Down keys; true when handled.
    virtual bool stepKey(int) { return false; }
    // The frame changed width.
    virtual void borderChanged() {}

    // The typed number without clamping.
    double typedValue() const;
    // Runs an edit and fires OnChange when the number changed.
    template <typename Edit> void editNumber(Edit edit);

    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool setFromValue(double value);
    void setZero();
    void typeDigit(QChar digit);
    void typePoint();
    void toggleSign();
    void removeLast();
    void normalise();
    void restartBlink() { m_blink.restart(hasFocus()); }

    bool m_negative = false;
    QString m_int = QStringLiteral("0");
    bool m_point = false;
    QString m_dec;
    bool m_allSelected = false;

    int m_min = 0;
    int m_max = 0;
    int m_intLen = 9;
    int m_decimalLen = 0;
    bool m_deciDispZero = false;
    bool m_comma = true;
    bool m_zeroFixed = false;
    TVartAlign m_vertAlign = TVartAlign::taCenterV;
    bool m_autoSelect = true;
    bool m_enterMove = true;
    bool m_readOnly = false;
    bool m_hideSelection = true;
    FrameBorderStyle m_borderStyle = FrameBorderStyle::bsSingle;

    CaretBlink m_blink;
};

template <typename Edit> void TKivCustomNum::editNumber(Edit edit)
{
    const double before = typedValue();
    edit();
    update();
    if (typedValue() != before)
        emit OnChange();
}
