// The highlighter registry: list order, "HighLighter.ini", the choice by extension, the filters.
#include "HighlighterRegistry.h"
#include "IniFile.h"
#include "SyntaxHighlighter.h"
#include "TestDoubles.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// These tests drive one registry over a full set of highlighters, all made under the same owner
// object, and check its list, its lookup by file name, its settings file and its open-dialog
// filter. Enabling a highlighter is enough for lookup and filter to take it up. The settings file
// changes only when a highlighter is saved, and is read back by an explicit load. List order is
// the shared rule: it decides which language wins a contested extension and the order of entries
// in the filter.
class HighlighterRegistryTest : public ::testing::Test
{
protected:
    HighlighterRegistryTest()
        : highlighters(CreateHighlighters(&owner))
        , registry(&owner)
    {}

    SyntaxHighlighter *byLanguage(const QString &language) const
    {
        // The match is on the exact name, case included. Callers use the result without a null
        // check, so a name they pass must be one from the list.
        for (const auto &[name, h] : registry.HighlighterList())
            if (name == language)
                return h;
        return nullptr;
    }
    void enable(std::initializer_list<const char *> languages)
    {
        // Languages enabled earlier stay enabled, so calls within one test add up. Nothing is
        // written to the settings file here.
        for (const char *language : languages)
            byLanguage(QString::fromUtf8(language))->setEnabled(true);
    }
    QString found(const QString &fileName) const
    {
        SyntaxHighlighter *h = registry.FindHighlighter(fileName);
        return h ? h->languageName() : QStringLiteral("none");
    }

    TempSettingsDir dir;
    // Declared before highlighters and registry because both are constructed with its address, and
    // members are built in declaration order.
    QObject owner;
    QList<SyntaxHighlighter *> highlighters;
    HighlighterRegistry registry;
};

TEST_F(HighlighterRegistryTest, TheListHasOneEntryPerLanguageInTheDocumentedOrder)
{
    const LanguageHighlighters &list = registry.HighlighterList();
    // An assertion that ends the test, since the fixed indexes 31 and 32 below need a list of full
    // length.
    ASSERT_EQ(list.size(), 53);
    // The definitions are written in list order.
    for (qsizetype i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].first,
                  QString::fromUtf8(highlighterDefinitions()[size_t(i)].languageName));
        EXPECT_EQ(list[i].second->languageName(), list[i].first);
    }
    EXPECT_EQ(list.first().first, "68HC11 Assembler");
    // In plain character order a space (0x20) comes before a hyphen (0x2D), which agrees with "MS
    // VBScript" standing ahead of "MS-DOS Batch".
    EXPECT_EQ(list[31].first, "MS VBScript");
    EXPECT_EQ(list[32].first, "MS-DOS Batch");
    EXPECT_EQ(list.last().first, "XML");

    // Appending adds only languages not yet listed; no owner or list does nothing.
    BuildHighlighterList(&owner, &registry.HighlighterList(), true);
    EXPECT_EQ(registry.HighlighterList().size(), 53);
    // The last argument is false here, so this is not the appending mode, yet the 53 entries must
    // still be there afterwards.
    BuildHighlighterList(nullptr, &registry.HighlighterList(), false);
    BuildHighlighterList(&owner, nullptr, false);
    EXPECT_EQ(registry.HighlighterList().size(), 53);
}

TEST_F(HighlighterRegistryTest, AFreshInstallationHighlightsNothing)
{
    registry.LoadHighlighterSettings();
    // Each filter entry is a description and a pattern, both closed by a bar. With no language
    // enabled only the entry for all files is left.
    EXPECT_EQ(registry.UpdateOpenFilter(), "すべて|*.*|");
    EXPECT_EQ(found("main.pas"), "none");
    EXPECT_FALSE(QFile::exists(dir.file("HighLighter.ini")));
}

