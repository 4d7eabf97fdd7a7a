// A kept document's load and save, streamed: the file is decoded a block at a time as the line
// list reads it (on a second thread), and each block of display text is encoded as its save
// writes it. Decoding does not hang on where the blocks are cut (the tests hold the codecs to
// that), so the blocks need not be the line list's own.
#include "KeptStream.h"

#include "AppError.h"
#include "BlockLane.h"
#include "CodePages.h"
#include "FileCodec.h"
#include "KivCharSetList.h"
#include "MarkedBlocks.h"

#include <QIODevice>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace {

void rewind(QIODevice &stream)
{
    if (!stream.seek(0))
        throw AppError(readErrorText(stream));
}

// The text of a file as a kept load decodes it, a block of display text at a time: the mark
// (when the file starts with the codec's) set aside, a sequence cut off at the end of a block
// left for the next, and the last call told that the text ends.
class BlockReader
{
public:
    BlockReader(FileCodec &codec, QIODevice &stream, size_t blockSize)
        : m_blocks(codec)
        , m_stream(stream)
        , m_blockSize(blockSize)
    {
        rewind(stream);
        codec.reset();
    }

    // Appends the next block of display text to Text; false when it was the last.
    bool next(std::string &text)
    {
        for (;;) {
            const bool more = readInto(m_stream, m_block, 0, m_blockSize) > 0;
            if (m_blocks.decode(m_block, more, text))
                return more;
        }
    }

    // Whether the file starts with the mark (known once next has been called).
    bool hasMark() const { return m_blocks.hasMark(); }

private:
    MarkedBlocks m_blocks;
    QIODevice &m_stream;
    const size_t m_blockSize;
    std::string m_block;
};

void readThrough(FileCodec &codec, QIODevice &stream, size_t blockSize)
{
    BlockReader reader(codec, stream, blockSize);
    std::string text;
    for (bool more = true; more;) {
        text.clear();
        more = reader.next(text);
    }
}

// Shift-JIS as a document holds it: the display text of its bytes (escape characters where they
// are no character), a block at a time cut between characters.
class SjisReader
{
public:
    SjisReader(QIODevice &stream, size_t blockSize)
        : m_stream(stream)
        , m_blockSize(blockSize)
    {
        rewind(stream);
    }
    bool next(std::string &text)
    {
        const size_t carried = m_bytes.size();
        if (readInto(m_stream, m_bytes, carried, m_blockSize) == 0) {
            CodePages::sjisToUtf8(m_bytes.data(), m_bytes.size(), text);
            return false;
        }
        const size_t cut = CodePages::sjisCharacterCut(m_bytes.data(), m_bytes.size());
        CodePages::sjisToUtf8(m_bytes.data(), cut, text);
        m_bytes.erase(0, cut);
        return true;
    }

private:
    QIODevice &m_stream;
    const size_t m_blockSize;
    std::string m_bytes; // what is read, less what was cut off before
};

// Blocks of display text read on a second thread while the caller encodes the ones before (or
// read by take itself without a second processor), handed over in order.
class ReadAhead
{
public:
    // Appends the next block's text, and may set what reading it taught; false when it was the
    // last. Runs on the second thread.
    struct Slot
    {
        std::string text;
        std::unique_ptr<FileCodec> learnt;
        bool more = false;
    };
    using Next = std::function<bool(Slot &)>;
    explicit ReadAhead(Next next)
        : m_next(std::move(next))
    {
        if (BlockLane::Available())
            m_thread = std::thread([this] { run(); });
    }
    ~ReadAhead()
    {
        if (!m_thread.joinable())
            return;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    ReadAhead(const ReadAhead &) = delete;
    ReadAhead &operator=(const ReadAhead &) = delete;

    // The next block, valid until the next call; its More is false for the last. An error
    // raised while reading it is raised here.
    const Slot &take()
    {
        if (!m_thread.joinable()) {
            m_slots[0].text.clear();
            m_slots[0].more = m_next(m_slots[0]);
            return m_slots[0];
        }
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_made > m_taken || m_error; });
        if (m_made == m_taken)
            std::rethrow_exception(m_error);
        const Slot &slot = m_slots[m_taken++ % kSlots];
        lock.unlock();
        m_changed.notify_all();
        return slot;
    }

