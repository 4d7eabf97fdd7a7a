// Line numbers as the result lists show them: digits grouped by threes, padded on the left.
#pragma once

#include <QString>
#include <optional>

// n with its digits grouped by threes with the thousands separator ("" for 0); prefixed with
// spaces up to `width` characters when shorter.
QString FormatLineNumber(int n, int width);

// The thousands separator: the user's locale's, "," when the locale has none. Tests set their own
// (nullopt restores the locale's).
QString LineNumberSeparator();
void SetLineNumberSeparator(std::optional<QString> separator);
