// The UTF-8 check of SampleScan in AVX2, for processors that have it (chosen at run time).
#pragma once

#include <cstddef>
#include <cstdint>

namespace SampleScanAvx2 {

// False when this build has no AVX2 code.
bool built();
// As SampleScan::utf8Blocks, but returns the end of the blocks checked (a multiple of 32) and
// leaves finding the boundary to the caller.
size_t utf8Blocks(const uint8_t *s, size_t n, bool &anyLong, bool &malformed);

// The run counting of the UTF-8 test (KivEncoderJudgment::TestUtf8) over whole 32-byte blocks of
// places while the bytes they look at (three after each) lie below n: `count` goes on from its
// value; true as soon as it exceeds 10. `next` is the first place not yet looked at.
bool longSequenceRun(const uint8_t *s, size_t n, int &count, size_t &next);

} // namespace SampleScanAvx2
