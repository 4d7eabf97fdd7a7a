// The editor's gutter: the band left of the text with line numbers and bookmarks, its look
// (colour or gradient, border, offsets, fonts) and its width rules. The editor asks it for its
// width and has it paint the rows that are on screen.
#pragma once

#include "GutterProperties.h"

#include <QList>
#include <QObject>

class QPainter;

class EditorGutter : public QObject
{
    Q_OBJECT
public:
    explicit EditorGutter(QObject *parent = nullptr);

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
    void Assign(const EditorGutter &Source);

    // All of the gutter's properties at once; values out of range are brought into it.
    const GutterProperties &properties() const { return m_p; }
    void setProperties(const GutterProperties &Value);

    bool AutoSize() const { return m_p.autoSize; }
    void SetAutoSize(bool Value) { set(&GutterProperties::autoSize, Value); }
    int BorderColor() const { return m_p.borderColor; }
    void SetBorderColor(int Value) { set(&GutterProperties::borderColor, Value); }
    int BorderStyle() const { return m_p.borderStyle; }
    void SetBorderStyle(int Value) { set(&GutterProperties::borderStyle, Value); }
    int Color() const { return m_p.color; }
    void SetColor(int Value) { set(&GutterProperties::color, Value); }
    int Cursor() const { return m_p.cursor; }
    void SetCursor(int Value) { set(&GutterProperties::cursor, Value); }
    int DigitCount() const { return m_p.digitCount; }
    void SetDigitCount(int Value) { set(&GutterProperties::digitCount, Value); }
    const StoredFont &Font() const { return m_p.font; }
    void SetFont(const StoredFont &Value) { set(&GutterProperties::font, Value); }
    bool Gradient() const { return m_p.gradient; }
    void SetGradient(bool Value) { set(&GutterProperties::gradient, Value); }
    int GradientEndColor() const { return m_p.gradientEndColor; }
    void SetGradientEndColor(int Value) { set(&GutterProperties::gradientEndColor, Value); }
    int GradientStartColor() const { return m_p.gradientStartColor; }
    void SetGradientStartColor(int Value) { set(&GutterProperties::gradientStartColor, Value); }
    int GradientSteps() const { return m_p.gradientSteps; }
    void SetGradientSteps(int Value) { set(&GutterProperties::gradientSteps, Value); }
    bool LeadingZeros() const { return m_p.leadingZeros; }
    void SetLeadingZeros(bool Value) { set(&GutterProperties::leadingZeros, Value); }
    int LeftOffset() const { return m_p.leftOffset; }
    void SetLeftOffset(int Value) { set(&GutterProperties::leftOffset, Value); }
    int LineNumberStart() const { return m_p.lineNumberStart; }
    void SetLineNumberStart(int Value) { set(&GutterProperties::lineNumberStart, Value); }
    int RightOffset() const { return m_p.rightOffset; }
    void SetRightOffset(int Value) { set(&GutterProperties::rightOffset, Value); }
    bool ShowLineNumbers() const { return m_p.showLineNumbers; }
    void SetShowLineNumbers(bool Value) { set(&GutterProperties::showLineNumbers, Value); }
    bool UseFontStyle() const { return m_p.useFontStyle; }
    void SetUseFontStyle(bool Value) { set(&GutterProperties::useFontStyle, Value); }
    bool Visible() const { return m_p.visible; }
    void SetVisible(bool Value) { set(&GutterProperties::visible, Value); }
    int Width() const { return m_p.width; }
    void SetWidth(int Value) { set(&GutterProperties::width, Value); }
    bool ZeroStart() const { return m_p.zeroStart; }
    void SetZeroStart(bool Value) { set(&GutterProperties::zeroStart, Value); }

    // The font the numbers are drawn in: the gutter's own with UseFontStyle, else the text font.
    const StoredFont &numberFont(const StoredFont &TextFont) const;
    // Digits shown for a document of that many lines: DigitCount, or more with AutoSize.
    int digitsFor(int LineCount) const;
    // The digits the gutter makes room for: those of the widest number it shows, which a gutter
    // of fixed digits also gets, so that no number is cut.
    int widthDigitsFor(int LineCount) const;
    // The number shown for a document line (1-based), padded to the digits.
    QString FormatLineNumber(int Line, int LineCount) const;
    // Pixels: 0 when hidden; with line numbers, room for the digits between the offsets (at least
    // Width unless AutoSize fits it to the digits); without them, Width.
    int realGutterWidth(int LineCount, const StoredFont &TextFont) const;

    // Paints the gutter, `width` pixels wide, over `height` pixels and the given rows.
    void paint(QPainter &Painter, int gutterWidth, int Height, const QList<Row> &Rows,
               int LineCount, const StoredFont &TextFont) const;

    bool operator==(const EditorGutter &Other) const { return m_p == Other.m_p; }

signals:
    void changed();

private:
    template <typename T> void set(T GutterProperties::*Field, const T &Value)
    {
        GutterProperties p = m_p;
        p.*Field = Value;
        setProperties(p);
    }

    GutterProperties m_p;
};
