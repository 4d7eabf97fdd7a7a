// AVX2 versions of the file search's hot loops. This file is compiled for AVX2 and must define
// nothing that other files could share (no inline functions from common headers).
#include "ByteScanAvx2.h"

#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace ByteScanAvx2 {

#if defined(__AVX2__)

bool built()
{
    return true;
}

// Bit k of `mask` stands for the start at + k. Both probe loads read 32 bytes, so text must be
// readable up to last + the larger probe offset. A want byte must already contain its OR bits:
// with or1 0x20, want1 'a' accepts 'A' and 'a', while want1 'A' could never compare equal.
size_t findProbes(const uint8_t *text, size_t at, size_t last, size_t probe1, size_t probe2,
                  uint8_t want1, uint8_t want2, uint8_t or1, uint8_t or2, uint32_t &mask)
{
    const __m256i w1 = _mm256_set1_epi8(char(want1));
    const __m256i w2 = _mm256_set1_epi8(char(want2));
    const __m256i o1 = _mm256_set1_epi8(char(or1));
    const __m256i o2 = _mm256_set1_epi8(char(or2));
    // With at = 0 and last = 40 one block is scanned and 32 comes back with mask 0, leaving starts
    // 32 to 40 to the caller.
    for (; at + 31 <= last; at += 32) {
        const __m256i v1
            = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(text + at + probe1));
        const __m256i v2
            = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(text + at + probe2));
        const __m256i hit = _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(v1, o1), w1),
                                             _mm256_cmpeq_epi8(_mm256_or_si256(v2, o2), w2));
        const uint32_t m = uint32_t(_mm256_movemask_epi8(hit));
        if (m) {
            mask = m;
            return at;
        }
    }
    mask = 0;
    return at;
}

int64_t countBreaks(const uint8_t *data, size_t from, size_t to, size_t end, size_t &next)
{
    const __m256i lf = _mm256_set1_epi8('\n');
    const __m256i cr = _mm256_set1_epi8('\r');
    const __m256i zero = _mm256_setzero_si256();
    int64_t count = 0;
    size_t i = from;
    // The second load starts one byte later, so a block needs 33 readable bytes.
    while (i + 32 <= to && i + 33 <= end) {
        __m256i plus = zero;
        __m256i minus = zero;
        // Each byte counter grows by at most one a round, so stopping at 255 rounds keeps it from
        // wrapping to 0.
        for (int rounds = 0; rounds < 255 && i + 32 <= to && i + 33 <= end; ++rounds, i += 32) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(data + i));
            const __m256i n = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(data + i + 1));
            const __m256i isCr = _mm256_cmpeq_epi8(v, cr);
            // A comparison yields 0xFF, which is -1, so subtracting it adds one.
            plus = _mm256_sub_epi8(plus, _mm256_or_si256(_mm256_cmpeq_epi8(v, lf), isCr));
            // A CR LF adds two to `plus` and one here, so the pair counts once, at its LF, even
            // when a block boundary splits it.
            minus = _mm256_sub_epi8(minus, _mm256_and_si256(isCr, _mm256_cmpeq_epi8(n, lf)));
        }
        const __m256i sums
            = _mm256_sub_epi64(_mm256_sad_epu8(plus, zero), _mm256_sad_epu8(minus, zero));
        count += _mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1)
                 + _mm256_extract_epi64(sums, 2) + _mm256_extract_epi64(sums, 3);
    }
    // The last part block, read whole where the buffer allows and the bytes past `to` left out.
    if (i < to && i + 33 <= end) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(data + i));
        const __m256i n = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(data + i + 1));
        const __m256i isCr = _mm256_cmpeq_epi8(v, cr);
        // The loop ended with 33 bytes still readable, so `to` must be the limit that stopped it;
        // the shift therefore stays below 32, where it is defined. Five bytes left give 0x1F.
        const uint32_t keep = (uint32_t(1) << (to - i)) - 1; // to - i < 32
        const uint32_t breaks
            = uint32_t(_mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(v, lf), isCr)));
        const uint32_t pairs
            = uint32_t(_mm256_movemask_epi8(_mm256_and_si256(isCr, _mm256_cmpeq_epi8(n, lf))));
        count += __builtin_popcount(breaks & keep) - __builtin_popcount(pairs & keep);
        i = to;
    }
    _mm256_zeroupper();
    // This stays below `to` when fewer than 33 bytes were left before `end`; the caller counts the
    // rest.
    next = i;
    return count;
}

#else

// Built for a processor family without AVX2: never chosen.
bool built()
{
    return false;
}
size_t findProbes(const uint8_t *, size_t at, size_t, size_t, size_t, uint8_t, uint8_t, uint8_t,
                  uint8_t, uint32_t &mask)
{
    mask = 0;
    return at;
}
int64_t countBreaks(const uint8_t *, size_t from, size_t, size_t, size_t &next)
{
    // Nothing is counted, so the whole range is left to the caller.
    next = from;
    return 0;
}

#endif

} // namespace ByteScanAvx2
