// Splits one line of text into tokens by a language table.
#include "TableTokenizer.h"

#include <cstring>

namespace {

bool isAsciiAlpha(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

bool isBlank(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// A null set counts as empty. The c != 0 test is needed because strchr also finds the terminating
// zero, which would put a zero byte in every set.
bool contains(const char *set, unsigned char c)
{
    return c != 0 && set && std::strchr(set, c) != nullptr;
}

// Length of a UTF-8 punctuation character at `p` (Latin-1 signs, general punctuation, arrows and
// the like), 0 for anything else; such characters are symbols, not parts of words.
int unicodeSymbolLength(const unsigned char *p, int avail)
{
    if (avail >= 2 && p[0] == 0xC2 && p[1] >= 0xA1 && p[1] <= 0xBF)
        return 2;
    if (avail >= 2 && p[0] == 0xC3 && (p[1] == 0x97 || p[1] == 0xB7)) // × ÷
        return 2;
    // Covers U+2000 to U+23FF. The avail checks keep the returned length within the line, so a
    // character cut off at the end is not counted as a symbol.
    if (avail >= 3 && p[0] == 0xE2 && p[1] >= 0x80 && p[1] <= 0x8F)
        return 3;
    return 0;
}

QByteArray folded(const char *word, int length, bool caseSensitive)
{
    QByteArray w(word, length);
    return caseSensitive ? w : w.toLower();
}

} // namespace

// m_lang is a reference, so the language table must outlive the tokenizer.
TableTokenizer::TableTokenizer(const TableLanguage &language)
    : m_lang(language)
{
    // Each keyword list gets a set, even an empty one, because keywordClass takes the class from
    // the position. simplified() turns line breaks and tabs into single spaces, so split(' ') is
    // enough.
    for (const char *set : m_lang.keywords) {
        QSet<QByteArray> words;
        for (const QByteArray &w : QByteArray(set).simplified().split(' '))
            if (!w.isEmpty())
                words.insert(m_lang.caseSensitive ? w : w.toLower());
        m_keywords.push_back(std::move(words));
    }
    // Both kinds of quote share one array, so a single index gives the character and its kind.
    // With " for strings and ' for characters, index 0 is a string and 1 a character. The count
    // must be taken before the second append.
    m_quotes = QByteArray(m_lang.stringQuotes ? m_lang.stringQuotes : "");
    m_stringQuoteCount = int(m_quotes.size());
    m_quotes += QByteArray(m_lang.charQuotes ? m_lang.charQuotes : "");
}

bool TableTokenizer::matchesAt(const char *text, int length, int pos, const char *what) const
{
    const int n = int(std::strlen(what));
    // An empty marker never matches. An empty prefix would otherwise match anywhere, and the main
    // loop could add a run of no length and stay in place.
    if (n == 0 || pos + n > length)
        return false;
    if (m_lang.caseSensitive)
        return std::memcmp(text + pos, what, size_t(n)) == 0;
    for (int i = 0; i < n; ++i) {
        const unsigned char a = text[pos + i], b = what[i];
        // Setting bit 0x20 folds ASCII case: N (0x4E) and n (0x6E) both give 0x6E. Both bytes must
        // be letters, since [ and { also differ only in that bit.
        if (a != b && !(isAsciiAlpha(a) && isAsciiAlpha(b) && (a | 0x20) == (b | 0x20)))
            return false;
    }
    // A word-like marker ("NOTE") must not be the start of a longer word.
    if (isAsciiAlpha(what[n - 1]) && pos + n < length && isIdentChar(text[pos + n]))
        return false;
    return true;
}

// Every byte from 0x80 up counts as part of a word, so a multi-byte letter is kept whole.
bool TableTokenizer::isIdentStart(unsigned char c) const
{
    return isAsciiAlpha(c) || c >= 0x80 || contains(m_lang.identifierStart, c);
}

bool TableTokenizer::isIdentChar(unsigned char c) const
{
    return isAsciiAlpha(c) || isDigit(c) || c >= 0x80 || contains(m_lang.identifierChars, c);
}

// The word is folded the same way as the sets were in the constructor. The first set that holds it
// wins, and sets after the third are not looked at.
int TableTokenizer::keywordClass(const char *word, int length) const
{
    if (m_keywords.empty())
        return KivTok::Identifier;
    const QByteArray w = folded(word, length, m_lang.caseSensitive);
    static const int classes[] = {KivTok::Keyword1, KivTok::Keyword2, KivTok::Keyword3};
    for (size_t i = 0; i < m_keywords.size() && i < 3; ++i)
        if (m_keywords[i].contains(w))
            return classes[i];
    return KivTok::Identifier;
}

// Only the word is lowered, so suffixes must be in lower case in the table. The word must be
// longer than the suffix: with suffix $, name$ matches but $ alone does not.
bool TableTokenizer::hasStringSuffix(const char *word, int length) const
{
    for (const char *suffix : m_lang.stringSuffixes) {
        const int n = int(std::strlen(suffix));
        if (length > n && QByteArray(word + length - n, n).toLower() == suffix)
            return true;
    }
    return false;
}

// pos is the index of the opening quote. A line that begins inside a string passes -1, so the scan
// starts at byte 0.
int TableTokenizer::stringEnd(const char *text, int length, int pos, char quote) const
{
    for (int i = pos + 1; i < length; ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n')
            return -1;
        // An escape that is the quote character itself is not treated as one, or it would swallow
        // the closing quote.
        if (m_lang.escape && c == m_lang.escape && m_lang.escape != quote) {
            ++i; // the escaped character, whatever it is
            continue;
        }
        if (c == quote) {
            // Doubling counts only in languages without an escape. In 'a''b' the quotes at 2 and 3
            // are skipped as a pair, and the one at 5 closes the string, giving 6.
            if (!m_lang.escape && i + 1 < length && text[i + 1] == quote) {
                ++i; // a doubled quote
                continue;
            }
            return i + 1;
        }
    }
    return -1;
}

// The state holds a flag and, in its low byte, the index of the open comment pair or quote: 0x101
// is the second block comment pair. Runs are appended, so the caller clears the vector between
// lines.
int TableTokenizer::tokenizeLine(const char *text, int length, int state,
                                 std::vector<Run> &runs) const
{
    const auto *u = reinterpret_cast<const unsigned char *>(text);
    auto add = [&runs](int len, int token) {
        if (len <= 0)
            return;
        // Neighbours of the same class are joined, so a run may cover several tokens.
        if (!runs.empty() && runs.back().token == token)
            runs.back().length += len;
        else
            runs.push_back({len, token});
    };
    // The line break itself is white space and carries no state change.
    int contentEnd = length;
    while (contentEnd > 0 && (text[contentEnd - 1] == '\n' || text[contentEnd - 1] == '\r'))
        --contentEnd;

    int pos = 0;
    if (state & InBlockComment) {
        const size_t k = size_t(state & 0xFF);
        // An index the table does not have is ignored, and the line is then read from its start
        // with state 0.
        if (k < m_lang.blockComments.size()) {
            const char *close = m_lang.blockComments[k].second;
            const char *hit = nullptr;
            for (int i = 0; i + int(std::strlen(close)) <= contentEnd; ++i)
                if (matchesAt(text, contentEnd, i, close)) {
                    hit = text + i;
                    break;
                }
            // Still open: the state is returned unchanged, which also carries the comment across
            // empty lines.
            if (!hit) {
                add(contentEnd, KivTok::Comment);
                add(length - contentEnd, KivTok::Default);
                return state;
            }
            pos = int(hit - text) + int(std::strlen(close));
            add(pos, KivTok::Comment);
        }
        state = 0;
    } else if (state & InString) {
        const int q = state & 0xFF;
        if (q < m_quotes.size()) {
            const int token = q < m_stringQuoteCount ? KivTok::String : KivTok::Character;
            const int end = stringEnd(text, contentEnd, -1, m_quotes[q]);
            if (end < 0) {
                add(contentEnd, token);
                add(length - contentEnd, KivTok::Default);
                return state;
            }
            add(end, token);
            pos = end;
        }
        state = 0;
    }

    bool atStart = true; // nothing but blanks so far on this line
    // The tail of a comment or string carried over counts as content, so a marker after it is not
    // at the start of the line.
    for (int i = 0; i < pos; ++i)
        if (!isBlank(u[i]))
            atStart = false;

    // The order of the tests decides which class wins, and each pass must move pos forward or
    // leave the loop.
    while (pos < contentEnd) {
        const unsigned char c = u[pos];
        if (isBlank(c)) {
            int end = pos + 1;
            while (end < contentEnd && isBlank(u[end]))
                ++end;
            add(end - pos, KivTok::Default);
            pos = end;
            continue;
        }
        const bool first = atStart;
        atStart = false;

        // Comments to the end of the line.
        bool lineComment = false;
        for (const char *marker : m_lang.lineComments)
            lineComment = lineComment || matchesAt(text, contentEnd, pos, marker);
        if (first)
            for (const char *marker : m_lang.lineCommentsAtStart)
                lineComment = lineComment || matchesAt(text, contentEnd, pos, marker);
        if (lineComment) {
            add(contentEnd - pos, KivTok::Comment);
            pos = contentEnd;
            break;
        }
        if (first && m_lang.preprocessorAtStart
            && matchesAt(text, contentEnd, pos, m_lang.preprocessorAtStart)) {
            add(contentEnd - pos, KivTok::Preprocessor);
            pos = contentEnd;
            break;
        }

        // Block comments, which may continue on the next lines.
        bool handled = false;
        // The first pair whose opener matches wins, so an opener that begins with another one must
        // come earlier in the table.
        for (size_t k = 0; k < m_lang.blockComments.size() && !handled; ++k) {
            const auto &[open, close] = m_lang.blockComments[k];
            if (!matchesAt(text, contentEnd, pos, open))
                continue;
            handled = true;
            const int from = pos + int(std::strlen(open));
            int end = -1;
            for (int i = from; i + int(std::strlen(close)) <= contentEnd; ++i)
                if (matchesAt(text, contentEnd, i, close)) {
                    end = i + int(std::strlen(close));
                    break;
                }
            if (end < 0) {
                add(contentEnd - pos, KivTok::Comment);
                pos = contentEnd;
                // The index must fit in the low byte, which limits a table to 256 pairs.
                state = InBlockComment | int(k);
            } else {
                add(end - pos, KivTok::Comment);
                pos = end;
            }
        }
        if (handled)
            continue;

        // Strings and characters.
        const int q = m_quotes.indexOf(char(c));
        if (q >= 0) {
            const int token = q < m_stringQuoteCount ? KivTok::String : KivTok::Character;
            const int end = stringEnd(text, contentEnd, pos, char(c));
            if (end < 0) {
                add(contentEnd - pos, token);
                pos = contentEnd;
                // Without multi-line strings an unclosed string is coloured to the end of the
                // line, and the next line starts afresh.
                if (m_lang.multiLineStrings)
                    state = InString | q;
            } else {
                add(end - pos, token);
                pos = end;
            }
            continue;
        }

        // Prefixed words: variables, macros, fields.
        for (const auto &[prefix, token] : m_lang.prefixes) {
            // The first matching prefix wins. It makes a run even when no word follows it.
            if (!matchesAt(text, contentEnd, pos, prefix))
                continue;
            int end = pos + int(std::strlen(prefix));
            while (end < contentEnd && isIdentChar(u[end]))
                ++end;
            add(end - pos, token);
            pos = end;
            handled = true;
            break;
        }
        if (handled)
            continue;

        // Numbers.
        if (isDigit(c) || contains(m_lang.numberStart, c)
            || (c == '.' && pos + 1 < contentEnd && isDigit(u[pos + 1]))) {
            // Letters are taken too, so 0x1F is one number. Where the point is not in numberChars,
            // 1.5 is read as 1 and .5, which add joins again.
            int end = pos + 1;
            while (end < contentEnd
                   && (isAsciiAlpha(u[end]) || isDigit(u[end])
                       || contains(m_lang.numberChars, u[end])))
                ++end;
            // A numberStart character with nothing after it is no number and falls through to the
            // tests below.
            if (!(contains(m_lang.numberStart, c) && end == pos + 1)) {
                add(end - pos,
                    hasStringSuffix(text + pos, end - pos) ? KivTok::String : KivTok::Number);
                pos = end;
                continue;
            }
        }

        // Punctuation from beyond ASCII.
        if (const int n = unicodeSymbolLength(u + pos, contentEnd - pos)) {
            add(n, KivTok::Symbol);
            pos += n;
            continue;
        }

        // Words.
        if (isIdentStart(c)) {
            int end = pos + 1;
            while (end < contentEnd && isIdentChar(u[end])
                   && !unicodeSymbolLength(u + end, contentEnd - end))
                ++end;
            int token = keywordClass(text + pos, end - pos);
            if (token == KivTok::Identifier && hasStringSuffix(text + pos, end - pos))
                token = KivTok::String;
            // A word in column zero becomes a label even if it is a keyword.
            if (pos == 0 && m_lang.labelsAtColumnZero)
                token = KivTok::Special;
            add(end - pos, token);
            pos = end;
            continue;
        }

        // Only ASCII bytes get here, as higher ones were taken as symbols or words, so one byte is
        // a whole character.
        add(1, KivTok::Symbol);
        ++pos;
    }
    add(length - contentEnd, KivTok::Default);
    return state;
}
