// Header/footer items and their stored form.
#include "THeaderFooterItem.h"

#include <QStringList>
#include <cstdlib>

// Converts header and footer items to and from the one-line string in which they are stored. The
// fields are joined with "/", so text and font name are escaped on the way out and unescaped after
// the split on the way in. Font height and point size are tied through mulDiv and the pixels per
// inch, and reading an item derives the height from the size again.
int mulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const long long p = (long long)a * b;
    // Adding half the divisor before dividing rounds to nearest, on absolute values so that both
    // signs round alike. For 13 * 72 / 96 this is (1872 + 96) / 192 = 10.
    const long long q = (std::llabs(p) * 2 + std::llabs(c)) / (std::llabs(c) * 2);
    return int(((p < 0) != (c < 0)) ? -q : q);
}

int PrintFont::size() const
{
    return -mulDiv(Height, 72, PixelsPerInch);
}

void PrintFont::setSize(int points)
{
    Height = -mulDiv(points, PixelsPerInch, 72);
}

PrintFont defaultBandFont()
{
    PrintFont f;
    f.Name = QStringLiteral("ＭＳ ゴシック");
    f.Charset = 128;
    f.Color = 0;
    f.Height = -13;
    f.Pitch = 0;
    f.PixelsPerInch = 96;
    f.Style = 0;
    return f;
}

// The result contains no "/", which lets fromItemString split on every slash it finds.
QString escapeItemField(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == '\\')
            out += QStringLiteral("\\\\");
        else if (c == '/')
            out += QStringLiteral("\\.");
        else
            out += c;
    }
    return out;
}

QString unescapeItemField(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Escapes are consumed in pairs from the left, so "\\." gives "\." and not "\/". A lone
        // backslash at the end is kept as it is.
        if (text[i] == '\\' && i + 1 < text.size()) {
            out += text[i + 1] == '\\' ? QChar('\\') : QChar('/');
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

QString THeaderFooterItem::toItemString() const
{
    return QStringList{escapeItemField(Text),
                       QString::number(Font.Charset),
                       QString::number(Font.Color),
                       QString::number(Font.Height),
                       escapeItemField(Font.Name),
                       QString::number(Font.Pitch),
                       QString::number(Font.PixelsPerInch),
                       QString::number(Font.size()),
                       QString::number(Font.Style),
                       QString::number(LineNumber),
                       QString::number(Alignment)}
        .join('/');
}

THeaderFooterItem THeaderFooterItem::fromItemString(const QString &itemString)
{
    const QStringList f = itemString.split('/');
    auto field = [&](int i) { return i < f.size() ? f[i] : QString(); };
    auto number = [&](int i) {
        bool ok = false;
        const int v = field(i).trimmed().toInt(&ok);
        return ok ? v : 0;
    };
    THeaderFooterItem item;
    item.Text = unescapeItemField(field(0));
    // Keeps the character set within one byte, 0 to 255.
    item.Font.Charset = number(1) & 0xFF;
    item.Font.Color = number(2);
    item.Font.Height = number(3);
    item.Font.Name = unescapeItemField(field(4));
    item.Font.Pitch = number(5);
    // Must be set before setSize, which uses it: size 10 at 96 pixels per inch gives 10 * 96 / 72,
    // rounded to 13, and so a height of -13.
    item.Font.PixelsPerInch = number(6);
    // The size sets the height again from the size and the pixels per inch.
    item.Font.setSize(number(7));
    item.Font.Style = number(8);
    item.LineNumber = number(9);
    item.Alignment = number(10);
    return item;
}
