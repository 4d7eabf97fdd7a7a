// Encoding detection from byte-order marks, escape sequences, the byte histogram and a UTF-8 test.
#include "KivEncoderJudgment.h"

#include "CodePages.h"
#include "KivError.h"

#include <QCoreApplication>
#include <QIODevice>
#include <array>
#include <cstring>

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
            throw EKivError(QCoreApplication::translate("TKivEncoderJudgment", "読み込めません: %1")
                                .arg(Stream.errorString()));
        if (r == 0)
            break;
        got += r;
    }
    sample.truncate(qsizetype(got));
    if (got < 4)
        return fallback;
    return judgeSample(sample, fallback, LineBreak, Confidence);
}

int32_t TKivEncoderJudgment::judgeSample(QByteArrayView Sample, int32_t Default,
                                         int16_t &LineBreak, int16_t &Confidence)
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

    // Two zero bytes: UTF-16 without a mark.
    if (h[0x00] > 1) {
        Confidence = 7;
        if (s[0] == 0x00)
            return -5;
        return h[0x00] >= 2 * h[0x01] ? -6 : -5;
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

    if (has932) {
        if (anyIn(0x90, 0xA0)) {
            if (TestUtf8(Sample)) {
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

    // Whether the bytes after position i lie in the given ranges; stops at the first that does not.
    auto fits = [&](size_t i, std::initializer_list<std::pair<uint8_t, uint8_t>> ranges) {
        size_t k = i + 1;
        for (const auto &r : ranges) {
            if (k >= n || s[k] < r.first || s[k] > r.second)
                return false;
            ++k;
        }
        return true;
    };
    constexpr std::pair<uint8_t, uint8_t> tail{0x80, 0xBF};
    int count = 0;
    for (size_t i = 0; i < n && count <= 10; ++i) {
        const uint8_t b = s[i];
        bool ok;
        if (b == 0xE0)
            ok = fits(i, {{0xA0, 0xBF}, tail});
        else if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF)
            ok = fits(i, {tail, tail});
        else if (b == 0xED)
            ok = fits(i, {{0x80, 0x9F}, tail});
        else if (b == 0xF0)
            ok = fits(i, {{0x90, 0xBF}, tail, tail});
        else if (b >= 0xF1 && b <= 0xF3)
            ok = fits(i, {tail, tail, tail});
        else if (b == 0xF4)
            ok = fits(i, {{0x80, 0x8F}, tail, tail});
        else
            continue;
        count = ok ? count + 1 : 0;
    }
    return n >= 20 ? count > 10 : count > 1;
}
