// The line-match rule: the listed cases, and the fast path against a plain model on random text.
#include "LineMatcher.h"
#include "ByteScanAvx2.h"
#include "SearchModel.h"

#include <gtest/gtest.h>
#include <string>

using namespace SearchModel;

namespace {

// The size is passed explicitly, so a zero byte inside the string does not cut it short.
QByteArray bytes(const std::string &s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}

// Takes the flags from SearchFlagsFor, so a text without letters is compared exactly even when any
// case is asked for. No text form is given; the double-byte cases that use this helper are
// Shift-JIS.
bool matches(const std::string &text, const std::string &line, bool caseSensitive, bool wholeWord)
{
    const QByteArray t = bytes(text);
    return LineMatcher(t, SearchFlagsFor(t, caseSensitive, wholeWord)).matches(line);
}

// Text and line are raw bytes in the encoding under test, not UTF-8; the name is printed when the
// case fails.
struct Case
{
    const char *name;
    std::string text;
    std::string line;
    bool caseSensitive;
    bool wholeWord;
    bool expected;
};

const std::string a_ka = "\x83\x41";    // katakana A: trail byte is "A"
const std::string a_di = "\x83\x61";    // katakana DI: trail byte is "a"
const std::string neko = "\x94\x4c";    // kanji "cat"
// Since either byte could open a character, a run of such bytes can only be divided by counting
// from where the run starts.
const std::string small_a = "\x82\x9f"; // both bytes in the lead range
const std::string fw_a = "\x82\x81";    // full-width small a
const std::string fw_A = "\x82\x60";    // full-width capital A

TEST(LineMatcherTest, Cases)
{
    // A match must begin where a character begins. In 82 9F 82 9F the text 9F 82 sits at offset 1,
    // inside the first character. 88 82 9F 82 9F pairs off as 88 82, 9F 82 and a lone 9F, so 82 9F
    // at offsets 1 and 3 is refused. After 88 9F an A stands alone, but after 9F 88 9F it is the
    // trail of the second pair. Literals are split where a hex escape would otherwise swallow a
    // following A. The run of 1000 n's offers a possible first letter of "needle" at every step.
    const Case cases[] = {
        {"plain", "abc", "xxabcxx", true, false, true},
        {"case differs, case-sensitive", "abc", "xxABCxx", true, false, false},
        {"case differs, any case", "abc", "xxABCxx", false, false, true},
        {"no letters compares exactly", "1-2", "a 1-2 b", false, false, true},
        {"empty text matches nothing", "", "anything", false, false, false},
        {"text longer than line", "abcdef", "abc", false, false, false},
        {"whole word: a cat.", "cat", "a cat.", false, true, true},
        {"whole word: line is cat", "cat", "cat", false, true, true},
        {"whole word: concat", "cat", "concat", false, true, false},
        {"whole word: cats", "cat", "cats", false, true, false},
        {"whole word: cat5", "cat", "cat5", false, true, false},
        {"whole word: underscore delimits", "cat", "_cat_", false, true, true},
        {"whole word: second place qualifies", "cat", "cats cat", false, true, true},
        {"trail byte is no letter", "A", a_ka, true, false, false},
        {"trail byte is no letter, any case", "a", a_ka, false, false, false},
        {"letter after a double-byte char", "A", a_ka + "A", true, false, true},
        {"double-byte chars compare exactly", a_ka, a_di, false, false, false},
        {"full-width letters compare exactly", fw_a, fw_A, false, false, false},
        {"double-byte text found", neko, "x" + neko + "y", true, false, true},
        {"across two characters", "\x9f\x82", small_a + small_a, true, false, false},
        {"lead-range run pairs off", small_a, "\x88" + small_a + small_a, true, false, false},
        {"lead-range run, even", "A",
         "\x88\x9f"
         "A",
         true, false, true},
        {"lead-range run, odd", "A",
         "\x9f\x88\x9f"
         "A",
         true, false, false},
        {"double-byte neighbours delimit words", "cat", neko + "cat" + neko, false, true, true},
        {"trail letter before a word delimits", "cat", a_ka + "cat", false, true, true},
        {"single letter before a word", "cat",
         "\x9f\x88"
         "Acat",
         false, true, false},
        {"lone lead at end of line", "c", "abc\x83", true, false, true},
        {"text ending in a lone lead", "\x83", a_ka, true, false, false},
        {"text ending in a lone lead at line end", "\x83", "x\x83", true, false, true},
        {"match at the end of a long line", "needle", std::string(1000, 'x') + "needle", true,
         false, true},
        {"any case at the end of a long line", "needle", std::string(1000, 'n') + " NEEDLE", false,
         true, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(matches(c.text, c.line, c.caseSensitive, c.wholeWord), c.expected) << c.name;
}

// EUC-JP pairs off bytes A1-FE after the one trail of 8E (half-width katakana) and the two of 8F
// (JIS X 0212); a match must not begin inside any of them.
TEST(LineMatcherTest, EucJpCharacterBoundaries)
{
    const std::string a = "\xa4\xa2"; // あ
    // The bytes after 8E and 8F must not be counted as the start of a pair. In 8E B1 A4 A2,
    // pairing from B1 would give B1 A4 and lose the real character A4 A2 at offset 2; with 8E
    // taken into account, B1 A4 is refused and A4 A2 is found.
    const Case cases[] = {
        {"pair found", a, "x" + a + "y", true, false, true},
        {"pair across two pairs", "\xa2\xa4", a + a, true, false, false},
        {"after katakana", a, "\x8e\xb1" + a, true, false, true},
        {"katakana trail and a lead", "\xb1\xa4", "\x8e\xb1" + a, true, false, false},
        {"after a three-byte character", a, "\x8f\xb0\xa1" + a, true, false, true},
        {"inside a three-byte character", "\xb0\xa1", "\x8f\xb0\xa1" + a, true, false, false},
        {"from the middle of a three-byte character", "\xa1\xa4", "\x8f\xb0\xa1" + a, true, false,
         false},
        {"letters never trail", "A", a + "A", true, false, true},
        {"whole word beside pairs", "cat", a + "cat" + a, false, true, true},
        {"any case", "CAT", a + "cat", false, false, true},
    };
    for (const Case &c : cases) {
        const QByteArray t = bytes(c.text);
        // The flags are built directly from the case, so an any-case row stays any-case whatever
        // its text holds.
        const unsigned flags = ssoForward | (c.caseSensitive ? unsigned(ssoMatchCase) : 0u)
                               | (c.wholeWord ? unsigned(ssoWholeWord) : 0u);
        const LineMatcher m(t, flags, TextForm::EucJp);
        EXPECT_EQ(m.matches(c.line), c.expected) << c.name;
    }
}

TEST(LineMatcherTest, SearchFlags)
{
    EXPECT_EQ(SearchFlagsFor("abc", false, false), unsigned(ssoForward));
    EXPECT_EQ(SearchFlagsFor("abc", true, false), unsigned(ssoForward | ssoMatchCase));
    EXPECT_EQ(SearchFlagsFor("abc", false, true), unsigned(ssoForward | ssoWholeWord));
    // Without letters, any case and exact comparison give the same answer, so the match-case flag
    // is added although it was not asked for.
    EXPECT_EQ(SearchFlagsFor("12-3", false, false), unsigned(ssoForward | ssoMatchCase));
    // The second byte, 4C, is an ASCII L, but as a trail byte it does not count as a letter.
    EXPECT_EQ(SearchFlagsFor(bytes(neko), false, false), unsigned(ssoForward | ssoMatchCase));
    // The flag stays off here, yet the matcher still tells full-width a from full-width A, as the
    // case table above checks.
    EXPECT_EQ(SearchFlagsFor(bytes(fw_a), false, false), unsigned(ssoForward)); // a cased letter
}

TEST(LineMatcherTest, TextWithLineBreakMatchesNothing)
{
    const LineMatcher m("a\nb", ssoForward | ssoMatchCase);
    EXPECT_FALSE(m.canMatch());
    // The searched bytes equal the text, so the refusal comes from the line break and not from a
    // lack of equal bytes.
    EXPECT_EQ(m.find("a\nb", 3, 0), LineMatcher::npos);
}

TEST(LineMatcherTest, AgreesWithPlainModelOnRandomLines)
{
    // Both the AVX2 loops (where the processor has them) and the SSE2 ones.
    for (bool avx2 : {true, false}) {
        // This switch outlives the matchers made here, so it is turned on again after the pass
        // that runs without AVX2.
        ByteScanAvx2::setAllowed(avx2);
        // Seeding inside the loop gives both passes the same 3000 lines and texts, so a failure in
        // only one of them points to that pass's loops.
        std::mt19937 rng(7);
        for (int round = 0; round < 3000; ++round) {
            // Every tenth line has 200 to 399 bytes, giving the block loops long stretches; the
            // others have 0 to 39, which includes empty lines.
            const size_t length = round % 10 == 0 ? 200 + rng() % 200 : rng() % 40;
            const std::string line = randomBytes(rng, length, false);
            std::string text;
            // About half the texts are cut from the line itself, so that real occurrences are
            // common. The empty check also guards the remainder below against division by zero.
            if (rng() % 2 && !line.empty()) {
                const size_t from = rng() % line.size();
                // substr stops at the end of the line: from offset 8 of a 10-byte line, a request
                // for 4 bytes gives 2. The cut may fall inside a character, where equal bytes need
                // not be a match.
                text = line.substr(from, 1 + rng() % 4);
            } else {
                text = randomBytes(rng, 1 + rng() % 4, false);
            }
            for (int flags = 0; flags < 4; ++flags) {
                // The two low bits run through all four combinations: 1 is match case alone, 2 is
                // whole word in any case, 3 is both.
                const bool matchCase = flags & 1, wholeWord = flags & 2;
                const unsigned f = ssoForward | (matchCase ? unsigned(ssoMatchCase) : 0u)
                                   | (wholeWord ? unsigned(ssoWholeWord) : 0u);
                const bool fast = LineMatcher(bytes(text), f).matches(line);
                // The first disagreement ends the test. Text and line are printed in hex, since
                // random bytes may not be printable, and can be copied into a fixed case.
                ASSERT_EQ(fast, modelMatch(line, text, matchCase, wholeWord))
                    << "round " << round << " flags " << flags << " text "
                    << QByteArray::fromStdString(text).toHex().constData() << " line "
                    << QByteArray::fromStdString(line).toHex().constData() << " avx2 " << avx2;
            }
        }
    }
    ByteScanAvx2::setAllowed(true);
}

} // namespace
