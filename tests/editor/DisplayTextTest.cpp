// The whole-document conversions give exactly what the platform's display mapping gives.
#include "CodePages.h"
#include "DisplayText.h"

#include <QString>
#include <gtest/gtest.h>
#include <random>

namespace {

// Runs the same bytes through the bulk conversions and through the CodePages ones, which serve as
// the reference, and wants identical output in both directions. The inputs are built in memory
// from all byte pairs, from characters of the basic plane and from random pieces. Both random
// generators have fixed seeds, so the offset, length or index printed on a failure leads to the
// same input in the next run.
TEST(DisplayTextTest, FromSjisAgreesWithThePlatformOverEveryBytePair)
{
    std::string all;
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            // The string ends up 65536 * 2 = 131072 bytes long, so an odd start index begins on
            // the second byte of a pair.
            all.push_back(char(a));
            all.push_back(char(b));
        }
    std::mt19937 rng(3);
    for (int i = 0; i < 200; ++i) {
        // Every start and end, so that each pair is also cut at both ends.
        const size_t from = rng() % all.size();
        // Lengths run from 0 to 63, so empty pieces occur too, and substr shortens a piece that
        // would pass the end.
        const size_t length = rng() % 64;
        const std::string piece = all.substr(from, length);
        // The text already in the output must survive, since fromSjis appends.
        std::string expected, got = "kept";
        CodePages::sjisToUtf8(piece.data(), piece.size(), expected);
        DisplayText::fromSjis(piece.data(), piece.size(), got);
        ASSERT_EQ(got, "kept" + expected) << from << '+' << length;
        ASSERT_EQ(DisplayText::utf8SizeOfSjis(piece.data(), piece.size()), expected.size());
    }
    std::string expected, got;
    CodePages::sjisToUtf8(all.data(), all.size(), expected);
    DisplayText::fromSjis(all.data(), all.size(), got);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(DisplayText::utf8SizeOfSjis(all.data(), all.size()), expected.size());
    int pending = 0;
    // The lone lead byte 0x82 adds nothing to the size and comes back in pending, so only the
    // letter is counted.
    EXPECT_EQ(DisplayText::utf8SizeOfSjis("a\x82", 2, &pending), 1u);
    EXPECT_EQ(pending, 0x82);
}

TEST(DisplayTextTest, ToSjisAgreesWithThePlatformForEveryCharacterAndMalformedBytes)
{
    std::string all;
    // Surrogates are left out because they have no UTF-8 form of their own.
    for (uint32_t c = 1; c < 0x10000; ++c)
        if (c < 0xD800 || c > 0xDFFF)
            all += QString(QChar(char16_t(c))).toStdString();
    // A four-byte character beyond the basic plane, then two overlong forms of zero.
    all += "\xF0\x9F\x98\x80\xC0\x80\xE0\x80\x80";
    auto platform = [](const std::string &s) {
        std::string out;
        CodePages::utf8ToSjis(s.data(), s.size(), out);
        return out;
    };
    auto bulk = [](const std::string &s) {
        std::string out = "kept";
        DisplayText::toSjis(s.data(), s.size(), out);
        return out.substr(4);
    };
    EXPECT_EQ(bulk(all), platform(all));

    std::mt19937 rng(5);
    const uint8_t bytes[] = {0x41, 0x80, 0xBF, 0xC2, 0xC0, 0xE3, 0x81, 0x82, 0xEF, 0x9C, 0xF0, 0x9F, 0xF8, 0xFF, 0x0A};
    for (int i = 0; i < 3000; ++i) {
        std::string s(size_t(rng() % 12), '\0');
        for (char &c : s)
            c = char(bytes[rng() % sizeof bytes]);
        ASSERT_EQ(bulk(s), platform(s)) << i;
    }
}

} // namespace
