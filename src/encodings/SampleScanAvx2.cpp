// UTF-8 checked 32 bytes at a time with table lookups on byte pairs (each pair of neighbouring
// bytes classifies the errors it can show; a continuation's place is checked from the bytes two
// and three before it). This file is compiled for AVX2 and must define nothing that other files
// could share (no inline functions from common headers).
#include "SampleScanAvx2.h"

#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace SampleScanAvx2 {

#if defined(__AVX2__)

bool built()
{
    return true;
}

namespace {

// Error classes of a pair of bytes (first byte's high and low nibble, second byte's high).
constexpr uint8_t kTooShort = 1 << 0;     // a lead or ASCII byte where a continuation must be
constexpr uint8_t kTooLong = 1 << 1;      // a continuation after ASCII
constexpr uint8_t kOverlong3 = 1 << 2;    // E0 80-9F
constexpr uint8_t kTooLarge = 1 << 3;     // F4 90-BF, F5-FF
constexpr uint8_t kSurrogate = 1 << 4;    // ED A0-BF
constexpr uint8_t kOverlong2 = 1 << 5;    // C0, C1
constexpr uint8_t kTooLarge1000 = 1 << 6; // F5-FF 80-8F
constexpr uint8_t kOverlong4 = 1 << 6;    // F0 80-8F
constexpr uint8_t kTwoConts = 1 << 7;     // two continuations
constexpr uint8_t kCarry = kTooShort | kTooLong | kTwoConts;

__m256i table(uint8_t a0, uint8_t a1, uint8_t a2, uint8_t a3, uint8_t a4, uint8_t a5, uint8_t a6,
              uint8_t a7, uint8_t a8, uint8_t a9, uint8_t a10, uint8_t a11, uint8_t a12,
              uint8_t a13, uint8_t a14, uint8_t a15)
{
    return _mm256_setr_epi8(char(a0), char(a1), char(a2), char(a3), char(a4), char(a5), char(a6),
                            char(a7), char(a8), char(a9), char(a10), char(a11), char(a12),
                            char(a13), char(a14), char(a15), char(a0), char(a1), char(a2), char(a3),
                            char(a4), char(a5), char(a6), char(a7), char(a8), char(a9), char(a10),
                            char(a11), char(a12), char(a13), char(a14), char(a15));
}

} // namespace

size_t utf8Blocks(const uint8_t *s, size_t n, bool &anyLong, bool &malformed)
{
    const __m256i high1 = table(
        kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTwoConts,
        kTwoConts, kTwoConts, kTwoConts, kTooShort | kOverlong2, kTooShort,
        kTooShort | kOverlong3 | kSurrogate, kTooShort | kTooLarge | kTooLarge1000 | kOverlong4);
    constexpr uint8_t large = kCarry | kTooLarge | kTooLarge1000;
    const __m256i low1 = table(kCarry | kOverlong3 | kOverlong2 | kOverlong4, kCarry | kOverlong2,
                               kCarry, kCarry, kCarry | kTooLarge, large, large, large, large,
                               large, large, large, large, large | kSurrogate, large, large);
    constexpr uint8_t cont = kTooLong | kOverlong2 | kTwoConts;
    const __m256i high2
        = table(kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
                kTooShort, cont | kOverlong3 | kTooLarge1000 | kOverlong4,
                cont | kOverlong3 | kTooLarge, cont | kSurrogate | kTooLarge,
                cont | kSurrogate | kTooLarge, kTooShort, kTooShort, kTooShort, kTooShort);
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i third = _mm256_set1_epi8(char(0xE0 - 0x80));
    const __m256i fourth = _mm256_set1_epi8(char(0xF0 - 0x80));
    const __m256i bit7 = _mm256_set1_epi8(char(0x80));
    const __m256i e0 = _mm256_set1_epi8(char(0xE0));
    __m256i previous = _mm256_setzero_si256();
    __m256i error = _mm256_setzero_si256();
    __m256i longs = _mm256_setzero_si256();
    size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i input = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(s + i));
        // Bytes are checked only where a high byte is near.
        if (_mm256_movemask_epi8(_mm256_or_si256(input, previous)) == 0) {
            previous = input;
            continue;
        }
        const __m256i shifted = _mm256_permute2x128_si256(previous, input, 0x21);
        const __m256i prev1 = _mm256_alignr_epi8(input, shifted, 15);
        const __m256i prev2 = _mm256_alignr_epi8(input, shifted, 14);
        const __m256i prev3 = _mm256_alignr_epi8(input, shifted, 13);
        const __m256i b1h
            = _mm256_shuffle_epi8(high1, _mm256_and_si256(_mm256_srli_epi16(prev1, 4), nibble));
        const __m256i b1l = _mm256_shuffle_epi8(low1, _mm256_and_si256(prev1, nibble));
        const __m256i b2h
            = _mm256_shuffle_epi8(high2, _mm256_and_si256(_mm256_srli_epi16(input, 4), nibble));
        const __m256i special = _mm256_and_si256(_mm256_and_si256(b1h, b1l), b2h);
        const __m256i must23 = _mm256_and_si256(
            _mm256_or_si256(_mm256_subs_epu8(prev2, third), _mm256_subs_epu8(prev3, fourth)), bit7);
        error = _mm256_or_si256(error, _mm256_xor_si256(must23, special));
        longs = _mm256_or_si256(longs, _mm256_cmpeq_epi8(_mm256_max_epu8(input, e0), input));
        previous = input;
        if ((i & 1023) == 992 && !_mm256_testz_si256(error, error))
            break;
    }
    malformed = !_mm256_testz_si256(error, error);
    anyLong = !_mm256_testz_si256(longs, longs);
    _mm256_zeroupper();
    return i;
}

