// The detection sample's facts: SSE2 (the x86-64 baseline) with plain loops elsewhere, and the
// UTF-8 check in AVX2 where the processor has it.
#include "SampleScan.h"

#include "SampleScanAvx2.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace SampleScan {

#if defined(__SSE2__)
namespace {
// Bytes of v in [lo, lo + span], as a mask of lanes.
inline __m128i inRange(__m128i v, uint8_t lo, uint8_t span)
{
    // The wrapping subtraction moves lo to 0 and sends bytes below it to the top, so one unsigned
    // test (min(t, span) == t) covers both ends. With lo 0x80 and span 0x3F, 0x7F becomes 0xFF and
    // falls out.
    const __m128i t = _mm_sub_epi8(v, _mm_set1_epi8(char(lo)));
    return _mm_cmpeq_epi8(_mm_min_epu8(t, _mm_set1_epi8(char(span))), t);
}
} // namespace
#endif

size_t firstAtLeast(const uint8_t *s, size_t from, size_t n, uint8_t min)
{
    size_t i = from;
#if defined(__SSE2__)
    const __m128i m = _mm_set1_epi8(char(min));
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        // max(v, min) equals v just where the byte is >= min; the lowest set bit is the first such
        // place.
        if (const int hit = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(v, m), v)))
            return i + size_t(__builtin_ctz(unsigned(hit)));
    }
#endif
    for (; i < n; ++i)
        if (s[i] >= min)
            return i;
    return n;
}

bool anyIn(const uint8_t *s, size_t n, uint8_t lo, uint8_t hi)
{
    size_t i = 0;
#if defined(__SSE2__)
    // Four vectors are merged before each test, so there is one branch for 64 bytes. lo must not
    // exceed hi, or the span wraps.
    for (; i + 64 <= n; i += 64) {
        __m128i any = _mm_setzero_si128();
        for (size_t k = 0; k < 64; k += 16)
            any = _mm_or_si128(
                any, inRange(_mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i + k)), lo,
                             uint8_t(hi - lo)));
        if (_mm_movemask_epi8(any))
            return true;
    }
#endif
    for (; i < n; ++i)
        if (s[i] >= lo && s[i] <= hi)
            return true;
    return false;
}

bool allIn(const uint8_t *s, size_t n, uint8_t lo1, uint8_t hi1, uint8_t lo2, uint8_t hi2)
{
    size_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        const __m128i in = _mm_or_si128(inRange(v, lo1, uint8_t(hi1 - lo1)),
                                        inRange(v, lo2, uint8_t(hi2 - lo2)));
        // All sixteen lanes must be inside one of the ranges; empty input gives true.
        if (_mm_movemask_epi8(in) != 0xFFFF)
            return false;
    }
#endif
    for (; i < n; ++i)
        if (!((s[i] >= lo1 && s[i] <= hi1) || (s[i] >= lo2 && s[i] <= hi2)))
            return false;
    return true;
}

size_t count(const uint8_t *s, size_t n, uint8_t c)
{
    size_t total = 0;
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i want = _mm_set1_epi8(char(c));
    const __m128i zero = _mm_setzero_si128();
    while (i + 16 <= n) {
        __m128i lanes = zero; // counts up to 255 in each lane
        // A match is -1 in its lane, so subtracting it adds 1. After 255 rounds (4080 bytes) a
        // lane could overflow, so the lanes are summed and started again.
        for (int rounds = 0; rounds < 255 && i + 16 <= n; ++rounds, i += 16)
            lanes = _mm_sub_epi8(
                lanes,
                _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i)), want));
        // Gives one sum for each half of the vector, hence the two parts added below.
        const __m128i sums = _mm_sad_epu8(lanes, zero);
        total
            += size_t(_mm_cvtsi128_si32(sums)) + size_t(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    }
#endif
    for (; i < n; ++i)
        total += s[i] == c;
    return total;
}

namespace {
bool haveAvx2()
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool avx2 = SampleScanAvx2::built() && __builtin_cpu_supports("avx2");
#else
    static const bool avx2 = false;
#endif
    return avx2;
}
} // namespace

bool longSequenceRun(const uint8_t *s, size_t n, int &count, size_t &next)
{
    // Without AVX2, `count` and `next` stay as they were and the caller counts from there.
    return haveAvx2() && SampleScanAvx2::longSequenceRun(s, n, count, next);
}

size_t utf8Blocks(const uint8_t *s, size_t n, bool &anyLong)
{
    anyLong = false;
    if (!haveAvx2())
        return 0;
    bool malformed = false;
    const size_t p = SampleScanAvx2::utf8Blocks(s, n, anyLong, malformed);
    if (malformed)
        return SIZE_MAX;
    // The pairs before p are well-formed; a character that starts in the last three bytes and
    // runs past p is checked again from its lead byte.
    for (size_t back = 1; back <= 3 && back <= p; ++back) {
        const uint8_t b = s[p - back];
        if (b < 0x80)
            break;
        if (b >= 0xC0) {
            // With p = 32 and E3 at 30, back is 2 and the length 3: the character is cut, so 30 is
            // returned. With E3 at 29 it is complete and p stands.
            const size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
            return back < length ? p - back : p;
        }
    }
    return p;
}

} // namespace SampleScan
