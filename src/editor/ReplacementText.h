// How the search engines write a replacement: line breaks in the document's kind and, for regular
// expressions, group references and escapes.
#pragma once

#include <QByteArray>
#include <functional>

namespace ReplacementText {

// The text with each CR LF, CR or LF written as `lineBreak`.
QByteArray withLineBreaks(const QByteArray &text, const QByteArray &lineBreak);

// Reads \0-\9 and $0-$9 as groups (appended by `group`), \n as a line break, \t as a tab, \\ as
// a backslash and \$ as a dollar sign; anything else stays as written. Line breaks in the text
// itself are written as `lineBreak` too.
QByteArray expand(const QByteArray &text, const QByteArray &lineBreak,
                  const std::function<void(int, QByteArray &)> &group);

} // namespace ReplacementText
