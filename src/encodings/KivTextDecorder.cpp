// The base of all decoders (Shift-JIS, the bytes as they are) with its block loop, and what the
// two converting families share.
#include "KivTextDecorder_p.h"

#include "AppError.h"
#include "LargeBuffer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstring>
#include <memory>
#include <vector>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("TKivDecorder", text);
}

QString openErrorText(const QString &fileName, const QString &reason)
{
    return tr("ファイル %1 を開けません (%2)").arg(fileName, reason);
}

// Output of a conversion, at most `bound` bytes; pages never written cost no memory.
struct OutputBuffer
{
    // new char[bound] leaves the bytes uninitialised, so no page is touched here; zeroing them
    // would write the whole bound before any text is converted.
    explicit OutputBuffer(size_t bound)
        : bytes(new char[bound])
    {
        adviseLargeBuffer(bytes.get(), bound);
    }
    std::unique_ptr<char[]> bytes;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// TKivDecorderBase: Shift-JIS, the bytes as they are

TKivDecorderBase::TKivDecorderBase(const QString &FileName, bool SwapBytes, bool SkipBom)
    : m_fileName(FileName)
    , m_swapBytes(SwapBytes)
    , m_skipBom(SkipBom)
{}

TKivDecorderBase::~TKivDecorderBase() = default;

void TKivDecorderBase::LoadFromFile(SjisStringList &Lines)
{
    Lines.clear();
    // An empty name or a missing file gives an empty list and no error; a file that exists but
    // does not open throws.
    if (m_fileName.isEmpty() || !QFileInfo::exists(m_fileName))
        return;
    const QString message = QStringLiteral("Error： LoadFromFile") + m_fileName;
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(message);
    try {
        Lines.loadFromStream(file);
    } catch (const AppError &) {
        throw AppError(message);
    }
}

void TKivDecorderBase::LoadFromStream(QIODevice &Stream, SjisStringList &Lines)
{
    Lines.clear();
    try {
        Lines.loadFromStream(Stream);
    } catch (const AppError &) {
        throw AppError(QStringLiteral("Error： LoadFromFile") + m_fileName);
    }
}

// Unlike LoadFromFile of this class, a missing file is an error here, reported with the reason the
// system gives.
void TKivDecorderBase::loadFileThroughStream(SjisStringList &Lines)
{
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(openErrorText(m_fileName, file.errorString()));
    LoadFromStream(file, Lines);
}

TKivDecorderBase::StreamData TKivDecorderBase::readWholeStream(QIODevice &Stream) const
{
    // A memory stream is read where it is.
    if (auto *memory = qobject_cast<QBuffer *>(&Stream); memory && !memory->isSequential()) {
        // The view points into the buffer's own array and data.bytes stays null, so the buffer
        // must stay alive and unchanged while the view is in use. Its current position plays no
        // part: all its bytes are taken.
        StreamData data;
        data.view = reinterpret_cast<const uint8_t *>(memory->data().constData());
        data.size = size_t(memory->data().size());
        return data;
    }
    auto fail = [&] {
        throw AppError(
            tr("ファイル %1 を読み込めません (%2)").arg(m_fileName, Stream.errorString()));
    };
    StreamData data;
    size_t capacity = 0;
    // A seekable stream is read from its start wherever it stood. A sequential one is read from
    // where it is, and with capacity 0 its first pass allocates 65536 bytes.
    if (!Stream.isSequential()) {
        if (!Stream.seek(0))
            fail();
        capacity = size_t(std::max<qint64>(Stream.size(), 0));
    }
    data.bytes.reset(new uint8_t[capacity ? capacity : 1]);
    adviseLargeBuffer(data.bytes.get(), capacity);
    for (;;) {
        if (data.size == capacity) {
            // A file of 10 bytes fills its 10-byte buffer and stops here, with no larger buffer.
            // On a sequential device atEnd() may only mean that no data has come yet, so there a
            // read of 0 bytes ends the loop.
            if (capacity && !Stream.isSequential() && Stream.atEnd())
                break;
            // A sequential device, or a file that grew: make room.
            const size_t grown = std::max<size_t>(capacity * 2, 1 << 16);
            std::unique_ptr<uint8_t[]> bigger(new uint8_t[grown]);
            if (data.size)
                std::memcpy(bigger.get(), data.bytes.get(), data.size);
            data.bytes = std::move(bigger);
            capacity = grown;
        }
        const qint64 n = Stream.read(reinterpret_cast<char *>(data.bytes.get() + data.size),
                                     qint64(capacity - data.size));
        if (n < 0)
            fail();
        if (n == 0)
            break;
        data.size += size_t(n);
    }
    // Growth by doubling can leave almost half the buffer unused, so the bytes move to one of
    // their exact size. An empty stream still gets one byte, which keeps the view non-null.
    if (data.size != capacity) {
        std::unique_ptr<uint8_t[]> exact(new uint8_t[data.size ? data.size : 1]);
        if (data.size)
            std::memcpy(exact.get(), data.bytes.get(), data.size);
        data.bytes = std::move(exact);
    }
    data.view = data.bytes.get();
    return data;
}

void TKivDecorderBase::throwReadError(QIODevice &) const
{
    throw AppError(QStringLiteral("Error： LoadFromFile") + m_fileName);
}

// False means there is no file to read, and beginFile then puts an empty buffer in its place; true
// means m_file is open.
bool TKivDecorderBase::openForBlocks()
{
    if (m_fileName.isEmpty() || !QFileInfo::exists(m_fileName))
        return false;
    m_file = std::make_unique<QFile>(m_fileName);
    if (!m_file->open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Error： LoadFromFile") + m_fileName);
    return true;
}

void TKivDecorderBase::beginFile(size_t windowSize)
{
    m_file.reset();
    if (!openForBlocks()) {
        // Nothing to read: an empty text.
        m_file = std::make_unique<QBuffer>();
        m_file->open(QIODevice::ReadOnly);
    }
    // The window keeps a plain pointer to this device, so m_file must stay as it is until the last
    // block is decoded.
    beginStream(*m_file, windowSize);
}

void TKivDecorderBase::openWindow(QIODevice &Stream, size_t windowSize, bool rewind)
{
    StreamWindow &w = m_window;
    w.stream = &Stream;
    w.size = 0;
    w.atEnd = false;
    if (rewind && !Stream.isSequential() && !Stream.seek(0))
        throwReadError(Stream);
    // A capacity of 0 could never grow, since fillWindow doubles it.
    windowSize = std::max<size_t>(windowSize, 1);
    // A buffer that fillWindow enlarged for an earlier text has another capacity and is replaced,
    // so each text starts with the window size asked for.
    if (!w.bytes || w.capacity != windowSize) {
        w.bytes.reset(new uint8_t[windowSize]);
        w.capacity = windowSize;
    }
    fillWindow(0);
}

// Drops the bytes before keep, moves the rest to the front and reads until the window is full or
// the stream ends; true when new bytes came. keep must not exceed w.size. With capacity 8, size 8
// and keep 6, two bytes move to the front and six are read; with keep 0 the capacity becomes 16.
// Callers must lower their positions by keep and fetch the buffer pointer again, as moreText()
// does.
bool TKivDecorderBase::fillWindow(size_t keep)
{
    StreamWindow &w = m_window;
    const size_t kept = w.size - keep;
    if (kept == w.capacity) {
        // A step needs more than the window holds.
        std::unique_ptr<uint8_t[]> bigger(new uint8_t[w.capacity * 2]);
        std::memcpy(bigger.get(), w.bytes.get() + keep, kept);
        w.bytes = std::move(bigger);
        w.capacity *= 2;
    } else if (keep && kept) {
        std::memmove(w.bytes.get(), w.bytes.get() + keep, kept);
    }
    w.size = kept;
    // This comes after the move, so positions shift by keep even when nothing more can be read.
    if (w.atEnd || !w.stream)
        return false;
    while (w.size < w.capacity) {
        const qint64 n = w.stream->read(reinterpret_cast<char *>(w.bytes.get() + w.size),
                                        qint64(w.capacity - w.size));
        if (n < 0)
            throwReadError(*w.stream);
        // A short read is not the end, only a read of 0 bytes is. A stream that fills the window
        // exactly therefore leaves atEnd false until the next fill.
        if (n == 0) {
            w.atEnd = true;
            break;
        }
        w.size += size_t(n);
    }
    return w.size > kept;
}

void TKivDecorderBase::beginStream(QIODevice &Stream, size_t windowSize)
{
    m_blockPos = 0;
    // The plain loader reads from where the stream is.
    openWindow(Stream, windowSize, false);
}

// True means the room is used up and another call goes on from m_blockPos; false means the text is
// over. Bytes may have been written in both cases.
bool TKivDecorderBase::decodeBlock(DisplayWriter &out, size_t room)
{
    char *const begin = out.output();
    for (;;) {
        if (out.ended())
            return false;
        if (m_blockPos == m_window.size) {
            if (!fillWindow(m_window.size))
                return false;
            m_blockPos = 0;
        }
        const size_t used = size_t(out.output() - begin);
        if (used + kMinRoom > room)
            return true;
        // Each input byte is allowed eight output bytes: 8000 left after the slack takes at most
        // 1000. The check above keeps this from wrapping or giving 0 as long as kMinRoom is at
        // least kSlack + 8.
        const size_t take
            = std::min(m_window.size - m_blockPos, (room - used - DisplayWriter::kSlack) / 8);
        out.putBytes(reinterpret_cast<const char *>(m_window.bytes.get() + m_blockPos), take);
        m_blockPos += take;
    }
}

bool TKivDecorderBase::decodeSjisBlock(char *&out, size_t room)
{
    // The bytes as they are.
    for (;;) {
        if (m_blockPos == m_window.size) {
            if (!fillWindow(m_window.size))
                return false;
            m_blockPos = 0;
        }
        // The output is as long as the input here, so take needs no allowance for growth.
        if (room < kMinRoom)
            return true;
        const size_t take = std::min(m_window.size - m_blockPos, room);
        std::memcpy(out, m_window.bytes.get() + m_blockPos, take);
        out += take;
        room -= take;
        m_blockPos += take;
    }
}

// The break is one or two bytes: an empty LineBreak becomes CR, and anything past the second byte
// is dropped.
SjisLineJoiner::SjisLineJoiner(std::string_view LineBreak)
    : m_break{LineBreak.empty() ? '\r' : LineBreak[0], LineBreak.size() > 1 ? LineBreak[1] : '\0'}
    , m_breakLength(uint8_t(std::clamp<size_t>(LineBreak.size(), 1, 2)))
{}

namespace {
// The first CR or LF in [p, end), or end.
const char *findBreak(const char *p, const char *end)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        // Bit i is set when byte i is a break, so the lowest set bit is the first one: CR at 3 and
        // LF at 4 give 0x18, and the result is p + 3. The last bytes, fewer than 16, go to the
        // loop below.
        const int mask
            = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
        if (mask)
            return p + __builtin_ctz(unsigned(mask));
    }
#endif
    while (p < end && *p != '\r' && *p != '\n')
        ++p;
    return p;
}
} // namespace

