// A list of byte-string lines (Shift-JIS text) kept in one buffer, with the plain loader that
// splits bytes into lines.
#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class QIODevice;

class TKivStringList
{
public:
    qsizetype Count() const { return qsizetype(m_lines.size()); }
    // The line at Index, without its line break; empty outside 0 to Count() - 1.
    std::string_view Strings(qsizetype Index) const;

    void Clear();
    void Add(std::string_view Line);

    // The lines joined by `LineBreak`, with no break after the last one.
    std::string Text(std::string_view LineBreak) const;
    // The number of bytes Text() would give.
    size_t TextSize(size_t LineBreakSize) const;

    // The loader: replaces the contents with the lines of the bytes. Lines end at CR LF, at a
    // lone CR and at a lone LF; the text ends at the first zero byte; a break at the very end
    // makes no empty last line.
    void LoadFromBytes(std::string Data);
    // The same for a device, from its current position to its end; throws EKivError when the
    // device cannot be read.
    void LoadFromStream(QIODevice &Stream);

private:
    struct Span
    {
        size_t start;
        size_t length;
    };
    std::string m_buffer;
    std::vector<Span> m_lines;
};
