// Every highlighter against its golden sample: the attribute of each token of a short program.
#include "HighlightTestSupport.h"
#include "SyntaxHighlighter.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Runs its checks once per registered highlighter, the parameter being an index into
// highlighterDefinitions(). One test styles the sample file and compares the dump with a stored
// text file; the other enables the highlighter and compares the colours and font styles that the
// editor really uses for comments, keywords, strings and identifiers. Both build a fresh
// highlighter, load the sample into an unshown editor and then attach, so no highlighter or editor
// is shared between runs.
class HighlighterGoldenTest : public ::testing::TestWithParam<size_t>
{
};

// A mismatch writes "<sample>.styled.new" beside the sample, to be reviewed and renamed.
TEST_P(HighlighterGoldenTest, SampleMatchesItsStyledDump)
{
    const HighlighterDefinition &def = highlighterDefinitions()[GetParam()];
    SyntaxHighlighter highlighter(def);
    const QString sample = sampleFileOf(highlighter.componentName());
    ASSERT_FALSE(sample.isEmpty()) << "no sample for " << def.componentName;
    QFile in(sample);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    auto editor = makeEditor(in.readAll());
    highlighter.attach(editor.get());
    const QString dump = styledDump(&highlighter, editor.get());

    QFile expected(sample + QStringLiteral(".styled"));
    // A missing .styled file reads as an empty text, so a sample without one fails and leaves its
    // dump in the .new file.
    const QString want
        = expected.open(QIODevice::ReadOnly) ? QString::fromUtf8(expected.readAll()) : QString();
    QFile fresh(sample + QStringLiteral(".styled.new"));
    if (dump != want) {
        if (fresh.open(QIODevice::WriteOnly))
            fresh.write(dump.toUtf8());
        FAIL() << "styled dump differs; see " << qPrintable(fresh.fileName());
    }
    // A match clears away the .new file that an earlier failure may have left.
    fresh.remove();
}

// Range leaves out its end, so the indexes run from 0 to size - 1. GoogleTest applies this to the
// suite's test defined further down as well. Test names must be unique and made of letters, digits
// or underscores, which the component names therefore have to satisfy.
INSTANTIATE_TEST_SUITE_P(All, HighlighterGoldenTest,
                         ::testing::Range<size_t>(0, highlighterDefinitions().size()),
                         [](const ::testing::TestParamInfo<size_t> &info) {
                             return std::string(highlighterDefinitions()[info.param].componentName);
                         });

} // namespace

namespace {

// Enabled, every highlighter paints the comments, keywords, strings and identifiers of its sample
// each in a look of its own (colour or font style).
TEST_P(HighlighterGoldenTest, CommentsKeywordsStringsAndIdentifiersLookDifferent)
{
    const HighlighterDefinition &def = highlighterDefinitions()[GetParam()];
    SyntaxHighlighter highlighter(def);
    // A disabled highlighter leaves the styles in the editor's plain look, so the groups would all
    // look the same.
    highlighter.setEnabled(true);
    QFile in(sampleFileOf(highlighter.componentName()));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    auto editor = makeEditor(in.readAll());
    highlighter.attach(editor.get());
    editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);

    enum Group { CommentGroup, KeywordGroup, StringGroup, IdentifierGroup, Other };
    auto groupOf = [](AttributeKind kind) {
        switch (kind) {
        case AttributeKind::Comment: return CommentGroup;
        case AttributeKind::Reserved:
        case AttributeKind::Tag:
        case AttributeKind::Section: return KeywordGroup;
        case AttributeKind::String:
        case AttributeKind::Character: return StringGroup;
        case AttributeKind::Identifier:
        case AttributeKind::Text:
        case AttributeKind::Key: return IdentifierGroup;
        default: return Other;
        }
    };
    // The look of the first token of each group found in the sample.
    std::map<Group, std::pair<long, long>> looks;
    const long length = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    for (long pos = 0; pos < length; ++pos) {
        const int style = int(editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, pos));
        const HighlighterAttribute *a = highlighter.attributeForStyle(style);
        const char ch = char(editor->SendScintilla(QsciScintillaBase::SCI_GETCHARAT, pos));
        if (!a || ch == ' ' || ch == '\n' || ch == '\t')
            continue;
        // The attribute is matched to its definition by name to learn its kind, and a group keeps
        // the look of its first token. Weight and italic are packed into one number, weight * 2 +
        // italic, so 400 upright gives 800 and 400 italic gives 801.
        for (const AttributeDefinition &ad : def.attributes)
            if (a->name() == ad.name && groupOf(ad.kind) != Other && !looks.count(groupOf(ad.kind)))
                looks[groupOf(ad.kind)]
                    = {editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, long(style)),
                       editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETWEIGHT, long(style)) * 2
                           + editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETITALIC,
                                                   long(style))};
    }
    // Languages without strings.
    const bool noStrings = QByteArray(def.componentName) == "SynBatSyn1"
                           || QByteArray(def.componentName) == "SynIniSyn1"
                           || QByteArray(def.componentName) == "SynGalaxySyn1";
    EXPECT_TRUE(looks.count(CommentGroup)) << def.componentName;
    EXPECT_TRUE(looks.count(KeywordGroup)) << def.componentName;
    EXPECT_TRUE(looks.count(IdentifierGroup)) << def.componentName;
    EXPECT_EQ(looks.count(StringGroup), noStrings ? 0u : 1u) << def.componentName;
    // j starts after i, so two groups are compared once: four groups give six pairs.
    for (auto i = looks.begin(); i != looks.end(); ++i)
        for (auto j = std::next(i); j != looks.end(); ++j)
            EXPECT_NE(i->second, j->second)
                << def.componentName << " groups " << i->first << " and " << j->first;
}

} // namespace