namespace {

bool exactRun(const uint8_t *s, size_t n, int &count, size_t &next)
{
    auto load
        = [s](size_t at) { return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(s + at)); };
    auto in = [](__m256i v, uint8_t lo, uint8_t hi) {
        const __m256i t = _mm256_sub_epi8(v, _mm256_set1_epi8(char(lo)));
        return _mm256_cmpeq_epi8(_mm256_min_epu8(t, _mm256_set1_epi8(char(hi - lo))), t);
    };
    auto is = [](__m256i v, uint8_t b) { return _mm256_cmpeq_epi8(v, _mm256_set1_epi8(char(b))); };
    size_t i = next;
    bool found = false;
    for (; i + 35 <= n && !found; i += 32) {
        const __m256i b0 = load(i);
        const uint32_t leads = uint32_t(_mm256_movemask_epi8(in(b0, 0xE0, 0xF4)));
        if (!leads)
            continue;
        const __m256i b1 = load(i + 1), b2 = load(i + 2), b3 = load(i + 3);
        // The second byte's range hangs on the lead; the others are plain continuations.
        const __m256i second = _mm256_or_si256(
            _mm256_or_si256(_mm256_and_si256(is(b0, 0xE0), in(b1, 0xA0, 0xBF)),
                            _mm256_and_si256(is(b0, 0xED), in(b1, 0x80, 0x9F))),
            _mm256_or_si256(
                _mm256_or_si256(_mm256_and_si256(is(b0, 0xF0), in(b1, 0x90, 0xBF)),
                                _mm256_and_si256(is(b0, 0xF4), in(b1, 0x80, 0x8F))),
                _mm256_andnot_si256(_mm256_or_si256(_mm256_or_si256(is(b0, 0xE0), is(b0, 0xED)),
                                                    _mm256_or_si256(is(b0, 0xF0), is(b0, 0xF4))),
                                    in(b1, 0x80, 0xBF))));
        const __m256i four = in(b0, 0xF0, 0xF4);
        const __m256i rest = _mm256_and_si256(
            in(b2, 0x80, 0xBF),
            _mm256_or_si256(_mm256_andnot_si256(four, _mm256_set1_epi8(-1)), in(b3, 0x80, 0xBF)));
        const uint32_t good
            = leads & uint32_t(_mm256_movemask_epi8(_mm256_and_si256(second, rest)));
        uint32_t bad = leads & ~good;
        if (!bad) {
            count += __builtin_popcount(good);
            found = count > 10;
            continue;
        }
        // The run that goes on from the last block ends at the first bad lead; a run between
        // two bad leads cannot be longer than the good leads of the block; the last run goes on.
        const uint32_t first = bad & -bad;
        if (count + __builtin_popcount(good & (first - 1)) <= 10
            && __builtin_popcount(good) <= 10) {
            const int last = 31 - __builtin_clz(bad);
            count = last == 31 ? 0 : __builtin_popcount(good >> (last + 1));
            continue;
        }
        uint32_t remaining = good;
        while (bad) {
            const uint32_t below = (bad & -bad) - 1; // the places before the first bad lead
            count += __builtin_popcount(remaining & below);
            if (count > 10) {
                found = true;
                break;
            }
            count = 0;
            remaining &= ~below;
            remaining &= ~(bad & -bad);
            bad &= bad - 1;
        }
        if (!found) {
            count += __builtin_popcount(remaining);
            found = count > 10;
        }
    }
    _mm256_zeroupper();
    next = i;
    return found;
}

} // namespace

