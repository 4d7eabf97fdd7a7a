// The bulk UTF-8 to Shift-JIS conversion used for saving gives what the platform's gives.
#include "CodePages.h"
#include "SjisFromUtf8.h"

#include <QString>
#include <gtest/gtest.h>
#include <random>

namespace {

std::string viaPlatform(const std::string &utf8)
{
    std::string out;
    CodePages::utf8ToSjis(utf8.data(), utf8.size(), out);
    return out;
}

// The output starts out non-empty because append must add to what is there. The five characters of
// the prefix are cut off again before comparing.
std::string viaBulk(const std::string &utf8)
{
    std::string out = "kept:";
    SjisFromUtf8::append(utf8.data(), utf8.size(), out);
    return out.substr(5);
}

TEST(SjisFromUtf8Test, AgreesWithThePlatformForEveryCharacterAndForMalformedBytes)
{
    std::string all;
    // Surrogate code units are left out, as one alone is no character.
    for (uint32_t c = 1; c < 0x10000; ++c)
        if (c < 0xD800 || c > 0xDFFF)
            all += QString(QChar(char16_t(c))).toStdString();
    // A four-byte character, then two overlong forms of zero.
    all += "\xF0\x9F\x98\x80\xC0\x80\xE0\x80\x80";
    EXPECT_EQ(viaBulk(all), viaPlatform(all));

    // Cut sequences, stray continuation bytes, anything.
    std::mt19937 rng(5);
    // Lead and continuation bytes are mixed freely in strings of 0 to 11 bytes, and the fixed seed
    // repeats the same strings on each run.
    const uint8_t bytes[] = {0x41, 0x80, 0xBF, 0xC2, 0xC0, 0xE3, 0x81, 0x82, 0xEF, 0x9C, 0xF0, 0x9F, 0xF8, 0xFF, 0x0A};
    for (int i = 0; i < 3000; ++i) {
        std::string s(size_t(rng() % 12), '\0');
        for (char &c : s)
            c = char(bytes[rng() % sizeof bytes]);
        ASSERT_EQ(viaBulk(s), viaPlatform(s)) << i;
    }
}

} // namespace
