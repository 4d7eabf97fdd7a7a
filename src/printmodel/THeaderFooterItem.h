// A header or footer item of the print component: its text, font, band line and alignment,
// and the stored one-line form of an item.
#pragma once

#include <QString>

// A font as the print settings store it: Windows-style height and size tied by the pixels per
// inch, with the character set and pitch kept as numbers.
struct PrintFont
{
    QString Name;
    int Charset = 128; // Shift-JIS
    int Color = 0;     // 0x00BBGGRR
    int Height = 0;    // pixels; negative: character height
    int Pitch = 0;     // 0 default, 1 variable, 2 fixed
    int PixelsPerInch = 96;
    int Style = 0; // 1 bold, 2 italic, 4 underline, 8 strike-out

    int size() const;         // points, from the height
    void setSize(int points); // sets the height from the size

    bool operator==(const PrintFont &) const = default;
};

struct THeaderFooterItem
{
    QString Text;
    PrintFont Font;
    int LineNumber = 1;
    int Alignment = 0; // 0 left, 1 right, 2 centre

    // "text/charset/colour/height/name/pitch/ppi/size/style/line/alignment"
    QString toItemString() const;
    // Malformed or missing numbers read as 0.
    static THeaderFooterItem fromItemString(const QString &itemString);

    bool operator==(const THeaderFooterItem &) const = default;
};

// The default font of the header and footer bands: "ＭＳ ゴシック", -13 pixels, Shift-JIS, black.
PrintFont defaultBandFont();

// Rounds a * b / c to the nearest integer, halves away from zero.
int mulDiv(int a, int b, int c);

// "\" -> "\\", "/" -> "\." and back.
QString escapeItemField(const QString &text);
QString unescapeItemField(const QString &text);
