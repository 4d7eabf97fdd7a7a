// Font substitutions for the Windows font names used in settings, chosen through fontconfig.
#include "FontSubstitutes.h"

#include <QFont>
#include <QSet>

#include <fontconfig/fontconfig.h>

namespace FontSubstitutes {
namespace {

// Each name appears in its Japanese and its ASCII spelling, and several names may share a face.
// The order matters: offeredStoredNames() lists the names as they stand here.
const struct
{
    const char *name;
    Face face;
} kStoredNames[] = {
    {"ＭＳ ゴシック", Face::Gothic},     {"MS Gothic", Face::Gothic},
    {"ＭＳ Ｐゴシック", Face::PGothic},  {"MS PGothic", Face::PGothic},
    {"ＭＳ ＵＩ Gothic", Face::PGothic}, {"MS UI Gothic", Face::PGothic},
    {"ＭＳ 明朝", Face::Mincho},         {"MS Mincho", Face::Mincho},
    {"ＭＳ Ｐ明朝", Face::PMincho},      {"MS PMincho", Face::PMincho},
};

// Reads the family names of a fontconfig pattern (a font may carry several, localised ones).
void addFamilies(FcPattern *pattern, QStringList &out)
{
    // fontconfig hands out a pointer into the pattern, which must not be freed. The text is copied
    // into a QString, so the names outlive the pattern. The loop ends at the first index that
    // holds no name.
    FcChar8 *family = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &family) == FcResultMatch; ++i)
        out.append(QString::fromUtf8(reinterpret_cast<const char *>(family)));
}

} // namespace

// Some families serve two faces: where IPAexGothic is the best one installed, Gothic and PGothic
// are drawn alike.
QStringList preferredFamilies(Face face)
{
    switch (face) {
    case Face::Gothic:
        return {"IPAGothic", "IPAexGothic", "Noto Sans Mono CJK JP", "TakaoGothic", "VL Gothic"};
    case Face::PGothic:
        return {"IPAPGothic", "IPAexGothic", "Noto Sans CJK JP", "TakaoPGothic", "VL PGothic"};
    case Face::Mincho: return {"IPAMincho", "IPAexMincho", "Noto Serif CJK JP", "TakaoMincho"};
    case Face::PMincho: return {"IPAPMincho", "IPAexMincho", "Noto Serif CJK JP", "TakaoPMincho"};
    }
    // Reached only by a value outside the enumeration; chooseFamily() then goes straight to its
    // fallback.
    return {};
}

// Names are compared case-folded, but the spelling returned is that of the preferred list. With
// "Noto Sans CJK JP" and "TakaoPGothic" installed, PGothic gives the Noto family, because
// preference order decides and not the order of installation.
QString chooseFamily(Face face, const QStringList &installedFamilies, const QString &fallback)
{
    QSet<QString> installed;
    for (const QString &family : installedFamilies)
        installed.insert(family.toCaseFolded());
    for (const QString &family : preferredFamilies(face))
        if (installed.contains(family.toCaseFolded()))
            return family;
    return fallback;
}

QStringList installedJapaneseFamilies()
{
    QStringList families;
    if (!FcInit())
        return families;
    // The pattern restricts the listing to fonts that cover Japanese, and the object set limits
    // what is returned to family names. Pattern, object set and font set all belong to the caller
    // and are destroyed here.
    FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>(":lang=ja"));
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    if (FcFontSet *set = FcFontList(nullptr, pattern, objects)) {
        for (int i = 0; i < set->nfont; ++i)
            addFamilies(set->fonts[i], families);
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    families.removeDuplicates();
    return families;
}

QString fontconfigChoice(Face face)
{
    if (!FcInit())
        return {};
    // Mincho and PMincho share the serif query, so their fallback is the same family.
    const char *query = face == Face::Gothic    ? "monospace:lang=ja"
                        : face == Face::PGothic ? "sans-serif:lang=ja"
                                                : "serif:lang=ja";
    FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>(query));
    // Both substitutions must come before FcFontMatch: they apply the configured aliases, such as
    // the one behind "monospace", and fill in the defaults that matching relies on.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    QString family;
    if (FcPattern *match = FcFontMatch(nullptr, pattern, &result)) {
        // Only a font that can draw Japanese is worth naming.
        FcLangSet *langs = nullptr;
        FcChar8 *name = nullptr;
        // FcFontMatch returns the nearest font even if it lacks the requested language, hence the
        // check. `langs` and `name` point into `match`, so the name is copied before that is
        // destroyed.
        if (FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch
            && FcLangSetHasLang(langs, reinterpret_cast<const FcChar8 *>("ja")) == FcLangEqual
            && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
            family = QString::fromUtf8(reinterpret_cast<const char *>(name));
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return family;
}

QStringList offeredStoredNames(bool fixedPitchOnly)
{
    // The substitutions must exist before they are queried below.
    install();
    QStringList names;
    for (const auto &entry : kStoredNames) {
        const QString name = QString::fromUtf8(entry.name);
        // The ASCII spellings are for reading old settings; the dialog offers the Japanese ones.
        if (name.at(0).unicode() < 0x80)
            continue;
        // Leaves at most two names in the fixed-pitch list, "ＭＳ ゴシック" and "ＭＳ 明朝".
        if (fixedPitchOnly && entry.face != Face::Gothic && entry.face != Face::Mincho)
            continue;
        // QFont::substitute() returns the name itself when nothing is registered for it, so names
        // that install() could not map are left out.
        if (QFont::substitute(name) != name)
            names.append(name);
    }
    return names;
}

QStringList fixedWidthFamilies()
{
    QStringList families;
    if (!FcInit())
        return families;
    // An empty pattern matches every font.
    FcPattern *pattern = FcPatternCreate();
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, FC_SPACING, nullptr);
    if (FcFontSet *set = FcFontList(nullptr, pattern, objects)) {
        for (int i = 0; i < set->nfont; ++i) {
            // A font that states no spacing counts as proportional. The test below relies on
            // fontconfig's numeric order: proportional, dual, mono, char-cell.
            int spacing = FC_PROPORTIONAL;
            if (FcPatternGetInteger(set->fonts[i], FC_SPACING, 0, &spacing) == FcResultMatch
                && spacing >= FC_DUAL)
                addFamilies(set->fonts[i], families);
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    families.removeDuplicates();
    return families;
}

// Works once per process; fonts installed later are not considered until the program restarts.
void install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    const QStringList families = installedJapaneseFamilies();
    for (const Face face : {Face::Gothic, Face::PGothic, Face::Mincho, Face::PMincho}) {
        const QString family = chooseFamily(face, families, fontconfigChoice(face));
        if (family.isEmpty())
            continue; // no Japanese font at all: Qt's own fallback draws what it can
        // Every spelling of the face gets the same family; PGothic, for instance, covers four
        // names.
        for (const auto &entry : kStoredNames)
            if (entry.face == face)
                QFont::insertSubstitution(QString::fromUtf8(entry.name), family);
    }
}

} // namespace FontSubstitutes
