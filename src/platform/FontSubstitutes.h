// Font names that settings carry from Windows installations, drawn with the installed fonts.
#pragma once

namespace FontSubstitutes {

// Maps "ＭＳ ゴシック", "ＭＳ Ｐゴシック" and their kin to the IPA fonts for drawing; the names
// themselves stay as they are wherever they are stored. Safe to call more than once.
void install();

} // namespace FontSubstitutes
