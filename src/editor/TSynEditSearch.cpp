// The plain search engine.
#include "TSynEditSearch.h"

#include "ReplacementText.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// How often a byte turns up in UTF-8 Japanese and English text (higher: more often); only the
// order matters. Lead bytes of kana and kanji and the middle bytes of kana are everywhere.
int commonness(uint8_t b)
{
    if (b >= 0xE0 && b <= 0xEF)
        return 255;
    if (b >= 0x80 && b <= 0x83)
        return 240;
    if (b == ' ' || b == 'e' || b == 't' || b == 'a' || b == 'o' || b == 'i' || b == 'n')
        return 220;
    if (b >= 0x80 && b <= 0xBF)
        return 150;
    if (b >= 'a' && b <= 'z')
        return 140;
    return 100;
}

// Two positions of the needle whose bytes are rare, tested first at every candidate.
void chooseProbes(const QByteArray &needle, size_t &first, size_t &second)
{
    const size_t n = size_t(needle.size());
    auto rank = [&](size_t i) { return commonness(uint8_t(needle[qsizetype(i)])); };
    first = n - 1;
    for (size_t i = 0; i < n; ++i)
        if (rank(i) < rank(first))
            first = i;
    second = first == 0 ? n - 1 : 0;
    for (size_t i = 0; i < n; ++i)
        if (i != first && rank(i) < rank(second))
            second = i;
}

#if defined(__x86_64__)
// 32 candidates at a time: both probe bytes must agree before the whole needle is compared.
// Returns true with the match in `at`, or false with `at` where the blocks ended.
__attribute__((target("avx2"))) bool findAvx2(const char *text, size_t length, size_t &at,
                                              const QByteArray &needle, size_t p1, size_t p2)
{
    const size_t n = size_t(needle.size());
    const __m256i want1 = _mm256_set1_epi8(needle[qsizetype(p1)]);
    const __m256i want2 = _mm256_set1_epi8(needle[qsizetype(p2)]);
    for (; at + n + 31 <= length; at += 32) {
        const __m256i v1 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(text + at + p1));
        const __m256i v2 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(text + at + p2));
        auto mask = uint32_t(_mm256_movemask_epi8(
            _mm256_and_si256(_mm256_cmpeq_epi8(v1, want1), _mm256_cmpeq_epi8(v2, want2))));
        for (; mask; mask &= mask - 1) {
            const size_t candidate = at + size_t(__builtin_ctz(mask));
            if (std::memcmp(text + candidate, needle.constData(), n) == 0) {
                at = candidate;
                return true;
            }
        }
    }
    return false;
}
#endif

// The first match starting in [from, to) (a match may run on past `to`, up to `length`).
bool findIn(const char *text, size_t length, size_t from, size_t to, const QByteArray &needle,
            size_t p1, size_t p2, size_t &at)
{
    const size_t n = size_t(needle.size());
    const size_t end = std::min(length, to + n - 1);
    if (from >= to || end - from < n)
        return false;
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2 && n > 1) {
        if (findAvx2(text, end, from, needle, p1, p2)) {
            at = from;
            return true;
        }
        // `from` is now where less than one block is left.
    }
#endif
    const void *found = memmem(text + from, end - from, needle.constData(), n);
    if (!found)
        return false;
    at = size_t(static_cast<const char *>(found) - text);
    return true;
}

// Below this many bytes one thread scans the whole range; above it a second thread helps, since
// one core alone does not draw all the memory's speed.
constexpr size_t kSplitBytes = size_t(8) << 20;
// Both threads take slices in order from a shared counter, so that a busy second core only
// costs the slice it holds, and neither goes on past a slice where a match was found.
constexpr size_t kSlice = size_t(1) << 20;

bool findShared(const char *text, size_t length, size_t from, const QByteArray &needle, size_t p1,
                size_t p2, size_t &at)
{
    const size_t slices = (length - from + kSlice - 1) / kSlice;
    std::atomic<size_t> next{0};
    std::atomic<size_t> best{SIZE_MAX}; // the earliest match so far
    auto work = [&] {
        for (;;) {
            const size_t i = next.fetch_add(1, std::memory_order_relaxed);
            const size_t start = from + i * kSlice;
            // Slices are taken in order, so every slice starting before the earliest match
            // is scanned to its end.
            if (i >= slices || start > best.load(std::memory_order_relaxed))
                return;
            size_t pos = 0;
            if (findIn(text, length, start, std::min(length, start + kSlice), needle, p1, p2,
                       pos)) {
                size_t seen = best.load(std::memory_order_relaxed);
                while (pos < seen && !best.compare_exchange_weak(seen, pos))
                    ;
            }
        }
    };
    std::thread helper(work);
    work();
    helper.join();
    at = best.load();
    return at != SIZE_MAX;
}

} // namespace

void TSynEditSearch::setPattern(const QByteArray &pattern, bool matchCase)
{
    m_pattern = pattern;
    m_matchCase = matchCase;
    if (!matchCase && !pattern.isEmpty())
        m_folding.compile(pattern, PCRE2_LITERAL | PCRE2_CASELESS);
    if (!pattern.isEmpty())
        chooseProbes(pattern, m_probe1, m_probe2);
}

bool TSynEditSearch::findNext(const char *text, size_t length, size_t from, unsigned flags,
                              SearchMatch &match)
{
    if (m_pattern.isEmpty())
        return false;
    if (!m_matchCase)
        return m_folding.match(text, length, from, flags, match);
    const size_t n = size_t(m_pattern.size());
    if (from > length || length - from < n)
        return false;
    // Both are UTF-8, so a byte match starts and ends on characters.
    size_t at = 0;
    static const bool twoCores = std::thread::hardware_concurrency() > 1;
    bool found;
    if (twoCores && length - from >= kSplitBytes) {
        // The first slice alone first: stepping from match to match (replace-all, find next)
        // mostly finds the next one close by, and a thread started for every step would cost
        // far more than the scan.
        const size_t head = from + kSlice;
        found = findIn(text, length, from, head, m_pattern, m_probe1, m_probe2, at)
                || findShared(text, length, head, m_pattern, m_probe1, m_probe2, at);
    } else {
        found = findIn(text, length, from, length, m_pattern, m_probe1, m_probe2, at);
    }
    if (!found)
        return false;
    match.start = at;
    match.end = at + n;
    return true;
}

QByteArray TSynEditSearch::replacement(const QByteArray &replaceText, const char *,
                                       const SearchMatch &, const QByteArray &lineBreak) const
{
    return ReplacementText::withLineBreaks(replaceText, lineBreak);
}
