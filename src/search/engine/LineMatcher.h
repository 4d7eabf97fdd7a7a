// The line-match rule shared by the file search and the search of the open documents.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Search flags: bit 1 forward, bit 2 match case, bit 4 whole word.
enum SearchFlag : unsigned {
    ssoForward = 1,
    ssoMatchCase = 2,
    ssoWholeWord = 4,
};

// Forward always; match case when asked for, and also when the text has no cased letters (its
// lower-case and upper-case forms are equal); whole word when asked for.
unsigned SearchFlagsFor(const QByteArray &sjisText, bool caseSensitive, bool wholeWord);
// The same for a text in Unicode.
unsigned SearchFlagsForText(const QString &text, bool caseSensitive, bool wholeWord);

// The byte forms a search text and the lines it is looked for in can take.
enum class TextForm {
    ShiftJis, // CP932: trail bytes overlap ASCII and the lead range
    EucJp,    // EUC-JP: ASCII, pairs of A1-FE, 8E + one byte, 8F + two bytes
    Utf8,     // UTF-8 (also the editor's display text)
};

// Finds a search text in lines of the same form. A match starts and ends on character
// boundaries of the line (so "A" never matches the trail byte of a double-byte character);
// without match case, single-byte letters compare regardless of case and double-byte characters
// exactly; with whole word, the characters on either side must be word delimiters: anything but
// the ASCII letters and digits, double-byte characters included. An empty text matches nothing.
class LineMatcher
{
public:
    static constexpr size_t npos = size_t(-1);

    // `text` is in `form` (Shift-JIS unless said otherwise).
    LineMatcher(const QByteArray &text, unsigned flags, TextForm form = TextForm::ShiftJis);

    // True when the line (without its line break) holds the text.
    bool matches(std::string_view line) const { return find(line.data(), line.size(), 0) != npos; }

    // The first match starting at or after `from` in text that may hold several lines (split at
    // CR and LF; no match spans a break). Position 0 and `from` must be character boundaries:
    // the start of the text, the start of a line, or a line break.
    size_t find(const char *text, size_t size, size_t from) const;

    // False when no line can match (empty text, or a text holding CR, LF or a zero byte).
    bool canMatch() const { return m_canMatch; }
    size_t length() const { return m_text.size(); }
    unsigned flags() const { return m_flags; }
    TextForm form() const { return m_form; }

private:
    bool verify(const uint8_t *text, size_t size, size_t at, size_t &knownBoundary) const;
    static bool isBoundary(const uint8_t *text, size_t at, size_t floor);
    // EUC-JP: 0 when `at` starts a character (given that `floor` does), else the next position
    // known to start one.
    static size_t eucMisalignment(const uint8_t *text, size_t at, size_t floor);

    std::string m_text;   // without match case: single-byte letters in upper case
    std::string m_folded; // per position: 1 where a single-byte letter compares regardless of case
    bool m_anyFolded = false;
    bool m_endsInLead = false; // the text's last character is a lone lead byte
    bool m_canMatch = false;
    bool m_wholeWord = false;
    unsigned m_flags = 0;
    TextForm m_form = TextForm::ShiftJis;
    // Two positions of the text whose bytes are rarely seen, tested first for every candidate.
    size_t m_probe1 = 0;
    size_t m_probe2 = 0;
};
