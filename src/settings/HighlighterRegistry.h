// The highlighter registry: the list of highlighters by language, their settings file
// "HighLighter.ini", the choice of a highlighter for a file name and the file-dialog filters.
#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class SyntaxHighlighter;

// Pairs of (language name, highlighter), one per language, sorted by language name.
using LanguageHighlighters = QList<QPair<QString, SyntaxHighlighter *>>;

// Fills `list` with the highlighters that are children of `owner`, one per language name,
// sorted; clears it first unless `append`. Nothing happens without an owner or a list.
void BuildHighlighterList(QObject *owner, LanguageHighlighters *list, bool append);
// "すべて|*.*|" followed by the filter of every enabled highlighter, each ending in "|".
QString BuildHighlighterFilter(const LanguageHighlighters &list);
// The first enabled highlighter one of whose patterns is "*" + `ext` (".pas"), letter case
// ignored; nullptr when none.
SyntaxHighlighter *FindHighlighterByExt(const LanguageHighlighters &list, const QString &ext);

// The open dialog, which takes the filter built from the enabled highlighters.
class OpenFilterTarget
{
public:
    virtual ~OpenFilterTarget() = default;
    virtual void setOpenFilter(const QString &filter) = 0;
};

// The registry's operations, kept by the owner of the highlighters.
class HighlighterRegistry
{
public:
    // Builds the list from the highlighters owned by `owner`.
    explicit HighlighterRegistry(QObject *owner = nullptr);

    LanguageHighlighters &HighlighterList() { return m_list; }
    const LanguageHighlighters &HighlighterList() const { return m_list; }

    // Applies "HighLighter.ini": enables the highlighters it names and sets their attributes.
    void LoadHighlighterSettings();
    // Rewrites one highlighter's section (removes it for a disabled highlighter). A failed write
    // raises AppError; the highlighter keeps its state in memory.
    void SaveHighlighterSettings(SyntaxHighlighter *highlighter);
    // The highlighter for a file name, by its extension among the enabled ones; nullptr for none.
    SyntaxHighlighter *FindHighlighter(const QString &fileName) const;
    // Hands the open dialog the filter of the enabled highlighters, and returns it.
    QString UpdateOpenFilter();
    void setOpenFilterTarget(OpenFilterTarget *target) { m_openTarget = target; }
    // The filter the save dialog offers for a document: the highlighter's, or all files without
    // one.
    static QString saveFilter(const SyntaxHighlighter *highlighter);

    // The text of an attribute's key: foreground, background and style as decimal numbers.
    static QString attributeValue(int foreground, int background, int style);
    // Reads such a text; false (and no colours, no style) when it is malformed.
    static bool parseAttributeValue(const QString &text, int *foreground, int *background,
                                    int *style);

private:
    LanguageHighlighters m_list;
    OpenFilterTarget *m_openTarget = nullptr;
};
