// The Shift-JIS <-> display mapping is lossless, and Unicode -> Shift-JIS agrees with iconv.
#include "CodePages.h"

#include <cstring>
#include <gtest/gtest.h>
#include <iconv.h>
#include <random>

namespace {

std::string roundTrip(const std::string &sjis)
{
    std::string utf8, back;
    CodePages::sjisToUtf8(sjis.data(), sjis.size(), utf8);
    CodePages::utf8ToSjis(utf8.data(), utf8.size(), back);
    return back;
}

TEST(CodePagesTest, EverySingleByteAndBytePairSurvivesTheDisplayRoundTrip)
{
    // All pairs, in context: each pair followed by a byte that could extend it.
    std::string all;
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            all.push_back(char(a));
            all.push_back(char(b));
        }
    EXPECT_EQ(roundTrip(all), all);
    // And each one standing alone, through both the UTF-8 and the QString paths.
    for (int a = 0; a < 256; ++a) {
        for (int b = -1; b < 256; ++b) {
            std::string s(1, char(a));
            if (b >= 0)
                s.push_back(char(b));
            ASSERT_EQ(roundTrip(s), s) << a << ' ' << b;
            const QByteArray q(s.data(), qsizetype(s.size()));
            ASSERT_EQ(CodePages::displayToSjis(CodePages::sjisToDisplay(q)), q) << a << ' ' << b;
        }
    }
}

TEST(CodePagesTest, ValidCharactersDisplayAsThemselvesAndOddBytesAsEscapes)
{
    struct Case
    {
        QByteArray sjis;
        QString display;
    } cases[] = {
        {"abc", QStringLiteral("abc")},
        {"\x82\xa0", QStringLiteral("あ")},
        {"\xb1", QStringLiteral("ｱ")},
        {"\x81\x60", QString(QChar(0xFF5E))},                 // full-width tilde
        {"\x80", QString(QChar(0xF780))},                     // not a character
        {"\xed\x40", QString(QChar(0xF7ED)) + QChar(0xF740)}, // duplicate of FA 5C
        {"\x87\x90", QString(QChar(0xF787)) + QChar(0xF790)}, // duplicate of 81 E0
        {"\x82", QString(QChar(0xF782))},                     // lead byte at the end
        {"\x82\n", QString(QChar(0xF782)) + '\n'},            // lead byte before a break
    };
    for (const Case &c : cases)
        EXPECT_EQ(CodePages::sjisToDisplay(c.sjis), c.display) << c.sjis.toHex().constData();
}

TEST(CodePagesTest, UnicodeToSjisAgreesWithIconvForEveryBmpCharacter)
{
    iconv_t cd = iconv_open("CP932", "UTF-32LE");
    ASSERT_NE(cd, iconv_t(-1));
    for (uint32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        char out[8];
        char *inp = reinterpret_cast<char *>(&c);
        char *outp = out;
        size_t inLeft = 4, outLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const bool ok = iconv(cd, &inp, &inLeft, &outp, &outLeft) != size_t(-1);
        const QByteArray expected
            = ok ? QByteArray(out, qsizetype(sizeof out - outLeft)) : QByteArray("?");
        const QByteArray got = CodePages::unicodeToSjis(QString(QChar(char16_t(c))));
        ASSERT_EQ(got, expected) << std::hex << c;
    }
    iconv_close(cd);
}

TEST(CodePagesTest, TextEnteringADocumentLosesOnlyWhatShiftJisCannotHold)
{
    // U+00E9 and the emoji have no Shift-JIS form; escapes stay so that moved text keeps its bytes.
    const QString typed = QStringLiteral("日本語é😀") + QChar(0xF780);
    EXPECT_EQ(CodePages::filterForSjis(typed), QStringLiteral("日本語??") + QChar(0xF780));
    EXPECT_EQ(CodePages::unicodeToSjis(QStringLiteral("😀")), QByteArray("?"));
    // The wave dash has a form (81 60) and is shown as the full-width tilde it will be read back
    // as.
    EXPECT_EQ(CodePages::filterForSjis(QString(QChar(0x301C))), QString(QChar(0xFF5E)));
}

