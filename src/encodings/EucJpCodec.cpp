// EUC-JP both ways, through the Shift-JIS tables for JIS X 0208 and iconv's table for JIS X 0212.
#include "CodePages.h"
#include "DecoderTables.h"
#include "FileCodecs_p.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

struct EucTables
{
    uint32_t bytes[0x10000];    // per BMP character
    char16_t pair0208[94 * 94]; // 0: not written back as that pair
    char16_t pair0212[94 * 94];
    // The same characters as UTF-8 (first byte lowest, count in bits 24 and up), 0 for none.
    uint32_t utf8Pair0208[94 * 94];
    uint32_t utf8Pair0212[94 * 94];
};

uint32_t packed(std::initializer_list<uint8_t> bytes)
{
    uint32_t v = 0, k = 0;
    for (uint8_t b : bytes)
        v |= uint32_t(b) << (8 * k++);
    return v | k << 24;
}

uint32_t utf8Packed(char16_t c)
{
    if (!c)
        return 0;
    char buf[4] = {};
    const size_t n = size_t(FileCodec::putUtf8(buf, c) - buf);
    uint32_t v = 0;
    for (size_t k = 0; k < n; ++k)
        v |= uint32_t(uint8_t(buf[k])) << (8 * k);
    return v | uint32_t(n) << 24;
}

// Writes packed bytes (first byte lowest, count in bits 24 and up, at most three) at w: three
// bytes are stored, so w needs room for them.
inline char *putPacked(char *w, uint32_t e)
{
    w[0] = char(e);
    w[1] = char(e >> 8);
    w[2] = char(e >> 16);
    return w + (e >> 24);
}

inline bool asciiWord(const uint8_t *p, uint64_t &w)
{
    std::memcpy(&w, p, 8);
    return (w & 0x8080808080808080ull) == 0;
}

const EucTables &tables()
{
    static const std::unique_ptr<EucTables> built = [] {
        auto t = std::make_unique<EucTables>();
        std::fill(std::begin(t->bytes), std::end(t->bytes), 0u);
        const char16_t *x0212 = CodePages::jisX0212ToUnicode();
        // JIS X 0212 first, so that a character JIS X 0208 also has is written in JIS X 0208.
        for (int row = 0; row < 94; ++row)
            for (int cell = 0; cell < 94; ++cell) {
                const char16_t c = x0212[row * 94 + cell];
                if (c != u'?' && c >= 0x80 && !t->bytes[c])
                    t->bytes[c] = packed({0x8F, uint8_t(0xA1 + row), uint8_t(0xA1 + cell)});
            }
        for (uint32_t c = 0x80; c < 0x10000; ++c) {
            const uint16_t code = CodePages::sjisCodeOf(char32_t(c));
            if (code == CodePages::kNoSjis)
                continue;
            if (code >= 0xA1 && code <= 0xDF) {
                t->bytes[c] = packed({0x8E, uint8_t(code)});
                continue;
            }
            if (code < 0x100)
                continue; // another single byte: no EUC-JP form of its own
            uint8_t lead = uint8_t(code >> 8), trail = uint8_t(code);
            if (!((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEF)))
                continue; // user-defined and IBM codes lie beyond JIS X 0208
            // Shift-JIS to JIS X 0208 row and cell.
            int j1 = (lead <= 0x9F ? lead - 0x70 : lead - 0xB0) * 2 - 1;
            int j2 = trail - (trail >= 0x80 ? 0x20 : 0x1F);
            if (trail >= 0x9F) {
                ++j1;
                j2 = trail - 0x7E;
            }
            t->bytes[c] = packed({uint8_t(j1 | 0x80), uint8_t(j2 | 0x80)});
        }
        for (int row = 0; row < 94; ++row)
            for (int cell = 0; cell < 94; ++cell) {
                const uint8_t j1 = uint8_t(0x21 + row), j2 = uint8_t(0x21 + cell);
                const uint8_t s1 = DecoderTables::jisFirst(j1),
                              s2 = DecoderTables::jisSecond(j1, j2);
                const char sjis[2] = {char(s1), char(s2)};
                const QString u = CodePages::sjisToDisplay(QByteArrayView(sjis, 2));
                char16_t c = 0;
                if (u.size() == 1 && !CodePages::isEscapeChar(u[0].unicode()))
                    c = u[0].unicode();
                t->pair0208[row * 94 + cell]
                    = c && t->bytes[c] == packed({uint8_t(j1 | 0x80), uint8_t(j2 | 0x80)}) ? c : 0;
                const char16_t x = x0212[row * 94 + cell];
                t->pair0212[row * 94 + cell]
                    = x != u'?' && x >= 0x80
                              && t->bytes[x]
                                     == packed({0x8F, uint8_t(j1 | 0x80), uint8_t(j2 | 0x80)})
                          ? x
                          : 0;
            }
        for (int k = 0; k < 94 * 94; ++k) {
            t->utf8Pair0208[k] = utf8Packed(t->pair0208[k]);
            t->utf8Pair0212[k] = utf8Packed(t->pair0212[k]);
        }
        return t;
    }();
    return *built;
}

inline bool isEuc(uint8_t b)
{
    return b >= 0xA1 && b <= 0xFE;
}

} // namespace

EucJpCodec::EucJpCodec()
{
    tables();
}

uint32_t EucJpCodec::bytesOf(char32_t C)
{
    if (C < 0x80)
        return C | 1u << 24;
    return C < 0x10000 ? tables().bytes[C] : 0;
}