private:
    void run()
    {
        for (size_t n = 0;; ++n) {
            Slot *slot;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                // Room: the slots not holding blocks read but not yet taken, nor the last taken.
                m_changed.wait(lock, [&] { return m_stop || n + 1 < m_taken + kSlots; });
                if (m_stop)
                    return;
                slot = &m_slots[n % kSlots];
            }
            slot->text.clear();
            std::exception_ptr error;
            try {
                slot->more = m_next(*slot);
            } catch (...) {
                error = std::current_exception();
            }
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (error)
                    m_error = error;
                else
                    ++m_made;
            }
            m_changed.notify_all();
            if (error || !slot->more)
                return;
        }
    }

    static constexpr size_t kSlots = 4;
    Next m_next;
    Slot m_slots[kSlots];
    std::mutex m_mutex;
    std::condition_variable m_changed;
    size_t m_made = 0, m_taken = 0;
    bool m_stop = false;
    std::exception_ptr m_error;
    std::thread m_thread;
};

} // namespace

bool KeptStream::available(int32_t Id)
{
    if (Id == 932)
        return true;
    const TCharSetList rows;
    return rows.FindById(Id) && FileCodec::create(Id);
}

void KeptStream::write(int32_t Id, QIODevice &Stream, const Sink &Out, size_t BlockSize)
{
    std::string bytes;
    auto put = [&] {
        if (!bytes.empty())
            Out(bytes.data(), bytes.size());
    };
    if (Id == 932) {
        // Saved back from its display text, as the document's own bytes.
        SjisReader sjis(Stream, BlockSize);
        ReadAhead blocks([&sjis](ReadAhead::Slot &slot) { return sjis.next(slot.text); });
        for (bool more = true; more;) {
            const ReadAhead::Slot &block = blocks.take();
            more = block.more;
            bytes.clear();
            CodePages::utf8ToSjis(block.text.data(), block.text.size(), bytes);
            put();
        }
        return;
    }
    if (!available(Id))
        return;
    // Reading and writing go on at once, each with a codec of its own.
    const std::unique_ptr<FileCodec> codec = FileCodec::create(Id);
    std::unique_ptr<FileCodec> reading = codec->clone();
    const bool learns = reading != nullptr;
    const bool oneReading = learns && codec->learnsInOneReading();
    if (!learns) {
        reading = FileCodec::create(Id);
    } else if (!oneReading) {
        // A codec that learns how the file writes its shifts: a load reads the file twice, the
        // second time with what the first taught it, and the save writes with what both did.
        readThrough(*codec, Stream, BlockSize);
        reading = codec->clone();
        readThrough(*codec, Stream, BlockSize);
    }
    // Otherwise it is read once: each block comes with what reading it taught, which writing
    // it follows.
    FileCodec &writing = *codec;
    writing.reset();
    BlockReader reader(*reading, Stream, BlockSize);
    ReadAhead blocks([&](ReadAhead::Slot &slot) {
        const bool more = reader.next(slot.text);
        if (oneReading)
            slot.learnt = reading->clone();
        return more;
    });
    bool first = true;
    for (bool more = true; more;) {
        const ReadAhead::Slot &block = blocks.take();
        more = block.more;
        if (block.learnt)
            writing.learnFrom(*block.learnt);
        const std::string &text = block.text;
        bytes.clear();
        if (first && reader.hasMark())
            bytes.assign(writing.mark());
        first = false;
        // The text was read in this charset: its escape characters are its own bytes.
        writing.encode(text.data(), text.size(), true, bytes);
        if (!more)
            writing.finishEncoding(bytes);
        put();
    }
}
