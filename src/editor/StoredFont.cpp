// Fonts of the editor's properties.
#include "StoredFont.h"

#include "HighlighterAttribute.h"

#include <cmath>
#include <cstdlib>

// Converts the stored pixel height to and from points at 96 dots per inch, and builds the QFont
// from the points and style bits.
int StoredFont::Size() const
{
    return int(std::lround(std::abs(Height) * 72.0 / 96.0));
}

void StoredFont::SetSize(int Points)
{
    // Negative marks a character height: 10 points give 13.33, stored as -13.
    Height = -int(std::lround(Points * 96.0 / 72.0));
}

double StoredFont::PointSizeF() const
{
    const double points = std::abs(Height) * 72.0 / 96.0;
    // QFont needs a size above zero, so height 0 gives 10.
    return points > 0 ? points : 10.0;
}

QFont StoredFont::toQFont() const
{
    QFont f(Name);
    f.setPointSizeF(PointSizeF());
    f.setBold(Style & fsBold);
    f.setItalic(Style & fsItalic);
    f.setUnderline(Style & fsUnderline);
    f.setStrikeOut(Style & fsStrikeOut);
    f.setStyleHint(QFont::TypeWriter);
    return f;
}
