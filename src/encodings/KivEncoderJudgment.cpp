// Encoding detection from byte-order marks, escape sequences, the byte histogram and a UTF-8 test.
#include "KivEncoderJudgment.h"

#include "AppError.h"
#include "CodePages.h"
#include "SampleScan.h"

#include <QCoreApplication>
#include <QIODevice>
#include <array>
#include <atomic>
#include <cstring>

namespace {

std::atomic<bool> g_preferUtf8{false};

// The ranges the bytes after a UTF-8 lead byte must lie in to make a well-formed sequence
// (overlong forms and surrogates excluded); no ranges for a byte that starts no sequence.
struct Utf8Tail
{
    int count = 0;
    std::array<std::pair<uint8_t, uint8_t>, 3> ranges{};
};

Utf8Tail utf8TailOf(uint8_t lead)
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
int utf8TailFit(const uint8_t *s, size_t n, size_t i, const Utf8Tail &tail)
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
bool isUtf8WithLongCharacters(const uint8_t *s, size_t n, bool moreFollows)
{
    bool longCharacter = false;
    // Whole blocks first, with vectors where the processor has them; the rest byte by byte.
    const size_t from = SampleScan::utf8Blocks(s, n, longCharacter);
    if (from == SIZE_MAX)
        return false;
    for (size_t i = from; i < n;) {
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

// The UTF-8 test over a sample without zero bytes.
bool testUtf8(const uint8_t *s, size_t n);

} // namespace

void TKivEncoderJudgment::setPreferUtf8(bool On)
{
    g_preferUtf8.store(On);
}

bool TKivEncoderJudgment::preferUtf8()
{
    return g_preferUtf8.load();
}

int32_t TKivEncoderJudgment::Judge(QIODevice &Stream, int16_t &LineBreak, int16_t &Confidence)
{
    Confidence = 0;
    const int32_t fallback = DefaultCharset();
    const qint64 size = Stream.size();
    const qint64 n = std::min<qint64>(kSampleSize, size);
    if (n < 4)
        return fallback;
    QByteArray sample(qsizetype(n), Qt::Uninitialized);
    qint64 got = 0;
    while (got < n) {
        const qint64 r = Stream.read(sample.data() + got, n - got);
        if (r < 0)
            throw AppError(QCoreApplication::translate("TKivEncoderJudgment", "読み込めません: %1")
                               .arg(Stream.errorString()));
        if (r == 0)
            break;
        got += r;
    }
    sample.truncate(qsizetype(got));
    if (got < 4)
        return fallback;
    return judgeSample(sample, fallback, LineBreak, Confidence, size > got);
}

int32_t TKivEncoderJudgment::judgeSample(QByteArrayView Sample, int32_t Default, int16_t &LineBreak,
                                         int16_t &Confidence, bool MoreFollows)
{
    return judge(Sample, Default, &LineBreak, Confidence, MoreFollows);
}

int32_t TKivEncoderJudgment::judgeSampleId(QByteArrayView Sample, int32_t Default, bool MoreFollows)
{
    int16_t confidence = 0;
    return judge(Sample, Default, nullptr, confidence, MoreFollows);
}

int32_t TKivEncoderJudgment::judgeSampleId(QByteArrayView Sample, int32_t Default, bool MoreFollows,
                                           qsizetype FirstZero)
{
    int16_t confidence = 0;
    return judge(Sample, Default, nullptr, confidence, MoreFollows, FirstZero < 0 ? -1 : FirstZero);
}

int32_t TKivEncoderJudgment::judge(QByteArrayView Sample, int32_t Default, int16_t *LineBreak,
                                   int16_t &Confidence, bool MoreFollows, qsizetype FirstZero)
{
    const auto *s = reinterpret_cast<const uint8_t *>(Sample.data());
    const size_t n = size_t(Sample.size());
    if (n < 4)
        return Default;

    // The rules ask only a few questions of the byte histogram; each is answered by a pass of
    // its own that stops as soon as the answer is known.
    auto anyIn
        = [s, n](int from, int to) { return SampleScan::anyIn(s, n, uint8_t(from), uint8_t(to)); };
    const bool highBytes = SampleScan::firstAtLeast(s, 0, n, 0x80) < n;

    if (LineBreak) {
        const size_t cr = SampleScan::count(s, n, 0x0D), lf = SampleScan::count(s, n, 0x0A);
        if (cr > 2 * lf)
            *LineBreak = 0;
        else if (lf > 2 * cr)
            *LineBreak = 1;
        else
            *LineBreak = 2;
    }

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
    if (has932 && !highBytes && std::memchr(s, 0x1B, n))
        return -933;

    // UTF-16 without a mark: zero bytes that are the upper halves of units, nearly all on the
    // same side. A run of zeros in text that is otherwise 8-bit (a log with a hole in it) has
    // both halves of its units zero, and is no UTF-16.
    const void *zero = FirstZero == -2   ? std::memchr(s, 0x00, n)
                       : FirstZero == -1 ? nullptr
                                         : s + FirstZero;
    const size_t afterZero = zero ? size_t(static_cast<const uint8_t *>(zero) - s) + 1 : n;
    if (zero && std::memchr(s + afterZero, 0x00, n - afterZero)) {
        size_t halfZero[2] = {0, 0}, bothZero = 0;
        for (size_t i = 0; i + 1 < n; i += 2) {
            if (s[i] == 0 && s[i + 1] == 0)
                ++bothZero;
            else if (s[i] == 0)
                ++halfZero[0];
            else if (s[i + 1] == 0)
                ++halfZero[1];
        }
        const size_t side = halfZero[0] >= halfZero[1] ? halfZero[0] : halfZero[1];
        const size_t units = halfZero[0] + halfZero[1];
        if (side >= 2 && side * 10 >= units * 9 && units > bothZero) {
            Confidence = 7;
            if (s[0] == 0x00)
                return -5;
            return SampleScan::count(s, n, 0x00) >= 2 * SampleScan::count(s, n, 0x01) ? -6 : -5;
        }
    }

    // Nothing but the digits of UTF-5.
    if (SampleScan::allIn(s, n, 0x30, 0x39, 0x41, 0x56)) {
        Confidence = 10;
        return -2;
    }

    if (!highBytes) {
        Confidence = 5;
        return 932;
    }

    // A run of three- and four-byte characters makes UTF-8 whether or not it is preferred, and
    // in UTF-8 text it is found within the first few hundred bytes, where the check that the
    // whole sample is well-formed would read all of it.
    const bool middleBytes = has932 && anyIn(0x90, 0xA0);
    if (middleBytes && testUtf8(s, zero ? afterZero - 1 : n)) {
        Confidence = 8;
        return 65001;
    }

    if (preferUtf8() && isUtf8WithLongCharacters(s, n, MoreFollows)) {
        Confidence = 8;
        return 65001;
    }

    if (has932) {
        if (middleBytes) {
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

int32_t TKivEncoderJudgment::DefaultCharset()
{
    const int cp = CodePages::ansiCodePage();
    switch (cp) {
    case 932:
    case 936:
    case 949:
    case 950: return cp;
    default: return -1;
    }
}

bool TKivEncoderJudgment::TestUtf8(QByteArrayView Sample)
{
    const auto *s = reinterpret_cast<const uint8_t *>(Sample.data());
    size_t n = size_t(Sample.size());
    // The sample ends at its first zero byte.
    if (const void *zero = std::memchr(s, 0, n))
        n = size_t(static_cast<const uint8_t *>(zero) - s);
    return testUtf8(s, n);
}

namespace {

bool testUtf8(const uint8_t *s, size_t n)
{
    int count = 0;
    size_t i = 0;
    // Whole blocks of places first, with vectors where the processor has them.
    if (SampleScan::longSequenceRun(s, n, count, i))
        return true;
    for (; i < n && count <= 10; ++i) {
        // Only three- and four-byte sequences count; the walk does not jump over them.
        i = SampleScan::firstAtLeast(s, i, n, 0xE0);
        if (i == n)
            break;
        const Utf8Tail tail = utf8TailOf(s[i]);
        if (tail.count < 2)
            continue;
        count = utf8TailFit(s, n, i, tail) == tail.count ? count + 1 : 0;
    }
    return n >= 20 ? count > 10 : count > 1;
}

} // namespace
