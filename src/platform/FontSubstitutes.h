// Font names that settings carry from Windows installations, drawn with the installed fonts.
#pragma once

#include <QString>
#include <QStringList>

namespace FontSubstitutes {

// The kinds of Japanese face the stored names stand for.
enum class Face { Gothic, PGothic, Mincho, PMincho };

// Maps "ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝" and their kin to the Japanese fonts that
// fontconfig reports installed; the names themselves stay as they are wherever they are stored.
// Safe to call more than once.
void install();

// The families that can stand for a face, best first (IPA, Noto CJK, Takao, VL).
QStringList preferredFamilies(Face face);
// The family that draws a face: the first preferred one that is installed, else `fallback`
// (fontconfig's own choice for Japanese text of that kind), else empty.
QString chooseFamily(Face face, const QStringList &installedFamilies, const QString &fallback);
// The families fontconfig knows that cover Japanese.
QStringList installedJapaneseFamilies();
// fontconfig's best family for Japanese text of the face's kind (monospace, sans-serif, serif).
QString fontconfigChoice(Face face);

// The stored Japanese names a font dialog offers, those of the fixed-pitch faces only when
// `fixedPitchOnly`; only names that an installed font draws.
QStringList offeredStoredNames(bool fixedPitchOnly);
// Families whose glyphs have fixed widths: monospaced, char-cell, and dual-width ones (the
// Japanese fixed fonts, whose full-width glyphs are twice as wide as the others).
QStringList fixedWidthFamilies();

} // namespace FontSubstitutes
