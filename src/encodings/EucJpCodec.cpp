// EUC-JP both ways, through the Shift-JIS tables for JIS X 0208 and iconv's table for JIS X 0212.
#include "CodePages.h"
#include "DecoderTables.h"
#include "FileCodecs_p.h"

#include <memory>

namespace {

struct EucTables
{
    uint32_t bytes[0x10000];    // per BMP character
    char16_t pair0208[94 * 94]; // 0: not written back as that pair
    char16_t pair0212[94 * 94];
};

uint32_t packed(std::initializer_list<uint8_t> bytes)
{
    uint32_t v = 0, k = 0;
    for (uint8_t b : bytes)
        v |= uint32_t(b) << (8 * k++);
    return v | k << 24;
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

size_t EucJpCodec::decode(const uint8_t *d, size_t n, bool final, std::string &out)
{
    const EucTables &t = tables();
    size_t i = 0;
    while (i < n) {
        const uint8_t b = d[i];
        if (b < 0x80) {
            size_t j = i + 1;
            while (j < n && d[j] < 0x80)
                ++j;
            out.append(reinterpret_cast<const char *>(d + i), j - i);
            i = j;
            continue;
        }
        const size_t need = b == 0x8F ? 3 : (isEuc(b) || b == 0x8E) ? 2 : 1;
        if (n - i < need && !final)
            return i;
        char16_t c = 0;
        if (need == 2 && n - i >= 2) {
            if (b == 0x8E) {
                if (d[i + 1] >= 0xA1 && d[i + 1] <= 0xDF)
                    c = char16_t(0xFF61 + d[i + 1] - 0xA1);
            } else if (isEuc(d[i + 1])) {
                c = t.pair0208[(b - 0xA1) * 94 + (d[i + 1] - 0xA1)];
            }
        } else if (need == 3 && n - i >= 3 && isEuc(d[i + 1]) && isEuc(d[i + 2])) {
            c = t.pair0212[(d[i + 1] - 0xA1) * 94 + (d[i + 2] - 0xA1)];
        }
        if (c) {
            appendUtf8(out, c);
            i += need;
        } else {
            appendEscape(out, b); // the next byte starts afresh
            ++i;
        }
    }
    return n;
}

size_t EucJpCodec::encode(const char *s, size_t n, bool raw, std::string &out)
{
    size_t unsavable = 0;
    const char *const end = s + n;
    for (const char *p = s; p < end;) {
        char32_t c;
        p += readUtf8(p, end, c);
        if (c < 0x80) {
            out.push_back(char(c));
            continue;
        }
        if (CodePages::isEscapeChar(c) && raw) {
            out.push_back(char(c - CodePages::kEscapeBase));
            continue;
        }
        const uint32_t b = CodePages::isEscapeChar(c) ? 0 : bytesOf(c);
        if (!b) {
            out.push_back('?');
            ++unsavable;
            continue;
        }
        for (uint32_t k = 0; k < b >> 24; ++k)
            out.push_back(char(b >> (8 * k)));
    }
    return unsavable;
}

bool EucJpCodec::canHold(char32_t C) const
{
    return bytesOf(C) != 0;
}