TEST_F(HighlighterRegistryTest, FindingTheHighlighterForAFileName)
{
    enable({"Object Pascal", "PHP"});
    // The folder is ignored and the extension is compared without regard to case.
    EXPECT_EQ(found("/src/main.PAS"), "Object Pascal");
    EXPECT_EQ(found("lib.inc"), "Object Pascal"); // the first in list order
    // Enabled last but listed before Object Pascal, so it takes over "inc": list order counts, not
    // the order of enabling.
    enable({"ADSP21xx"});
    EXPECT_EQ(found("lib.inc"), "ADSP21xx");
    EXPECT_EQ(found("index.php3"), "PHP");

    enable({"C/C++", "Unreal"});
    for (const char *name : {"a.c", "a.cpp", "a.h", "a.HPP"})
        EXPECT_EQ(found(name), "C/C++") << name;

    enable({"Galaxy"});
    EXPECT_EQ(found("notes.txt"), "Galaxy");

    // No extension, an empty name, a dot only in the folder part, nothing after the dot, and an
    // extension that no enabled language claims.
    for (const char *name : {"Makefile", "", "dir.d/Makefile", "trailing.", ".profile.x"})
        EXPECT_EQ(found(name), "none") << name;
}

TEST_F(HighlighterRegistryTest, HP48TakesOnlyItsOwnExtensions)
{
    enable({"HP48"});
    EXPECT_EQ(found("a.hp"), "HP48");
    // "h" is only the beginning of "hp"; an extension has to match as a whole.
    EXPECT_EQ(found("a.h"), "none");
    EXPECT_EQ(found("a.a"), "HP48");
    EXPECT_EQ(found("a.so"), "none");
}

TEST_F(HighlighterRegistryTest, EnablingPascalWritesItsSectionAndDisablingRemovesIt)
{
    SyntaxHighlighter *pascal = byLanguage("Object Pascal");
    pascal->attributeByName("Reserved Word")->assign(255, 0x1FFFFFFF, fsBold);
    pascal->setEnabled(true);
    registry.SaveHighlighterSettings(pascal);

    // The section lines are expected in the order of the attributes, each as
    // name=foreground,background,style in decimal.
    QStringList expected = {"[SynPasSyn1]", "Enabled=1"};
    for (const HighlighterAttribute *a : pascal->attributes())
        expected << QStringLiteral("%1=%2,%3,%4")
                        .arg(a->name())
                        .arg(a->foreground())
                        .arg(a->background())
                        .arg(a->style());
    EXPECT_EQ(dir.readSjis("HighLighter.ini").split("\r\n", Qt::SkipEmptyParts), expected);
    // The expected lines come from the live attributes, so this literal pins the number format
    // independently: 0x1FFFFFFF is written as 536870911 and fsBold as 1.
    EXPECT_TRUE(expected.contains("Reserved Word=255,536870911,1"));
    EXPECT_EQ(
        registry.UpdateOpenFilter(),
        "すべて|*.*|Pascal Files (*.pas;*.pp;*.dpr;*.dpk;*.inc)|*.pas;*.pp;*.dpr;*.dpk;*.inc|");

    // Another language keeps its place in list order within the filter.
    SyntaxHighlighter *awk = byLanguage("AWK");
    // AWK is enabled after Pascal but must appear before it in the filter.
    awk->setEnabled(true);
    registry.SaveHighlighterSettings(awk);
    EXPECT_TRUE(
        registry.UpdateOpenFilter().startsWith("すべて|*.*|AWK Scripts (*.awk)|*.awk|Pascal"));

    pascal->setEnabled(false);
    registry.SaveHighlighterSettings(pascal);
    // Opened after the save, so it reads what the file now holds: the whole Pascal section is gone
    // and AWK's is untouched.
    IniFile ini(dir.file("HighLighter.ini"));
    EXPECT_FALSE(ini.sectionExists("SynPasSyn1"));
    EXPECT_TRUE(ini.sectionExists("SynAWKSyn1"));
    EXPECT_EQ(registry.UpdateOpenFilter(), "すべて|*.*|AWK Scripts (*.awk)|*.awk|");
    registry.SaveHighlighterSettings(nullptr); // nothing happens
}

