// Fast byte scans over Shift-JIS text: SSE2 (the x86-64 baseline), with plain loops elsewhere.
#include "ByteScan.h"

#include "ByteScanAvx2.h"

#include <atomic>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ByteScanAvx2 {

// Finds and counts line breaks and zero bytes in raw text. CR, LF and zero are never the second
// byte of a Shift-JIS character, so bytes can be tested without decoding. The break scans take
// 16-byte blocks where SSE2 is present and finish the rest byte by byte; only countBreaks tries
// the AVX2 version first.
static std::atomic<bool> allowedFlag{true};

// The processor is asked once, but the flag is read on each call, so setAllowed works at any time.
// Allowing AVX2 cannot enable it where the processor lacks it.
bool available()
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool has = built() && __builtin_cpu_supports("avx2");
#else
    static const bool has = false;
#endif
    return has && allowedFlag.load(std::memory_order_relaxed);
}

void setAllowed(bool allowed)
{
    allowedFlag.store(allowed, std::memory_order_relaxed);
}

} // namespace ByteScanAvx2

namespace ByteScan {

// Counts the breaks in [from, to), a CR LF pair at its LF; bytes up to end are only looked at.
// Adjacent ranges therefore add up: in "a\r\nb", [0, 2) gives 0 and [2, 4) gives 1.
int64_t countBreaks(const uint8_t *data, size_t from, size_t to, size_t end)
{
    int64_t count = 0;
    size_t i = from;
    if (ByteScanAvx2::available())
        count += ByteScanAvx2::countBreaks(data, from, to, end, i);
#if defined(__SSE2__)
    // Counts LF + CR - (CR followed by LF) in byte lanes, folded into 64-bit sums before a lane
    // can overflow. The second load looks one byte ahead, so it stops one block early.
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i zero = _mm_setzero_si128();
    while (i + 16 <= to && i + 17 <= end) {
        __m128i plus = zero;  // LF and CR seen (each lane counts up)
        __m128i minus = zero; // CR LF pairs
        int rounds = 0;
        // A lane grows by at most 1 per round, so 255 rounds just fit in a byte.
        while (rounds < 255 && i + 16 <= to && i + 17 <= end) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
            const __m128i n = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i + 1));
            const __m128i isCr = _mm_cmpeq_epi8(v, cr);
            // A matching lane holds 0xFF, which is -1, so subtracting it adds 1.
            plus = _mm_sub_epi8(plus, _mm_or_si128(_mm_cmpeq_epi8(v, lf), isCr));
            minus = _mm_sub_epi8(minus, _mm_and_si128(isCr, _mm_cmpeq_epi8(n, lf)));
            i += 16;
            ++rounds;
        }
        // Each 64-bit half sums eight lanes, at most 2040, so reading its low 32 bits is enough.
        const __m128i sp = _mm_sad_epu8(plus, zero);
        const __m128i sm = _mm_sad_epu8(minus, zero);
        count += _mm_cvtsi128_si32(sp) + _mm_cvtsi128_si32(_mm_srli_si128(sp, 8));
        count -= _mm_cvtsi128_si32(sm) + _mm_cvtsi128_si32(_mm_srli_si128(sm, 8));
    }
#endif
    for (; i < to; ++i) {
        const uint8_t c = data[i];
        if (c == '\n')
            ++count;
        else if (c == '\r' && !(i + 1 < end && data[i + 1] == '\n'))
            ++count;
    }
    return count;
}

size_t findBreak(const uint8_t *data, size_t from, size_t end)
{
    size_t i = from;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; i + 16 <= end; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
        // Bit k stands for byte k, so the lowest set bit is the first break: mask 8 at i = 32
        // gives 35.
        const int m = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
        if (m)
            return i + size_t(__builtin_ctz(unsigned(m)));
    }
#endif
    for (; i < end; ++i)
        if (data[i] == '\n' || data[i] == '\r')
            return i;
    return end;
}

// Searches backwards from to and returns the place just after the nearest break, or floor when
// there is none.
size_t lineStart(const uint8_t *data, size_t floor, size_t to)
{
    size_t i = to;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    while (i >= floor + 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i - 16));
        // Here the highest set bit is the nearest break: with i = 40 and mask 36, bit 5 is byte
        // 29, and the line starts at 30.
        const int m = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
        if (m)
            return i - 16 + size_t(31 - __builtin_clz(unsigned(m))) + 1;
        i -= 16;
    }
#endif
    for (; i > floor; --i)
        if (data[i - 1] == '\n' || data[i - 1] == '\r')
            return i;
    return floor;
}

size_t findZero(const uint8_t *data, size_t from, size_t end)
{
    // Without this check, end - from would wrap to a huge length when from is past end.
    if (from >= end)
        return npos;
    const void *p = std::memchr(data + from, 0, end - from);
    return p ? size_t(static_cast<const uint8_t *>(p) - data) : npos;
}

} // namespace ByteScan
