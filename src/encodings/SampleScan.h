// Fast passes over a detection sample: the facts the rules ask about, each found with an early
// exit where it can be, so that detection costs little beside reading the file.
#pragma once

#include <cstddef>
#include <cstdint>

namespace SampleScan {

// Position of the first byte >= `min` in [from, n), or n.
size_t firstAtLeast(const uint8_t *s, size_t from, size_t n, uint8_t min);
// Whether any byte lies in [lo, hi].
bool anyIn(const uint8_t *s, size_t n, uint8_t lo, uint8_t hi);
// Whether every byte lies in [lo1, hi1] or [lo2, hi2].
bool allIn(const uint8_t *s, size_t n, uint8_t lo1, uint8_t hi1, uint8_t lo2, uint8_t hi2);
// How often the byte c occurs.
size_t count(const uint8_t *s, size_t n, uint8_t c);

// Checks whole 32-byte blocks from the start as UTF-8 (well-formed sequences only, the Unicode
// standard's ranges). Returns where a scalar check must go on from: a character boundary after
// which nothing has been checked, with everything before it well-formed; or SIZE_MAX when a
// malformed sequence was seen. `anyLong` tells whether a three- or four-byte character lies
// before the returned position. Without a vector unit it checks nothing and returns 0.
size_t utf8Blocks(const uint8_t *s, size_t n, bool &anyLong);

// The UTF-8 test's run counting over as many places from `next` as can be looked at in whole
// blocks (see SampleScanAvx2::longSequenceRun); none without a vector unit.
bool longSequenceRun(const uint8_t *s, size_t n, int &count, size_t &next);

} // namespace SampleScan