// Data may be cut anywhere, since m_afterCR and m_pendingBreak carry over between calls. A break
// is held back until text or another break follows, so one at the very end is not written. With LF
// as the break, "a CR LF LF b" becomes "a LF LF b".
void SjisLineJoiner::feed(const char *Data, size_t Size, std::string &Out)
{
    const char *p = Data;
    const char *const end = Data + Size;
    while (p < end) {
        if (m_afterCR) {
            // This LF belongs to the CR before it, even when that CR ended the previous piece.
            m_afterCR = false;
            if (*p == '\n') {
                ++p;
                continue;
            }
        }
        const char *q = findBreak(p, end);
        if (q != p) {
            if (m_pendingBreak) {
                Out.append(m_break, m_breakLength);
                m_pendingBreak = false;
            }
            Out.append(p, size_t(q - p));
        }
        if (q == end)
            break;
        if (m_pendingBreak)
            Out.append(m_break, m_breakLength); // the line before was empty
        m_pendingBreak = true;
        m_afterCR = *q == '\r';
        p = q + 1;
    }
}

// Uses up the stream, so beginFile or beginStream must come before it, and again before the text
// is decoded for real.
size_t TKivDecorderBase::measureDisplay(std::string_view lineBreak)
{
    // The text is decoded and only its size kept, a block that stays in the cache at a time.
    constexpr size_t kRoom = 64 << 10;
    std::vector<char> block(kRoom + DisplayWriter::kSlack);
    char *const out = block.data();
    DisplayWriter writer(lineBreak);
    size_t total = 0;
    for (bool more = true; more;) {
        writer.setOutput(out);
        more = decodeBlock(writer, kRoom);
        // finish() may still write, so it runs before the block's size is added.
        if (!more)
            writer.finish();
        total += size_t(writer.output() - out);
    }
    return total;
}

