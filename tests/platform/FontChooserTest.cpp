// The font dialog: the families it lists, and opening on the current font exactly.
#include "FontChooser.h"
#include "FontSubstitutes.h"

#include <QFontDatabase>
#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

namespace {
// Builds a font whose family may not be installed: QFont keeps the requested name, which is what
// the tests compare.
QFont font(const QString &family, int size, bool bold, bool italic, bool underline = false)
{
    QFont f(family);
    f.setPointSize(size);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}
} // namespace

TEST(FontChooserTest, FixedPitchListHoldsDualWidthJapaneseFontsAndTheStoredNames)
{
    const QStringList fixed = FontChooser::families(true);
    const QStringList all = FontChooser::families(false);
    // The stored names are expected only where some Japanese font is installed to stand in for
    // them; then they lead the list in this order.
    if (!FontSubstitutes::installedJapaneseFamilies().isEmpty()) {
        EXPECT_EQ(fixed.mid(0, 2), QStringList({"ＭＳ ゴシック", "ＭＳ 明朝"}));
        EXPECT_FALSE(fixed.contains("ＭＳ Ｐゴシック"));
        EXPECT_TRUE(all.contains("ＭＳ Ｐゴシック"));
    }
    // fontconfig marks the IPA fonts dual-width, not monospaced.
    for (const char *family : {"IPAGothic", "IPAMincho", "DejaVu Sans Mono"})
        EXPECT_TRUE(!QFontDatabase::hasFamily(family) || fixed.contains(family)) << family;
    // Proportional fonts must be missing from the fixed-pitch list yet present in the full one, so
    // the filter and not the lookup removes them.
    for (const char *family : {"DejaVu Sans", "IPAPGothic"})
        if (QFontDatabase::hasFamily(family)) {
            EXPECT_FALSE(fixed.contains(family)) << family;
            EXPECT_TRUE(all.contains(family)) << family;
        }
}

TEST(FontChooserTest, OpensOnTheCurrentFontAndGivesItBackUnchanged)
{
    const QFont cases[] = {
        font("ＭＳ ゴシック", 12, true, false), font("ＭＳ 明朝", 9, false, true, true),
        font("No Such Family", 10, false, false), // offered although nothing draws it
    };
    for (const QFont &initial : cases) {
        FontChooser dialog(initial, true);
        // ASSERT, because the next line reads through this pointer.
        ASSERT_NE(dialog.familyList->currentItem(), nullptr) << initial.family().toStdString();
        EXPECT_EQ(dialog.familyList->currentItem()->text(), initial.family());
        // The row is made of two bits, 1 for italic and 2 for bold: the bold first case opens on
        // row 2, the italic second one on row 1, and the plain third one on row 0.
        EXPECT_EQ(dialog.styleList->currentRow(),
                  (initial.italic() ? 1 : 0) | (initial.bold() ? 2 : 0));
        EXPECT_EQ(dialog.sizeEdit->text().toInt(), initial.pointSize());
        const QFont chosen = dialog.selectedFont();
        EXPECT_EQ(chosen.family(), initial.family());
        EXPECT_EQ(chosen.pointSize(), initial.pointSize());
        EXPECT_EQ(chosen.bold(), initial.bold());
        EXPECT_EQ(chosen.italic(), initial.italic());
        // Underline is carried over from the font given at the start, as the second case shows.
        EXPECT_EQ(chosen.underline(), initial.underline());
        EXPECT_FALSE(chosen.strikeOut());
    }
}

TEST(FontChooserTest, ChangesTakeOnlyWhatWasChanged)
{
    // Starts bold and underlined at 12 points. Style and size are then changed and the family is
    // left alone, so the result must mix new values with old ones: 14 points, no longer bold,
    // still underlined.
    FontChooser dialog(font("ＭＳ ゴシック", 12, true, false, true), true);
    dialog.styleList->setCurrentRow(0); // 標準
    dialog.sizeEdit->setText(QStringLiteral("14"));
    const QFont chosen = dialog.selectedFont();
    EXPECT_EQ(chosen.family(), QStringLiteral("ＭＳ ゴシック"));
    EXPECT_FALSE(chosen.bold());
    EXPECT_EQ(chosen.pointSize(), 14);
    EXPECT_TRUE(chosen.underline());
    // Skipped where the font is missing, since there would be no list item to select.
    if (QFontDatabase::hasFamily("DejaVu Sans Mono")) {
        dialog.familyList->setCurrentItem(
            dialog.familyList->findItems("DejaVu Sans Mono", Qt::MatchExactly).value(0));
        EXPECT_EQ(dialog.selectedFont().family(), QStringLiteral("DejaVu Sans Mono"));
        // Selecting in the list must also update the family's text field, or the two would
        // disagree about the choice.
        EXPECT_EQ(dialog.familyEdit->text(), QStringLiteral("DejaVu Sans Mono"));
    }
}
