// A plain model of detection: the rules over a full byte histogram and byte-by-byte UTF-8 walks,
// for comparing the fast passes with.
#pragma once

#include "CodePages.h"

#include <QByteArrayView>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace DetectionModel {

// The ranges the bytes after a UTF-8 lead byte must lie in to make a well-formed sequence
// (overlong forms and surrogates excluded); no ranges for a byte that starts no sequence.
struct Utf8Tail
{
    int count = 0;
    std::array<std::pair<uint8_t, uint8_t>, 3> ranges{};
};

inline Utf8Tail utf8TailOf(uint8_t lead)
{
    constexpr std::pair<uint8_t, uint8_t> any{0x80, 0xBF};
    if (lead >= 0xC2 && lead <= 0xDF)
        return {1, {any}};
    if (lead == 0xE0)
        return {2, {{{0xA0, 0xBF}, any}}};
    if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF)
        return {2, {any, any}};
    if (lead == 0xED)
        return {2, {{{0x80, 0x9F}, any}}};
    if (lead == 0xF0)
        return {3, {{{0x90, 0xBF}, any, any}}};
    if (lead >= 0xF1 && lead <= 0xF3)
        return {3, {any, any, any}};
    if (lead == 0xF4)
        return {3, {{{0x80, 0x8F}, any, any}}};
    return {};
}

// How many of the tail's bytes follow position i in s (of n bytes) within their ranges.
inline int utf8TailFit(const uint8_t *s, size_t n, size_t i, const Utf8Tail &tail)
{
    int k = 0;
    while (k < tail.count && i + 1 + size_t(k) < n) {
        const uint8_t b = s[i + 1 + size_t(k)];
        if (b < tail.ranges[size_t(k)].first || b > tail.ranges[size_t(k)].second)
            break;
        ++k;
    }
    return k;
}

// Whether the sample is well-formed UTF-8 throughout and holds a three- or four-byte character.
// A sequence cut short by the sample's end is no fault when more text follows it.
inline bool isUtf8WithLongCharacters(const uint8_t *s, size_t n, bool moreFollows)
{
    bool longCharacter = false;
    for (size_t i = 0; i < n;) {
        if (s[i] < 0x80) {
            ++i;
            continue;
        }
        const Utf8Tail tail = utf8TailOf(s[i]);
        if (tail.count == 0)
            return false;
        const int fit = utf8TailFit(s, n, i, tail);
        if (fit < tail.count)
            return moreFollows && i + 1 + size_t(fit) == n && longCharacter;
        longCharacter = longCharacter || tail.count >= 2;
        i += 1 + size_t(tail.count);
    }
    return longCharacter;
}

inline bool testUtf8(QByteArrayView Sample)
{
    const auto *s = reinterpret_cast<const uint8_t *>(Sample.data());
    size_t n = size_t(Sample.size());
    // The sample ends at its first zero byte.
    if (const void *zero = std::memchr(s, 0, n))
        n = size_t(static_cast<const uint8_t *>(zero) - s);

    int count = 0;
    for (size_t i = 0; i < n && count <= 10; ++i) {
        // Only three- and four-byte sequences count; the walk does not jump over them.
        const Utf8Tail tail = utf8TailOf(s[i]);
        if (tail.count < 2)
            continue;
        count = utf8TailFit(s, n, i, tail) == tail.count ? count + 1 : 0;
    }
    return n >= 20 ? count > 10 : count > 1;
}

inline int32_t judgeSample(QByteArrayView Sample, int32_t Default, int16_t &LineBreak,
                           int16_t &Confidence, bool MoreFollows, bool preferUtf8)
{
    const auto *s = reinterpret_cast<const uint8_t *>(Sample.data());
    const size_t n = size_t(Sample.size());
    if (n < 4)
        return Default;

    std::array<size_t, 256> h{};
    for (size_t i = 0; i < n; ++i)
        ++h[s[i]];
    auto anyIn = [&h](int from, int to) {
        for (int b = from; b <= to; ++b)
            if (h[size_t(b)])
                return true;
        return false;
    };
    const bool highBytes = anyIn(0x80, 0xFF);

    const size_t cr = h[0x0D], lf = h[0x0A];
    if (cr > 2 * lf)
        LineBreak = 0;
    else if (lf > 2 * cr)
        LineBreak = 1;
    else
        LineBreak = 2;

    // Marks and escape sequences.
    Confidence = 10;
    if (s[0] == 0xEF && s[1] == 0xBB && s[2] == 0xBF)
        return -65001;
    if (s[0] == 0x00 && s[1] == 0x00 && s[2] == 0xFE && s[3] == 0xFF)
        return -7;
    if (s[0] == 0xFF && s[1] == 0xFE && s[2] == 0x00 && s[3] == 0x00)
        return -8;
    if (s[0] == 0xFE && s[1] == 0xFF)
        return -3;
    if (s[0] == 0xFF && s[1] == 0xFE)
        return -4;
    if (std::memcmp(s, "\x1b$)C", 4) == 0 && CodePages::isValidCodePage(949))
        return -950;
    if (std::memcmp(s, "\x1b$)A", 4) == 0 && CodePages::isValidCodePage(936))
        return -936;
    const bool has932 = CodePages::isValidCodePage(932);
    if (has932 && !highBytes && h[0x1B] > 0)
        return -933;

    // UTF-16 without a mark: zeros as the upper halves of units, nearly all on one side, and
    // more of them than units that are zero throughout.
    if (h[0x00] > 1) {
        size_t halfZero[2] = {0, 0}, bothZero = 0;
        for (size_t i = 0; i + 1 < n; i += 2) {
            if (s[i] == 0 && s[i + 1] == 0)
                ++bothZero;
            else if (s[i] == 0)
                ++halfZero[0];
            else if (s[i + 1] == 0)
                ++halfZero[1];
        }
        const size_t side = std::max(halfZero[0], halfZero[1]);
        const size_t units = halfZero[0] + halfZero[1];
        if (side >= 2 && side * 10 >= units * 9 && units > bothZero) {
            Confidence = 7;
            if (s[0] == 0x00)
                return -5;
            return h[0x00] >= 2 * h[0x01] ? -6 : -5;
        }
    }

    // Nothing but the digits of UTF-5.
    bool utf5 = true;
    for (int b = 0; b < 256 && utf5; ++b)
        if (h[size_t(b)] && !((b >= 0x30 && b <= 0x39) || (b >= 0x41 && b <= 0x56)))
            utf5 = false;
    if (utf5) {
        Confidence = 10;
        return -2;
    }

    if (!highBytes) {
        Confidence = 5;
        return 932;
    }

    if (preferUtf8 && isUtf8WithLongCharacters(s, n, MoreFollows)) {
        Confidence = 8;
        return 65001;
    }

    if (has932) {
        if (anyIn(0x90, 0xA0)) {
            if (testUtf8(Sample)) {
                Confidence = 8;
                return 65001;
            }
            Confidence = 5;
            return Default;
        }
        if (!anyIn(0x7F, 0x8D)) {
            Confidence = 8;
            return -932;
        }
    }
    Confidence = 1;
    return Default;
}

} // namespace DetectionModel
