// Whole-document conversions between Shift-JIS and the control's UTF-8 text: the platform's
// lossless display mapping (CodePages::sjisToUtf8 / utf8ToSjis), laid out in tables so that
// hundreds of megabytes convert in a fraction of a second.
#pragma once

#include <cstddef>
#include <string>

namespace DisplayText {

// Appends the display (UTF-8) form of Shift-JIS text. A lead byte at the very end is converted
// on its own, so callers cut text only between characters.
void fromSjis(const char *data, size_t size, std::string &out);
// The number of bytes fromSjis would append. With `pendingLead`, a lead byte at the very end is
// not counted but handed back there (else -1), for text measured in pieces.
size_t utf8SizeOfSjis(const char *data, size_t size, int *pendingLead = nullptr);

// Appends the Shift-JIS form of display text: escape characters give their byte back,
// characters without a form give "?".
void toSjis(const char *data, size_t size, std::string &out);
// The same into `out`, which has room for `size` + 1 bytes; returns the number written.
size_t toSjis(const char *data, size_t size, char *out);

} // namespace DisplayText