TEST_F(HighlighterRegistryTest, TheOpenDialogIsGivenTheFilter)
{
    struct Target : OpenFilterTarget
    {
        void setOpenFilter(const QString &filter) override { filters << filter; }
        QStringList filters;
    } target;
    registry.setOpenFilterTarget(&target);
    enable({"Perl"});
    registry.UpdateOpenFilter();
    // Exactly one string is expected, so neither registering the target nor enabling Perl sends a
    // filter; only the update does.
    EXPECT_EQ(target.filters,
              QStringList{"すべて|*.*|Perl Files (*.pl;*.pm;*.cgi)|*.pl;*.pm;*.cgi|"});
}

TEST_F(HighlighterRegistryTest, LoadingTheSettingsFile)
{
    dir.writeSjis("HighLighter.ini",
                  "[SynPasSyn1]\r\nEnabled=0x1\r\nComment=255,16777215,3\r\n"
                  "Reserved Word=-16777208,536870911,12\r\nString=12,abc,0\r\nNumber=1,2\r\n"
                  "Symbol=1,2,3,4\r\nIdentifier=5,6,255\r\n"
                  "[SynPerlSyn1]\r\nEnabled=True\r\nComment=255,255,1\r\n"
                  "[SynAWKSyn1]\r\nEnabled=1\r\n"
                  "[SynCppSyn1]\r\nEnabled=0\r\n");
    SyntaxHighlighter *pascal = byLanguage("Object Pascal");
    // Gives Space a value that the file does not mention, to show that loading resets it instead
    // of leaving it alone.
    pascal->attributeByName("Space")->assign(1, 1, 1);
    registry.LoadHighlighterSettings();

    EXPECT_TRUE(pascal->enabled());
    struct Case
    {
        const char *attribute;
        int foreground, background, style;
    };
    const int none = ColorValues::clNone;
    // Style is a sum of bits: 3 is bold (1) plus italic (2), and 12 is underline plus strike-out.
    // The background 536870911 is clNone itself. In the String row the one bad part discards the
    // valid foreground 12 as well.
    const Case cases[] = {
        {"Comment", 255, 16777215, fsBold | fsItalic},
        {"Reserved Word", -16777208, none, fsUnderline | fsStrikeOut},
        {"String", none, none, 0},   // not a number
        {"Number", none, none, 0},   // too few parts
        {"Symbol", 1, 2, 3},         // extra parts are ignored
        {"Identifier", 5, 6, fsAll}, // unknown style bits are dropped
        {"Space", none, none, 0},    // missing: no colours
    };
    for (const Case &c : cases) {
        const HighlighterAttribute *a = pascal->attributeByName(c.attribute);
        EXPECT_EQ(a->foreground(), c.foreground) << c.attribute;
        EXPECT_EQ(a->background(), c.background) << c.attribute;
        EXPECT_EQ(a->style(), c.style) << c.attribute;
    }
    // "True" does not count as enabled, whereas Pascal's "0x1" does. For a language left disabled,
    // the colours in its section are not applied either.
    EXPECT_FALSE(byLanguage("Perl")->enabled());
    EXPECT_NE(byLanguage("Perl")->attributeByName("Comment")->foreground(), 255);
    EXPECT_FALSE(byLanguage("C/C++")->enabled());
    SyntaxHighlighter *awk = byLanguage("AWK");
    EXPECT_TRUE(awk->enabled());
    // An enabled section without attribute lines clears the foreground colours instead of keeping
    // the built-in ones.
    for (const HighlighterAttribute *a : awk->attributes())
        EXPECT_EQ(ColorValues::clNone, a->foreground()) << qPrintable(a->name());
}

} // namespace
