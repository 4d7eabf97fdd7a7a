// The search text encoded once per byte form.
#include "SearchPatterns.h"

#include "CodePages.h"

#include <QList>
#include <algorithm>
#include <string>
#include <unordered_map>

namespace {

// An empty text matches nothing: what a form that cannot hold the text is given.
LineMatcher matcherFor(const std::optional<QByteArray> &text, unsigned flags, TextForm form)
{
    return LineMatcher(text.value_or(QByteArray()), flags, form);
}

// The JIS X 0212 code (two bytes in A1-FE, after 8F) of each character that has one.
const std::unordered_map<char16_t, uint16_t> &jisX0212Codes()
{
    static const std::unordered_map<char16_t, uint16_t> codes = [] {
        std::unordered_map<char16_t, uint16_t> map;
        const char16_t *table = CodePages::jisX0212ToUnicode();
        for (int row = 0; row < CodePages::kJisX0212Cells; ++row)
            for (int cell = 0; cell < CodePages::kJisX0212Cells; ++cell) {
                const char16_t c = table[row * CodePages::kJisX0212Cells + cell];
                if (c != u'?')
                    map.emplace(c, uint16_t((0xA1 + row) << 8 | (0xA1 + cell)));
            }
        return map;
    }();
    return codes;
}

bool appendEucJp(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(char(c));
        return true;
    }
    if (CodePages::isEscapeChar(c))
        return false;
    const uint16_t sjis = CodePages::sjisCodeOf(c);
    if (sjis != CodePages::kNoSjis && sjis >= 0xA1 && sjis <= 0xDF) {
        out.push_back(char(0x8E)); // half-width katakana
        out.push_back(char(sjis));
        return true;
    }
    if (sjis != CodePages::kNoSjis && sjis >= 0x100) {
        // Shift-JIS to the JIS X 0208 row and cell, the inverse of the decoder's arithmetic.
        const unsigned s1 = sjis >> 8, s2 = sjis & 0xFF;
        unsigned j1 = (s1 - (s1 <= 0x9F ? 0x70 : 0xB0)) * 2 - 1;
        unsigned j2;
        if (s2 >= 0x9F) {
            ++j1;
            j2 = s2 - 0x7E;
        } else {
            j2 = s2 - (s2 >= 0x80 ? 0x20 : 0x1F);
        }
        if (j1 >= 0x21 && j1 <= 0x7E && j2 >= 0x21 && j2 <= 0x7E) {
            out.push_back(char(j1 | 0x80));
            out.push_back(char(j2 | 0x80));
            return true;
        }
    }
    if (c < 0x10000) {
        const auto &codes = jisX0212Codes();
        if (const auto it = codes.find(char16_t(c)); it != codes.end()) {
            out.push_back(char(0x8F));
            out.push_back(char(it->second >> 8));
            out.push_back(char(it->second & 0xFF));
            return true;
        }
    }
    return false;
}

bool appendSjis(std::string &out, char32_t c)
{
    if (CodePages::isEscapeChar(c)) {
        out.push_back(char(c - CodePages::kEscapeBase));
        return true;
    }
    const uint16_t code = CodePages::sjisCodeOf(c);
    if (code == CodePages::kNoSjis)
        return false;
    if (code >= 0x100)
        out.push_back(char(code >> 8));
    out.push_back(char(code & 0xFF));
    return true;
}

} // namespace

std::optional<QByteArray> SearchPatterns::encode(const QString &text, TextForm form)
{
    if (form == TextForm::Utf8) {
        for (const char32_t c : text.toUcs4())
            if (CodePages::isEscapeChar(c) || (c >= 0xD800 && c <= 0xDFFF))
                return std::nullopt; // a byte of no character, or half a pair
        return text.toUtf8();
    }
    std::string out;
    for (const char32_t c : text.toUcs4())
        if (!(form == TextForm::EucJp ? appendEucJp(out, c) : appendSjis(out, c)))
            return std::nullopt;
    return QByteArray(out.data(), qsizetype(out.size()));
}

SearchPatterns::SearchPatterns(const QString &text, bool caseSensitive, bool wholeWord)
    : SearchPatterns(text, encode(text, TextForm::ShiftJis), caseSensitive, wholeWord)
{}

SearchPatterns SearchPatterns::fromSjis(const QByteArray &sjisText, bool caseSensitive,
                                        bool wholeWord)
{
    return SearchPatterns(CodePages::sjisToDisplay(sjisText), sjisText, caseSensitive, wholeWord);
}

SearchPatterns::SearchPatterns(const QString &text, const std::optional<QByteArray> &sjis,
                               bool caseSensitive, bool wholeWord)
    : m_text(text)
    , m_flags(SearchFlagsForText(text, caseSensitive, wholeWord))
    , m_sjis(matcherFor(sjis, m_flags, TextForm::ShiftJis))
    , m_euc(matcherFor(encode(text, TextForm::EucJp), m_flags, TextForm::EucJp))
    , m_utf8(matcherFor(encode(text, TextForm::Utf8), m_flags, TextForm::Utf8))
{
    // Letters fold the same in every form; the whole-word and boundary tests only take matches
    // away, so without them the UTF-8 matcher finds a superset of every form's matches.
    const std::optional<QByteArray> utf8 = encode(text, TextForm::Utf8);
    const bool ascii
        = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii && sjis && utf8 && *sjis == *utf8 && m_utf8.canMatch())
        m_anyForm.emplace(*utf8, m_flags & ~unsigned(ssoWholeWord), TextForm::Utf8);
}

const LineMatcher &SearchPatterns::matcher(TextForm form) const
{
    switch (form) {
    case TextForm::EucJp: return m_euc;
    case TextForm::Utf8: return m_utf8;
    case TextForm::ShiftJis: break;
    }
    return m_sjis;
}
