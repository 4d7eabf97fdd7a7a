// A list of byte-string lines (Shift-JIS text) kept in one buffer, with the plain loader that
// splits bytes into lines.
#pragma once

#include <QString>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QIODevice;

class SjisStringList
{
public:
    SjisStringList();
    ~SjisStringList();
    SjisStringList(SjisStringList &&) noexcept;
    SjisStringList &operator=(SjisStringList &&) noexcept;

    qsizetype count() const;
    // The line at Index, without its line break; empty outside 0 to count() - 1.
    std::string_view line(qsizetype Index) const;

    void clear();
    void add(std::string_view Line);

    // The lines joined by `LineBreak`, with no break after the last one.
    std::string text(std::string_view LineBreak) const;
    // The same text handed over in pieces, in order (large pieces where the buffer already
    // holds the text as it would be joined).
    template <class F> void forEachTextPiece(std::string_view LineBreak, F &&piece) const;

    // The loader: replaces the contents with the lines of the bytes. Lines end at CR LF, at a
    // lone CR and at a lone LF; zero bytes are characters like any other; a break at the very
    // end makes no empty last line.
    void loadFromBytes(std::string_view Data);
    // The same, taking over a buffer allocated with new[].
    void adopt(std::unique_ptr<char[]> Data, size_t Size);
    // The same for a device, from its current position to its end; throws AppError when the
    // device cannot be read.
    void loadFromStream(QIODevice &Stream);

private:
    struct Span
    {
        size_t start;
        size_t length;
    };
    // Where the next break at or after `from` starts (or the end of the text), and its length.
    size_t findBreak(size_t from, size_t &breakLength) const;
    void ensureIndex() const;

    std::unique_ptr<char[]> m_buffer;
    size_t m_size = 0;     // bytes of text
    size_t m_capacity = 0; // room for add
    // Built on first use: the text is walked in order by most callers.
    mutable std::vector<Span> m_lines;
    mutable bool m_indexed = true;
};

template <class F>
void SjisStringList::forEachTextPiece(std::string_view LineBreak, F &&piece) const
{
    if (!m_indexed || m_lines.empty()) {
        // Straight from the buffer: runs of text whose breaks are already `LineBreak` go out
        // whole; the break at the very end belongs to no line.
        size_t runStart = 0, pos = 0;
        while (pos < m_size) {
            size_t breakLength = 0;
            const size_t at = findBreak(pos, breakLength);
            if (at == m_size)
                break;
            const size_t next = at + breakLength;
            if (next == m_size) {
                // The final break.
                if (at > runStart)
                    piece(m_buffer.get() + runStart, at - runStart);
                return;
            }
            if (std::string_view(m_buffer.get() + at, breakLength) != LineBreak) {
                if (at > runStart)
                    piece(m_buffer.get() + runStart, at - runStart);
                piece(LineBreak.data(), LineBreak.size());
                runStart = next;
            }
            pos = next;
        }
        if (m_size > runStart)
            piece(m_buffer.get() + runStart, m_size - runStart);
        return;
    }
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (i)
            piece(LineBreak.data(), LineBreak.size());
        if (m_lines[i].length)
            piece(m_buffer.get() + m_lines[i].start, m_lines[i].length);
    }
}
