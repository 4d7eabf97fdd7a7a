// UTF-8 to Shift-JIS for whole documents, from the platform's character table.
#include "SjisFromUtf8.h"

#include "CodePages.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace SjisFromUtf8 {
namespace {

// For each BMP character: its bytes (first byte lowest) and their count above them. Escape
// characters give their byte back; characters without a form give "?".
const uint32_t *table()
{
    static const std::unique_ptr<uint32_t[]> t = [] {
        auto t = std::make_unique<uint32_t[]>(0x10000);
        for (uint32_t c = 0; c < 0x10000; ++c) {
            uint16_t code = CodePages::isEscapeChar(c) ? uint16_t(c - CodePages::kEscapeBase)
                                                       : CodePages::sjisCodeOf(char32_t(c));
            if (code == CodePages::kNoSjis)
                code = '?';
            t[c] = code < 0x100 ? (code | 1u << 16)
                                : (uint32_t(code >> 8) | uint32_t(code & 0xFF) << 8 | 2u << 16);
        }
        return t;
    }();
    return t.get();
}

inline bool isTail(uint8_t b) { return (b & 0xC0) == 0x80; }

} // namespace

void append(const char *data, size_t size, std::string &out)
{
    const uint32_t *t = table();
    const auto *p = reinterpret_cast<const uint8_t *>(data);
    const auto *const end = p + size;
    // Every UTF-8 byte gives at most one Shift-JIS byte, plus one spare for two-byte writes.
    const size_t start = out.size();
    out.resize(start + size + 1);
    char *w = out.data() + start;
    while (p < end) {
        const uint8_t b = *p;
        if (b < 0x80) {
            *w++ = char(b);
            ++p;
            continue;
        }
        uint32_t c;
        size_t length;
        if ((b & 0xF0) == 0xE0 && end - p >= 3 && isTail(p[1]) && isTail(p[2])) {
            c = uint32_t(b & 0x0F) << 12 | uint32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
            length = 3;
        } else if ((b & 0xE0) == 0xC0 && end - p >= 2 && isTail(p[1])) {
            c = uint32_t(b & 0x1F) << 6 | (p[1] & 0x3F);
            length = 2;
        } else if ((b & 0xF8) == 0xF0 && end - p >= 4 && isTail(p[1]) && isTail(p[2]) && isTail(p[3])) {
            // Beyond the BMP (or an overlong form of a BMP character).
            c = uint32_t(b & 0x07) << 18 | uint32_t(p[1] & 0x3F) << 12 | uint32_t(p[2] & 0x3F) << 6
                | (p[3] & 0x3F);
            length = 4;
        } else {
            // Malformed: one byte, read as a replacement character.
            c = 0xFFFD;
            length = 1;
        }
        if (c >= 0x10000) {
            *w++ = '?';
        } else {
            const uint32_t e = t[c];
            w[0] = char(e);
            w[1] = char(e >> 8);
            w += e >> 16;
        }
        p += length;
    }
    out.resize(size_t(w - out.data()));
}

} // namespace SjisFromUtf8
