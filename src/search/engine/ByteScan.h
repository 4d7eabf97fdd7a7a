// Fast byte scans over Shift-JIS text held in memory: line breaks and character boundaries.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ByteScan {

inline constexpr size_t npos = size_t(-1);

// Shift-JIS byte classes (CP932): a lead byte starts a double-byte character when a valid trail
// byte follows it.
inline bool isLead(uint8_t b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
inline bool isTrail(uint8_t b)
{
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}
inline bool isAsciiAlnum(uint8_t b)
{
    return (b >= '0' && b <= '9') || ((b | 0x20) >= 'a' && (b | 0x20) <= 'z');
}

// Number of line breaks (LF, CR LF, or a CR alone) that start in [from, to). A CR just before
// `to` is looked at together with the byte at `to` when to < end.
int64_t countBreaks(const uint8_t *data, size_t from, size_t to, size_t end);

// Position of the first CR or LF in [from, end), or `end` when there is none.
size_t findBreak(const uint8_t *data, size_t from, size_t end);

// Position just after the last CR or LF in [floor, to), or `floor` when there is none.
size_t lineStart(const uint8_t *data, size_t floor, size_t to);

// Position of the first zero byte in [from, end), or npos.
size_t findZero(const uint8_t *data, size_t from, size_t end);

} // namespace ByteScan
