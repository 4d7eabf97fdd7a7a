// Table-driven Shift-JIS <-> UTF-8 conversion, built from the platform's mapping.
#include "DisplayText.h"

#include "CodePages.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace DisplayText {
namespace {

// One Shift-JIS character: its UTF-8 bytes and their count.
struct FromEntry
{
    char utf8[7];
    uint8_t length;
};

// Singles by byte, and pairs by lead row and trail byte: only the 60 lead bytes have rows, so
// the tables stay small enough for the cache.
struct FromTables
{
    FromEntry single[256];
    uint8_t row[256]; // lead byte -> row + 1, 0 for a byte that starts no pair
    uint8_t trail[256];
    FromEntry pair[60 * 256];
    uint8_t pairLength[60 * 256];
};

const FromTables &fromTables()
{
    static const std::unique_ptr<FromTables> tables = [] {
        auto t = std::make_unique<FromTables>();
        std::memset(t.get(), 0, sizeof(FromTables));
        std::string out;
        int rows = 0;
        for (int b0 = 0; b0 < 256; ++b0) {
            const char byte = char(b0);
            out.clear();
            CodePages::sjisToUtf8(&byte, 1, out);
            std::memcpy(t->single[b0].utf8, out.data(), out.size());
            t->single[b0].length = uint8_t(out.size());
            t->trail[b0] = CodePages::isSjisTrailByte(uint8_t(b0));
            if (b0 < 0x80 || !CodePages::isSjisLeadByte(uint8_t(b0)))
                continue;
            t->row[b0] = uint8_t(++rows);
            for (int b1 = 0; b1 < 256; ++b1) {
                if (!CodePages::isSjisTrailByte(uint8_t(b1)))
                    continue;
                const char pair[2] = {char(b0), char(b1)};
                out.clear();
                CodePages::sjisToUtf8(pair, 2, out);
                const size_t i = size_t((rows - 1) * 256 + b1);
                std::memcpy(t->pair[i].utf8, out.data(), std::min<size_t>(out.size(), 7));
                t->pair[i].length = uint8_t(out.size());
                t->pairLength[i] = uint8_t(out.size());
            }
        }
        return t;
    }();
    return *tables;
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
    const FromTables &t = fromTables();
    const auto *p = reinterpret_cast<const uint8_t *>(data);
    const auto *const end = p + size;
    const size_t start = out.size();
    // At most three UTF-8 bytes per Shift-JIS byte, and room for an eight-byte store.
    out.resize(start + size * 3 + 8);
    char *w = out.data() + start;
    while (p < end) {
        const uint8_t b0 = p[0];
        if (b0 < 0x80) {
            *w++ = char(b0);
            ++p;
            continue;
        }
        const unsigned row = t.row[b0];
        if (row && p + 1 < end && t.trail[p[1]]) {
            const FromEntry &e = t.pair[(row - 1) * 256 + p[1]];
            if (e.length <= 7) {
                std::memcpy(w, &e, 8); // the bytes and one more: overwritten later
                w += e.length;
            } else {
                // A pair that is no character: both bytes as escapes.
                std::memcpy(w, &t.single[b0], 8);
                w += t.single[b0].length;
                std::memcpy(w, &t.single[p[1]], 8);
                w += t.single[p[1]].length;
            }
            p += 2;
        } else {
            std::memcpy(w, &t.single[b0], 8);
            w += t.single[b0].length;
            ++p;
        }
    }
    out.resize(size_t(w - out.data()));
}

size_t utf8SizeOfSjis(const char *data, size_t size, int *pendingLead)
{
    if (pendingLead)
        *pendingLead = -1;
    const FromTables &t = fromTables();
    const auto *p = reinterpret_cast<const uint8_t *>(data);
    const auto *const end = p + size;
    size_t n = 0;
    while (p < end) {
        const uint8_t b0 = p[0];
        if (b0 < 0x80) {
            ++n;
            ++p;
            continue;
        }
        const unsigned row = t.row[b0];
        if (row && p + 1 < end && t.trail[p[1]]) {
            n += t.pairLength[(row - 1) * 256 + p[1]];
            p += 2;
        } else if (row && p + 1 == end && pendingLead) {
            *pendingLead = b0;
            break;
        } else {
            n += t.single[b0].length;
            ++p;
        }
    }
    return n;
}

void toSjis(const char *data, size_t size, std::string &out)
{
    // Every UTF-8 byte gives at most one Shift-JIS byte, plus one spare for two-byte stores.
    const size_t start = out.size();
    out.resize(start + size + 1);
    out.resize(start + toSjis(data, size, out.data() + start));
}

size_t toSjis(const char *data, size_t size, char *out)
{
    const uint32_t *t = toTable();
    const auto *p = reinterpret_cast<const uint8_t *>(data);
    const auto *const end = p + size;
    char *w = out;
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
    return size_t(w - out);
}

} // namespace DisplayText
