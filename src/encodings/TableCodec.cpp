// Single- and double-byte code pages through tables built from iconv.
#include "CodePages.h"
#include "FileCodecs_p.h"

#include <QHash>
#include <QMutex>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <mutex>

namespace {

// Converts between a single- or double-byte code page and UTF-8 by table lookup. The tables of a
// code page are built once through iconv, then kept and shared by the codecs that ask for the same
// name. A byte sequence enters the decoding tables only if its character encodes back to those
// same bytes. Decoding passes other bytes to appendEscape one at a time, and a raw encode turns
// escape characters back into single bytes.
enum class Result { Char, Incomplete, Invalid };

// Decodes exactly these bytes to one character (flushing any state).
Result decodeOne(iconv_t cd, const uint8_t *bytes, size_t n, char32_t &c)
{
    // The descriptor is reused for thousands of probes, so shift state left by the previous one
    // must not colour this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char *in = reinterpret_cast<char *>(const_cast<uint8_t *>(bytes));
    size_t inLeft = n;
    char32_t out[4];
    char *o = reinterpret_cast<char *>(out);
    size_t outLeft = sizeof out;
    const size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    // EINVAL means the input stopped inside a sequence, which is how build recognises a lead byte.
    if (r == size_t(-1) && errno == EINVAL)
        return Result::Incomplete;
    if (r == size_t(-1) || inLeft != 0)
        return Result::Invalid;
    // A converter may hold a character back until it is flushed, so the output is measured only
    // after this call.
    iconv(cd, nullptr, nullptr, &o, &outLeft);
    if (sizeof out - outLeft != 4)
        return Result::Invalid; // nothing, or several characters
    c = out[0];
    return Result::Char;
}

TableCodec::Tables *build(const char *name)
{
    iconv_t from = iconv_open("UTF-32LE", name);
    iconv_t to = iconv_open(name, "UTF-32LE");
    if (from == iconv_t(-1) || to == iconv_t(-1)) {
        if (from != iconv_t(-1))
            iconv_close(from);
        if (to != iconv_t(-1))
            iconv_close(to);
        return nullptr;
    }
    auto *t = new TableCodec::Tables;
    t->bytes.assign(0x10000, 0);
    for (uint32_t c = 1; c < 0x10000; ++c) {
        // Surrogates are not characters in UTF-32, so their entries stay 0, which means not
        // encodable.
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        iconv(to, nullptr, nullptr, nullptr, nullptr);
        char *in = reinterpret_cast<char *>(&c);
        size_t inLeft = 4;
        uint8_t out[8];
        char *o = reinterpret_cast<char *>(out);
        size_t outLeft = sizeof out;
        if (iconv(to, &in, &inLeft, &o, &outLeft) == size_t(-1))
            continue;
        iconv(to, nullptr, nullptr, &o, &outLeft);
        const size_t n = sizeof out - outLeft;
        if (n == 0 || n > 3)
            continue;
        // The top byte holds the length and the bytes follow from the lowest up, so at most three
        // fit: 82 A0 is stored as 0x0200A082.
        uint32_t v = uint32_t(n) << 24;
        for (size_t k = 0; k < n; ++k)
            v |= uint32_t(out[k]) << (8 * k);
        t->bytes[c] = v;
    }
    // The length of 1 keeps U+0000 apart from an entry of 0.
    t->bytes[0] = 1u << 24;
    // Several sequences may decode to one character, but only the one the encoder writes passes,
    // so saving gives back the bytes that were read.
    auto roundTrips = [&](char32_t c, std::initializer_list<uint8_t> bytes) {
        if (c >= 0x10000)
            return false;
        uint32_t v = uint32_t(bytes.size()) << 24, k = 0;
        for (uint8_t b : bytes)
            v |= uint32_t(b) << (8 * k++);
        return t->bytes[c] == v;
    };
    bool anyLead = false;
    for (int b = 0; b < 256; ++b) {
        const uint8_t byte = uint8_t(b);
        char32_t c = 0;
        const Result r = b == 0 ? Result::Char : decodeOne(from, &byte, 1, c);
        if (r == Result::Char && roundTrips(c, {byte}))
            t->single[size_t(b)] = char16_t(b == 0 ? 0 : c);
        else if (r == Result::Incomplete)
            t->lead[size_t(b)] = anyLead = true;
    }
    if (anyLead) {
        t->pair.assign(0x10000, 0);
        for (int lead = 0x80; lead < 256; ++lead) {
            if (!t->lead[size_t(lead)])
                continue;
            for (int trail = 0x21; trail < 256; ++trail) {
                const uint8_t bytes[2] = {uint8_t(lead), uint8_t(trail)};
                char32_t c = 0;
                if (decodeOne(from, bytes, 2, c) == Result::Char
                    && roundTrips(c, {bytes[0], bytes[1]}))
                    t->pair[size_t(lead << 8 | trail)] = char16_t(c);
            }
        }
    }
    iconv_close(from);
    iconv_close(to);
    return t;
}

// The lock is held while building, so two threads cannot build the same tables. The hash stores
// pointers, so a codec's tables stay put when the hash grows.
const TableCodec::Tables *tablesOf(const char *name)
{
    static QMutex mutex;
    static QHash<QByteArray, TableCodec::Tables *> built;
    QMutexLocker lock(&mutex);
    const QByteArray key(name);
    auto it = built.find(key);
    if (it == built.end())
        it = built.insert(key, build(name));
    return it.value();
}

} // namespace

TableCodec::TableCodec(const char *IconvName)
    : m_tables(tablesOf(IconvName))
{}

size_t TableCodec::decode(const uint8_t *d, size_t n, bool final, std::string &out)
{
    const Tables &t = *m_tables;
    size_t i = 0;
    while (i < n) {
        const uint8_t b = d[i];
        if (b < 0x80 && (t.single[b] == b || b == 0)) {
            out.push_back(char(b));
            ++i;
            continue;
        }
        if (t.lead[b]) {
            // The count returned stops before the lead byte, so the caller has to offer it again
            // together with its trail.
            if (i + 1 >= n && !final)
                return i;
            // A lead without a usable trail gives 0. Only the lead is then escaped, and the next
            // byte is read afresh.
            const char16_t c = i + 1 < n ? t.pair[size_t(b << 8 | d[i + 1])] : 0;
            if (c) {
                appendUtf8(out, c);
                i += 2;
                continue;
            }
        } else if (t.single[b]) {
            appendUtf8(out, t.single[b]);
            ++i;
            continue;
        }
        appendEscape(out, b);
        ++i;
    }
    return n;
}

size_t TableCodec::encode(const char *s, size_t n, bool raw, std::string &out)
{
    const Tables &t = *m_tables;
    size_t unsavable = 0;
    const char *const end = s + n;
    for (const char *p = s; p < end;) {
        char32_t c;
        p += readUtf8(p, end, c);
        const bool escape = CodePages::isEscapeChar(c);
        if (escape && raw) {
            out.push_back(char(c - CodePages::kEscapeBase));
            continue;
        }
        const uint32_t b = !escape && c < 0x10000 ? t.bytes[c] : 0;
        if (!b) {
            out.push_back('?');
            ++unsavable;
            continue;
        }
        // For 0x0200A082 the count is 2, and the shifts by 0 and 8 write 82, then A0.
        for (uint32_t k = 0; k < b >> 24; ++k)
            out.push_back(char(b >> (8 * k)));
    }
    return unsavable;
}

bool TableCodec::canHold(char32_t C) const
{
    return C < 0x10000 && m_tables->bytes[C] != 0;
}
