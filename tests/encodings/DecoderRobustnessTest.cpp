// Decoders and detection over seeded random, truncated and mutated inputs, compared with a plain
// model of the decoding rules (strings for characters, an output stream, then the line loader).
// Run under the sanitizers in CI: any read past the data is a finding.
#include "CodePages.h"
#include "EncodingsTestUtil.h"
#include "IconvText.h"
#include "KivEncoderJudgment.h"

#include <QString>
#include <gtest/gtest.h>
#include <iconv.h>
#include <random>

namespace {

using Lines = std::vector<std::string>;

// Gives the Shift-JIS bytes of one UTF-16 unit. The value indexes the tables directly, so it must
// be below 0x10000: the UTF-5 model masks its value, and the UTF-8 model answers ? for four-byte
// sequences before it gets here.
std::string sjisOf(uint32_t u)
{
    // Cached: the model asks for the same characters over and over.
    static std::vector<std::string> cache(0x10000);
    // A separate flag marks what has been converted, so an empty string in the cache is not
    // mistaken for a character still to be looked up.
    static std::vector<bool> known(0x10000);
    if (!known[u]) {
        cache[u] = u == 0 ? std::string(1, '\0')
                          : CodePages::unicodeToSjis(QString(QChar(char16_t(u)))).toStdString();
        known[u] = true;
    }
    return cache[u];
}

// EUC-JP 8F b1 b2 straight through iconv's EUC-JP, then to Shift-JIS.
std::string jisX0212(uint8_t b1, uint8_t b2)
{
    // The handle is opened once and kept for the whole run. The output goes straight into a
    // uint32_t, so "UTF-32LE" gives the right number on a little-endian machine.
    static const iconv_t cd = iconv_open("UTF-32LE", "EUC-JP");
    char in[3] = {char(0x8F), char(b1), char(b2)};
    uint32_t u = '?';
    char *inp = in, *outp = reinterpret_cast<char *>(&u);
    size_t inLeft = 3, outLeft = 4;
    // Success needs both a clean return and a full four-byte output. Otherwise a partly written
    // value could remain in u, so the ? is set again.
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == size_t(-1) || outLeft != 0)
        u = '?';
    // The handle is shared between calls, so its conversion state is reset before the next
    // character.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return sjisOf(u);
}

// Turns a JIS row and cell, both without their high bits in valid text, into a Shift-JIS pair. Two
// rows share one first byte: odd rows take the lower second bytes, even rows the upper. For 24 22,
// first is (25 >> 1) + 70 = 82 and second is 22 + 7E = A0, all in hex.
std::string jisPair(uint8_t j1, uint8_t j2)
{
    const int first = j1 <= 0x5E ? ((j1 + 1) >> 1) + 0x70 : ((j1 + 1) >> 1) + 0xB0;
    // In an odd row the step from 1F to 20 leaves out 7F, which is no second byte in Shift-JIS: 5F
    // gives 7E and 60 gives 80.
    const int second = (j1 & 1) ? (j2 < 0x60 ? j2 + 0x1F : j2 + 0x20) : j2 + 0x7E;
    // Input outside the JIS range is not refused but wraps to a byte. In ISO-2022-JP, 24 8C gives
    // 8C + 7E = 10A, so the pair becomes 82 0A, with a line feed as its second byte.
    return {char(first & 0xFF), char(second & 0xFF)};
}

