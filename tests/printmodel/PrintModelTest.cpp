// The print settings without a printer: the stored one-line form of header and footer items,
// the rounding their font sizes go through, and the section's lists in a settings file.
#include "IniFile.h"
#include "KivTEPrintSetting.h"
#include "THeaderFooterItem.h"

#include <QTemporaryDir>
#include <climits>
#include <gtest/gtest.h>

namespace {

TEST(PrintModelTest, MulDivRoundsHalvesAwayFromZeroWithoutOverflow)
{
    // 3 / 2 = 1.5 gives 2 and -1.5 gives -2, and -13 * 72 / 96 = -9.75 gives -10. Division by zero
    // returns -1. INT_MAX * 2 / 2 only comes out right if the product is held in a type wider than
    // int.
    struct Case
    {
        int a, b, c, expected;
    } cases[] = {
        {3, 1, 2, 2},  {-3, 1, 2, -2},           {3, 1, -2, -2},           {-13, 72, 96, -10},
        {1, 1, 0, -1}, {INT_MAX, 2, 2, INT_MAX}, {INT_MIN, 1, 1, INT_MIN}, {5, 1, 3, 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

TEST(PrintModelTest, ItemStringsKeepSlashesAndBackslashes)
{
    THeaderFooterItem item;
    // Slashes and a trailing backslash are the hard cases: left unescaped, that backslash would
    // run into the separator after it.
    item.Text = QStringLiteral("$PAGENUM$/$PAGECOUNT$ C:\\path\\");
    item.Font = defaultBandFont();
    item.Font.Name = QStringLiteral("A/B\\C");
    item.Font.setSize(12);
    item.Font.Color = 0xC0C0C0;
    item.Font.Style = 5;
    item.LineNumber = 3;
    item.Alignment = 2;
    const QString stored = item.toItemString();
    // Eleven fields need ten separators, so any further slash would be one from the text or font
    // name stored unescaped.
    EXPECT_EQ(stored.count(QLatin1Char('/')), 10) << "eleven fields, no slash of their own";
    EXPECT_EQ(THeaderFooterItem::fromItemString(stored), item);
}

TEST(PrintModelTest, MalformedItemStringsReadAsZeros)
{
    // Only eight of the eleven fields are given, so style, line number and alignment read as 0, as
    // does the "x" where a number belongs. Spaces around a number are ignored.
    const THeaderFooterItem item
        = THeaderFooterItem::fromItemString(QStringLiteral("text/x/7/ -13 /Font/1/96/10"));
    EXPECT_EQ(item.Text, QStringLiteral("text"));
    EXPECT_EQ(item.Font.Charset, 0);
    EXPECT_EQ(item.Font.Color, 7);
    // 10 * 96 / 72 = 13.3 rounds to 13, and the height is stored as a negative number.
    EXPECT_EQ(item.Font.Height, -13) << "the height is set again from the size (10 pt at 96)";
    EXPECT_EQ(item.Font.Name, QStringLiteral("Font"));
    EXPECT_EQ(item.Font.Style, 0);
    EXPECT_EQ(item.LineNumber, 0);
    EXPECT_EQ(item.Alignment, 0);
    // 384 is 256 + 128, and the low byte keeps 128.
    EXPECT_EQ(THeaderFooterItem::fromItemString(QStringLiteral("t/384")).Font.Charset, 128)
        << "the character set is one byte";
}

TEST(PrintModelTest, ListsAreReadUpToTheirCountAndWrittenOnlyWhenChanged)
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("print.ini")));
    THeaderFooterItem first;
    first.Text = QStringLiteral("one");
    first.Font = defaultBandFont();
    // The count says one although two items follow, so the second must not be read.
    ini.writeInteger(QStringLiteral("PrintHeader"), QStringLiteral("HeaderCount"), 1);
    ini.writeString(QStringLiteral("PrintHeader"), QStringLiteral("HD_0"), first.toItemString());
    ini.writeString(QStringLiteral("PrintHeader"), QStringLiteral("HD_1"), QStringLiteral("two"));

    TPrintSetting settings;
    settings.Read(&ini);
    ASSERT_EQ(settings.HeaderCount(), 1) << "items past the count are ignored";
    EXPECT_EQ(*settings.HeaderItem(0), first);
    EXPECT_EQ(settings.FooterCount(), 0);
    // An index past the end gives a null pointer, not an error.
    EXPECT_EQ(settings.HeaderItem(1), nullptr);
    EXPECT_FALSE(settings.IsModified());

    // Unchanged lists leave what the file holds, even beyond the count.
    settings.Save(&ini);
    // An entry beyond the count survives only because saving unchanged lists writes nothing.
    EXPECT_EQ(ini.readString(QStringLiteral("PrintHeader"), QStringLiteral("HD_1"), {}),
              QStringLiteral("two"));

    // The returned pointer refers to the item in the list, so the text set through it is saved
    // below.
    settings.AddFooterItem()->Text = QStringLiteral("foot");
    settings.DeleteHeaderItem(0);
    EXPECT_TRUE(settings.IsModified());
    settings.Save(&ini);
    EXPECT_FALSE(settings.IsModified());
    EXPECT_EQ(ini.readInteger(QStringLiteral("PrintHeader"), QStringLiteral("HeaderCount"), -1), 0);
    // Saving a changed list also removes old entries beyond the new count, including the one that
    // was never read.
    EXPECT_FALSE(ini.valueExists(QStringLiteral("PrintHeader"), QStringLiteral("HD_1")));
    // A fresh object can know the footer only from the file, so this checks what was written and
    // not what was in memory.
    TPrintSetting again;
    again.Read(&ini);
    ASSERT_EQ(again.FooterCount(), 1);
    EXPECT_EQ(again.FooterItem(0)->Text, QStringLiteral("foot"));
}

} // namespace
