// The editor's gutter.
#include "EditorGutter.h"

#include "HighlighterAttribute.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

// Works out the numbers, width and look of the band beside the text, and paints it. Every setter
// ends in setProperties, which keeps one normalized value and signals changed() only for a real
// difference. Numbering, digit counts, width and painting are const and read that value, taking
// the line count and text font from the caller. Width and painting must agree on offsets and
// digits, so the gutterWidth given to paint should come from realGutterWidth for the same line
// count and font.
EditorGutter::EditorGutter(QObject *parent)
    : QObject(parent)
{}

void EditorGutter::setProperties(const GutterProperties &Value)
{
    // Normalized before the comparison, so a value that is merely clamped back to the present one
    // emits nothing.
    GutterProperties p = Value;
    p.normalize();
    if (p == m_p)
        return;
    m_p = p;
    emit changed();
}

// Unlike setProperties, this emits changed() even when nothing differs.
void EditorGutter::Assign(const EditorGutter &Source)
{
    GutterProperties p = Source.m_p;
    p.borderColor = m_p.borderColor;
    p.borderStyle = m_p.borderStyle;
    p.cursor = m_p.cursor;
    p.gradient = m_p.gradient;
    p.gradientEndColor = m_p.gradientEndColor;
    p.gradientStartColor = m_p.gradientStartColor;
    p.gradientSteps = m_p.gradientSteps;
    m_p = p;
    emit changed();
}

// Returns a reference to either the member or the argument, so TextFont must outlive the result.
const StoredFont &EditorGutter::numberFont(const StoredFont &TextFont) const
{
    return m_p.useFontStyle ? m_p.font : TextFont;
}

namespace {

qint64 shownNumber(qint64 line, bool zeroStart, int start)
{
    return zeroStart ? line - 1 : line + start - 1;
}

// A minus sign counts as a digit, since it takes room too.
int digitsOf(qint64 n)
{
    return int(QString::number(n).size());
}

} // namespace

int EditorGutter::digitsFor(int LineCount) const
{
    if (!m_p.autoSize)
        return m_p.digitCount;
    const qint64 first = shownNumber(1, m_p.zeroStart, m_p.lineNumberStart);
    const qint64 last = shownNumber(qMax(1, LineCount), m_p.zeroStart, m_p.lineNumberStart);
    // Both ends are measured because a negative start can make the first number the longest: start
    // -100 over 101 lines runs from -100 (4) to 0 (1).
    return qMax(m_p.digitCount, qMax(digitsOf(first), digitsOf(last)));
}

int EditorGutter::widthDigitsFor(int LineCount) const
{
    const qint64 first = shownNumber(1, m_p.zeroStart, m_p.lineNumberStart);
    const qint64 last = shownNumber(qMax(1, LineCount), m_p.zeroStart, m_p.lineNumberStart);
    // With a fixed DigitCount of 4, 12345 lines still get room for 5.
    return qMax(digitsFor(LineCount), qMax(digitsOf(first), digitsOf(last)));
}

QString EditorGutter::FormatLineNumber(int Line, int LineCount) const
{
    const qint64 n = shownNumber(Line, m_p.zeroStart, m_p.lineNumberStart);
    const int digits = digitsFor(LineCount);
    // Negative numbers are padded with blanks, as zeros would land before the minus sign.
    if (m_p.leadingZeros && n >= 0)
        return QString::number(n).rightJustified(digits, QLatin1Char('0'));
    return QString::number(n).rightJustified(digits, QLatin1Char(' '));
}

int EditorGutter::realGutterWidth(int LineCount, const StoredFont &TextFont) const
{
    if (!m_p.visible)
        return 0;
    if (!m_p.showLineNumbers)
        return m_p.width;
    const QFontMetrics fm(numberFont(TextFont).toQFont());
    // The last 2 pixels are the border columns, which paint also subtracts.
    const int needed = m_p.leftOffset + m_p.rightOffset
                       + widthDigitsFor(LineCount) * fm.horizontalAdvance(QLatin1Char('0')) + 2;
    return m_p.autoSize ? needed : qMax(m_p.width, needed);
}

namespace {

QColor colorOf(int value, QPalette::ColorRole fallback)
{
    return ColorValues::toQColor(value, QGuiApplication::palette().color(fallback));
}

// A bookmark: a small numbered tab at the left of its row.
void paintBookmark(QPainter &p, const EditorGutter::Row &row)
{
    // A 16 pixel row gives size 13, a box 11 wide and 13 high. Rows under 8 pixels get a tab that
    // overhangs them.
    const int size = qMax(8, qMin(row.height - 2, 13));
    const QRect box(2, row.top + (row.height - size) / 2, size - 2, size);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setBrush(QColor(0x3A, 0x6E, 0xD8));
    // The outline pen adds a pixel right and below, hence the smaller rectangle.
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

void EditorGutter::paint(QPainter &Painter, int gutterWidth, int Height, const QList<Row> &Rows,
                         int LineCount, const StoredFont &TextFont) const
{
    if (gutterWidth <= 0)
        return;
    QPainter &p = Painter;
    p.save();
    p.setClipRect(0, 0, gutterWidth, Height);
    if (m_p.gradient) {
        // Bands from left to right, start colour to end colour.
        const QColor a = colorOf(m_p.gradientStartColor, QPalette::Base);
        const QColor b = colorOf(m_p.gradientEndColor, QPalette::Button);
        // At least two, because mix divides by steps - 1.
        const int steps = qMax(2, m_p.gradientSteps);
        for (int i = 0; i < steps; ++i) {
            const int x0 = gutterWidth * i / steps;
            const int x1 = gutterWidth * (i + 1) / steps;
            // More steps than pixels leave some bands empty.
            if (x1 <= x0)
                continue;
            // From 0 to 255 in 4 steps: 0, 85, 170, 255.
            auto mix = [&](int ca, int cb) { return ca + (cb - ca) * i / (steps - 1); };
            p.fillRect(
                QRect(x0, 0, x1 - x0, Height),
                QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue())));
        }
    } else {
        p.fillRect(QRect(0, 0, gutterWidth, Height), colorOf(m_p.color, QPalette::Button));
    }

    if (m_p.showLineNumbers) {
        const StoredFont &font = numberFont(TextFont);
        p.setFont(font.toQFont());
        p.setPen(colorOf(font.Color, QPalette::Text));
        const QFontMetrics fm(p.font());
        const int right = gutterWidth - m_p.rightOffset - 2;
        for (const Row &row : Rows) {
            if (row.line <= 0)
                continue;
            // Right-aligned without the padding blanks, which a struck-out font would draw.
            const QString text = FormatLineNumber(row.line, LineCount).trimmed();
            p.drawText(right - fm.horizontalAdvance(text), row.baseline, text);
        }
    }
    // Drawn after the numbers, so a tab covers any digits beneath it.
    for (const Row &row : Rows)
        if (row.bookmark >= 0)
            paintBookmark(p, row);

    if (m_p.borderStyle != gbsNone && gutterWidth >= 2) {
        p.setPen(colorOf(m_p.borderColor, QPalette::Base));
        if (m_p.borderStyle == gbsMiddle) {
            p.drawLine(gutterWidth - 2, 0, gutterWidth - 2, Height);
            // The middle style puts its line one pixel in and repaints the last column in the
            // gutter colour.
            p.setPen(colorOf(m_p.color, QPalette::Button));
        }
        p.drawLine(gutterWidth - 1, 0, gutterWidth - 1, Height);
    }
    p.restore();
}
