// The text of a matching line as the result list shows it: the line's bytes, in the form its file
// was searched in, turned into UTF-8.
#pragma once

#include "LineMatcher.h"

#include <string>
#include <string_view>

namespace HitText {

// Replaces `out` with the line in UTF-8. Shift-JIS takes the editor's display mapping (bytes of
// no character become its escape characters); in EUC-JP and UTF-8 a byte that is part of no
// character becomes U+FFFD.
void toUtf8(TextForm form, std::string_view line, std::string &out);
// The same, appended to `out`.
void appendUtf8(TextForm form, std::string_view line, std::string &out);

} // namespace HitText
