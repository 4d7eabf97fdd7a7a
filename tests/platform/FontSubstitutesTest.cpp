// The Windows font names of the settings drawn with whichever Japanese fonts are installed.
#include "FontSubstitutes.h"

#include <QFont>
#include <gtest/gtest.h>

using FontSubstitutes::Face;

// Checks how a Windows face is matched to a Japanese font, first with made-up lists of installed
// families and then with the fonts of the machine running the test. The table fixes the order of
// preference, such as IPA before Noto, without depending on what is installed.
TEST(FontSubstitutesTest, ChoosesTheBestInstalledFamilyForEachFace)
{
    const QStringList ipa{"IPAGothic", "IPAPGothic", "IPAMincho", "IPAPMincho"};
    const QStringList noto{"Noto Sans CJK JP", "Noto Sans Mono CJK JP", "Noto Serif CJK JP"};
    const QStringList vl{"VL Gothic", "VL PGothic"};
    const struct
    {
        const char *what;
        Face face;
        QStringList installed;
        // The fallback is returned when no preferred family is present: Mincho with only the VL
        // fonts yields the given "VL Gothic", and an empty fallback stays empty.
        QString fallback, expected;
    } cases[] = {
        {"IPA", Face::Gothic, ipa, "x", "IPAGothic"},
        {"IPA proportional", Face::PGothic, ipa, "x", "IPAPGothic"},
        {"IPA before Noto", Face::PMincho, noto + ipa, "x", "IPAPMincho"},
        {"Noto mono for the fixed face", Face::Gothic, vl + noto, "x", "Noto Sans Mono CJK JP"},
        {"Noto serif", Face::Mincho, noto, "x", "Noto Serif CJK JP"},
        {"VL Gothic alone", Face::PGothic, vl, "x", "VL PGothic"},
        {"names are matched without case", Face::Gothic, {"ipagothic"}, "x", "IPAGothic"},
        {"no Mincho: fontconfig's choice", Face::Mincho, vl, "VL Gothic", "VL Gothic"},
        {"nothing Japanese", Face::Gothic, {"DejaVu Sans"}, "", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FontSubstitutes::chooseFamily(c.face, c.installed, c.fallback), c.expected)
            << c.what;
}

TEST(FontSubstitutesTest, StoredNamesMapToAnInstalledJapaneseFont)
{
    const QStringList installed = FontSubstitutes::installedJapaneseFamilies();
    if (installed.isEmpty())
        GTEST_SKIP() << "no Japanese font installed";
    // This has to run before the loop, because it registers the substitutes that
    // QFont::substitute() looks up.
    FontSubstitutes::install();
    for (const char *name : {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝", "MS UI Gothic"}) {
        const QString family = QFont::substitute(QString::fromUtf8(name));
        // Case is ignored because the chosen name has its own spelling: an installed "ipagothic"
        // is reported as "IPAGothic".
        EXPECT_TRUE(installed.contains(family, Qt::CaseInsensitive))
            << name << " -> " << family.toStdString();
    }
}
