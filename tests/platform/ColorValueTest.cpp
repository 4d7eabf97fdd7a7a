// Stored colour values decoded into colours: RGB, none, default and every system colour.
#include "ColorValue.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace ColorValues;

namespace {
// A palette in which each group and role has a colour of its own, so that a system colour read
// from the wrong entry shows.
QPalette distinctPalette()
{
    // The running number n gives each entry its blue value outright: n counts on across the three
    // groups and stays far below 256, so no two entries match. The first entry is (3, 7, 1), and
    // entry 40 is (120, 24, 40) because 7 * 40 = 280 wraps to 24. No entry equals the fallback (1,
    // 2, 3) used by the tests either, since entry 3 is (9, 21, 3).
    QPalette pal;
    int n = 1;
    // n is declared outside both loops and must not restart for a new group, or the same role
    // would have one colour in all three groups and a mix-up of active and inactive would pass.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (int r = 0; r < QPalette::NColorRoles; ++r, ++n)
            pal.setColor(g, QPalette::ColorRole(r), QColor(n * 3 % 256, n * 7 % 256, n));
    return pal;
}
} // namespace

TEST(ColorValueTest, EverySystemColourComesFromItsPaletteEntry)
{
    constexpr auto A = QPalette::Active, I = QPalette::Inactive, D = QPalette::Disabled;
    // Several indexes share an entry on purpose: 2, 13, 27 and 29 all read the active Highlight,
    // and 1, 12 and 16 the active Dark. The name serves the failure message alone.
    const struct
    {
        int index;
        const char *name;
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
    } table[] = {
        {0, "scroll bar", A, QPalette::Midlight},
        {1, "desktop", A, QPalette::Dark},
        {2, "active caption", A, QPalette::Highlight},
        {3, "inactive caption", I, QPalette::Highlight},
        {4, "menu", A, QPalette::Window},
        {5, "window", A, QPalette::Base},
        {6, "window frame", A, QPalette::Shadow},
        {7, "menu text", A, QPalette::WindowText},
        {8, "window text", A, QPalette::Text},
        {9, "caption text", A, QPalette::HighlightedText},
        {10, "active border", A, QPalette::Button},
        {11, "inactive border", I, QPalette::Button},
        {12, "application workspace", A, QPalette::Dark},
        {13, "highlight", A, QPalette::Highlight},
        {14, "highlighted text", A, QPalette::HighlightedText},
        {15, "button face", A, QPalette::Button},
        {16, "button shadow", A, QPalette::Dark},
        {17, "grey text", D, QPalette::Text},
        {18, "button text", A, QPalette::ButtonText},
        {19, "inactive caption text", I, QPalette::HighlightedText},
        {20, "button highlight", A, QPalette::Light},
        {21, "dark shadow", A, QPalette::Shadow},
        {22, "light", A, QPalette::Midlight},
        {23, "tip text", A, QPalette::ToolTipText},
        {24, "tip background", A, QPalette::ToolTipBase},
        {26, "hot-tracked item", A, QPalette::Link},
        {27, "caption gradient", A, QPalette::Highlight},
        {28, "inactive caption gradient", I, QPalette::Highlight},
        {29, "menu highlight", A, QPalette::Highlight},
        {30, "menu bar", A, QPalette::Window},
    };
    const QPalette pal = distinctPalette();
    const QColor fallback(1, 2, 3);
    // systemColor builds the stored value and toQColor decodes it, so the two are checked as a
    // pair. An index that the decoder does not know would yield the fallback, which matches no
    // entry of this palette.
    for (const auto &row : table)
        EXPECT_EQ(toQColor(systemColor(row.index), fallback, pal), pal.color(row.group, row.role))
            << row.index << " " << row.name;
    // 25 never named a colour, nor does anything past the last.
    for (int index : {25, systemColorCount, 0xFF})
        EXPECT_EQ(toQColor(systemColor(index), fallback, pal), fallback) << index;
}

