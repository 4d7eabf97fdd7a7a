// The line-match rule: a Shift-JIS aware substring search with a vectorised first pass.
#include "LineMatcher.h"

#include "ByteScan.h"
#include "ByteScanAvx2.h"
#include "CodePages.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace ByteScan;

unsigned SearchFlagsFor(const QByteArray &sjisText, bool caseSensitive, bool wholeWord)
{
    return SearchFlagsForText(CodePages::sjisToDisplay(sjisText), caseSensitive, wholeWord);
}

unsigned SearchFlagsForText(const QString &text, bool caseSensitive, bool wholeWord)
{
    unsigned flags = ssoForward;
    if (caseSensitive || text.toLower() == text.toUpper())
        flags |= ssoMatchCase;
    if (wholeWord)
        flags |= ssoWholeWord;
    return flags;
}

namespace {

// How often a byte turns up in Japanese and English text of each form (higher: more often).
// Only the order matters: the two rarest bytes of the search text are tested first.
int asciiCommonness(uint8_t b)
{
    if (b == ' ' || b == 'e' || b == 't' || b == 'a' || b == 'o' || b == 'i' || b == 'n')
        return 230;
    if (b == 's' || b == 'r' || b == 'h' || b == 'l' || b == 'd' || b == 'c' || b == 'u')
        return 210;
    if (b >= 'a' && b <= 'z')
        return 170;
    if (b >= '0' && b <= '9')
        return 150;
    if (b == '\t' || b == '.' || b == ',' || b == '_' || b == '(' || b == ')' || b == ';')
        return 150;
    if (b >= 'A' && b <= 'Z')
        return 120;
    return 80;
}

int commonness(uint8_t b, TextForm form)
{
    switch (form) {
    case TextForm::ShiftJis:
        if (b == 0x81 || b == 0x82 || b == 0x83)
            return 255; // kana and punctuation leads
        if (isLead(b))
            return 200; // kanji leads
        if (b >= 0xA0 && b <= 0xDF)
            return 160; // frequent kana trail bytes
        if (b >= 0x80 || (b >= 0x40 && !isAsciiAlnum(b) && asciiCommonness(b) < 100))
            return 100; // other trail bytes
        break;
    case TextForm::EucJp:
        if (b == 0xA4 || b == 0xA5 || b == 0xA1)
            return 255; // kana rows and punctuation
        if (b >= 0xB0 && b <= 0xF4)
            return 200; // kanji rows
        if (b >= 0x80)
            return 160;
        break;
    case TextForm::Utf8:
        if (b == 0xE3 || b == 0x81 || b == 0x82 || b == 0x83)
            return 255; // kana and punctuation: E3 81-83 xx
        if (b >= 0xE4 && b <= 0xE9)
            return 220; // kanji leads
        if (b >= 0x80)
            return 160;
        break;
    }
    return asciiCommonness(b);
}

} // namespace

LineMatcher::LineMatcher(const QByteArray &text, unsigned flags, TextForm form)
    : m_flags(flags)
    , m_form(form)
{
    m_text.assign(text.constData(), size_t(text.size()));
    m_folded.assign(m_text.size(), 0);
    m_wholeWord = (flags & ssoWholeWord) != 0;
    const bool matchCase = (flags & ssoMatchCase) != 0;

    m_canMatch = !m_text.empty()
                 && m_text.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;

    // Walk the text by characters: only single-byte letters fold. In Shift-JIS a lead byte with
    // a valid trail takes both bytes and a lead byte at the end stays alone; in EUC-JP and UTF-8
    // a byte below 80 is always a character of its own.
    for (size_t i = 0; i < m_text.size();) {
        const uint8_t b = uint8_t(m_text[i]);
        if (form != TextForm::ShiftJis && b >= 0x80) {
            ++i;
            continue;
        }
        if (form == TextForm::ShiftJis && isLead(b) && i + 1 < m_text.size()
            && isTrail(uint8_t(m_text[i + 1]))) {
            i += 2;
            continue;
        }
        if (form == TextForm::ShiftJis && isLead(b) && i + 1 == m_text.size())
            m_endsInLead = true;
        if (!matchCase && ((b | 0x20) >= 'a' && (b | 0x20) <= 'z')) {
            m_text[i] = char(b & 0xDF);
            m_folded[i] = 1;
            m_anyFolded = true;
        }
        ++i;
    }

    if (m_text.size() > 1) {
        auto rank = [&](size_t i) {
            const uint8_t b = uint8_t(m_text[i]);
            return commonness(m_folded[i] ? uint8_t(b | 0x20) : b, form);
        };
        // The rarest byte, then the rarest other one; ties favour the ends of the text.
        size_t best = m_text.size() - 1;
        for (size_t i = 0; i < m_text.size(); ++i)
            if (rank(i) < rank(best))
                best = i;
        size_t second = best == 0 ? m_text.size() - 1 : 0;
        for (size_t i = 0; i < m_text.size(); ++i)
            if (i != best && rank(i) < rank(second))
                second = i;
        m_probe1 = std::min(best, second);
        m_probe2 = std::max(best, second);
    }
}

// True when `at` starts a character, given that `floor` (<= at) does. Bytes in the lead range are
// also valid trails, so a run of them pairs off from the byte before the run, which ends a
// character; an odd run means the byte at `at` is the trail of the run's last byte.
bool LineMatcher::isBoundary(const uint8_t *text, size_t at, size_t floor)
{
    if (at == floor || !isTrail(text[at]))
        return true;
    size_t q = at;
    while (q > floor && isLead(text[q - 1]))
        --q;
    return ((at - q) & 1) == 0;
}

