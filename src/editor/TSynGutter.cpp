// The editor's gutter.
#include "TSynGutter.h"

#include "KivHighlighterAttribute.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

// Works out how wide the editor's gutter must be and draws it: background, line numbers, bookmarks
// and border, in that order. One numbering rule feeds both the width calculation and the painted
// text, so the digits fit the room reserved for them. The width is computed first from the line
// count and text font, then handed back to the painting code with the visible rows. Changes are
// announced through the changed signal; measuring and painting leave the settings alone.
TSynGutter::TSynGutter(QObject *parent) : QObject(parent)
{
    m_font.Name = QStringLiteral("ＭＳ ゴシック");
    m_font.SetSize(10);
}

// Emits changed even when nothing differs. Since the border, gradient and cursor are not copied,
// the two gutters can still compare unequal afterwards.
void TSynGutter::Assign(const TSynGutter &Source)
{
    m_font = Source.m_font;
    m_useFontStyle = Source.m_useFontStyle;
    m_color = Source.m_color;
    m_visible = Source.m_visible;
    m_width = Source.m_width;
    m_showLineNumbers = Source.m_showLineNumbers;
    m_leadingZeros = Source.m_leadingZeros;
    m_zeroStart = Source.m_zeroStart;
    m_leftOffset = Source.m_leftOffset;
    m_rightOffset = Source.m_rightOffset;
    m_autoSize = Source.m_autoSize;
    m_digitCount = Source.m_digitCount;
    m_lineNumberStart = Source.m_lineNumberStart;
    emit changed();
}

void TSynGutter::SetFont(const TSynFont &Value)
{
    if (m_font == Value)
        return;
    m_font = Value;
    emit changed();
}

// Returns a reference to either the member or the caller's argument, so TextFont must outlive the
// use of the result.
const TSynFont &TSynGutter::NumberFont(const TSynFont &TextFont) const
{
    return m_useFontStyle ? m_font : TextFont;
}

namespace {

qint64 shownNumber(qint64 line, bool zeroStart, int start)
{
    return zeroStart ? line - 1 : line + start - 1;
}

// Counts characters, so a minus sign takes a place too: -5 needs two.
int digitsOf(qint64 n) { return int(QString::number(n).size()); }

} // namespace

int TSynGutter::DigitsFor(int LineCount) const
{
    if (!m_autoSize)
        return m_digitCount;
    // Both ends are measured because a negative start can make the first number the longer one:
    // from -100 with 50 lines, the first is -100 (four places) and the last -51 (three). An empty
    // document counts as one line.
    const qint64 first = shownNumber(1, m_zeroStart, m_lineNumberStart);
    const qint64 last = shownNumber(qMax(1, LineCount), m_zeroStart, m_lineNumberStart);
    return qMax(m_digitCount, qMax(digitsOf(first), digitsOf(last)));
}

QString TSynGutter::FormatLineNumber(int Line, int LineCount) const
{
    const qint64 n = shownNumber(Line, m_zeroStart, m_lineNumberStart);
    const int digits = DigitsFor(LineCount);
    // Negative numbers get blanks instead, as zeros would land before the minus sign. A number
    // longer than the digit count is not cut.
    if (m_leadingZeros && n >= 0)
        return QString::number(n).rightJustified(digits, QLatin1Char('0'));
    return QString::number(n).rightJustified(digits, QLatin1Char(' '));
}

int TSynGutter::RealGutterWidth(int LineCount, const TSynFont &TextFont) const
{
    if (!m_visible)
        return 0;
    if (!m_showLineNumbers)
        return m_width;
    const QFontMetrics fm(NumberFont(TextFont).toQFont());
    // With offsets 16 and 2, four digits and a zero 7 pixels wide, this gives 16 + 2 + 28 + 2 =
    // 48. The last 2 pixels are the columns the border is drawn in, and Paint subtracts the same 2
    // when aligning numbers.
    const int needed = m_leftOffset + m_rightOffset + DigitsFor(LineCount) * fm.horizontalAdvance(QLatin1Char('0')) + 2;
    return m_autoSize ? needed : qMax(m_width, needed);
}

