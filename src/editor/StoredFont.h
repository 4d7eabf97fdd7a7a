// A font as the editor's properties keep it: name, height in pixels, character set, colour value
// and style bits, the way settings written on Windows describe fonts.
#pragma once

#include "ColorValue.h"
#include "FontStyle.h"

#include <QFont>
#include <QString>

// Character sets that settings name.
enum FontCharset { ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SHIFTJIS_CHARSET = 128 };

struct StoredFont
{
    QString Name = QStringLiteral("Courier New");
    // Negative: the character height in pixels at 96 dots per inch (so -13 is 10 points);
    // positive: the cell height.
    int Height = -13;
    int Charset = SHIFTJIS_CHARSET;
    int Color = int(0xFF000008); // window text
    int Style = 0;               // FontStyle bits

    // Points, rounded, at 96 dots per inch.
    int Size() const;
    void SetSize(int Points);
    double PointSizeF() const;

    // The font to draw with; strike-out is left to the caller (the editor draws it itself).
    QFont toQFont() const;

    bool operator==(const StoredFont &) const = default;
};