TEST(CodePagesTest, ColumnsCountShiftJisBytesElseTheCharactersWidth)
{
    const struct
    {
        const char *utf8;
        size_t columns;
    } cases[] = {
        {"abc", 3},
        {"あｱ", 3},          // a double-byte and a half-width katakana
        {"é", 1},            // no Shift-JIS form, narrow
        {"한😀", 4},          // no Shift-JIS form, wide
        {"〜", 2},           // WAVE DASH: Shift-JIS 81 60
        {"\uF780\uF7FF", 2}, // escapes: a byte each
        {"\xFF", 1},         // a malformed byte
    };
    for (const auto &c : cases)
        EXPECT_EQ(CodePages::columnsOfUtf8(c.utf8, std::strlen(c.utf8)), c.columns) << c.utf8;
}

TEST(CodePagesTest, WholeBufferConversionsAgreeWithTheCharacterMapping)
{
    std::string all;
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            all.push_back(char(a));
            all.push_back(char(b));
        }
    auto viaDisplay = [](const std::string &sjis) {
        return CodePages::sjisToDisplay(QByteArrayView(sjis.data(), qsizetype(sjis.size())))
            .toUtf8()
            .toStdString();
    };
    std::mt19937 rng(3);
    for (int i = 0; i < 300; ++i) {
        // Pieces cut at every kind of place, so that pairs are also cut at both ends.
        const std::string piece = all.substr(rng() % all.size(), rng() % 64);
        std::string got = "kept";
        CodePages::sjisToUtf8(piece.data(), piece.size(), got);
        ASSERT_EQ(got, "kept" + viaDisplay(piece)) << i;
        ASSERT_EQ(CodePages::utf8SizeOfSjis(piece.data(), piece.size()), got.size() - 4);
    }
    std::string utf8;
    CodePages::sjisToUtf8(all.data(), all.size(), utf8);
    EXPECT_EQ(utf8, viaDisplay(all));
    int pending = 0;
    EXPECT_EQ(CodePages::utf8SizeOfSjis("a\x82", 2, &pending), 1u);
    EXPECT_EQ(pending, 0x82);

    // Back: every BMP character, then malformed bytes, which become "?" without overrunning.
    std::string chars;
    for (uint32_t c = 1; c < 0x10000; ++c)
        if (c < 0xD800 || c > 0xDFFF)
            chars += QString(QChar(char16_t(c))).toStdString();
    std::string sjis;
    CodePages::utf8ToSjis(chars.data(), chars.size(), sjis);
    EXPECT_EQ(sjis, CodePages::displayToSjis(QString::fromStdString(chars)).toStdString());
    const uint8_t bytes[]
        = {0x41, 0x80, 0xBF, 0xC2, 0xE3, 0x81, 0x82, 0xEF, 0x9C, 0xF0, 0x9F, 0xF8, 0xFF};
    for (int i = 0; i < 2000; ++i) {
        std::string s(size_t(rng() % 12), '\0');
        for (char &c : s)
            c = char(bytes[rng() % sizeof bytes]);
        std::string out;
        CodePages::utf8ToSjis(s.data(), s.size(), out);
        ASSERT_LE(out.size(), s.size());
    }
    std::string emoji;
    CodePages::utf8ToSjis("\xF0\x9F\x98\x80\xFF", 5, emoji);
    EXPECT_EQ(emoji, "??");
}

TEST(CodePagesTest, AnsiCodePageAndValidity)
{
    EXPECT_EQ(CodePages::ansiCodePage(), 932);
    CodePages::setAnsiCodePage(1252);
    EXPECT_EQ(CodePages::ansiCodePage(), 1252);
    for (int cp :
         {932, 28592, 949, 1361, 936, 950, 28595, 20866, 21866, 874, 1254, 1257, 1258, 28597})
        EXPECT_TRUE(CodePages::isValidCodePage(cp)) << cp;
    EXPECT_FALSE(CodePages::isValidCodePage(12345));
    CodePages::setCodePageInstalled(28597, false);
    EXPECT_FALSE(CodePages::isValidCodePage(28597));
    CodePages::resetCodePageOverrides();
    EXPECT_TRUE(CodePages::isValidCodePage(28597));
    EXPECT_EQ(CodePages::ansiCodePage(), 932);
}

} // namespace
