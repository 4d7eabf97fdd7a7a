// The one decoder of stored colour values.
#include "ColorValue.h"

#include <QGuiApplication>

#include <cmath>

namespace ColorValues {

int fromQColor(const QColor &color)
{
    return rgb(color.red(), color.green(), color.blue());
}

std::optional<PaletteEntry> paletteEntryOf(int index)
{
    constexpr QPalette::ColorGroup active = QPalette::Active;
    constexpr QPalette::ColorGroup inactive = QPalette::Inactive;
    switch (index) {
    case 0: return PaletteEntry{active, QPalette::Midlight};           // scroll bar
    case 1: return PaletteEntry{active, QPalette::Dark};               // desktop
    case 2: return PaletteEntry{active, QPalette::Highlight};          // active caption
    case 3: return PaletteEntry{inactive, QPalette::Highlight};        // inactive caption
    case 4: return PaletteEntry{active, QPalette::Window};             // menu
    case 5: return PaletteEntry{active, QPalette::Base};               // window
    case 6: return PaletteEntry{active, QPalette::Shadow};             // window frame
    case 7: return PaletteEntry{active, QPalette::WindowText};         // menu text
    case 8: return PaletteEntry{active, QPalette::Text};               // window text
    case 9: return PaletteEntry{active, QPalette::HighlightedText};    // caption text
    case 10: return PaletteEntry{active, QPalette::Button};            // active border
    case 11: return PaletteEntry{inactive, QPalette::Button};          // inactive border
    case 12: return PaletteEntry{active, QPalette::Dark};              // application workspace
    case 13: return PaletteEntry{active, QPalette::Highlight};         // highlight
    case 14: return PaletteEntry{active, QPalette::HighlightedText};   // highlighted text
    case 15: return PaletteEntry{active, QPalette::Button};            // button face
    case 16: return PaletteEntry{active, QPalette::Dark};              // button shadow
    case 17: return PaletteEntry{QPalette::Disabled, QPalette::Text};  // grey text
    case 18: return PaletteEntry{active, QPalette::ButtonText};        // button text
    case 19: return PaletteEntry{inactive, QPalette::HighlightedText}; // inactive caption text
    case 20: return PaletteEntry{active, QPalette::Light};             // button highlight
    case 21: return PaletteEntry{active, QPalette::Shadow};            // dark shadow
    case 22: return PaletteEntry{active, QPalette::Midlight};          // light
    case 23: return PaletteEntry{active, QPalette::ToolTipText};       // tip text
    case 24: return PaletteEntry{active, QPalette::ToolTipBase};       // tip background
    case 26: return PaletteEntry{active, QPalette::Link};              // hot-tracked item
    case 27: return PaletteEntry{active, QPalette::Highlight};         // caption gradient
    case 28: return PaletteEntry{inactive, QPalette::Highlight};       // inactive caption gradient
    case 29: return PaletteEntry{active, QPalette::Highlight};         // menu highlight
    case 30: return PaletteEntry{active, QPalette::Window};            // menu bar
    default: return std::nullopt; // 25 has never named a colour
    }
}

QColor toQColor(int value, const QColor &fallback, const QPalette &palette)
{
    if (value == clNone || value == clDefault)
        return fallback;
    const quint32 v = quint32(value);
    if (isSystemColor(value)) {
        const std::optional<PaletteEntry> entry = paletteEntryOf(int(v & 0xFF));
        return entry ? palette.color(entry->group, entry->role) : fallback;
    }
    if (v & 0xFF000000u)
        return fallback; // no other kind of colour value is known
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

QColor toQColor(int value, const QColor &fallback)
{
    return toQColor(value, fallback, QGuiApplication::palette());
}

namespace {
double luminance(const QColor &c)
{
    auto channel
        = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
// What an ink that has to be changed is brought to: the contrast of comfortable reading, or as
// near as the paper allows.
constexpr double kComfortableContrast = 7.0;
} // namespace

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor &ink, const QColor &paper)
{
    if (contrast(ink, paper) >= kLeastReadableContrast)
        return ink;
    // Lightness moves towards white on a dark paper and towards black on a light one; the
    // least change that reaches the contrast is taken (a search over HSL lightness).
    const bool darkPaper = contrast(paper, Qt::white) > contrast(paper, Qt::black);
    float h = 0, s = 0, l = 0, a = 0;
    ink.getHslF(&h, &s, &l, &a);
    auto at = [&](double lightness) { return QColor::fromHslF(h, s, float(lightness), a); };
    double near = l, far = darkPaper ? 1.0 : 0.0;
    if (contrast(at(far), paper) < kComfortableContrast)
        return at(far);
    for (int i = 0; i < 20; ++i) {
        const double mid = (near + far) / 2;
        if (contrast(at(mid), paper) >= kComfortableContrast)
            far = mid;
        else
            near = mid;
    }
    return at(far);
}

} // namespace ColorValues
