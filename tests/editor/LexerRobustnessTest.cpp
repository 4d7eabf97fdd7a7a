// Every highlighter on hostile input: seeded random Japanese and ASCII snippets, the hand-made
// cases in tests/data/lexers, and long repetitions of one token. A lexer must neither abort nor
// hang (CTest's time limit catches a lexer that takes more than linear time on the long runs).
#include "HighlightTestSupport.h"
#include "SyntaxHighlighter.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <random>

using SB = QsciScintillaBase;

namespace {

// Pieces that open or close the constructs of many languages, with Japanese text in and around
// them (characters above U+00FF once sent some lexers' character classes out of range).
const char *const kTokens[] = {
    "a",   "Z",         "_",        "x1",    "0",      "9",    "0x",      "1e",    "3.",   " ",
    "  ",  "\t",        "\n",       "\r\n",  "\r",     "\"",   "'",       "`",     "\\",   "/",
    "*",   "(*",        "*)",       "/*",    "*/",     "//",   "--",      "#",     "%",    "$",
    "@",   "&",         "&#",       ";",     ":",      "=",    "<",       ">",     "</",   "<!--",
    "-->", "<![CDATA[", "]]>",      "<?",    "?>",     "<%",   "%>",      "{",     "}",    "[",
    "]",   "(",         ")",        "!",     "?",      "|",    "^",       "~",     ".",    ",",
    "+",   "-",         "<<",       "<<EOF", "=begin", "=end", "\\begin", "\\end", "$$",   "{-",
    "-}",  "(*)",       "val",      "end",   "if",     "then", "sub",     "my",    "def",  "BEGIN",
    "END", "異",        "挨",       "綾",    "鮎",     "溢",   "絢",      "￠",    "￢",   "あ",
    "ア",  "漢字",      "。",       "、",    "「",     "」",   "Ａ",      "１",    "ﾊﾝｶｸ", "é",
    "€",   "𠀋",        "\xc2\xa0",
};

std::string randomCase(std::mt19937 &rng)
{
    std::uniform_int_distribution<size_t> pick(0, std::size(kTokens) - 1);
    std::uniform_int_distribution<int> count(1, 24);
    std::string text;
    for (int n = count(rng); n > 0; --n)
        text += kTokens[pick(rng)];
    return text;
}

// Lexes the whole text from scratch, then again after a change in the middle, which restarts the
// lexer from a line's stored state.
void lex(QsciScintilla *editor, const std::string &text, const std::string &insert, size_t at)
{
    editor->SendScintilla(SB::SCI_SETTEXT, text.c_str());
    editor->SendScintilla(SB::SCI_COLOURISE, 0L, -1L);
    const long length = editor->SendScintilla(SB::SCI_GETLENGTH);
    long position = length ? long(at % size_t(length + 1)) : 0;
    position = editor->SendScintilla(SB::SCI_POSITIONBEFORE, position + 1);
    editor->SendScintilla(SB::SCI_INSERTTEXT, position, insert.c_str());
    editor->SendScintilla(SB::SCI_COLOURISE, 0L, -1L);
}

// The hand-made cases of a highlighter: tests/data/lexers/<component>.txt, cases separated by a
// line "%%", followed by the cases every language gets (common.txt).
std::vector<std::string> handMadeCases(const QString &component)
{
    std::vector<std::string> cases;
    const QDir dir(QStringLiteral(MIVO_TEST_DATA_DIR "/lexers"));
    for (const QString &name : {component + QStringLiteral(".txt"), QStringLiteral("common.txt")}) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray all = file.readAll();
        qsizetype from = 0;
        while (from <= all.size()) {
            qsizetype to = all.indexOf("\n%%\n", from);
            if (to < 0)
                to = all.size();
            cases.push_back(all.mid(from, to - from).toStdString());
            from = to + 4;
        }
    }
    return cases;
}

class LexerRobustnessTest : public ::testing::TestWithParam<size_t>
{
protected:
    void SetUp() override
    {
        highlighter = std::make_unique<SyntaxHighlighter>(highlighterDefinitions()[GetParam()]);
        highlighter->setEnabled(true);
        editor = makeEditor();
        highlighter->attach(editor.get());
    }
    std::unique_ptr<SyntaxHighlighter> highlighter;
    std::unique_ptr<QsciScintilla> editor;
};

TEST_P(LexerRobustnessTest, RandomJapaneseAndAsciiSnippets)
{
    // One seed per highlighter, so a failure repeats on its own.
    std::mt19937 rng(20240 + unsigned(GetParam()));
    for (int i = 0; i < 2000; ++i) {
        const std::string text = randomCase(rng);
        lex(editor.get(), text, randomCase(rng), rng());
    }
    SUCCEED();
}

TEST_P(LexerRobustnessTest, HandMadeCases)
{
    const std::vector<std::string> cases = handMadeCases(highlighter->componentName());
    ASSERT_FALSE(cases.empty());
    for (const std::string &text : cases)
        for (size_t at : {size_t(0), text.size() / 2, text.size()})
            lex(editor.get(), text, "x", at);
}

// A token repeated into a long text: a lexer that rescans what it has passed goes quadratic
// here (10,000 times "<![CDATA[" once took a quarter of a minute).
TEST_P(LexerRobustnessTest, LongRepetitionsOfOneToken)
{
    for (const char *token : {"<![CDATA[", "\\", "(*", "/*", "\"", "'", "<!--", "異", "{", "<<"}) {
        std::string text;
        while (text.size() < 90000)
            text += token;
        lex(editor.get(), text, token, text.size() / 2);
    }
    SUCCEED();
}

INSTANTIATE_TEST_SUITE_P(All, LexerRobustnessTest,
                         ::testing::Range<size_t>(0, highlighterDefinitions().size()),
                         [](const ::testing::TestParamInfo<size_t> &info) {
                             return std::string(highlighterDefinitions()[info.param].componentName);
                         });

} // namespace
