// The editor's gutter: the band left of the text with line numbers and bookmarks, its look
// (colour or gradient, border, offsets, fonts) and its width rules. The editor asks it for its
// width and has it paint the rows that are on screen.
#pragma once

#include "TSynFont.h"

#include <QList>
#include <QObject>

class QPainter;

enum TSynGutterBorderStyle { gbsNone = 0, gbsMiddle = 1, gbsRight = 2 };

class TSynGutter : public QObject
{
    Q_OBJECT
public:
    explicit TSynGutter(QObject *parent = nullptr);

    // One row of the text area beside the gutter: a display line.
    struct Row
    {
        int top = 0;
        int height = 0;
        int baseline = 0;
        int line = 0;      // 1-based document line, 0 on the wrapped rows of a long line
        int bookmark = -1; // 0-9, or -1
    };

    // Copies the gutter's own properties; the border, the gradient colours and steps, the
    // cursor and the gradient switch stay (callers copy those one by one where they want them).
    void Assign(const TSynGutter &Source);

    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool Value) { set(m_autoSize, Value); }
    int BorderColor() const { return m_borderColor; }
    void SetBorderColor(int Value) { set(m_borderColor, Value); }
    int BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(int Value) { set(m_borderStyle, qBound(0, Value, 2)); }
    int Color() const { return m_color; }
    void SetColor(int Value) { set(m_color, Value); }
    int Cursor() const { return m_cursor; }
    void SetCursor(int Value) { set(m_cursor, Value); }
    int DigitCount() const { return m_digitCount; }
    void SetDigitCount(int Value) { set(m_digitCount, qBound(1, Value, 12)); }
    const TSynFont &Font() const { return m_font; }
    void SetFont(const TSynFont &Value);
    bool Gradient() const { return m_gradient; }
    void SetGradient(bool Value) { set(m_gradient, Value); }
    int GradientEndColor() const { return m_gradientEndColor; }
    void SetGradientEndColor(int Value) { set(m_gradientEndColor, Value); }
    int GradientStartColor() const { return m_gradientStartColor; }
    void SetGradientStartColor(int Value) { set(m_gradientStartColor, Value); }
    int GradientSteps() const { return m_gradientSteps; }
    void SetGradientSteps(int Value) { set(m_gradientSteps, qBound(2, Value, 256)); }
    bool LeadingZeros() const { return m_leadingZeros; }
    void SetLeadingZeros(bool Value) { set(m_leadingZeros, Value); }
    int LeftOffset() const { return m_leftOffset; }
    void SetLeftOffset(int Value) { set(m_leftOffset, qMax(0, Value)); }
    int LineNumberStart() const { return m_lineNumberStart; }
    void SetLineNumberStart(int Value) { set(m_lineNumberStart, Value); }
    int RightOffset() const { return m_rightOffset; }
    void SetRightOffset(int Value) { set(m_rightOffset, qMax(0, Value)); }
    bool ShowLineNumbers() const { return m_showLineNumbers; }
    void SetShowLineNumbers(bool Value) { set(m_showLineNumbers, Value); }
    bool UseFontStyle() const { return m_useFontStyle; }
    void SetUseFontStyle(bool Value) { set(m_useFontStyle, Value); }
    bool Visible() const { return m_visible; }
    void SetVisible(bool Value) { set(m_visible, Value); }
    int Width() const { return m_width; }
    void SetWidth(int Value) { set(m_width, qMax(0, Value)); }
    bool ZeroStart() const { return m_zeroStart; }
    void SetZeroStart(bool Value) { set(m_zeroStart, Value); }

    // The font the numbers are drawn in: the gutter's own with UseFontStyle, else the text font.
    const TSynFont &NumberFont(const TSynFont &TextFont) const;
    // Digits shown for a document of that many lines: DigitCount, or more with AutoSize.
    int DigitsFor(int LineCount) const;
    // The number shown for a document line (1-based), padded to the digits.
    QString FormatLineNumber(int Line, int LineCount) const;
    // Pixels: 0 when hidden; with line numbers, room for the digits between the offsets (at least
    // Width unless AutoSize fits it to the digits); without them, Width.
    int RealGutterWidth(int LineCount, const TSynFont &TextFont) const;

    // Paints the gutter, `width` pixels wide, over `height` pixels and the given rows.
    void Paint(QPainter &Painter, int GutterWidth, int Height, const QList<Row> &Rows,
               int LineCount, const TSynFont &TextFont) const;

    bool operator==(const TSynGutter &Other) const;

signals:
    void changed();

private:
    template <typename T> void set(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        emit changed();
    }

    bool m_autoSize = false;
    int m_borderColor = int(0xFF000005);
    int m_borderStyle = gbsMiddle;
    int m_color = int(0xFF00000F);
    int m_cursor = 0;
    int m_digitCount = 4;
    TSynFont m_font;
    bool m_gradient = false;
    int m_gradientEndColor = int(0xFF00000F);
    int m_gradientStartColor = int(0xFF000005);
    int m_gradientSteps = 48;
    bool m_leadingZeros = false;
    int m_leftOffset = 16;
    int m_lineNumberStart = 1;
    int m_rightOffset = 2;
    bool m_showLineNumbers = false;
    bool m_useFontStyle = true;
    bool m_visible = true;
    int m_width = 30;
    bool m_zeroStart = false;
};
