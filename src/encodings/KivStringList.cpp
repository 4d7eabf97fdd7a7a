// A list of byte-string lines kept in one buffer.
#include "KivStringList.h"

#include "KivError.h"

#include <QCoreApplication>
#include <QIODevice>
#include <cstring>

// Splits text into lines without a string for each: one buffer holds the bytes, and a line is a
// start and a length in it. LoadFromStream gathers the bytes and passes them to LoadFromBytes,
// which replaces the contents, while Add appends to them. A returned view points into the buffer,
// so a later load, Clear or Add can leave it dangling.
std::string_view TKivStringList::Strings(qsizetype Index) const
{
    if (Index < 0 || size_t(Index) >= m_lines.size())
        return {};
    const Span &s = m_lines[size_t(Index)];
    return std::string_view(m_buffer.data() + s.start, s.length);
}

void TKivStringList::Clear()
{
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    m_lines.clear();
    m_lines.shrink_to_fit();
}

void TKivStringList::Add(std::string_view Line)
{
    m_lines.push_back({m_buffer.size(), Line.size()});
    m_buffer.append(Line);
}

size_t TKivStringList::TextSize(size_t LineBreakSize) const
{
    if (m_lines.empty())
        return 0;
    // With no lines, size() - 1 would wrap to a huge number, hence the early return. Lines of 2, 0
    // and 1 bytes with a 2-byte break give 2 * 2 + 3 = 7.
    size_t n = LineBreakSize * (m_lines.size() - 1);
    for (const Span &s : m_lines)
        n += s.length;
    return n;
}

std::string TKivStringList::Text(std::string_view LineBreak) const
{
    std::string out;
    out.reserve(TextSize(LineBreak.size()));
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (i)
            out.append(LineBreak);
        out.append(m_buffer, m_lines[i].start, m_lines[i].length);
    }
    return out;
}

void TKivStringList::LoadFromBytes(std::string Data)
{
    m_lines.clear();
    if (const void *zero = std::memchr(Data.data(), 0, Data.size()))
        Data.resize(size_t(static_cast<const char *>(zero) - Data.data()));
    m_buffer = std::move(Data);
    const char *base = m_buffer.data();
    const size_t size = m_buffer.size();
    size_t start = 0;
    size_t i = 0;
    while (i < size) {
        const char c = base[i];
        // Bytes above CR are never a break; most bytes leave here.
        if (uint8_t(c) > 0x0D || (c != '\r' && c != '\n')) {
            ++i;
            continue;
        }
        // The bytes "a", CR, LF, "b", LF give {0, 1} and {3, 1}; start then equals the size, 5, so
        // no last line is added. Two LFs in a row give a line of length 0.
        m_lines.push_back({start, i - start});
        i += (c == '\r' && i + 1 < size && base[i + 1] == '\n') ? 2 : 1;
        start = i;
    }
    if (start < size)
        m_lines.push_back({start, size - start});
}

void TKivStringList::LoadFromStream(QIODevice &Stream)
{
    std::string data;
    const qint64 left = Stream.isSequential() ? 0 : Stream.size() - Stream.pos();
    if (left > 0)
        data.reserve(size_t(left));
    char chunk[1 << 16];
    for (;;) {
        const qint64 n = Stream.read(chunk, sizeof chunk);
        if (n < 0)
            throw EKivError(QCoreApplication::translate("TKivStringList", "読み込めません: %1")
                                .arg(Stream.errorString()));
        if (n == 0)
            break;
        data.append(chunk, size_t(n));
    }
    // The old lines are replaced only now, so a read error above leaves them as they were.
    LoadFromBytes(std::move(data));
}