namespace {

QColor colorOf(int value, QPalette::ColorRole fallback)
{
    return KivColors::toQColor(value, QGuiApplication::palette().color(fallback));
}

// A bookmark: a small numbered tab at the left of its row.
void paintBookmark(QPainter &p, const TSynGutter::Row &row)
{
    // The tab stays between 8 and 13 pixels high: a 20-pixel row gives 13, placed 3 pixels below
    // the row's top.
    const int size = qMax(8, qMin(row.height - 2, 13));
    const QRect box(2, row.top + (row.height - size) / 2, size - 2, size);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setBrush(QColor(0x3A, 0x6E, 0xD8));
    // A one-pixel outline extends one pixel beyond its rectangle at the right and bottom, hence
    // the shrinking.
    p.drawRect(box.adjusted(0, 0, -1, -1));
    QFont f = p.font();
    f.setPixelSize(qMax(6, size - 3));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, QString::number(row.bookmark));
    p.restore();
}

} // namespace

void TSynGutter::Paint(QPainter &Painter, int GutterWidth, int Height, const QList<Row> &Rows,
                       int LineCount, const TSynFont &TextFont) const
{
    if (GutterWidth <= 0)
        return;
    QPainter &p = Painter;
    p.save();
    p.setClipRect(0, 0, GutterWidth, Height);
    if (m_gradient) {
        // Bands from left to right, start colour to end colour.
        const QColor a = colorOf(m_gradientStartColor, QPalette::Base);
        const QColor b = colorOf(m_gradientEndColor, QPalette::Button);
        const int steps = qMax(2, m_gradientSteps);
        for (int i = 0; i < steps; ++i) {
            // Each band starts where the previous one ended, so rounding leaves no gaps. With more
            // steps than pixels some bands are empty and skipped: at width 30 and 48 steps, band 0
            // runs from 0 to 0.
            const int x0 = GutterWidth * i / steps;
            const int x1 = GutterWidth * (i + 1) / steps;
            if (x1 <= x0)
                continue;
            // Dividing by steps - 1 makes the last band exactly the end colour; the minimum of two
            // steps prevents division by zero.
            auto mix = [&](int ca, int cb) { return ca + (cb - ca) * i / (steps - 1); };
            p.fillRect(QRect(x0, 0, x1 - x0, Height),
                       QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue())));
        }
    } else {
        p.fillRect(QRect(0, 0, GutterWidth, Height), colorOf(m_color, QPalette::Button));
    }

    if (m_showLineNumbers) {
        const TSynFont &font = NumberFont(TextFont);
        p.setFont(font.toQFont());
        p.setPen(colorOf(font.Color, QPalette::Text));
        const QFontMetrics fm(p.font());
        const int right = GutterWidth - m_rightOffset - 2;
        for (const Row &row : Rows) {
            if (row.line <= 0)
                continue;
            // Right-aligned without the padding blanks, which a struck-out font would draw.
            const QString text = FormatLineNumber(row.line, LineCount).trimmed();
            p.drawText(right - fm.horizontalAdvance(text), row.baseline, text);
        }
    }
    // Drawn after the numbers, so a tab covers any digits it overlaps, and drawn even when line
    // numbers are off.
    for (const Row &row : Rows)
        if (row.bookmark >= 0)
            paintBookmark(p, row);

    if (m_borderStyle != gbsNone && GutterWidth >= 2) {
        p.setPen(colorOf(m_borderColor, QPalette::Base));
        // The middle style puts the border colour one column in and the gutter colour in the last
        // column; the right style puts the border colour in the last column itself.
        if (m_borderStyle == gbsMiddle) {
            p.drawLine(GutterWidth - 2, 0, GutterWidth - 2, Height);
            p.setPen(colorOf(m_color, QPalette::Button));
        }
        p.drawLine(GutterWidth - 1, 0, GutterWidth - 1, Height);
    }
    p.restore();
}

bool TSynGutter::operator==(const TSynGutter &o) const
{
    return m_autoSize == o.m_autoSize && m_borderColor == o.m_borderColor
           && m_borderStyle == o.m_borderStyle && m_color == o.m_color && m_cursor == o.m_cursor
           && m_digitCount == o.m_digitCount && m_font == o.m_font && m_gradient == o.m_gradient
           && m_gradientEndColor == o.m_gradientEndColor
           && m_gradientStartColor == o.m_gradientStartColor
           && m_gradientSteps == o.m_gradientSteps && m_leadingZeros == o.m_leadingZeros
           && m_leftOffset == o.m_leftOffset && m_lineNumberStart == o.m_lineNumberStart
           && m_rightOffset == o.m_rightOffset && m_showLineNumbers == o.m_showLineNumbers
           && m_useFontStyle == o.m_useFontStyle && m_visible == o.m_visible
           && m_width == o.m_width && m_zeroStart == o.m_zeroStart;
}
