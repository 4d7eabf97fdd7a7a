// The editing control's search and replace with the plain and regular-expression engines: scope,
// direction, case folding, whole words, character boundaries, replacement texts, the per-match
// handler, undo, and patterns the engine refuses.
#include "KeepEncoding.h"
#include "TSynEdit.h"
#include "TSynEditRegexSearch.h"
#include "TSynEditSearch.h"

#include <QBuffer>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <vector>

namespace {

using O = SearchOption;

// Pairs one editor with both engines and plugs in one of them, so a test differs only in its text,
// options and engine. Tests give places as character indexes; the helpers convert to and from the
// byte positions the control works with.
struct Control
{
    TSynEdit edit;
    TSynEditSearch plain;
    TSynEditRegexSearch regex;

    explicit Control(const QString &text, bool useRegex = false)
    {
        edit.setText(text);
        // Both branches of a conditional need a common type. The cast to the shared base gives
        // one, since the two engine classes do not convert to each other.
        edit.setSearchEngine(useRegex ? static_cast<AbstractSearchEngine *>(&regex) : &plain);
    }
    // Loads Shift-JIS bytes as a file would be.
    static void loadSjis(TSynEdit &edit, const QByteArray &bytes)
    {
        // QBuffer works on a modifiable array that it does not own, so the constant argument is
        // copied and the copy has to outlive the buffer.
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        edit.Lines()->LoadFromStream(buffer);
    }
    // Byte position of a character index of the text.
    long pos(int index) const { return long(edit.text().left(index).toUtf8().size()); }
    // The first index becomes the anchor and the second the caret; equal indexes just place the
    // caret. In "日本語のテキスト" index 4 is byte 12, because each character before it takes three bytes
    // in UTF-8.
    void select(int from, int to)
    {
        edit.SendScintilla(QsciScintillaBase::SCI_SETSEL, pos(from), pos(to));
    }
    QString selected() const { return edit.selectedText(); }
    // Character index of the selection's start.
    int selectionStart() const
    {
        // The reverse of pos(): cuts the UTF-8 text at the byte position and counts the characters
        // before it, so byte 12 of that example gives 4 again.
        const long start = edit.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
        return int(QString::fromUtf8(edit.text().toUtf8().left(start)).size());
    }
};

struct FindCase
{
    const char *name;
    const char *text;
    const char *search;
    bool regex;
    TSynSearchOptions options;
    int selFrom, selTo; // selection before the search (character indexes)
    int found;          // character index of the match, -1 for none
    // Text that must end up selected; not looked at when found is -1.
    const char *match;
};

// googletest finds this overload by argument lookup and prints the case name for a parameter
// instead of the raw bytes of the struct.
void PrintTo(const FindCase &c, std::ostream *os)
{
    *os << c.name;
}

class FindTest : public ::testing::TestWithParam<FindCase>
{
};

// Without O::Replace, searchReplace only selects: it returns 1 for a match and 0 for none, and the
// match is read back from the selection.
TEST_P(FindTest, SelectsTheMatch)
{
    const FindCase &c = GetParam();
    Control control(QString::fromUtf8(c.text), c.regex);
    control.select(c.selFrom, c.selTo);
    const int count = control.edit.searchReplace(QString::fromUtf8(c.search), QString(), c.options);
    if (c.found < 0) {
        EXPECT_EQ(count, 0);
        return;
    }
    // Stops here on a miss, because the selection would still be the one made before the search.
    ASSERT_EQ(count, 1);
    EXPECT_EQ(control.selectionStart(), c.found);
    EXPECT_EQ(control.selected(), QString::fromUtf8(c.match));
}

// Selection and options together set the start point. In "ab ab ab" a selection of 3 to 5 makes a
// forward search start at 5 and find 6. A backward search from 1 finds nothing, since the match at
// 0 ends at 2, past the caret. An empty regex match at the caret is stepped over, so "x*" from 1
// gives 2 and repeated searches advance. A CR LF counts as two characters, which puts the second
// line of "ab\r\nbc" at 4.
const FindCase kFindCases[] = {
    {"CaseIgnored", "xx ABC abc", "abc", false, O::EntireScope, 0, 0, 3, "ABC"},
    {"MatchCase", "xx ABC abc", "abc", false, O::EntireScope | O::MatchCase, 0, 0, 7, "abc"},
    {"FullWidthFolds", "ｘＡＢＣ", "ａｂｃ", false, O::EntireScope, 0, 0, 1, "ＡＢＣ"},
    {"FromCaretForward", "ab ab ab", "ab", false, {}, 2, 2, 3, "ab"},
    {"FromSelectionEnd", "ab ab ab", "ab", false, {}, 3, 5, 6, "ab"},
    {"EntireScopeIgnoresCaret", "ab ab ab", "ab", false, O::EntireScope, 4, 4, 0, "ab"},
    {"BackwardFromCaret", "ab ab ab", "ab", false, O::Backwards, 5, 5, 3, "ab"},
    {"BackwardEntireScope", "ab ab ab", "ab", false, O::Backwards | O::EntireScope, 0, 0, 6, "ab"},
    {"BackwardNotPastStart", "ab ab ab", "ab", false, O::Backwards, 1, 1, -1, ""},
    {"ForwardNothingAfter", "ab ab ab", "ab", false, {}, 7, 7, -1, ""},
    {"SelectionOnly", "ab ab ab", "ab", false, O::SelectedOnly, 2, 6, 3, "ab"},
    {"WholeWordSkipsParts", "foobar xfoo foo", "foo", false, O::EntireScope | O::WholeWord, 0, 0,
     12, "foo"},
    {"WholeWordUnderscoreDelimits", "foo_x", "foo", false, O::EntireScope | O::WholeWord, 0, 0, 0,
     "foo"},
    {"WholeWordJapaneseDelimits", "あabcい", "abc", false, O::EntireScope | O::WholeWord, 0, 0, 1,
     "abc"},
    {"Japanese", "日本語のテキスト", "テキ", false, O::EntireScope, 0, 0, 4, "テキ"},
    {"RegexLineStart", "ab\r\nbc", "^b", true, O::EntireScope, 0, 0, 4, "b"},
    {"RegexLineEndBeforeCrLf", "ab\r\nbc", "b$", true, O::EntireScope, 0, 0, 1, "b"},
    {"RegexCaseIgnored", "xx ABC", "a.c", true, O::EntireScope, 0, 0, 3, "ABC"},
    {"RegexBackwardLastMatch", "a1 a22 a333", "a\\d+", true, O::Backwards | O::EntireScope, 0, 0, 7,
     "a333"},
    {"RegexEmptyMatchStepsOn", "abc", "x*", true, {}, 1, 1, 2, ""},
    {"RegexEmptyMatchAtScopeStart", "ab\r\ncd", "^", true, O::EntireScope, 0, 0, 0, ""},
    {"RegexTemplateIp", "addr 192.168.0.1 end", "(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})",
     true, O::EntireScope, 0, 0, 5, "192.168.0.1"},
};

// The row names become part of the test names, so they must be unique and made of characters
// googletest accepts there.
INSTANTIATE_TEST_SUITE_P(SearchReplace, FindTest, ::testing::ValuesIn(kFindCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct ReplaceCase
{
    const char *name;
    const char *text;
    const char *search;
    const char *replace;
    bool regex;
    // Rows leave out O::Replace; the test body adds it.
    TSynSearchOptions options;
    int selFrom, selTo;
    int count;
    const char *result;
};

void PrintTo(const ReplaceCase &c, std::ostream *os)
{
    *os << c.name;
}

// The fixture is built before the test body and destroyed after it, so the Control made in the
// body lives entirely within the encoding scope.
class ReplaceTest : public ::testing::TestWithParam<ReplaceCase>
{
    // The design's own behaviour: documents are Shift-JIS text.
    KeepEncodingScope m_design{false};
};

TEST_P(ReplaceTest, ReplacesWithoutPrompt)
{
    const ReplaceCase &c = GetParam();
    Control control(QString::fromUtf8(c.text), c.regex);
    control.select(c.selFrom, c.selTo);
    const int count = control.edit.searchReplace(
        QString::fromUtf8(c.search), QString::fromUtf8(c.replace), c.options | O::Replace);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(control.edit.text(), QString::fromUtf8(c.result));
}

// ReplaceAll alone starts at the caret or selection; EntireScope widens it to the whole text. The
// tables below use this constant in their initialisers, so it has to stay above them.
const TSynSearchOptions kAll = O::ReplaceAll | O::EntireScope;

// In "AllInSelection" the range 1 to 6 holds the matches at 2 and 4. Once the first has grown by
// two characters the second sits at 6, so the end of the range must move along with the text.
// "AllBackwardFromCaret" starts at 3 and leaves the match at 4 alone. "RegexEmptyMatches" finds an
// empty match at 0, 1, 2 and 3, the end of the text included, hence 4. "RegexLineEndsKeepBreaks"
// needs the dollar to match before the CR, or the semicolon would split the line break.
const ReplaceCase kReplaceCases[] = {
    {"First", "a a a", "a", "b", false, O::EntireScope, 0, 0, 1, "b a a"},
    {"All", "a A a", "a", "bb", false, kAll, 0, 0, 3, "bb bb bb"},
    {"AllMatchCase", "a A a", "a", "b", false, kAll | O::MatchCase, 0, 0, 2, "b A b"},
    {"AllFromCaret", "a a a", "a", "b", false, O::ReplaceAll, 1, 1, 2, "a b b"},
    {"AllBackwardFromCaret", "a a a", "a", "b", false, O::ReplaceAll | O::Backwards, 3, 3, 2,
     "b b a"},
    {"AllInSelection", "a a a a", "a", "bcd", false, O::ReplaceAll | O::SelectedOnly, 1, 6, 2,
     "a bcd bcd a"},
    {"WholeWord", "cat catalog cat", "cat", "dog", false, kAll | O::WholeWord, 0, 0, 2,
     "dog catalog dog"},
    {"Japanese", "猫と猫", "猫", "犬", false, kAll, 0, 0, 2, "犬と犬"},
    {"PlainTakesBackslashAsIs", "a", "a", "\\n$1", false, kAll, 0, 0, 1, "\\n$1"},
    {"RegexGroups", "12-34 5-6", "(\\d+)-(\\d+)", "$2-\\1", true, kAll, 0, 0, 2, "34-12 6-5"},
    {"RegexEscapes", "a,b", ",", "\\n\\t\\\\\\$", true, kAll, 0, 0, 1, "a\r\n\t\\$b"},
    {"RegexMissingGroupIsEmpty", "ab", "a(x)?", "[\\1]", true, kAll, 0, 0, 1, "[]b"},
    {"RegexEmptyMatches", "abc", "x*", "-", true, kAll, 0, 0, 4, "-a-b-c-"},
    {"RegexLineStartsKeepBreaks", "a\r\nb\r\nc", "^", "> ", true, kAll, 0, 0, 3,
     "> a\r\n> b\r\n> c"},
    {"RegexLineEndsKeepBreaks", "a\r\nb", "$", ";", true, kAll, 0, 0, 2, "a;\r\nb;"},
    {"NothingFound", "abc", "x", "y", false, kAll, 0, 0, 0, "abc"},
};

INSTANTIATE_TEST_SUITE_P(SearchReplace, ReplaceTest, ::testing::ValuesIn(kReplaceCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The text has no line break of its own, so only the setting can decide what the escape turns
// into: LF here, CR LF for the same escape in "RegexEscapes".
TEST(SearchReplaceTest, LineBreakInReplacementFollowsTheDocument)
{
    Control control(QStringLiteral("a,b"), true);
    control.edit.SetLineBreak(LineBreakKind::LF);
    control.edit.searchReplace(QStringLiteral(","), QStringLiteral("\\n"), kAll | O::Replace);
    EXPECT_EQ(control.edit.text(), QStringLiteral("a\nb"));
}

TEST(SearchReplaceTest, MatchesNeverSplitADoubleByteCharacter)
{
    // ソ is 83 5C: its trail byte is a backslash. 85 alone at the end is no character and becomes
    // an escape.
    TSynEdit edit;
    TSynEditSearch plain;
    TSynEditRegexSearch regex;
    Control::loadSjis(edit, QByteArray("x\x83\x5C\x85"));
    edit.setSearchEngine(&plain);
    // A search over the Shift-JIS bytes would find 5C inside ソ; the count of 0 shows that whole
    // characters are compared.
    EXPECT_EQ(edit.searchReplace(QStringLiteral("\\"), QString(), O::EntireScope), 0);
    edit.setSearchEngine(&regex);
    ASSERT_EQ(edit.searchReplace(QStringLiteral("ソ."), QString(), O::EntireScope), 1);
    // The dot took the whole escape character, and the text written back is what was read.
    EXPECT_EQ(edit.selectedText().size(), 2);
    edit.searchReplace(QStringLiteral("x"), QStringLiteral("y"), kAll | O::Replace);
    // The replacement touches only the first byte, so the other three must survive the conversion
    // to the editor's text and back.
    EXPECT_EQ(edit.Lines()->Text(), QByteArray("y\x83\x5C\x85"));
}

// One scripted session of the replace prompt over a text with four matches.
struct PromptRun
{
    // Taken in order, one per prompt, without a bounds check, so a row needs at least as many
    // answers as it expects prompts.
    std::vector<TSynReplaceAction> answers;
    // Counts the matches handled, not the replacements made: skipped matches and the one answered
    // with raCancel are included.
    int count;
    const char *result;
    int asked;
};

void PrintTo(const PromptRun &r, std::ostream *os)
{
    *os << r.result;
}

class PromptTest : public ::testing::TestWithParam<PromptRun>
{
};

TEST_P(PromptTest, AnswersDecideEachMatch)
{
    const PromptRun &run = GetParam();
    Control control(QStringLiteral("a a\r\na a"));
    std::vector<std::pair<int, int>> places;
    // The place is stored before the answer is picked, so size() - 1 is the index of the current
    // call.
    control.edit.setOnReplaceText([&](const QString &, const QString &, int line, int column) {
        places.push_back({line, column});
        return run.answers[places.size() - 1];
    });
    const int count = control.edit.searchReplace(QStringLiteral("a"), QStringLiteral("bb"),
                                                 kAll | O::Replace | O::Prompt);
    EXPECT_EQ(count, run.count);
    EXPECT_EQ(control.edit.text(), QString::fromUtf8(run.result));
    // Must hold before the loop, which indexes a table of four places by the number of prompts.
    ASSERT_EQ(int(places.size()), run.asked);
    // Buffer coordinates of each match as the handler saw them.
    const std::pair<int, int> expected[] = {{1, 1}, {1, 4}, {2, 1}, {2, 3}};
    for (size_t i = 0; i < places.size(); ++i)
        EXPECT_EQ(places[i].first, expected[i].first) << i;
    // One undo step takes the whole pass back.
    control.edit.undo();
    // This covers the cancelled run too: the replacement made before raCancel stays in the text
    // and belongs to the same undo step.
    EXPECT_EQ(control.edit.text(), QStringLiteral("a a\r\na a"));
}

// An empty match at position 0 must not be stepped over as one at the caret is, and the inserted
// "> " must not make the same line start match again.
TEST(SearchReplaceTest, PromptedEmptyMatchesStartAtTheFirstLine)
{
    Control control(QStringLiteral("a\r\nb"), true);
    int asked = 0;
    control.edit.setOnReplaceText([&](const QString &, const QString &, int, int) {
        ++asked;
        return TSynReplaceAction::raReplace;
    });
    EXPECT_EQ(control.edit.searchReplace(QStringLiteral("^"), QStringLiteral("> "),
                                         kAll | O::Replace | O::Prompt),
              2);
    // A third prompt would mean that a line start was found twice; a single one, that the first
    // line was missed.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(control.edit.text(), QStringLiteral("> a\r\n> b"));
}

// In the second run the first match is skipped, and raReplaceAll then replaces the second and the
// two after it without asking: two prompts, four matches. In the third, raCancel leaves the second
// match and everything after it unchanged.
const PromptRun kPromptRuns[] = {
    {{TSynReplaceAction::raReplace, TSynReplaceAction::raSkip, TSynReplaceAction::raReplace,
      TSynReplaceAction::raSkip},
     4,
     "bb a\r\nbb a",
     4},
    {{TSynReplaceAction::raSkip, TSynReplaceAction::raReplaceAll}, 4, "a bb\r\nbb bb", 2},
    {{TSynReplaceAction::raReplace, TSynReplaceAction::raCancel}, 2, "bb a\r\na a", 2},
};

// No name function is given, so googletest numbers these tests by their row.
INSTANTIATE_TEST_SUITE_P(SearchReplace, PromptTest, ::testing::ValuesIn(kPromptRuns));

TEST(SearchReplaceTest, ReplaceAllIsOneUndoStep)
{
    QString text;
    for (int i = 0; i < 1000; ++i)
        text += QStringLiteral("word ");
    Control control(text);
    control.edit.searchReplace(QStringLiteral("word"), QStringLiteral("語"), kAll | O::Replace);
    EXPECT_TRUE(control.edit.text().startsWith(QStringLiteral("語 語 ")));
    control.edit.undo();
    EXPECT_EQ(control.edit.text(), text);
    // Setting the text in the constructor leaves no undo step, so after one undo of the whole pass
    // nothing may remain.
    EXPECT_FALSE(control.edit.CanUndo());
}

// Replace-all over a document of many MB puts the new text in piece by piece: the result must be
// that of one pass over the text as it was (look-behind and word boundaries at the seams see the
// old text), and one undo must give the old text back.
TEST(SearchReplaceTest, ReplaceAllOverManyMegabytesIsTheOnePassResult)
{
    // Each line takes about 22 bytes in UTF-8, which makes roughly 11 MB in all.
    QString text;
    for (int i = 0; i < 500000; ++i)
        text += QStringLiteral("ab..cd ccc ます%1\r\n").arg(i % 1000);
    // The "ccc" of each line shows whether the old text is used: the second and third c both
    // follow a c, giving "cdd", while a pass that looked at its own output would see "d" before
    // the third and leave "cdc". The whole-word dot matches nowhere in "ab..cd", as each dot has a
    // letter on one side.
    struct Case
    {
        const char *search;
        const char *replace;
        bool regex;
        TSynSearchOptions options;
        QRegularExpression reference; // the same rule as a Qt expression over the old text
    } cases[] = {
        {".", "x", false, O::WholeWord, QRegularExpression("(?<![A-Za-z0-9])\\.(?![A-Za-z0-9])")},
        {"(?<=c)c", "d", true, O::MatchCase, QRegularExpression("(?<=c)c")},
        {"^", "> ", true, {}, QRegularExpression("^", QRegularExpression::MultilineOption)},
        {"ます", "です", false, {}, QRegularExpression("ます")},
    };
    for (const Case &c : cases) {
        Control control(text, c.regex);
        const int count
            = control.edit.searchReplace(QString::fromUtf8(c.search), QString::fromUtf8(c.replace),
                                         c.options | kAll | O::Replace);
        int matches = 0;
        for (auto it = c.reference.globalMatch(text); it.hasNext(); it.next())
            ++matches;
        EXPECT_EQ(count, matches) << c.search;
        // Qt gives a backslash followed by a digit a meaning in replacement texts; the rows have
        // none, so both sides insert the same literal text.
        QString expected = text;
        expected.replace(c.reference, QString::fromUtf8(c.replace));
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts, many megabytes, on
        // a failure.
        EXPECT_TRUE(control.edit.text() == expected) << c.search;
        control.edit.undo();
        EXPECT_TRUE(control.edit.text() == text) << c.search;
        EXPECT_FALSE(control.edit.CanUndo()) << c.search;
    }
}

// The group goes through one round per letter, 200,000 of them before the c, and the engine must
// not run into a depth or backtracking limit on the way. The match covers the whole line, hence
// 200,001 characters.
TEST(SearchReplaceTest, RepeatedGroupsRunAlongALongLine)
{
    Control control(QString(200000, QLatin1Char('a')) + QLatin1Char('c'), true);
    ASSERT_EQ(control.edit.searchReplace(QStringLiteral("(a|b)*c"), QString(), O::EntireScope), 1);
    EXPECT_EQ(control.edit.selectedText().size(), 200001);
}

TEST(SearchReplaceTest, RefusedPatternsRaiseAndChangeNothing)
{
    const QString text = QString(30000, QLatin1Char('a')) + QLatin1Char('b');
    // Neither pattern compiles: the first leaves a group open, the second has a minimum above its
    // maximum. The error has to reach the caller as an exception, with the text untouched.
    for (const char *pattern : {"(", "a{2,1}"}) {
        Control control(text, true);
        control.select(3, 3);
        EXPECT_THROW(control.edit.searchReplace(QString::fromLatin1(pattern), QStringLiteral("x"),
                                                kAll | O::Replace),
                     SearchError)
            << pattern;
        EXPECT_EQ(control.edit.text(), text);
    }
}

TEST(SearchReplaceTest, ARunawayLineIsPassedOverAndTheSearchGoesOn)
{
    // The first line backtracks without end for (a+)+$; the two after it match.
    const QString runaway = QString(40, QLatin1Char('a')) + QLatin1Char('b');
    const QString text = runaway + QStringLiteral("\naa\nxaaa");
    // The nested repeats can split 40 letters in 2^39 ways, and the b after them makes the
    // end-of-line test fail for each one.
    const QString pattern = QStringLiteral("(a+)+$");
    {
        Control control(text, true);
        ASSERT_EQ(control.edit.searchReplace(pattern, QString(), O::EntireScope), 1);
        // The runaway line has 41 characters and its line break is at 41, so the match starts at
        // 42.
        EXPECT_EQ(control.selectionStart(), runaway.size() + 1);
        EXPECT_EQ(control.selected(), QStringLiteral("aa"));
        // The next search starts after that match.
        ASSERT_EQ(control.edit.searchReplace(pattern, QString(), {}), 1);
        EXPECT_EQ(control.selected(), QStringLiteral("aaa"));
        // With the caret at 0, a backward search from there would find nothing; EntireScope makes
        // it begin at the end of the text. The result must be the full "aaa", not just its last
        // letter.
        control.select(0, 0);
        ASSERT_EQ(control.edit.searchReplace(pattern, QString(), O::Backwards | O::EntireScope), 1);
        EXPECT_EQ(control.selected(), QStringLiteral("aaa"));
    }
    {
        // A replace pass asks about each of them.
        Control control(text, true);
        int prompts = 0;
        control.edit.setOnReplaceText([&](const QString &, const QString &, int, int) {
            ++prompts;
            return TSynReplaceAction::raReplace;
        });
        EXPECT_EQ(
            control.edit.searchReplace(pattern, QStringLiteral("z"), kAll | O::Replace | O::Prompt),
            2);
        // The runaway line brings no prompt of its own and stays as it was in the result.
        EXPECT_EQ(prompts, 2);
        EXPECT_EQ(control.edit.text(), runaway + QStringLiteral("\nz\nxz"));
    }
    {
        // Too many such lines end the search, as a refused pattern does.
        QString many;
        // Exactly as many runaway lines as the engine's limit, so the "aa" after them is never
        // reported although it would match. The exception lets a caller tell an abandoned search
        // from one that found nothing.
        for (int i = 0; i < TSynEditRegexSearch::kRunawayLines; ++i)
            many += runaway + QLatin1Char('\n');
        Control control(many + QStringLiteral("aa"), true);
        EXPECT_THROW(control.edit.searchReplace(pattern, QString(), O::EntireScope), SearchError);
    }
}

} // namespace