// ---------------------------------------------------------------------------------------------
// The two converting families

void ConvertingDecoder::LoadFromFile(SjisStringList &Lines)
{
    loadFileThroughStream(Lines);
}

void ConvertingDecoder::LoadFromStream(QIODevice &Stream, SjisStringList &Lines)
{
    StreamData data = readWholeStream(Stream);
    // The decoder reads from data.view without a copy of it here, so data must live until
    // convertText returns.
    SetText(data.view, data.size);
    // Every input byte or unit gives at most two output bytes (a one-byte break gives CR LF).
    OutputBuffer out(2 * (m_textEnd - TextStart) + 16);
    char *end = out.bytes.get();
    try {
        end = convertText(out.bytes.get());
    } catch (...) {
        // A failed conversion leaves the list with a text of length 0, not a partial one.
        Lines.adopt(std::move(out.bytes), 0);
        throw;
    }
    data.bytes.reset();
    releaseText();
    Lines.adopt(std::move(out.bytes), size_t(end - out.bytes.get()));
}

// There is no test for a missing file, so this throws or returns true, and beginFile's empty
// buffer is not used for this family.
bool ConvertingDecoder::openForBlocks()
{
    m_file = std::make_unique<QFile>(FileName());
    if (!m_file->open(QIODevice::ReadOnly))
        throw AppError(openErrorText(FileName(), m_file->errorString()));
    return true;
}

void ConvertingDecoder::throwReadError(QIODevice &Stream) const
{
    throw AppError(tr("ファイル %1 を読み込めません (%2)").arg(FileName(), Stream.errorString()));
}
