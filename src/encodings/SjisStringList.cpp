// A list of byte-string lines kept in one buffer.
#include "SjisStringList.h"

#include "AppError.h"
#include "LargeBuffer.h"

#include <QCoreApplication>
#include <QIODevice>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Holds the text as raw bytes in one buffer, with a separate table of start and length spans
// marking the lines. Loading only swaps in a new buffer and marks the table stale; the first call
// that needs line positions scans for breaks and fills it. Lines added later are appended without
// break bytes, so from then on only the table knows where they end.
SjisStringList::SjisStringList() = default;
SjisStringList::~SjisStringList() = default;
SjisStringList::SjisStringList(SjisStringList &&) noexcept = default;
SjisStringList &SjisStringList::operator=(SjisStringList &&) noexcept = default;

// Searching byte by byte cannot cut a character, because CR and LF are never the second byte of a
// Shift-JIS pair.
size_t SjisStringList::findBreak(size_t from, size_t &breakLength) const
{
    const char *p = m_buffer.get();
    size_t i = from;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    while (i + 16 <= m_size) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const int hits
            = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
        if (hits) {
            // The lowest set bit is the earliest break in the block: a mask of binary 100100 gives
            // offset 2.
            i += size_t(__builtin_ctz(unsigned(hits)));
            // The LF is looked up in the buffer, not in the mask, so a CR in the block's last byte
            // still pairs with an LF that starts the next block.
            breakLength = (p[i] == '\r' && i + 1 < m_size && p[i + 1] == '\n') ? 2 : 1;
            return i;
        }
        i += 16;
    }
#endif
    while (i < m_size && p[i] != '\r' && p[i] != '\n')
        ++i;
    if (i == m_size) {
        breakLength = 0;
        return i;
    }
    breakLength = (p[i] == '\r' && i + 1 < m_size && p[i + 1] == '\n') ? 2 : 1;
    return i;
}

void SjisStringList::ensureIndex() const
{
    if (m_indexed)
        return;
    m_lines.clear();
    size_t pos = 0;
    // For "a CR LF LF b" this gives the spans {0,1}, {3,0} and {4,1}.
    while (pos < m_size) {
        size_t breakLength = 0;
        const size_t at = findBreak(pos, breakLength);
        m_lines.push_back({pos, at - pos});
        pos = at + breakLength;
    }
    m_indexed = true;
}

qsizetype SjisStringList::count() const
{
    ensureIndex();
    return qsizetype(m_lines.size());
}

// The view points into the buffer, so it is valid only until a load, a clear or an add that has to
// grow.
std::string_view SjisStringList::line(qsizetype Index) const
{
    ensureIndex();
    if (Index < 0 || size_t(Index) >= m_lines.size())
        return {};
    const Span &s = m_lines[size_t(Index)];
    return std::string_view(m_buffer.get() + s.start, s.length);
}

void SjisStringList::clear()
{
    m_buffer.reset();
    m_size = m_capacity = 0;
    m_lines.clear();
    m_lines.shrink_to_fit();
    m_indexed = true;
}

void SjisStringList::add(std::string_view Line)
{
    // The table must be complete before the append: adding "c" to an unindexed "a LF b" leaves "a
    // LF bc", which a later scan would read as two lines, not three.
    ensureIndex();
    if (m_size + Line.size() > m_capacity) {
        const size_t capacity = std::max(m_size + Line.size(), m_capacity * 2 + 64);
        std::unique_ptr<char[]> bigger(new char[capacity]);
        if (m_size)
            std::memcpy(bigger.get(), m_buffer.get(), m_size);
        m_buffer = std::move(bigger);
        m_capacity = capacity;
    }
    if (!Line.empty())
        std::memcpy(m_buffer.get() + m_size, Line.data(), Line.size());
    m_lines.push_back({m_size, Line.size()});
    m_size += Line.size();
}

std::string SjisStringList::text(std::string_view LineBreak) const
{
    std::string out;
    forEachTextPiece(LineBreak, [&out](const char *data, size_t size) { out.append(data, size); });
    return out;
}

void SjisStringList::adopt(std::unique_ptr<char[]> Data, size_t Size)
{
    m_lines.clear();
    m_buffer = std::move(Data);
    m_size = m_capacity = Size;
    m_indexed = false;
}

void SjisStringList::loadFromBytes(std::string_view Data)
{
    std::unique_ptr<char[]> copy(new char[Data.size() + 1]);
    if (!Data.empty())
        std::memcpy(copy.get(), Data.data(), Data.size());
    adopt(std::move(copy), Data.size());
}

void SjisStringList::loadFromStream(QIODevice &Stream)
{
    const qint64 left = Stream.isSequential() ? 0 : Stream.size() - Stream.pos();
    // The extra byte lets the read that reports the end happen without growing: 100 bytes get room
    // for 101.
    size_t capacity = size_t(std::max<qint64>(left, 0)) + 1;
    std::unique_ptr<char[]> data(new char[capacity]);
    adviseLargeBuffer(data.get(), capacity);
    size_t size = 0;
    for (;;) {
        // A full buffer has to grow first, since a read of zero bytes would look like the end.
        if (size == capacity) {
            capacity *= 2;
            std::unique_ptr<char[]> bigger(new char[capacity]);
            std::memcpy(bigger.get(), data.get(), size);
            data = std::move(bigger);
        }
        const qint64 n = Stream.read(data.get() + size, qint64(capacity - size));
        if (n < 0)
            throw AppError(QCoreApplication::translate("SjisStringList", "読み込めません: %1")
                               .arg(Stream.errorString()));
        if (n == 0)
            break;
        size += size_t(n);
    }
    // Contents change only here, so a failed read leaves the old lines in place.
    adopt(std::move(data), size);
}
