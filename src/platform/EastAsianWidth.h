// Which characters are wide (East Asian Width W or F), for counting columns.
#pragma once

namespace EastAsianWidth {

// True for the characters of East Asian Width W (wide) and F (full width), Unicode 14.
bool isWide(char32_t C);

} // namespace EastAsianWidth
