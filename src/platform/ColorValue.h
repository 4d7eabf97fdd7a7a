// The colour values stored in the settings files and the one decoder that turns them into colours.
#pragma once

#include <QColor>
#include <QPalette>

#include <optional>

// A colour value is a 32-bit integer: 0x00BBGGRR for an RGB colour, 0xFF0000NN for system colour
// NN, clNone for no colour and clDefault for the default colour.
namespace ColorValues {
inline constexpr int clNone = 0x1FFFFFFF;
inline constexpr int clDefault = 0x20000000;
// System colours are numbered 0 to 30.
inline constexpr int systemColorCount = 31;

constexpr int rgb(int r, int g, int b)
{
    return r | (g << 8) | (b << 16);
}
constexpr int systemColor(int index)
{
    return int(0xFF000000u | unsigned(index));
}
constexpr bool isSystemColor(int value)
{
    return (unsigned(value) & 0xFFFFFF00u) == 0xFF000000u;
}
// The RGB value of a colour (its alpha dropped).
int fromQColor(const QColor &color);

// Where the palette keeps system colour `index`; none for a number that names no colour.
struct PaletteEntry
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};
std::optional<PaletteEntry> paletteEntryOf(int index);

// The colour a value stands for in `palette`; `fallback` for no colour, the default colour and
// values that name nothing.
QColor toQColor(int value, const QColor &fallback, const QPalette &palette);
// The same in the application's palette.
QColor toQColor(int value, const QColor &fallback);

// A value whose colour comes from the desktop's palette: a system colour, no colour or the
// default colour (which stand for the palette's own).
constexpr bool followsPalette(int value)
{
    return isSystemColor(value) || value == clNone || value == clDefault;
}

// The contrast of two colours as the accessibility guidelines measure it, 1 to 21.
double contrast(const QColor &a, const QColor &b);
// Text colours below this contrast with their background are hard to read.
inline constexpr double kLeastReadableContrast = 3.0;
// `ink` as drawn on `paper`: itself when it is readable there, else lightened on a dark paper
// (darkened on a light one), its hue kept, until it reads comfortably.
QColor readableOn(const QColor &ink, const QColor &paper);
} // namespace ColorValues
