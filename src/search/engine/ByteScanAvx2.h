// The hot loops of the file search in AVX2, for processors that have it (chosen at run time).
#pragma once

#include <cstddef>
#include <cstdint>

namespace ByteScanAvx2 {

// True when the processor runs AVX2 code and tests have not turned these loops off.
bool available();
void setAllowed(bool allowed);
// False when this build has no AVX2 code.
bool built();

// Candidate starts of a text whose bytes at offsets probe1 and probe2 agree with want1 and want2
// (after OR-ing or1 / or2 into the text's bytes). Scans whole 32-byte blocks of starts from `at`
// while the block's last start is <= last; returns the first block with a candidate (its bits in
// `mask`), or, with mask 0, the first start not yet scanned.
size_t findProbes(const uint8_t *text, size_t at, size_t last, size_t probe1, size_t probe2,
                  uint8_t want1, uint8_t want2, uint8_t or1, uint8_t or2, uint32_t &mask);

// Line breaks (LF, or CR not followed by LF) in 32-byte blocks from `from` while a block and the
// byte after it lie below `end`, the last one cut at `to`; `next` is the first byte not counted.
int64_t countBreaks(const uint8_t *data, size_t from, size_t to, size_t end, size_t &next);

} // namespace ByteScanAvx2