// Splits Shift-JIS output at CR, LF or CR LF. Text after the last break becomes a line if there is
// some, so "a\r\n" gives one line, while a lone "\n" gives one empty line.
Lines plainLoader(const std::string &out)
{
    Lines lines;
    std::string line;
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '\r' || out[i] == '\n') {
            lines.push_back(line);
            line.clear();
            if (out[i] == '\r' && i + 1 < out.size() && out[i + 1] == '\n')
                ++i;
        } else {
            line += out[i];
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// The byte family, step by step as the rules say.
struct ByteModel
{
    enum Kind { EUC, JIS, UTF5, UTF8 } kind;
    std::string d;
    // The range [cur, end) is still to be read. Except in UTF-5, currentChar() leaves cur on the
    // last byte of the character it returns, and advance() then steps over that byte.
    size_t end = 0, cur = 0, lineStart = 0;
    bool doubleByte = false;

    bool has(size_t i) const { return i < end; }
    // Past the end this reads as zero, so looking ahead needs no bounds check. Where a real zero
    // byte and the end have to be told apart, has() is asked as well.
    uint8_t at(size_t i) const { return i < end ? uint8_t(d[i]) : 0; }
    bool eof() const { return cur >= end; }
    static std::string byte(uint8_t b) { return std::string(1, char(b)); }

    std::string currentChar()
    {
        const uint8_t b0 = at(cur), b1 = at(cur + 1);
        switch (kind) {
        case EUC:
            // The second byte may be anything but zero, even a line feed: A4 0A becomes 24 0A and
            // then 82 88, so that break is swallowed.
            if (b0 >= 0xA1 && b0 <= 0xFE && has(cur + 1) && b1 != 0) {
                ++cur;
                return jisPair(b0 & 0x7F, b1 & 0x7F);
            }
            if (b0 == 0x8E && b1 >= 0xA1 && b1 <= 0xDF) {
                ++cur;
                return std::string(1, char(b1));
            }
            if (b0 == 0x8F && b1 >= 0xA1 && b1 <= 0xFE && at(cur + 2) >= 0xA1
                && at(cur + 2) <= 0xFE) {
                cur += 2;
                return jisX0212(b1, at(cur));
            }
            return byte(b0);
        case JIS:
            // Several escape sequences may follow one another, and the last one decides the mode.
            // The third byte is not looked at beyond being non-zero: a $ in the second place means
            // pairs, anything else single bytes.
            while (has(cur) && at(cur) == 0x1B) {
                if (!has(cur + 2)) {
                    // A sequence cut short by the end of the data ends the text, and its bytes are
                    // dropped.
                    cur = end;
                    return "";
                }
                // With a zero byte inside the sequence, the escape byte counts as an ordinary
                // character and the mode stays as it was.
                if (at(cur + 1) == 0 || at(cur + 2) == 0)
                    return byte(0x1B);
                doubleByte = at(cur + 1) == '$';
                cur += 3;
            }
            if (!has(cur))
                return "";
            if (!doubleByte || at(cur) == 0)
                return byte(at(cur));
            // In double-byte mode a lone last byte gives nothing. cur stays on it, so the
            // following advance() still reaches the end and the loop in readLine() stops.
            if (!has(cur + 1))
                return "";
            if (at(cur + 1) == 0)
                return byte(at(cur));
            ++cur;
            return jisPair(at(cur - 1), at(cur));
        case UTF5: {
            if (b0 == 0)
                return byte(0);
            // The first byte carries the top digit, counted from G, and the bytes below G after it
            // are further hex digits. "J042" gives 3, then 0, 4 and 2: U+3042. A first byte below
            // G goes negative and wraps within 16 bits. cur stays on the first byte; advance()
            // skips the digits.
            uint32_t v = (uint32_t(b0) - 0x47) & 0xFFFF;
            for (size_t i = cur + 1; at(i) != 0 && at(i) < 0x47; ++i) {
                const uint8_t c = at(i);
                v = (v * 16 + (c >= '0' && c <= '9' ? c - '0' : c - 0x37)) & 0xFFFF;
            }
            return sjisOf(v);
        }
        case UTF8: {
            // Any byte that is no part of a well-formed sequence stays as itself.
            if (b0 < 0xC0 || b0 >= 0xF8)
                return byte(b0);
            const int n = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : 1;
            // The whole sequence is checked before cur moves. If it is broken, just the lead byte
            // is returned and the following bytes are read afresh, so E3 E3 81 82 gives E3 and
            // then one whole character.
            for (int k = 1; k <= n; ++k)
                if (!has(cur + size_t(k)) || (at(cur + size_t(k)) & 0xC0) != 0x80)
                    return byte(b0);
            uint32_t cp = n == 1 ? (b0 & 0x1Fu) : (b0 & 0x0Fu);
            for (int k = 1; k <= n; ++k)
                cp = (cp << 6) | (at(cur + size_t(k)) & 0x3Fu);
            cur += size_t(n);
            // A four-byte sequence becomes a single ?, whatever its value; the bits gathered in cp
            // are not used for it.
            return n == 3 ? "?" : sjisOf(cp);
        }
        }
        return "";
    }
    void advance()
    {
        // After a zero byte the UTF-5 digits are not skipped but read again as a character of
        // their own: "K1", a zero byte, then "0K2" gives A, NUL, ? and B.
        if (at(cur++) == 0)
            return;
        if (kind == UTF5)
            while (at(cur) != 0 && at(cur) < 0x47)
                ++cur;
    }
    // Reads from lineStart to the next break and leaves lineStart behind it. A character is taken
    // before the end is tested, so the caller must make sure that some input is left, as run()
    // does.
    std::string readLine()
    {
        std::string s;
        cur = lineStart;
        for (;;) {
            const std::string ch = currentChar();
            advance();
            // Whole characters are compared, not bytes: a pair such as 82 0A is no break here. It
            // is split later, when run() passes the joined output through plainLoader().
            if (ch == "\r" || ch == "\n") {
                if (ch == "\r") {
                    // Looking for the LF of a CR LF may run over escape sequences and change the
                    // mode. If no LF follows, both position and mode go back, so that the next
                    // line reads those sequences itself.
                    const size_t savedCur = cur;
                    const bool savedMode = doubleByte;
                    if (currentChar() == "\n") {
                        advance();
                    } else {
                        cur = savedCur;
                        doubleByte = savedMode;
                    }
                }
                lineStart = cur;
                return s;
            }
            s += ch;
            if (eof()) {
                lineStart = cur;
                return s;
            }
        }
    }
    Lines run()
    {
        size_t start = 0;
        // The mark is skipped when its three bytes are all there; EF BB alone or before another
        // byte stays in the text. Both UTF-8 rows use this rule.
        if (kind == UTF8 && d.size() >= 3 && uint8_t(d[0]) == 0xEF && uint8_t(d[1]) == 0xBB
            && uint8_t(d[2]) == 0xBF)
            start = 3;
        end = d.size();
        cur = lineStart = start;
        std::string out;
        while (!eof()) {
            std::string line = readLine();
            // A break is written just when more input follows, so a final break leaves no trace:
            // "\n" alone gives no lines here, though plainLoader() would make one empty line of
            // it.
            if (!eof())
                line += "\r\n";
            if (!line.empty())
                out += line;
        }
        return plainLoader(out);
    }
};

// The UTF-16 rows differ in two switches: swap reads the units as big-endian, and skip drops the
// first unit as the mark without looking at what it is.
Lines utf16Model(const std::string &d, bool swap, bool skip)
{
    std::vector<uint16_t> units;
    // An odd last byte becomes a unit with zero as its high byte. With swap that byte ends up as
    // the high one instead.
    for (size_t i = 0; i < d.size(); i += 2)
        units.push_back(uint16_t(uint8_t(d[i]) | (i + 1 < d.size() ? uint8_t(d[i + 1]) << 8 : 0)));
    // The minimum keeps cur within the units when there is no input at all.
    size_t cur = skip ? std::min<size_t>(1, units.size()) : 0;
    auto unit = [&](size_t i) -> uint16_t {
        if (i >= units.size())
            return 0;
        const uint16_t u = units[i];
        return swap ? uint16_t(u >> 8 | u << 8) : u;
    };
    std::string out;
    const size_t end = units.size();
    while (cur < end) {
        std::string line;
        for (;;) {
            const uint16_t ch = unit(cur++);
            if (ch == 13 || ch == 10) {
                if (ch == 13 && cur < end && unit(cur) == 10)
                    ++cur;
                break;
            }
            // Units are converted one at a time, so the halves of a surrogate pair are looked up
            // separately and give two ?.
            line += sjisOf(ch);
            if (cur >= end)
                break;
        }
        if (cur < end)
            line += "\r\n";
        out += line;
    }
    return plainLoader(out);
}

// Maps a row to its model. Rows 65001 and -65001 share one, and 932 falls to the default, since
// Shift-JIS needs no conversion, just line splitting.
Lines modelDecode(int32_t row, const std::string &data)
{
    switch (row) {
    case -932: return ByteModel{ByteModel::EUC, data}.run();
    case -933: return ByteModel{ByteModel::JIS, data}.run();
    case -2: return ByteModel{ByteModel::UTF5, data}.run();
    case -65001:
    case 65001: return ByteModel{ByteModel::UTF8, data}.run();
    case -3: return utf16Model(data, true, true);
    case -4: return utf16Model(data, false, true);
    case -5: return utf16Model(data, true, false);
    case -6: return utf16Model(data, false, false);
    default: return plainLoader(data);
    }
}

const int32_t kRows[] = {932, -932, -933, -2, -65001, 65001, -3, -4, -5, -6};

// Bytes that matter to some decoder, mixed with anything.
std::string randomBytes(std::mt19937 &rng, size_t maxLength)
{
    static const uint8_t interesting[]
        = {0x00, 0x0A, 0x0D, 0x1B, '$',  '(',  'B',  '@',  0x24, 0x22, 0x8E, 0x8F, 0xA1,
           0xA4, 0xDF, 0xFE, 0xEF, 0xBB, 0xBF, 0xC3, 0xE3, 0x81, 0x82, 0xF0, 0xF8, 0xFF,
           '0',  '9',  'A',  'F',  'G',  'V',  0x46, 0x47, 0x30, 0xD8, 0xDC};
    std::uniform_int_distribution<size_t> len(0, maxLength);
    std::uniform_int_distribution<int> pick(0, 3);
    std::uniform_int_distribution<int> any(0, 255);
    std::uniform_int_distribution<size_t> which(0, sizeof interesting - 1);
    std::string s(len(rng), '\0');
    // About three bytes in four come from the table, so that escapes, lead bytes and breaks meet
    // often enough to form sequences.
    for (char &c : s)
        c = char(pick(rng) == 0 ? any(rng) : interesting[which(rng)]);
    // Zero bytes would end most samples early: keep them rare.
    for (char &c : s)
        if (c == 0 && pick(rng) != 0)
            c = 'x';
    return s;
}

// Writes UTF-5 as the model reads it: hex without leading zeros, with the first digit moved up to
// G-V. U+3042 is "3042" and becomes "J042"; A, 41 in hex, becomes "K1".
std::string utf5Of(const QString &text)
{
    std::string out;
    for (QChar c : text) {
        const uint16_t u = c.unicode();
        char digits[8];
        int n = std::snprintf(digits, sizeof digits, "%X", u);
        out += char('G' + std::stoi(std::string(1, digits[0]), nullptr, 16));
        out.append(digits + 1, size_t(n - 1));
    }
    return out;
}

// Realistic samples: the same Japanese text in every readable encoding.
std::vector<std::pair<int32_t, std::string>> realisticSamples()
{
    // 丨 and 纊: JIS X 0212 in EUC-JP, IBM extensions in Shift-JIS; ö: no Shift-JIS form.
    const QString text
        = QStringLiteral("日本語のテキスト、ひらがな・カタカナ。\r\nASCII text 123\n"
                         "漢字かな交じり文（全角）ｶﾀｶﾅ\r\r\n丨纊 Torbjörn\n最後の行");
    const std::string utf8 = text.toStdString();
    // This copies the units as they lie in memory, which is little-endian on a little-endian
    // machine; the big-endian sample is made by swapping them.
    QByteArray le(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    QByteArray be = le;
    for (qsizetype i = 0; i + 1 < be.size(); i += 2)
        std::swap(be[i], be[i + 1]);
    // The order matters: the first test below takes the Shift-JIS sample by index 0 and the
    // ISO-2022-JP one by index 2. Rows -65001, -3 and -4 carry a mark.
    return {
        {932, CodePages::unicodeToSjis(text).toStdString()},
        {-932, iconvFromUtf8("EUC-JP", utf8)},
        {-933, iconvFromUtf8("ISO-2022-JP",
                             QStringLiteral("日本語のテキスト\r\nASCII\n漢字").toStdString())},
        {-2, utf5Of(text)},
        {-65001, "\xEF\xBB\xBF" + utf8},
        {65001, utf8},
        {-3, "\xFE\xFF" + be.toStdString()},
        {-4, "\xFF\xFE" + le.toStdString()},
        {-5, be.toStdString()},
        {-6, le.toStdString()},
    };
}

void expectSameAsModel(int32_t row, const std::string &input, const char *what)
{
    const Lines got = decodeWithRow(row, input);
    const Lines expected = modelDecode(row, input);
    ASSERT_EQ(got, expected) << what << " row " << row << " input " << show({input}) << "\n  got "
                             << show(got) << "\n  model " << show(expected);
    // This holds whatever the model says: a line from the list must not contain a break itself.
    for (const std::string &line : got)
        ASSERT_EQ(line.find_first_of("\r\n"), std::string::npos) << what;
}

int32_t judgeBytes(const std::string &input, int16_t &confidence)
{
    QByteArray data(input.data(), qsizetype(input.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    int16_t lineBreak = 0;
    return TKivEncoderJudgment::Judge(buffer, lineBreak, confidence);
}

// Detection of the bytes by its own rules, and with UTF-8 preferred: the preference changes a
// result only to UTF-8 without a mark, and only for well-formed UTF-8 (Qt's decoder gives the
// same bytes back). The samples here are shorter than the detection limit.
void judgeBothWays(const std::string &input, const char *what)
{
    int16_t confidence = -1, preferredConfidence = -1;
    const int32_t id = judgeBytes(input, confidence);
    TKivEncoderJudgment::setPreferUtf8(true);
    const int32_t preferred = judgeBytes(input, preferredConfidence);
    // The preference is a global setting, so it is switched back before the checks and does not
    // leak into the next detection.
    TKivEncoderJudgment::setPreferUtf8(false);
    EXPECT_GE(confidence, 0) << what;
    EXPECT_LE(confidence, 10) << what;
    if (preferred == id && preferredConfidence == confidence)
        return;
    EXPECT_EQ(preferred, 65001) << what << " input " << show({input});
    EXPECT_EQ(preferredConfidence, 8) << what;
    // Malformed bytes would turn into U+FFFD and come back different, so an unchanged round trip
    // shows that the input was well-formed.
    EXPECT_EQ(QString::fromUtf8(input).toStdString(), input) << what << " input " << show({input});
}

// Decoding a block at a time straight into display text gives what loading the lines and
// converting them gives, wherever the windows and blocks happen to end.
void expectSameInBlocks(int32_t row, const std::string &input, const char *what)
{
    struct Split
    {
        size_t window, room;
    };
    // The splits go from a window of 1 with the least room allowed to a window of 40 with ample
    // room, so sequences get cut in many places.
    static const Split splits[]
        = {{1, TKivDecorderBase::kMinRoom}, {5, 300}, {17, 4096}, {40, 1 << 16}};
    static const char *const breaks[] = {"\r\n", "\n", "\r"};
    for (const char *lineBreak : breaks) {
        const std::string expected = displayWithRow(row, input, lineBreak);
        for (const Split &split : splits)
            ASSERT_EQ(displayInBlocksWithRow(row, input, lineBreak, split.window, split.room),
                      expected)
                << what << " row " << row << " window " << split.window << " input "
                << show({input});
    }
    // The Shift-JIS blocks that `mivo-tool decode` streams give the lines the line list holds.
    std::string joined;
    const Lines lines = decodeWithRow(row, input);
    // The break goes between lines and not after the last one, as in the streamed text it is
    // compared with.
    for (size_t i = 0; i < lines.size(); ++i)
        joined += (i ? "\r\n" : "") + lines[i];
    for (const Split &split : splits)
        ASSERT_EQ(sjisInBlocksWithRow(row, input, "\r\n", split.window, split.room), joined)
            << what << " row " << row << " window " << split.window << " input " << show({input});
}

TEST(DecoderRobustnessTest, RealisticSamplesDecodeToTheSameShiftJis)
{
    // The Shift-JIS sample is the common answer: the other encodings of the same text must decode
    // to its lines.
    const std::string sjis = realisticSamples()[0].second;
    const Lines expected = plainLoader(sjis);
    for (const auto &[row, bytes] : realisticSamples()) {
        ASSERT_FALSE(bytes.empty()) << row;
        if (row == -933)
            continue; // a shorter text: ISO-2022-JP has no half-width katakana
        EXPECT_EQ(decodeWithRow(row, bytes), expected) << row;
        expectSameAsModel(row, bytes, "realistic");
        expectSameInBlocks(row, bytes, "realistic");
    }
    EXPECT_EQ(
        decodeWithRow(-933, realisticSamples()[2].second),
        plainLoader(CodePages::unicodeToSjis(QStringLiteral("日本語のテキスト\r\nASCII\n漢字"))
                        .toStdString()));
}

TEST(DecoderRobustnessTest, LookAheadsLongerThanTheWindow)
{
    // A step that looks past many escape sequences or digits, whichever window it falls in.
    std::string escapes, digits = "J";
    // Sixty sequences of three bytes are 180 bytes, more than four times the widest window of 40
    // used in expectSameInBlocks().
    for (int i = 0; i < 60; ++i)
        escapes += "\x1B(B";
    for (int i = 0; i < 100; ++i)
        digits += '0';
    // The digit runs test the 16-bit wrap too. J, a hundred zeros and D leave 000D, a CR, and the
    // same run ending in A leaves 000A, an LF, so the first UTF-5 case holds one break spread over
    // two long characters.
    const std::pair<int32_t, std::string> cases[] = {
        {-933, "A\r" + escapes + "\nB"},
        {-933, "A\r" + escapes + "\x1B$B$\"\r\n"},
        {-933, "A\r" + escapes},
        {-933, escapes + "\x1B$"},
        {-2, "H1M" + digits + "D" + digits + "A"},
        {-2, "MD" + digits},
    };
    for (const auto &[row, input] : cases) {
        expectSameAsModel(row, input, "look-ahead");
        expectSameInBlocks(row, input, "look-ahead");
    }
}

TEST(DecoderRobustnessTest, SeededRandomInputsAgreeWithTheModel)
{
    // A fixed seed gives the same inputs on a repeated run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 rng(20240611);
    for (int i = 0; i < 800; ++i) {
        const std::string input = randomBytes(rng, 200);
        for (int32_t row : kRows) {
            expectSameAsModel(row, input, "random");
            expectSameInBlocks(row, input, "random");
        }
        judgeBothWays(input, "random");
        // The result is not checked; the call is there to run the function over the random bytes.
        TKivEncoderJudgment::TestUtf8(input);
    }
}

TEST(DecoderRobustnessTest, EveryTruncationAgreesWithTheModel)
{
    for (const auto &[row, bytes] : realisticSamples()) {
        // From the empty prefix to the full sample, so cuts fall inside marks, escape sequences
        // and multi-byte characters.
        for (size_t n = 0; n <= bytes.size(); ++n) {
            const std::string prefix = bytes.substr(0, n);
            expectSameAsModel(row, prefix, "truncated");
            expectSameInBlocks(row, prefix, "truncated");
            judgeBothWays(prefix, "truncated");
        }
    }
}

TEST(DecoderRobustnessTest, MutatedSamplesAgreeWithTheModel)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> any(0, 255);
    for (const auto &[row, bytes] : realisticSamples()) {
        for (int i = 0; i < 60; ++i) {
            std::string s = bytes;
            std::uniform_int_distribution<int> edits(1, 4);
            for (int e = edits(rng); e > 0 && !s.empty(); --e) {
                // The range is built anew for each edit because inserting and erasing change the
                // length. The loop stops on an empty string, where size() - 1 would wrap around.
                std::uniform_int_distribution<size_t> at(0, s.size() - 1);
                switch (any(rng) % 3) {
                case 0: s[at(rng)] = char(any(rng)); break;
                case 1: s.insert(at(rng), 1, char(any(rng))); break;
                default: s.erase(at(rng), 1); break;
                }
            }
            expectSameAsModel(row, s, "mutated");
            expectSameInBlocks(row, s, "mutated");
            judgeBothWays(s, "mutated");
        }
    }
}

} // namespace
