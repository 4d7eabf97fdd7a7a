// The search text of one search in each byte form a file can be searched in, with a matcher for
// each, so that a file is searched in its own encoding without being decoded.
#pragma once

#include "LineMatcher.h"

#include <QByteArray>
#include <QString>
#include <optional>

class SearchPatterns
{
public:
    // The text as the user gave it, in Unicode.
    SearchPatterns(const QString &text, bool caseSensitive, bool wholeWord);
    // The text as Shift-JIS bytes (the search field's own form): these bytes are what Shift-JIS
    // files are searched for, exactly.
    static SearchPatterns fromSjis(const QByteArray &sjisText, bool caseSensitive, bool wholeWord);

    // The matcher for lines of that form; it matches nothing when the text holds a character
    // that form cannot express.
    const LineMatcher &matcher(TextForm form) const;
    unsigned flags() const { return m_flags; }
    // For a text whose forms are all the same bytes (ASCII): a matcher that finds every place
    // where a match of any form could be, in any byte form, so that a file without such a place
    // needs no look at its encoding. Null for other texts.
    const LineMatcher *anyForm() const { return m_anyForm ? &*m_anyForm : nullptr; }
    const QString &text() const { return m_text; }

    // The text in a form; nothing when a character of it has no form there. In Shift-JIS the
    // editor's escape characters stand for their bytes.
    static std::optional<QByteArray> encode(const QString &text, TextForm form);

private:
    SearchPatterns(const QString &text, const std::optional<QByteArray> &sjis, bool caseSensitive,
                   bool wholeWord);

    QString m_text;
    unsigned m_flags;
    LineMatcher m_sjis;
    LineMatcher m_euc;
    LineMatcher m_utf8;
    std::optional<LineMatcher> m_anyForm;
};
