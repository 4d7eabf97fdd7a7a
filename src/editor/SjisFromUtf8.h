// Bulk conversion of the control's UTF-8 text back to Shift-JIS for saving: the same mapping as
// CodePages::utf8ToSjis (escape characters give back their byte, characters without a form give
// "?"), written for whole documents.
#pragma once

#include <cstddef>
#include <string>

namespace SjisFromUtf8 {

// Appends the Shift-JIS form of the UTF-8 text to `out`.
void append(const char *data, size_t size, std::string &out);

} // namespace SjisFromUtf8
