// The highlighter registry and its settings file.
#include "HighlighterRegistry.h"

#include "AppPaths.h"
#include "IniFile.h"
#include "SyntaxHighlighter.h"

#include <algorithm>

namespace {

// Keeps one highlighter per language in a sorted list and answers from it: which highlighter suits
// a file name, and which filter text the file dialogs show. The list holds plain pointers to
// children of the owner, so those children must outlive it. Loading switches highlighters on and
// sets their attributes, and saving rewrites one highlighter's section. Lookup and the open filter
// pass over disabled highlighters. Neither loading nor saving refreshes the dialog, so
// UpdateOpenFilter has to be called after them for it to see the change.
const char *const kAllFilesFilter = "すべて|*.*|";

// Language names are ordered without regard to letter case and with hyphens ignored
// ("MS VBScript" before "MS-DOS Batch", "Cache Object Script" before "CA-Clipper").
QString sortKey(const QString &name)
{
    // "MS-DOS Batch" becomes "msdos batch" and "MS VBScript" becomes "ms vbscript"; the space
    // sorts before the "d", which puts VBScript first.
    QString key = name.toCaseFolded();
    key.remove(QLatin1Char('-'));
    return key;
}

} // namespace

void BuildHighlighterList(QObject *owner, LanguageHighlighters *list, bool append)
{
    if (!owner || !list)
        return;
    if (!append)
        list->clear();
    const QObjectList children = owner->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto *highlighter = qobject_cast<SyntaxHighlighter *>(*it);
        if (!highlighter)
            continue;
        const QString language = highlighter->languageName();
        const bool known = std::any_of(list->cbegin(), list->cend(), [&](const auto &pair) {
            return pair.first.compare(language, Qt::CaseInsensitive) == 0;
        });
        if (!known)
            list->append({language, highlighter});
    }
    std::stable_sort(list->begin(), list->end(), [](const auto &a, const auto &b) {
        const QString ka = sortKey(a.first), kb = sortKey(b.first);
        return ka != kb ? ka < kb : a.first < b.first;
    });
}

QString BuildHighlighterFilter(const LanguageHighlighters &list)
{
    QString filter = QString::fromUtf8(kAllFilesFilter);
    for (const auto &[language, highlighter] : list) {
        if (!highlighter->enabled() || highlighter->defaultFilter().isEmpty())
            continue;
        // A filter such as "Pascal|*.pas" gets a closing bar, because the next one is joined on
        // directly; without it the pattern and the next description would run together.
        filter += highlighter->defaultFilter();
        if (!filter.endsWith(QLatin1Char('|')))
            filter += QLatin1Char('|');
    }
    return filter;
}

SyntaxHighlighter *FindHighlighterByExt(const LanguageHighlighters &list, const QString &ext)
{
    if (ext.isEmpty())
        return nullptr;
    const QString pattern = QLatin1Char('*') + ext;
    for (const auto &[language, highlighter] : list) {
        if (!highlighter->enabled())
            continue;
        const QString filter = highlighter->defaultFilter();
        const qsizetype bar = filter.indexOf(QLatin1Char('|'));
        const QStringList patterns = filter.mid(bar + 1).split(QLatin1Char(';'));
        for (const QString &p : patterns)
            if (p.trimmed().compare(pattern, Qt::CaseInsensitive) == 0)
                return highlighter;
    }
    return nullptr;
}

HighlighterRegistry::HighlighterRegistry(QObject *owner)
{
    BuildHighlighterList(owner, &m_list, false);
}

QString HighlighterRegistry::attributeValue(int foreground, int background, int style)
{
    return QStringLiteral("%1,%2,%3").arg(foreground).arg(background).arg(style);
}

bool HighlighterRegistry::parseAttributeValue(const QString &text, int *foreground, int *background,
                                              int *style)
{
    *foreground = ColorValues::clNone;
    *background = ColorValues::clNone;
    *style = 0;
    const QStringList parts = text.split(QLatin1Char(','));
    // Parts after the third are ignored, so "1,2,3,4" reads as 1, 2 and 3.
    if (parts.size() < 3)
        return false;
    // The numbers go into locals first, so one bad part leaves all three outputs at the "none"
    // values set above. Style bits outside fsAll are dropped.
    bool ok[3] = {};
    const int fg = parts[0].trimmed().toInt(&ok[0]);
    const int bg = parts[1].trimmed().toInt(&ok[1]);
    const int st = parts[2].trimmed().toInt(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2])
        return false;
    *foreground = fg;
    *background = bg;
    *style = st & fsAll;
    return true;
}

void HighlighterRegistry::LoadHighlighterSettings()
{
    IniFile ini(AppPaths::highlighterFile());
    // The default has the same text form as a stored value, so a missing key takes the same path
    // through parseAttributeValue as a present one.
    const QString noColours = attributeValue(ColorValues::clNone, ColorValues::clNone, 0);
    for (const auto &[language, highlighter] : m_list) {
        const QString section = highlighter->componentName();
        // "True" or any other text that is not a number reads as 0: the highlighter stays off.
        if (ini.readInteger(section, QStringLiteral("Enabled"), 0) == 0)
            continue;
        highlighter->setEnabled(true);
        for (HighlighterAttribute *attribute : highlighter->attributes()) {
            int fg, bg, style;
            // A malformed value, written by hand, gives no colours and no style, like a
            // missing key.
            parseAttributeValue(ini.readString(section, attribute->name(), noColours), &fg, &bg,
                                &style);
            attribute->assign(fg, bg, style);
        }
    }
}

void HighlighterRegistry::SaveHighlighterSettings(SyntaxHighlighter *highlighter)
{
    if (!highlighter)
        return;
    IniFile ini(AppPaths::highlighterFile());
    const QString section = highlighter->componentName();
    ini.eraseSection(section);
    if (!highlighter->enabled())
        return;
    ini.writeString(section, QStringLiteral("Enabled"), QStringLiteral("1"));
    for (const HighlighterAttribute *attribute : highlighter->attributes())
        ini.writeString(
            section, attribute->name(),
            attributeValue(attribute->foreground(), attribute->background(), attribute->style()));
}

SyntaxHighlighter *HighlighterRegistry::FindHighlighter(const QString &fileName) const
{
    if (fileName.isEmpty())
        return nullptr;
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < slash)
        return nullptr;
    return FindHighlighterByExt(m_list, fileName.mid(dot).toLower());
}

QString HighlighterRegistry::UpdateOpenFilter()
{
    const QString filter = BuildHighlighterFilter(m_list);
    if (m_openTarget)
        m_openTarget->setOpenFilter(filter);
    return filter;
}

QString HighlighterRegistry::saveFilter(const SyntaxHighlighter *highlighter)
{
    return highlighter && !highlighter->defaultFilter().isEmpty()
               ? highlighter->defaultFilter()
               : QString::fromUtf8(kAllFilesFilter);
}
