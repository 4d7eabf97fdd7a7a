/*
 * Feeds a stream to a codec block by block and carries over what could not be decoded yet. decode
 * puts the kept bytes in front of the new block, lets skipMark settle the mark once, and keeps
 * whatever the codec did not use. Blocks must therefore come in file order, the last with `more`
 * false.
 */
#include "MarkedBlocks.h"

#include "AppError.h"
#include "FileCodec.h"

#include <QCoreApplication>
#include <QFile>
#include <QIODevice>

QString readErrorText(QIODevice &stream)
{
    QString name;
    if (auto *file = qobject_cast<QFile *>(&stream))
        name = file->fileName();
    return QCoreApplication::translate("TSynEditStringJPList", "ファイル %1 を読み込めません (%2)")
        .arg(name, stream.errorString());
}

size_t readInto(QIODevice &stream, std::string &buffer, size_t offset, size_t size)
{
    buffer.resize(offset + size);
    const qint64 n = stream.read(buffer.data() + offset, qint64(size));
    if (n < 0)
        throw AppError(readErrorText(stream));
    // Shrunk to what was read, so a short read leaves no filler behind.
    buffer.resize(offset + size_t(n));
    return size_t(n);
}

MarkedBlocks::MarkedBlocks(FileCodec &codec)
    : m_codec(codec)
    , m_mark(codec.mark())
{}

size_t MarkedBlocks::skipMark(std::string_view data, bool more)
{
    if (!m_first || (!more && data.empty()))
        return 0;
    if (data.size() < m_mark.size() && more)
        return std::string_view::npos;
    m_first = false;
    m_hasMark = !m_mark.empty() && data.starts_with(m_mark);
    return m_hasMark ? m_mark.size() : 0;
}

bool MarkedBlocks::decode(std::string_view block, bool more, std::string &text)
{
    std::string_view data = block;
    if (!m_pending.empty()) {
        // Joined in a second buffer, since m_pending is cleared and refilled below while `data` is
        // still in use.
        m_joined.assign(m_pending);
        m_joined.append(block);
        data = m_joined;
    }
    m_pending.clear();
    const size_t start = skipMark(data, more);
    if (start == std::string_view::npos) {
        m_pending.assign(data);
        return false;
    }
    const size_t used = m_codec.decode(reinterpret_cast<const uint8_t *>(data.data()) + start,
                                       data.size() - start, !more, text);
    m_pending.assign(data.substr(start + used));
    return true;
}
