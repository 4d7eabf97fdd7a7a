// The Shift-JIS <-> display mapping is lossless, and Unicode -> Shift-JIS agrees with iconv.
#include "CodePages.h"

#include <gtest/gtest.h>
#include <iconv.h>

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
        {"\x81\x60", QString(QChar(0xFF5E))},                      // full-width tilde
        {"\x80", QString(QChar(0xF780))},                          // not a character
        {"\xed\x40", QString(QChar(0xF7ED)) + QChar(0xF740)},      // duplicate of FA 5C
        {"\x87\x90", QString(QChar(0xF787)) + QChar(0xF790)},      // duplicate of 81 E0
        {"\x82", QString(QChar(0xF782))},                          // lead byte at the end
        {"\x82\n", QString(QChar(0xF782)) + '\n'},                 // lead byte before a break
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
        const QByteArray expected = ok ? QByteArray(out, qsizetype(sizeof out - outLeft)) : QByteArray("?");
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
    // The wave dash has a form (81 60) and is shown as the full-width tilde it will be read back as.
    EXPECT_EQ(CodePages::filterForSjis(QString(QChar(0x301C))), QString(QChar(0xFF5E)));
}

TEST(CodePagesTest, AnsiCodePageAndValidity)
{
    EXPECT_EQ(CodePages::ansiCodePage(), 932);
    CodePages::setAnsiCodePage(1252);
    EXPECT_EQ(CodePages::ansiCodePage(), 1252);
    for (int cp : {932, 28592, 949, 1361, 936, 950, 28595, 20866, 21866, 874, 1254, 1257, 1258, 28597})
        EXPECT_TRUE(CodePages::isValidCodePage(cp)) << cp;
    EXPECT_FALSE(CodePages::isValidCodePage(12345));
    CodePages::setCodePageInstalled(28597, false);
    EXPECT_FALSE(CodePages::isValidCodePage(28597));
    CodePages::resetCodePageOverrides();
    EXPECT_TRUE(CodePages::isValidCodePage(28597));
    EXPECT_EQ(CodePages::ansiCodePage(), 932);
}

} // namespace
