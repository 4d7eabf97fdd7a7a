// Detection: marks and escapes, the histogram rules, the UTF-8 test and the default charset.
#include "CodePages.h"
#include "DetectionModel.h"
#include "KivEncoderJudgment.h"

#include <QBuffer>
#include <gtest/gtest.h>
#include <random>

namespace {

// The id comes back as Judge's return value; the other two fields are filled through its reference
// parameters.
struct Result
{
    int32_t id;
    int16_t confidence;
    int16_t lineBreak;
};

// Confidence and line break start at -1, a value no rule assigns, so a test can tell a field Judge
// left alone from one it set. For a sample under four bytes the tests expect the line break to
// stay -1 but the confidence to become 0.
Result judge(const std::string &bytes)
{
    // The explicit size keeps zero bytes inside the sample. QBuffer works on this array through a
    // pointer, so the array has to outlive the buffer.
    QByteArray data(bytes.data(), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    Result r{0, -1, -1};
    r.id = TKivEncoderJudgment::Judge(buffer, r.lineBreak, r.confidence);
    return r;
}

// A sample and the id and confidence detection should give it.
struct Case
{
    // A std::string, not a C string, because samples may hold zero bytes. Such literals need the
    // constructor with a length, or they would end at the first zero.
    std::string input;
    int32_t id;
    int16_t confidence;
    const char *why;
};

// The array is taken by reference so that N is deduced from the table. EXPECT rather than ASSERT
// lets the remaining cases run after a mismatch, and `why` tells which one failed.
template <size_t N> void expectJudged(const Case (&cases)[N])
{
    for (const Case &c : cases) {
        const Result r = judge(c.input);
        EXPECT_EQ(r.id, c.id) << c.why;
        EXPECT_EQ(r.confidence, c.confidence) << c.why;
    }
}

std::string repeat(const std::string &s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// Detection by its own rules: the UTF-8 preference off (its own test below turns it on).
class EncoderJudgmentTest : public ::testing::Test
{
protected:
    // The preference is static state shared by all callers, so each test starts by setting it
    // rather than relying on what ran before.
    void SetUp() override { TKivEncoderJudgment::setPreferUtf8(false); }
    void TearDown() override
    {
        // Runs even when an ASSERT leaves the test early, so faked code pages and the preference
        // can't leak into the next test.
        CodePages::resetCodePageOverrides();
        TKivEncoderJudgment::setPreferUtf8(false);
    }
};

TEST_F(EncoderJudgmentTest, DecidesInTheDocumentedOrder)
{
    // Fourteen characters of three bytes, 42 bytes in all. A sample of 20 bytes or more needs over
    // ten long sequences, so the whole text passes the UTF-8 test, while its first 27 bytes hold
    // only nine and fall back to the default.
    const std::string utf8Japanese
        = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE6\x96\x87"
          "\xE7\xAB\xA0\xE3\x82\x92\xE6\x9B\xB8\xE3\x81\x84\xE3\x81\xA6"
          "\xE3\x81\x84\xE3\x81\xBE\xE3\x81\x99\xE3\x80\x82"; // 日本語の文章を書いています。
    // Many rows sit on the edge between two rules. In "ab\0cd\0" the pairs are ab, 0c and d0: one
    // half-zero unit on each side, where two on one side are needed. With three 01 and three 00
    // bytes, 3 is less than 2 * 3, so the answer is -5 although the zeros come second; "a\0b\0c\0"
    // has no 01 and gives -6.
    const Case cases[] = {
        {"\xEF\xBB\xBF", 932, 0, "fewer than four bytes: the default"},
        {"\xEF\xBB\xBF"
         "A",
         -65001, 10, "UTF-8 mark"},
        {std::string("\x00\x00\xFE\xFF", 4), -7, 10, "UTF-32BE mark"},
        {std::string("\xFF\xFE\x00\x00", 4), -8, 10, "UTF-32LE mark wins over UTF-16"},
        {std::string("\xFF\xFE\x41\x00", 4), -4, 10, "UTF-16LE mark"},
        {std::string("\xFE\xFF\x00\x41", 4), -3, 10, "UTF-16BE mark"},
        {"\x1B$)Cabc", -950, 10, "ISO-2022-KR"},
        {"\x1B$)Aabc", -936, 10, "ISO-2022-CN"},
        {"ab\x1B$B$\"\x1B(B", -933, 10, "a 7-bit sample with ESC"},
        {"\x1B$B\xA4\xA2", -932, 8, "ESC with high bytes is not ISO-2022-JP"},
        {std::string("a\0b\0c\0", 6), -6, 7, "zero upper halves after the units"},
        {std::string("\0a\0b\0c", 6), -5, 7, "zero upper halves first"},
        {std::string("ab\0cd\0", 6), 932, 5, "two zeros on different sides are no UTF-16"},
        {"log line\n" + std::string(4096, '\0') + "more\n", 932, 5,
         "a run of zeros in 8-bit text is no UTF-16"},
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E" + std::string(64, '\0') + utf8Japanese, 65001, 8,
         "nor in UTF-8"},
        {std::string("\1\0\1\0\1\0", 6), -5, 7, "as many 01 as 00"},
        {"0123456789ABCDEF", -2, 10, "UTF-5 digits only"},
        {"0123456789ABCDEF\n", 932, 5, "a break is no UTF-5 digit"},
        {"0123456789ABCDEFW", 932, 5, "W is no UTF-5 digit"},
        {"plain ASCII\r\n", 932, 5, "no high bytes"},
        {utf8Japanese, 65001, 8, "UTF-8 with bytes in 90-A0"},
        {utf8Japanese.substr(0, 27), 932, 5, "the same cut to nine characters"},
        {"\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88\xE3\x81\x8A", 932, 1,
         "hiragana in UTF-8 has bytes in 7F-8D"},
        {"\xA4\xA2\xA4\xA4 \x8E\xB1 text", -932, 8, "EUC-JP"},
        {"\xB1\xB2\xB3 abc", -932, 8, "Shift-JIS half-width katakana only"},
        {"\x93\xFA\x96\x7B\x8C\xEA\x82\xC5\x82\xB7", 932, 5, "Shift-JIS kanji"},
    };
    expectJudged(cases);
}

TEST_F(EncoderJudgmentTest, LineBreakKindOfTheSample)
{
    EXPECT_EQ(judge("ab").lineBreak, -1) << "a short sample leaves it alone";
    // One kind wins only with more than twice the count of the other: here three CR against one
    // LF, and 3 > 2 gives 0.
    EXPECT_EQ(judge("a\r\r\rb\n").lineBreak, 0);
    EXPECT_EQ(judge("a\nb\nc\nd\r").lineBreak, 1);
    // Two CR against one LF is exactly double, not more, so neither wins and the result is 2. A
    // sample with no breaks at all ends there too, as 0 > 0 is false.
    EXPECT_EQ(judge("a\rb\rc\n").lineBreak, 2);
    EXPECT_EQ(judge("abcdef").lineBreak, 2);
}

TEST_F(EncoderJudgmentTest, OnlyTheFirst64000BytesCount)
{
    // The two high bytes lie just past the limit, so the sample looks like plain ASCII. Erasing
    // two bytes from the front moves them to offsets 63998 and 63999, the last ones looked at, and
    // the EUC-JP verdict appears.
    std::string data(64000, 'a');
    data += "\xA4\xA2";
    EXPECT_EQ(judge(data).id, 932);
    data.erase(0, 2);
    EXPECT_EQ(judge(data).id, -932);
}

TEST_F(EncoderJudgmentTest, DependsOnTheSystem)
{
    CodePages::setCodePageInstalled(932, false);
    EXPECT_EQ(judge("ab\x1B$B$\"\x1B(B").id, 932) << "no ISO-2022-JP without 932";
    EXPECT_EQ(judge("\xA4\xA2\xA4\xA4").confidence, 1) << "no EUC-JP without 932";
    CodePages::setCodePageInstalled(949, false);
    // 932 is still switched off here. Were it installed, the ESC in this 7-bit sample would give
    // -933 once the ISO-2022-KR rule is out of play.
    EXPECT_EQ(judge("\x1B$)Cabc").id, 932);
    CodePages::resetCodePageOverrides();

    // With an ANSI code page outside the four below, the default is -1, and it shows wherever
    // detection gives up: on the undecided kanji sample and on one under four bytes.
    CodePages::setAnsiCodePage(1252);
    EXPECT_EQ(TKivEncoderJudgment::DefaultCharset(), -1);
    EXPECT_EQ(judge("\x93\xFA\x96\x7B\x8C\xEA\x82\xC5\x82\xB7").id, -1);
    EXPECT_EQ(judge("\xEF\xBB\xBF").id, -1);
    for (int cp : {932, 936, 949, 950}) {
        CodePages::setAnsiCodePage(cp);
        EXPECT_EQ(TKivEncoderJudgment::DefaultCharset(), cp);
    }
}

TEST_F(EncoderJudgmentTest, Utf8TestCountsWellFormedLongSequences)
{
    const std::string a = "\xE3\x81\x82";
    EXPECT_TRUE(TKivEncoderJudgment::TestUtf8(repeat(a, 11)));
    // Ten characters and "xx" make 32 bytes, so the long-sample threshold applies and a count of
    // ten just misses it.
    EXPECT_FALSE(TKivEncoderJudgment::TestUtf8(repeat(a, 10) + "xx")) << "20 bytes need eleven";
    EXPECT_TRUE(TKivEncoderJudgment::TestUtf8(repeat(a, 2))) << "a short sample needs two";
    EXPECT_FALSE(TKivEncoderJudgment::TestUtf8(a + "abc"));
    // A malformed sequence starts the count again; one after the eleventh is never seen.
    EXPECT_FALSE(TKivEncoderJudgment::TestUtf8(repeat(a, 10) + "\xE3\x41" + repeat(a, 10)));
    // Counting stops as soon as it reaches eleven, so the broken sequence behind them can't reset
    // it.
    EXPECT_TRUE(TKivEncoderJudgment::TestUtf8(repeat(a, 11) + "\xE3\x41"));
    // Range checks after particular leads, and a sequence cut short by the end.
    EXPECT_FALSE(TKivEncoderJudgment::TestUtf8(repeat("\xE0\x80\x80", 11)));
    // ED A0 80 would encode a surrogate: after ED the next byte may be at most 9F. Likewise F4
    // allows at most 8F, which rules out F4 90 below, beyond U+10FFFF.
    EXPECT_FALSE(TKivEncoderJudgment::TestUtf8(repeat("\xED\xA0\x80", 11)));
    EXPECT_TRUE(TKivEncoderJudgment::TestUtf8(repeat("\xF0\x9F\x98\x80", 11)));
    EXPECT_FALSE(TKivEncoderJudgment::TestUtf8(repeat("\xF4\x90\x80\x80", 11)));
    // Eight bytes count as a short sample, for which two sequences would do, but the cut third one
    // sets the count back to zero.
    EXPECT_FALSE(TKivEncoderJudgment::TestUtf8(repeat(a, 2) + "\xE3\x81"))
        << "a sequence cut short by the end starts the count again";

    // Long samples, where whole blocks are looked at first: forms whose bytes after the lead
    // are all continuations, but out of range, still break the run.
    const std::string pad(70, 'x');
    // Six good sequences stand on each side of the middle one. If a bad middle failed to reset the
    // count, twelve would pass the threshold, so false proves the reset; with a good middle the
    // run is thirteen. The padding makes the samples long and keeps the sequences away from both
    // ends.
    const struct
    {
        std::string sample;
        bool utf8;
    } longCases[] = {
        {pad + repeat(a, 6) + "\xE0\x80\x80" + repeat(a, 6) + pad, false},
        {pad + repeat(a, 6) + "\xED\xA0\x80" + repeat(a, 6) + pad, false},
        {pad + repeat(a, 6) + "\xF0\x9F\x98\x41" + repeat(a, 6) + pad, false},
        {pad + repeat(a, 6) + "\xF0\x9F\x98\x80" + repeat(a, 6) + pad, true},
        {std::string(5000, 'x') + repeat(a, 11) + pad, true},
        {std::string(5000, 'x') + repeat(a, 10) + "\xE3" + pad + repeat(a, 10), false},
        {repeat("\x93\xFA\x96\x7B" + repeat(a, 10) + "\xE3\x41", 50) + repeat(a, 11), true},
    };
    // The sample is printed in hex because it holds bytes that are not valid text.
    for (const auto &c : longCases)
        EXPECT_EQ(TKivEncoderJudgment::TestUtf8(c.sample), c.utf8)
            << QByteArray::fromStdString(c.sample).toHex().constData();
}

TEST_F(EncoderJudgmentTest, PreferringUtf8TakesWellFormedUtf8WithOneLongCharacter)
{
    // A sample of exactly 64000 bytes whose last character is cut by the limit, with or without
    // the rest of the file after it.
    const std::string beforeLimit = "\xE3\x81\x82" + std::string(64000 - 5, 'a') + "\xE3\x81";
    // 3 + 63995 + 2 bytes fill the limit exactly, ending in E3 81. Here the missing 82 follows, so
    // the cut is forgiven, and the complete character at the start supplies the long one that is
    // required. In beforeLimit alone the file really ends there, so the text is malformed.
    const std::string fileGoesOn = beforeLimit + "\x82 and more";
    const Case cases[] = {
        {"// \xE3\x82\xB3\xE3\x83\xA1\xE3\x83\xB3\xE3\x83\x88\n"
         "puts(\"\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF\");\n",
         65001, 8, "a short Japanese source"},
        {"\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88\xE3\x81\x8A", 65001, 8,
         "hiragana only (no byte in 90-A0)"},
        {"x = \"\xE6\x97\xA5\";", 65001, 8, "a single Japanese character"},
        {"\xF0\x9F\x98\x80 ok", 65001, 8, "a four-byte character"},
        {fileGoesOn, 65001, 8, "a sequence cut by the sample limit"},
        // Not preferred: the rules as without the preference.
        {beforeLimit, 932, 1, "the same sequence cut by the end of the file"},
        {"Torbj\xC3\xB6rn caf\xC3\xA9", -932, 8, "Latin only: two-byte sequences"},
        {"// \xE3\x82\xB3\xE3\x83\xA1\xE3\x83\xB3\xE3\x83\x88: \xE6\x97\xA5\r\n\x93\xFA", 932, 5,
         "UTF-8, then a Shift-JIS pair"},
        {"\xE0\x80\xAF\xE3\x81\x82"
         "abcd",
         932, 1, "an overlong form"},
        {"\xED\xA0\x80\xE3\x81\x82"
         "abcd",
         932, 5, "a surrogate"},
        {"\x93\xFA\x96\x7B\x8C\xEA\x82\xC5\x82\xB7", 932, 5, "Shift-JIS kanji"},
        {"\x82\xA9\x82\xC8\x83\x4A\x83\x69", 932, 1, "Shift-JIS kana"},
        {"\xC6\xFC\xCB\xDC\xB8\xEC\xA4\xCE\xCA\xB8\xBE\xCF", -932, 8, "EUC-JP"},
        {"\xEF\xBB\xBF\xE3\x81\x82", -65001, 10, "the mark still decides first"},
        {"plain ASCII\r\n", 932, 5, "no high bytes"},
    };
    // Set after SetUp has turned the preference off; TearDown turns it off again.
    TKivEncoderJudgment::setPreferUtf8(true);
    expectJudged(cases);
}

TEST_F(EncoderJudgmentTest, Utf8TestSampleEndsAtItsFirstZeroByte)
{
    const std::string a = "\xE3\x81\x82";
    // Only the six bytes before the zero count, so the short-sample threshold of two applies
    // although the string is 37 bytes long.
    EXPECT_TRUE(
        TKivEncoderJudgment::TestUtf8(repeat(a, 2) + std::string(1, '\0') + std::string(30, 'x')));
    // A zero in front leaves an empty sample, and the twelve characters after it are not counted.
    EXPECT_FALSE(TKivEncoderJudgment::TestUtf8(std::string(1, '\0') + repeat(a, 12)));
}

} // namespace

// The fast passes against the plain model of the rules, on text of every kind the rules tell
// apart, cut and spoiled at random places, long enough for the vector loops and their edges.
namespace {

// Draws everything from the caller's generator, so one seed fixes the whole series of samples.
// Each sample keeps to one kind of text, chosen once, so that rules needing uniform text get a
// chance to fire.
std::string randomSample(std::mt19937 &rng)
{
    auto utf8 = [](std::string &out, char32_t c) {
        const QByteArray b = QString::fromUcs4(&c, 1).toUtf8();
        out.append(b.constData(), size_t(b.size()));
    };
    // A quarter of the samples have 0 to 39 bytes, around the limits of 4 and 20 bytes where the
    // rules change; the rest have 30 to 3029.
    const size_t length = rng() % 4 == 0 ? rng() % 40 : 30 + rng() % 3000;
    std::string s;
    const int kind = int(rng() % 7);
    while (s.size() < length) {
        const unsigned r = rng() % 100;
        switch (kind) {
        case 0: // UTF-8 Japanese and ASCII, sometimes other planes
            if (r < 30)
                s.push_back(char(0x20 + rng() % 95));
            else if (r < 95 || rng() % 8)
                utf8(s, char32_t(0x3041 + rng() % 0x5C00));
            else if (r == 95) {
                // One of the forms the standard rules out, between well-formed characters.
                static const char *const bad[]
                    = {"\xC0\x80",     "\xC1\xBF",         "\xE0\x80\x80",     "\xE0\x9F\xBF",
                       "\xED\xA0\x80", "\xF0\x80\x80\x80", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80",
                       "\x80",         "\xE3\x81",         "\xF0\x9F\x98",     "\xC2"};
                s += bad[rng() % (sizeof bad / sizeof *bad)];
            } else
                utf8(s, char32_t(0x80 + rng() % 0x10000 + (r == 99 ? 0x10000 : 0)));
            break;
        case 1: // Shift-JIS-like pairs
            if (r < 30)
                s.push_back(char(0x20 + rng() % 95));
            else {
                // Lead bytes run from 81 to 9F and second bytes from 40 to FB, so they often fall
                // in the ranges 7F-8D and 90-A0 that decide against EUC-JP.
                s.push_back(char(0x81 + rng() % 0x1F));
                s.push_back(char(0x40 + rng() % 0xBC));
            }
            break;
        case 2: // EUC-JP-like
            if (r < 30)
                s.push_back(char(0x20 + rng() % 95));
            else {
                // Both bytes lie in A1-FE, clear of 7F-8D and 90-A0, so an unspoiled sample with
                // such pairs reaches the -932 rule.
                s.push_back(char(0xA1 + rng() % 0x5E));
                s.push_back(char(0xA1 + rng() % 0x5E));
            }
            break;
        case 3: // the bytes the rules look at, in any order
        {
            // The entries are single bytes, so sizeof is also their number. Zeros and ones are
            // among them to exercise the UTF-16 rule and its choice of byte order.
            static const uint8_t pick[]
                = {0x00, 0x01, 0x0A, 0x0D, 0x1B, 0x30, 0x41, 0x56, 0x7F, 0x80, 0x8D, 0x8E, 0x90,
                   0x9F, 0xA0, 0xBF, 0xC2, 0xE0, 0xE3, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 'a',  ' '};
            s.push_back(char(pick[rng() % sizeof pick]));
            break;
        }
        case 4: // UTF-5 digits, ASCII
            // The 32 digits are 0-9 and A-V. About one character in ten is drawn from all
            // printable ASCII instead, and a single one outside the digits rules UTF-5 out.
            s.push_back(
                char(r < 90 ? "0123456789ABCDEFGHIJKLMNOPQRSTUV"[rng() % 32] : 0x20 + rng() % 95));
            break;
        case 5: // UTF-8 without bytes 90-A0 (so that only the well-formedness test decides),
                // now and then a form the standard rules out
            if (r < 20)
                s.push_back(char(0x20 + rng() % 95));
            else if (r < 99 || rng() % 4)
                utf8(s, char32_t(0x3041 + rng() % 15));
            else {
                static const char *const bad[]
                    = {"\xC0\x80",         "\xE0\x81\x81",     "\xED\xB0\x80",
                       "\xF4\xB0\x80\x80", "\xF5\x80\x80\x80", "\xF0\x80\x80\x80",
                       "\x81\x81",         "\xE3\x81",         "\xC2\xC2\x80"};
                s += bad[rng() % (sizeof bad / sizeof *bad)];
            }
            break;
        default: s.push_back(char(rng() % 256)); break;
        }
    }
    // The last append can overshoot the wanted length; trimming it may leave a sequence cut at the
    // end, which the rules treat specially.
    s.resize(std::min(s.size(), length));
    // Spoil a few places: any byte, a cut sequence, a zero.
    for (unsigned k = rng() % 4 == 0 ? 1 + rng() % 2 : 0; k > 0 && !s.empty(); --k)
        s[rng() % s.size()] = char(rng() % 4 == 0 ? 0 : rng() % 256);
    return s;
}

TEST_F(EncoderJudgmentTest, FastPassesAgreeWithThePlainRules)
{
    // A fixed seed gives the same samples on every run, since the standard fixes this generator's
    // output, so a reported round can be reproduced.
    std::mt19937 rng(5);
    for (int round = 0; round < 6000; ++round) {
        const std::string s = randomSample(rng);
        const QByteArrayView sample(s.data(), qsizetype(s.size()));
        ASSERT_EQ(TKivEncoderJudgment::TestUtf8(sample), DetectionModel::testUtf8(sample))
            << "round " << round << " "
            << QByteArray(s.data(), qsizetype(s.size())).toHex().constData();
        // Each sample is judged under all four combinations, because a sequence cut by the end
        // matters only when UTF-8 is preferred, and then depends on whether more text follows.
        for (const bool prefer : {false, true})
            for (const bool more : {false, true}) {
                TKivEncoderJudgment::setPreferUtf8(prefer);
                // Both sides start from the same -1. The model writes neither value for a sample
                // under four bytes, so the comparison also checks that judgeSample leaves them
                // untouched.
                int16_t lineBreak = -1, confidence = -1, modelBreak = -1, modelConfidence = -1;
                const int32_t id
                    = TKivEncoderJudgment::judgeSample(sample, 932, lineBreak, confidence, more);
                const int32_t model = DetectionModel::judgeSample(sample, 932, modelBreak,
                                                                  modelConfidence, more, prefer);
                ASSERT_EQ(id, model)
                    << "round " << round << " prefer " << prefer << " more " << more << " "
                    << QByteArray(s.data(), qsizetype(s.size())).toHex().constData();
                ASSERT_EQ(confidence, modelConfidence) << "round " << round;
                ASSERT_EQ(lineBreak, modelBreak) << "round " << round;
                // The variant that returns only the id has to reach the same verdict as the full
                // one.
                ASSERT_EQ(TKivEncoderJudgment::judgeSampleId(sample, 932, more), model);
                const size_t zero = s.find('\0');
                // Handing over the position of the first zero byte, or -1 when there is none, must
                // not change the result.
                ASSERT_EQ(TKivEncoderJudgment::judgeSampleId(
                              sample, 932, more, zero == std::string::npos ? -1 : qsizetype(zero)),
                          model)
                    << "round " << round << " with the zero byte given";
            }
    }
    TKivEncoderJudgment::setPreferUtf8(false);
}

} // namespace
