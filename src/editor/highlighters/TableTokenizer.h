// Splits one line of text into tokens by a language table (keywords, comments, strings, numbers,
// symbols); the state carried from line to line says whether a comment or string is open.
#pragma once

#include "HighlighterDefinition.h"

#include <QByteArray>
#include <QSet>
#include <vector>

class TableTokenizer
{
public:
    struct Run
    {
        int length;
        int token; // a KivTok class
    };

    explicit TableTokenizer(const TableLanguage &language);

    // Tokenizes `length` bytes of UTF-8 text (one line, its line break included or not),
    // starting in `state` (0 at the start of a document), appending runs that cover every byte.
    // Returns the state at the end of the line.
    int tokenizeLine(const char *text, int length, int state, std::vector<Run> &runs) const;

private:
    enum : int { InBlockComment = 0x100, InString = 0x200 };

    bool matchesAt(const char *text, int length, int pos, const char *what) const;
    bool isIdentStart(unsigned char c) const;
    bool isIdentChar(unsigned char c) const;
    int keywordClass(const char *word, int length) const;
    bool hasStringSuffix(const char *word, int length) const;
    // Index just after the closing quote of a string starting after `pos`; -1 when the line ends.
    int stringEnd(const char *text, int length, int pos, char quote) const;

    const TableLanguage &m_lang;
    std::vector<QSet<QByteArray>> m_keywords;
    QByteArray m_quotes; // string quotes followed by character quotes
    int m_stringQuoteCount;
};