// Most text that is not UTF-8 has no long runs: a first pass with a looser test of each place
// (the bytes after a lead need only be continuations) bounds the count from above, 64 places at
// a time without branches, and only where that bound passes 10 are places counted exactly. A
// place the loose test finds bad is bad, and starts the count again, so the exact count goes on
// from the last such place.
bool longSequenceRun(const uint8_t *s, size_t n, int &count, size_t &next)
{
    // As signed bytes, continuations are below -64 and the leads E0-F4 lie in [-32, -12].
    const __m256i belowC0 = _mm256_set1_epi8(-64);
    const __m256i belowE0 = _mm256_set1_epi8(-33);
    const __m256i aboveF4 = _mm256_set1_epi8(-11);
    auto mask64 = [s](size_t at, auto test) {
        const uint32_t low = uint32_t(_mm256_movemask_epi8(
            test(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(s + at)))));
        const uint32_t high = uint32_t(_mm256_movemask_epi8(
            test(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(s + at + 32)))));
        return uint64_t(low) | uint64_t(high) << 32;
    };
    auto isLead = [&](__m256i v) {
        return _mm256_and_si256(_mm256_cmpgt_epi8(v, belowE0), _mm256_cmpgt_epi8(aboveF4, v));
    };
    auto isContinuation = [&](__m256i v) { return _mm256_cmpgt_epi8(belowC0, v); };
    size_t i = next;
    size_t resume = next;    // a place where the exact count is known
    int resumeCount = count; // and that count
    int bound = count;       // at least the exact count at i
    while (i + 67 <= n) {
        const uint64_t leads = mask64(i, isLead);
        const uint64_t good = leads & mask64(i + 1, isContinuation) & mask64(i + 2, isContinuation);
        const uint64_t bad = leads & ~good;
        // The run that goes on from before ends at the first bad place (or goes on through the
        // block); none between two bad places is longer than the block's good places.
        const int before = __builtin_popcountll(good & ((bad & -bad) - 1));
        if (bound + before > 10 || __builtin_popcountll(good) > 10) {
            int exact = resumeCount;
            size_t at = resume;
            if (exactRun(s, i + 67, exact, at)) {
                count = exact;
                next = at;
                return true;
            }
            // Exactly from the last known place through this block.
            i = at;
            bound = resumeCount = exact;
            resume = at;
            continue;
        }
        if (bad) {
            const int last = 63 - __builtin_clzll(bad);
            const uint64_t after = last == 63 ? 0 : good >> (last + 1);
            bound = __builtin_popcountll(after);
            resume = i + size_t(last) + 1;
            resumeCount = 0;
        } else {
            bound += before;
        }
        i += 64;
    }
    _mm256_zeroupper();
    if (bound == 0) {
        // No lead after the last bad place: the exact count is 0 there too.
        resume = i;
        resumeCount = 0;
    }
    count = resumeCount;
    next = resume;
    return exactRun(s, n, count, next);
}

#else

// Built for a processor family without AVX2: never chosen.
bool built()
{
    return false;
}
size_t utf8Blocks(const uint8_t *, size_t, bool &anyLong, bool &malformed)
{
    anyLong = false;
    malformed = false;
    return 0;
}
bool longSequenceRun(const uint8_t *, size_t, int &, size_t &)
{
    return false;
}

#endif

} // namespace SampleScanAvx2
