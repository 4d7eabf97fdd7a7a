// Files searched in their own encodings: every readable encoding against the plain, any-case and
// whole-word rules, with matches, misses and texts whose bytes would straddle two characters;
// the zero-byte rule, detection turned off, and the hit lines decoded.
#include "FileScanner.h"
#include "HitText.h"
#include "IconvText.h"
#include "KivEncoderJudgment.h"
#include "SearchPatterns.h"
#include "TestDoubles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Hit
{
    int64_t line;
    std::string text; // UTF-8
    std::string encoding;
    bool operator==(const Hit &) const = default;
};
using Hits = std::vector<Hit>;

void PrintTo(const Hit &h, std::ostream *os)
{
    *os << h.line << ":" << h.text << " (" << h.encoding << ")";
}

// The text (UTF-8) in an encoding.
std::string encoded(const std::string &utf8, const char *charset)
{
    return iconvFromUtf8(charset, utf8);
}

Hits search(const std::string &content, const std::string &text, bool caseSensitive, bool wholeWord,
            bool autoDecode = true, const std::string &path = {})
{
    const SearchPatterns patterns(QString::fromStdString(text), caseSensitive, wholeWord);
    const FilePlanner planner(autoDecode);
    FileScanner scanner(patterns, planner, 64); // small reads: lines cross block edges
    Hits hits;
    FileScanner::RecordSink sink([&hits](const TMatchFileRec &rec) {
        hits.push_back({rec.LineNumber, std::string(rec.LineText), std::string(rec.Encoding)});
    });
    if (path.empty())
        scanner.scanBytes(content, sink);
    else
        scanner.scanFile(path.c_str(), sink);
    return hits;
}

struct Encoding
{
    const char *name;    // for iconv
    const char *mark;    // a byte-order mark put first
    const char *detects; // the short name detection gives
    // A line and a text whose bytes, in this encoding, lie across two of its characters.
    const char *straddleLine;
    const char *straddleText;
};

// A first line long enough for detection to tell every encoding from the others.
const std::string kHeader = "ファイル検索の試験です。日本語のテキストを探します。";

const Encoding kEncodings[] = {
    {"CP932", "", "SJIS", "アイ", "A"}, // 83 41 83 43: "A" is a trail byte
    {"EUC-JP", "", "EUC", "あい", "△"}, // A4 A2 A4 A4: △ is A2 A4
    {"UTF-8", "", "UTF8", "あい", "\x81\x82"},
    {"UTF-8", "\xEF\xBB\xBF", "UTF8", "あい", "\x81\x82"},
    {"ISO-2022-JP", "", "JIS", "あい", "\"$"}, // ESC $ B 24 22 24 24
    {"UTF-16LE", "\xFF\xFE", "U16L",
     "\xE4\x88\x80"
     "0",
     "あ"},                                                  // 00 42 30 00: あ is 42 30
    {"UTF-16BE", "\xFE\xFF", "U16B", "0\xE4\x88\x80", "あ"}, // 00 30 42 00: あ is 30 42
    {"UTF-16LE", "", "U16L",
     "\xE4\x88\x80"
     "0",
     "あ"},
};

struct Case
{
    const char *what;
    std::string text;
    bool caseSensitive;
    bool wholeWord;
    std::vector<int64_t> lines;
};

TEST(EncodingSearchTest, EveryEncodingTheSameRules)
{
    TKivEncoderJudgment::setPreferUtf8(true);
    const std::vector<std::string> lines
        = {kHeader, "日本語のcatです", "concatenate ＣＡＴ", "", "末尾のCat"};
    for (const Encoding &e : kEncodings) {
        std::string utf8;
        for (const std::string &line : lines)
            utf8 += line + "\r\n";
        utf8 += std::string(e.straddleLine) + "\n";
        const std::string content = std::string(e.mark) + encoded(utf8, e.name);
        const Case cases[] = {
            {"Japanese, plain", "日本語", true, false, {1, 2}},
            {"Japanese, whole word between kanji", "本", false, true, {1, 2}},
            {"letters, match case", "cat", true, false, {2, 3}},
            {"letters, any case", "CAT", false, false, {2, 3, 5}},
            {"letters, whole word", "cat", false, true, {2, 5}},
            {"full-width letters compare exactly", "ｃａｔ", false, false, {}},
            {"no match", "犬", false, false, {}},
            {"across two characters", e.straddleText, true, false, {}},
        };
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("f.txt"));
        writeTestFile(file, QByteArray::fromStdString(content));
        for (const Case &c : cases) {
            Hits expected;
            for (int64_t n : c.lines)
                expected.push_back({n, n == 6 ? e.straddleLine : lines[size_t(n - 1)], e.detects});
            EXPECT_EQ(search(content, c.text, c.caseSensitive, c.wholeWord), expected)
                << e.name << " " << e.detects << (*e.mark ? " with mark: " : ": ") << c.what;
            EXPECT_EQ(
                search(content, c.text, c.caseSensitive, c.wholeWord, true, file.toStdString()),
                expected)
                << e.name << " from a file: " << c.what;
        }
    }
    TKivEncoderJudgment::setPreferUtf8(false);
}