char16_t EucJpCodec::jis0208Char(uint8_t J1, uint8_t J2)
{
    if (J1 < 0x21 || J1 > 0x7E || J2 < 0x21 || J2 > 0x7E)
        return 0;
    return tables().pair0208[(J1 - 0x21) * 94 + (J2 - 0x21)];
}

char16_t EucJpCodec::jis0212Char(uint8_t J1, uint8_t J2)
{
    if (J1 < 0x21 || J1 > 0x7E || J2 < 0x21 || J2 > 0x7E)
        return 0;
    return tables().pair0212[(J1 - 0x21) * 94 + (J2 - 0x21)];
}

const uint32_t *EucJpCodec::bytesTable()
{
    return tables().bytes;
}

const uint32_t *EucJpCodec::utf8Pairs0208()
{
    return tables().utf8Pair0208;
}

const uint32_t *EucJpCodec::utf8Pairs0212()
{
    return tables().utf8Pair0212;
}

size_t EucJpCodec::decode(const uint8_t *d, size_t n, bool final, std::string &out)
{
    const EucTables &t = tables();
    char *w = out.data() + out.size();
    size_t i = 0;
    while (i < n) {
        // At most three bytes of display text per byte (an escape), and room for a last store
        // of a character that goes on past the piece.
        const size_t stop = std::min(n, i + kPiece);
        w = makeRoom(out, w, 3 * (stop - i) + 8);
        while (i < stop) {
            uint64_t word;
            while (i + 8 <= stop && asciiWord(d + i, word)) {
                std::memcpy(w, &word, 8);
                w += 8;
                i += 8;
            }
            if (i >= stop)
                break;
            const uint8_t b = d[i];
            if (b < 0x80) {
                *w++ = char(b);
                ++i;
                continue;
            }
            // Most of a Japanese text: JIS X 0208 pairs, nearly all three bytes in UTF-8 (a
            // length tested rather than added keeps the next store from waiting on this load).
            if (isEuc(b) && i + 1 < n && isEuc(d[i + 1])) {
                const uint32_t e = t.utf8Pair0208[(b - 0xA1) * 94 + (d[i + 1] - 0xA1)];
                if (e >> 24 == 3) {
                    w[0] = char(e);
                    w[1] = char(e >> 8);
                    w[2] = char(e >> 16);
                    w += 3;
                    i += 2;
                    continue;
                }
                if (e) {
                    w = putPacked(w, e);
                    i += 2;
                    continue;
                }
            }
            const size_t need = b == 0x8F ? 3 : (isEuc(b) || b == 0x8E) ? 2 : 1;
            if (n - i < need && !final) {
                out.resize(size_t(w - out.data()));
                return i;
            }
            uint32_t e = 0;
            if (need == 2 && n - i >= 2) {
                if (b == 0x8E && d[i + 1] >= 0xA1 && d[i + 1] <= 0xDF)
                    e = utf8Packed(char16_t(0xFF61 + d[i + 1] - 0xA1));
            } else if (need == 3 && n - i >= 3 && isEuc(d[i + 1]) && isEuc(d[i + 2])) {
                e = t.utf8Pair0212[(d[i + 1] - 0xA1) * 94 + (d[i + 2] - 0xA1)];
            }
            if (e) {
                w = putPacked(w, e);
                i += need;
            } else {
                w = putEscape(w, b); // the next byte starts afresh
                ++i;
            }
        }
    }
    out.resize(size_t(w - out.data()));
    return n;
}

size_t EucJpCodec::encode(const char *s, size_t n, bool raw, std::string &out)
{
    const EucTables &t = tables();
    char *w = out.data() + out.size();
    size_t unsavable = 0;
    const auto *p = reinterpret_cast<const uint8_t *>(s);
    const auto *const end = p + n;
    while (p < end) {
        // At most three bytes for a character of two bytes or more, and room for a last store.
        const uint8_t *const stop = p + std::min<size_t>(size_t(end - p), kPiece);
        w = makeRoom(out, w, 2 * size_t(stop - p) + 8);
        while (p < stop) {
            uint64_t word;
            while (stop - p >= 8 && asciiWord(p, word)) {
                std::memcpy(w, &word, 8);
                w += 8;
                p += 8;
            }
            if (p >= stop)
                break;
            const uint8_t b = *p;
            char32_t c;
            if (b < 0x80) {
                *w++ = char(b);
                ++p;
                continue;
            }
            if ((b & 0xF0) == 0xE0 && end - p >= 3 && (p[1] & 0xC0) == 0x80
                && (p[2] & 0xC0) == 0x80) {
                c = char32_t(b & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
                p += 3;
            } else {
                p += readUtf8(reinterpret_cast<const char *>(p),
                              reinterpret_cast<const char *>(end), c);
            }
            if (c < 0x80) {
                *w++ = char(c);
                continue;
            }
            if (CodePages::isEscapeChar(c)) {
                if (raw) {
                    *w++ = char(c - CodePages::kEscapeBase);
                    continue;
                }
            } else if (const uint32_t e = c < 0x10000 ? t.bytes[c] : 0) {
                if (e >> 24 == 2) { // JIS X 0208 and kana: the length tested, as in decode
                    w[0] = char(e);
                    w[1] = char(e >> 8);
                    w += 2;
                } else {
                    w = putPacked(w, e);
                }
                continue;
            }
            *w++ = '?';
            ++unsavable;
        }
    }
    out.resize(size_t(w - out.data()));
    return unsavable;
}

bool EucJpCodec::canHold(char32_t C) const
{
    return bytesOf(C) != 0;
}