TEST(ColorValueTest, RgbNoneDefaultAndUnknownValues)
{
    const QPalette pal = distinctPalette();
    const QColor fallback(1, 2, 3);
    // The top byte decides how a value is read. -16777204 is 0xFF00000C, so its index is 12 and it
    // gives Dark. 0xFF001205 ends in 05, the window's index, but the 0x12 above it rules that out.
    // 0x01000000 has a top byte that is neither 00 nor FF and falls back too.
    const struct
    {
        int value;
        QColor expected;
    } cases[] = {
        {rgb(0x12, 0x34, 0x56), QColor(0x12, 0x34, 0x56)},
        {0, QColor(Qt::black)},
        {0x00FFFFFF, QColor(Qt::white)},
        {clNone, fallback},
        {clDefault, fallback},
        {int(0xFF001205u), fallback}, // not a system colour, though its low byte is one
        {0x01000000, fallback},
        {-16777204, pal.color(QPalette::Dark)}, // the work space as the settings file writes it
    };
    for (const auto &c : cases)
        EXPECT_EQ(toQColor(c.value, fallback, pal), c.expected) << std::hex << c.value;
    // The stored form has no room for alpha: the 0x80 is dropped and the three channels stay as
    // they are.
    EXPECT_EQ(fromQColor(QColor(0x12, 0x34, 0x56, 0x80)), rgb(0x12, 0x34, 0x56));
}

TEST(ColorValueTest, SystemColoursFollowTheApplicationPalette)
{
    // The palette is shared by the whole process, so it is put back before the test ends. The
    // checks are EXPECT, not ASSERT, so that a mismatch does not skip the restoring call.
    const QPalette saved = QGuiApplication::palette();
    QPalette dark = saved;
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    QGuiApplication::setPalette(dark);
    // Without a palette argument the application's palette is read at the time of the call. The
    // lookup after the restore would fail if the first answer had been kept.
    EXPECT_EQ(toQColor(systemColor(5), Qt::red), QColor(0x20, 0x20, 0x20));
    QGuiApplication::setPalette(saved);
    EXPECT_EQ(toQColor(systemColor(5), Qt::red), saved.color(QPalette::Base));
}

TEST(ColorValueTest, InkTooFaintOnItsPaperIsDrawnReadableKeepingItsHue)
{
    const QColor darkPage(0x3d, 0x3d, 0x3d), cream(255, 251, 240), white(Qt::white);
    const struct
    {
        const char *what;
        QColor ink, paper;
        bool changed;
    } cases[] = {
        {"navy on a dark page", QColor(0, 0, 160), darkPage, true},
        {"green on a dark page", QColor(0, 128, 0), darkPage, true},
        {"white on cream", white, cream, true},
        {"black on black", QColor(Qt::black), QColor(Qt::black), true},
        {"navy on white", QColor(0, 0, 160), white, false},
        {"white on a dark page", white, darkPage, false},
    };
    for (const auto &c : cases) {
        const QColor drawn = readableOn(c.ink, c.paper);
        EXPECT_EQ(drawn != c.ink, c.changed) << c.what;
        // This holds for unchanged inks as well: they are left alone because they already reach
        // the limit.
        EXPECT_GE(contrast(drawn, c.paper), kLeastReadableContrast) << c.what;
        // Greys, black and white have no hue to keep, so the hue check is for saturated inks. The
        // tolerance of 2 degrees allows for rounding to whole channel values.
        if (c.changed && c.ink.hslSaturation() > 0) {
            EXPECT_NEAR(drawn.hslHue(), c.ink.hslHue(), 2) << c.what;
        }
    }
    // The ink moves away from its paper: navy has an HSL lightness of 80 and the dark page 61, so
    // it has to go up, while white on cream can gain contrast only by going down.
    EXPECT_GT(readableOn(QColor(0, 0, 160), darkPage).lightness(), 128) << "lightened";
    EXPECT_LT(readableOn(white, cream).lightness(), 128) << "darkened";
    // The ratio is that of relative luminance, (1 + 0.05) / (0 + 0.05) = 21, the largest there can
    // be.
    EXPECT_NEAR(contrast(Qt::black, Qt::white), 21.0, 0.01);
}
