// The decoders' conversion tables, built once at first use from the platform's code page, and the
// character conversions made from them.
#pragma once

#include "CodePages.h"
#include "KivTextDecorder_p.h"

#include <cstdint>

namespace DecoderTables {

using CodePages::Utf8Entry;

// Unicode (BMP) to Shift-JIS, one entry per UTF-16 value: the bytes in order, first byte lowest
// ("?" where there is no form). A two-byte code always reads above FF (its second byte is at
// least 40), a one-byte code never.
const uint16_t *uniToSjisTable();
// JIS X 0208 row j1, cell j2 (index j1 << 8 | j2) to Shift-JIS, first byte lowest, so that runs
// of pairs need no branches.
const uint16_t *jisTable();
// Display entries of the characters jisTable() gives, and of single Shift-JIS bytes.
const Utf8Entry *jisDisplayTable();
const Utf8Entry *byteDisplayTable();

// JIS X 0208 row j1, cell j2 to Shift-JIS by the usual arithmetic; no range checks, so codes
// outside the table wrap to some byte.
inline uint8_t jisFirst(uint8_t j1)
{
    return uint8_t(((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0));
}
inline uint8_t jisSecond(uint8_t j1, uint8_t j2)
{
    return uint8_t(j2 + ((j1 & 1) ? (j2 < 0x60 ? 0x1F : 0x20) : 0x7E));
}

inline SjisChar single(uint8_t b)
{
    SjisChar c;
    c.length = 1;
    c.bytes[0] = b;
    return c;
}

inline SjisChar fromUnicode(uint32_t u)
{
    const uint16_t entry = uniToSjisTable()[u & 0xFFFF];
    SjisChar c;
    c.length = uint8_t(1 + (entry > 0xFF));
    c.bytes[0] = uint8_t(entry);
    c.bytes[1] = uint8_t(entry >> 8);
    return c;
}

inline SjisChar jisToSjis(uint8_t j1, uint8_t j2)
{
    SjisChar c;
    c.length = 2;
    c.bytes[0] = jisFirst(j1);
    c.bytes[1] = jisSecond(j1, j2);
    return c;
}

// EUC-JP: the bytes of a JIS X 0208 pair and of the JIS X 0212 code after 8F.
inline bool isEucByte(uint8_t b)
{
    return b >= 0xA1 && b <= 0xFE;
}
// The character of the JIS X 0212 code that EUC-JP writes as 8F b1 b2 (b1, b2 in A1-FE).
inline uint32_t jisX0212Char(const char16_t *table, uint8_t b1, uint8_t b2)
{
    return table[(b1 - 0xA1) * CodePages::kJisX0212Cells + (b2 - 0xA1)];
}

inline bool isBreak(uint32_t c)
{
    return c == '\r' || c == '\n';
}

} // namespace DecoderTables
