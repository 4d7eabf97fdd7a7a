// Every highlighter against its golden sample: the attribute of each token of a short program.
#include "HighlightTestSupport.h"
#include "KivHighlighter.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class HighlighterGoldenTest : public ::testing::TestWithParam<size_t>
{
};

// A mismatch writes "<sample>.styled.new" beside the sample, to be reviewed and renamed.
TEST_P(HighlighterGoldenTest, SampleMatchesItsStyledDump)
{
    const KivHighlighterDefinition &def = KivHighlighterDefinitions()[GetParam()];
    TKivHighlighter highlighter(def);
    const QString sample = sampleFileOf(highlighter.componentName());
    ASSERT_FALSE(sample.isEmpty()) << "no sample for " << def.componentName;
    QFile in(sample);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    auto editor = makeEditor(in.readAll());
    highlighter.attach(editor.get());
    const QString dump = styledDump(&highlighter, editor.get());

    QFile expected(sample + QStringLiteral(".styled"));
    const QString want = expected.open(QIODevice::ReadOnly) ? QString::fromUtf8(expected.readAll())
                                                            : QString();
    QFile fresh(sample + QStringLiteral(".styled.new"));
    if (dump != want) {
        if (fresh.open(QIODevice::WriteOnly))
            fresh.write(dump.toUtf8());
        FAIL() << "styled dump differs; see " << qPrintable(fresh.fileName());
    }
    fresh.remove();
}

INSTANTIATE_TEST_SUITE_P(All, HighlighterGoldenTest,
                         ::testing::Range<size_t>(0, KivHighlighterDefinitions().size()),
                         [](const ::testing::TestParamInfo<size_t> &info) {
                             return std::string(KivHighlighterDefinitions()[info.param].componentName);
                         });

} // namespace