TEST(EncodingSearchTest, ZeroByteEndsTheTextExceptInUtf16)
{
    const std::string sjis
        = encoded(kHeader + "\nhit one\n", "CP932") + std::string("\0hit two\n", 9);
    EXPECT_EQ(search(sjis, "hit", true, false).size(), 1u);

    // ASCII in UTF-16 without a mark is full of zero bytes; it is found all the same.
    const std::string utf16 = encoded("first line\nsecond hit\nthird hit\n", "UTF-16LE");
    EXPECT_EQ(search(utf16, "hit", true, false),
              (Hits{{2, "second hit", "U16L"}, {3, "third hit", "U16L"}}));
}

TEST(EncodingSearchTest, DetectionOffSearchesShiftJisBytes)
{
    TKivEncoderJudgment::setPreferUtf8(true);
    const std::string line = kHeader + "\n日本語 hit\n";
    // Shift-JIS as ever; EUC-JP and UTF-8 Japanese is not found, ASCII in them is; UTF-16
    // ends at its first zero byte.
    EXPECT_EQ(search(encoded(line, "CP932"), "日本語", true, false, false).size(), 2u);
    EXPECT_TRUE(search(encoded(line, "EUC-JP"), "日本語", true, false, false).empty());
    EXPECT_TRUE(search(line, "日本語", true, false, false).empty());
    const Hits ascii = search(encoded(line, "EUC-JP"), "hit", true, false, false);
    ASSERT_EQ(ascii.size(), 1u);
    EXPECT_EQ(ascii[0].line, 2);
    EXPECT_EQ(ascii[0].encoding, "SJIS");
    EXPECT_TRUE(search(encoded(line, "UTF-16LE"), "hit", true, false, false).empty());
    TKivEncoderJudgment::setPreferUtf8(false);
}

TEST(EncodingSearchTest, HitLinesBecomeUtf8)
{
    // Bytes of no character show as the escape characters (Shift-JIS) or U+FFFD (EUC-JP).
    const std::string sjis = encoded(kHeader, "CP932") + "\nhit \x85\x40\n";
    const Hits s = search(sjis, "hit", true, false);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(QString::fromStdString(s[0].text),
              QStringLiteral("hit ") + QChar(0xF785) + QChar(0xF740));
    const std::string euc = encoded(kHeader, "EUC-JP") + "\nhit \xA4\n";
    const Hits e = search(euc, "hit", true, false);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].text, "hit \xEF\xBF\xBD");
}

TEST(EncodingSearchTest, Utf8HitLinesKeepWellFormedTextAndReplaceTheRest)
{
    // Each maximal part of a bad sequence is one U+FFFD; long ASCII stretches around the faults.
    const std::string r = "\xEF\xBF\xBD";
    const std::string ascii = "0123456789abcdef";
    std::string kana; // 66 bytes: vector blocks end inside a character
    for (int i = 0; i < 22; ++i)
        kana += "\xE3\x81\x82";
    const struct
    {
        std::string line;
        std::string shown;
    } cases[] = {
        {ascii + "\xE3\x81\x82\xF0\x9F\x98\x80\xC3\xA9" + ascii,
         ascii + "\xE3\x81\x82\xF0\x9F\x98\x80\xC3\xA9" + ascii},
        {ascii + "\x80" + ascii, ascii + r + ascii},
        {ascii + "\xE3\x81" + "A" + ascii, ascii + r + "A" + ascii},
        {"\xE0\x80\x80x", r + r + r + "x"},
        {"\xED\xA0\x80", r + r + r},
        {"\xF4\x90\x80\x80", r + r + r + r},
        {"\xC0\xAF\xFF", r + r + r},
        {ascii + "\xE3\x81", ascii + r},
        {kana + "\xC3\xA9" + kana, kana + "\xC3\xA9" + kana},
        {kana + "\xE3\x81", kana + r},
        {kana + "\xBF" + kana, kana + r + kana},
        {"", ""},
    };
    std::string out = "old";
    for (const auto &c : cases) {
        HitText::toUtf8(TextForm::Utf8, c.line, out);
        EXPECT_EQ(out, c.shown) << QByteArray::fromStdString(c.line).toHex().constData();
    }
}

} // namespace
