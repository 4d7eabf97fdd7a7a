// Replacement texts of the search engines.
#include "ReplacementText.h"

namespace ReplacementText {

namespace {
// Appends the line break at text[i] (CR LF counts as one) and returns the index after it, or i
// when there is none.
qsizetype appendBreak(const QByteArray &text, qsizetype i, const QByteArray &lineBreak,
                      QByteArray &out)
{
    if (text[i] == '\n') {
        out += lineBreak;
        return i + 1;
    }
    if (text[i] == '\r') {
        out += lineBreak;
        return i + 1 < text.size() && text[i + 1] == '\n' ? i + 2 : i + 1;
    }
    return i;
}
} // namespace

QByteArray withLineBreaks(const QByteArray &text, const QByteArray &lineBreak)
{
    return expand(text, lineBreak, nullptr);
}

QByteArray expand(const QByteArray &text, const QByteArray &lineBreak,
                  const std::function<void(int, QByteArray &)> &group)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype after = appendBreak(text, i, lineBreak, out);
        if (after != i) {
            i = after;
            continue;
        }
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (group && (c == '\\' || c == '$') && next >= '0' && next <= '9') {
            group(next - '0', out);
            i += 2;
        } else if (group && c == '\\' && next == 'n') {
            out += lineBreak;
            i += 2;
        } else if (group && c == '\\' && next == 't') {
            out += '\t';
            i += 2;
        } else if (group && c == '\\' && (next == '\\' || next == '$')) {
            out += next;
            i += 2;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

} // namespace ReplacementText
