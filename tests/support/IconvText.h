// Text in other encodings through the C library's converter, so that fixtures are made
// independently of the codecs under test.
#pragma once

#include <string>
#include <string_view>

// The UTF-8 text in iconv's encoding `to`; empty when iconv does not know the encoding or
// cannot convert the whole text.
std::string iconvFromUtf8(const char *to, std::string_view utf8);