// EUC-JP: bytes A1-FE pair off from the byte before their run, after the one trail byte of an
// 8E or the two of an 8F that may stand just before the run.
size_t LineMatcher::eucMisalignment(const uint8_t *text, size_t at, size_t floor)
{
    auto pairByte = [](uint8_t b) { return b >= 0xA1 && b <= 0xFE; };
    if (at == floor || !pairByte(text[at]))
        return 0;
    size_t q = at;
    while (q > floor && pairByte(text[q - 1]))
        --q;
    size_t start = q;
    if (q > floor && text[q - 1] == 0x8E && text[q] <= 0xDF)
        start = q + 1;
    else if (q > floor && text[q - 1] == 0x8F)
        start = q + 2;
    if (at < start)
        return start; // inside a three-byte (8F) or a katakana (8E) character
    return ((at - start) & 1) == 0 ? 0 : at + 1;
}

bool LineMatcher::verify(const uint8_t *text, size_t size, size_t at, size_t &knownBoundary) const
{
    const size_t n = m_text.size();
    const uint8_t *p = text + at;
    if (m_anyFolded) {
        for (size_t i = 0; i < n; ++i) {
            const uint8_t want = uint8_t(m_text[i]);
            if ((m_folded[i] ? uint8_t(p[i] & 0xDF) : p[i]) != want)
                return false;
        }
    } else if (std::memcmp(p, m_text.data(), n) != 0) {
        return false;
    }

    // Starts on a character boundary? The byte before the run of lead-range bytes ends a
    // character, or the run reaches a position already known to start one.
    const size_t floor = knownBoundary <= at ? knownBoundary : 0;
    if (m_form == TextForm::ShiftJis) {
        if (!isBoundary(text, at, floor)) {
            knownBoundary = at + 1; // at - 1 leads a pair, so at + 1 starts a character
            return false;
        }
        knownBoundary = at;
    } else if (m_form == TextForm::EucJp) {
        if (const size_t next = eucMisalignment(text, at, floor)) {
            knownBoundary = next;
            return false;
        }
        knownBoundary = at;
    }

    const size_t end = at + n;
    if (m_endsInLead && end < size && isTrail(text[end]))
        return false; // would end inside a double-byte character

    if (m_wholeWord) {
        if (at > 0) {
            const uint8_t before = text[at - 1];
            // A letter before the match is a word character only when it is a character of its
            // own, not the trail byte of a double-byte character.
            if (isAsciiAlnum(before)
                && (m_form != TextForm::ShiftJis
                    || isBoundary(text, at - 1, floor <= at - 1 ? floor : 0)))
                return false;
        }
        // `end` starts a character, so an ASCII letter or digit there is a single-byte one.
        if (end < size && isAsciiAlnum(text[end]))
            return false;
    }
    return true;
}

size_t LineMatcher::find(const char *chars, size_t size, size_t from) const
{
    const size_t n = m_text.size();
    if (!m_canMatch || size < n || from > size - n)
        return npos;
    const uint8_t *text = reinterpret_cast<const uint8_t *>(chars);
    const size_t last = size - n; // last possible start
    size_t knownBoundary = from;
    size_t at = from;

    const uint8_t b1 = uint8_t(m_text[m_probe1]);
    const uint8_t b2 = uint8_t(m_text[m_probe2]);
    const bool fold1 = m_folded[m_probe1] != 0;
    const bool fold2 = m_folded[m_probe2] != 0;

    if (ByteScanAvx2::available()) {
        const uint8_t or1 = fold1 ? 0x20 : 0, or2 = fold2 ? 0x20 : 0;
        for (;;) {
            uint32_t mask = 0;
            at = ByteScanAvx2::findProbes(text, at, last, m_probe1, m_probe2, uint8_t(b1 | or1),
                                          uint8_t(b2 | or2), or1, or2, mask);
            if (!mask)
                break;
            for (; mask; mask &= mask - 1) {
                const size_t candidate = at + size_t(__builtin_ctz(mask));
                if (verify(text, size, candidate, knownBoundary))
                    return candidate;
            }
            at += 32;
        }
    }
#if defined(__SSE2__)
    // First pass over 16 candidates at a time: both probe bytes must agree (letters compared with
    // bit 5 set, which lets a few non-letters through; the full test sorts them out).
    const __m128i want1 = _mm_set1_epi8(char(fold1 ? (b1 | 0x20) : b1));
    const __m128i want2 = _mm_set1_epi8(char(fold2 ? (b2 | 0x20) : b2));
    const __m128i or1 = _mm_set1_epi8(fold1 ? 0x20 : 0);
    const __m128i or2 = _mm_set1_epi8(fold2 ? 0x20 : 0);
    while (at + 15 <= last) {
        const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + at + m_probe1));
        const __m128i v2 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + at + m_probe2));
        unsigned mask = unsigned(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(v1, or1), want1),
                                            _mm_cmpeq_epi8(_mm_or_si128(v2, or2), want2))));
        while (mask) {
            const size_t candidate = at + size_t(__builtin_ctz(mask));
            if (verify(text, size, candidate, knownBoundary))
                return candidate;
            mask &= mask - 1;
        }
        at += 16;
    }
#endif
    const uint8_t m1 = fold1 ? 0xDF : 0xFF;
    const uint8_t m2 = fold2 ? 0xDF : 0xFF;
    for (; at <= last; ++at) {
        if (uint8_t(text[at + m_probe1] & m1) == b1 && uint8_t(text[at + m_probe2] & m2) == b2
            && verify(text, size, at, knownBoundary))
            return at;
    }
    return npos;
}
