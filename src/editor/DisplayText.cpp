// Table-driven Shift-JIS <-> UTF-8 conversion, built from the platform's mapping.
#include "DisplayText.h"

#include "CodePages.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace DisplayText {
namespace {

// One Shift-JIS character, looked up by its first byte and the byte after it: the UTF-8 bytes,
// their count, and how many Shift-JIS bytes the character takes.
struct FromEntry
{
    char utf8[6];
    uint8_t length;
    uint8_t advance;
};

const FromEntry *fromTable()
{
    static const std::unique_ptr<FromEntry[]> table = [] {
        auto t = std::make_unique<FromEntry[]>(0x10000);
        std::string out;
        for (int b0 = 0; b0 < 256; ++b0) {
            FromEntry single{};
            const char byte = char(b0);
            out.clear();
            CodePages::sjisToUtf8(&byte, 1, out);
            std::memcpy(single.utf8, out.data(), out.size());
            single.length = uint8_t(out.size());
            single.advance = 1;
            for (int b1 = 0; b1 < 256; ++b1) {
                FromEntry &e = t[size_t(b0 << 8 | b1)];
                if (b0 >= 0x80 && CodePages::isSjisLeadByte(uint8_t(b0))
                    && CodePages::isSjisTrailByte(uint8_t(b1))) {
                    const char pair[2] = {char(b0), char(b1)};
                    out.clear();
                    CodePages::sjisToUtf8(pair, 2, out);
                    e = FromEntry{};
                    std::memcpy(e.utf8, out.data(), out.size());
                    e.length = uint8_t(out.size());
                    e.advance = 2;
                } else {
                    e = single;
                }
            }
        }
        return t;
    }();
    return table.get();
}

// For each BMP character: its Shift-JIS bytes (first byte lowest) and their count above them.
const uint32_t *toTable()
{
    static const std::unique_ptr<uint32_t[]> table = [] {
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
    return table.get();
}

inline bool isTail(uint8_t b) { return (b & 0xC0) == 0x80; }

} // namespace

void fromSjis(const char *data, size_t size, std::string &out)
{
    if (size == 0)
        return;
    const FromEntry *t = fromTable();
    const auto *p = reinterpret_cast<const uint8_t *>(data);
    const auto *const last = p + size - 1;
    const size_t start = out.size();
    // At most three UTF-8 bytes per Shift-JIS byte, and room for an eight-byte store.
    out.resize(start + size * 3 + 8);
    char *w = out.data() + start;
    while (p < last) {
        if (p[0] < 0x80 && p[1] < 0x80) {
            // Two ASCII bytes at once.
            w[0] = char(p[0]);
            w[1] = char(p[1]);
            w += 2;
            p += 2;
            continue;
        }
        const FromEntry &e = t[size_t(p[0] << 8 | p[1])];
        std::memcpy(w, e.utf8, 8); // the entry's six bytes and two more: overwritten later
        w += e.length;
        p += e.advance;
    }
    if (p == last) {
        const FromEntry &e = t[size_t(p[0] << 8)];
        std::memcpy(w, e.utf8, e.length);
        w += e.length;
    }
    out.resize(size_t(w - out.data()));
}

size_t utf8SizeOfSjis(const char *data, size_t size, int *pendingLead)
{
    if (pendingLead)
        *pendingLead = -1;
    if (size == 0)
        return 0;
    const FromEntry *t = fromTable();
    const auto *p = reinterpret_cast<const uint8_t *>(data);
    const auto *const last = p + size - 1;
    size_t n = 0;
    while (p < last) {
        const FromEntry &e = t[size_t(p[0] << 8 | p[1])];
        n += e.length;
        p += e.advance;
    }
    if (p == last) {
        if (pendingLead && p[0] >= 0x80 && CodePages::isSjisLeadByte(p[0]))
            *pendingLead = p[0];
        else
            n += t[size_t(p[0] << 8)].length;
    }
    return n;
}

void toSjis(const char *data, size_t size, std::string &out)
{
    const uint32_t *t = toTable();
    const auto *p = reinterpret_cast<const uint8_t *>(data);
    const auto *const end = p + size;
    // Every UTF-8 byte gives at most one Shift-JIS byte, plus one spare for two-byte stores.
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
        // Decoded as the platform does: a malformed byte is one replacement character.
        uint32_t c;
        size_t length;
        if ((b & 0xF0) == 0xE0 && end - p >= 3 && isTail(p[1]) && isTail(p[2])) {
            c = uint32_t(b & 0x0F) << 12 | uint32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
            length = 3;
        } else if ((b & 0xE0) == 0xC0 && end - p >= 2 && isTail(p[1])) {
            c = uint32_t(b & 0x1F) << 6 | (p[1] & 0x3F);
            length = 2;
        } else if ((b & 0xF8) == 0xF0 && end - p >= 4 && isTail(p[1]) && isTail(p[2]) && isTail(p[3])) {
            c = uint32_t(b & 0x07) << 18 | uint32_t(p[1] & 0x3F) << 12 | uint32_t(p[2] & 0x3F) << 6
                | (p[3] & 0x3F);
            length = 4;
        } else {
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

} // namespace DisplayText
