// The editor's line list: loading through detection and the decoders, saving as Shift-JIS.
#include "TSynEditStringJPList.h"

#include "AppError.h"
#include "BlockLane.h"
#include "CarefulSave.h"
#include "CodePages.h"
#include "DisplayWriter.h"
#include "FileCodecs_p.h"
#include "KivEncoderJudgment.h"
#include "KivTextDecorder.h"
#include "KivTextFileConverter.h"
#include "MarkedBlocks.h"
#include "SjisStringList.h"
#include "UserPrompts.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("TSynEditStringJPList", text);
}

// Text goes to and comes from the control in blocks of about this size.
constexpr size_t kBlock = 1 << 20;

// Measures Shift-JIS text fed in pieces: its size in UTF-8 (for allocating the control's buffer
// once).
class Utf8Sizer
{
public:
    void feed(const char *data, size_t size)
    {
        if (size == 0)
            return;
        if (m_pendingLead >= 0) {
            const char lead = char(m_pendingLead);
            if (CodePages::isSjisTrailByte(uint8_t(data[0]))) {
                const char pair[2] = {lead, data[0]};
                m_total += CodePages::utf8SizeOfSjis(pair, 2);
                ++data;
                --size;
            } else {
                m_total += CodePages::utf8SizeOfSjis(&lead, 1);
            }
        }
        m_total += CodePages::utf8SizeOfSjis(data, size, &m_pendingLead);
    }
    size_t finish()
    {
        if (m_pendingLead >= 0) {
            const char lead = char(m_pendingLead);
            m_total += CodePages::utf8SizeOfSjis(&lead, 1);
        }
        m_pendingLead = -1;
        return m_total;
    }

private:
    int m_pendingLead = -1;
    size_t m_total = 0;
};

// A stream that can be read again from the start: the stream itself, or its bytes read into
// Memory when it is sequential.
QIODevice *seekable(QIODevice &Stream, std::unique_ptr<QBuffer> &Memory)
{
    if (!Stream.isSequential())
        return &Stream;
    Memory = std::make_unique<QBuffer>();
    Memory->setData(Stream.readAll());
    Memory->open(QIODevice::ReadOnly);
    return Memory.get();
}

// Spare bytes for a loaded text to be edited without growing: about 1.5 %, at least 64 KiB.
size_t roomForEdits(size_t utf8Size)
{
    return std::max<size_t>(64 << 10, utf8Size / 64);
}

// Replaces the store's text with Shift-JIS text fed in pieces: converted in large blocks cut
// where no character is split, appended without undo, into a buffer allocated once.
class DocumentFeed
{
public:
    DocumentFeed(TextStore &store, size_t utf8Size)
        : m_store(store)
    {
        // Room for edits beyond the text: without it the first keystroke makes the control grow
        // (copy) its whole text and style buffers, a quarter of a second at 100 MB.
        m_store.beginQuietLoad(utf8Size + roomForEdits(utf8Size));
    }
    ~DocumentFeed()
    {
        if (!m_finished)
            m_store.endQuietLoad(false); // a failed load leaves no half document behind
    }
    void feed(const char *data, size_t size)
    {
        while (size > 0) {
            if (m_pending.empty() && size >= kBlock) {
                // Straight from the caller's text, without a copy.
                const size_t cut = CodePages::sjisCharacterCut(data, kBlock);
                if (cut > 0) {
                    append(data, cut);
                    data += cut;
                    size -= cut;
                    continue;
                }
            }
            const size_t take
                = std::min(size, std::max<size_t>(kBlock - std::min(kBlock, m_pending.size()), 1));
            m_pending.append(data, take);
            data += take;
            size -= take;
            if (m_pending.size() >= kBlock) {
                const size_t cut = CodePages::sjisCharacterCut(m_pending.data(), m_pending.size());
                append(m_pending.data(), cut);
                m_pending.erase(0, cut);
            }
        }
    }
    // Text already in display form, whole characters.
    void feedDisplay(const char *utf8, size_t size)
    {
        if (size)
            m_store.storeAppend(utf8, size);
    }
    // Room after the text for display text to be written into, then fed from there.
    char *space(size_t size) { return m_store.storeAppendSpace(size); }
    void finish()
    {
        append(m_pending.data(), m_pending.size());
        m_pending.clear();
        m_finished = true;
        m_store.endQuietLoad(true);
    }

private:
    void append(const char *data, size_t size)
    {
        if (size == 0)
            return;
        m_utf8.clear();
        CodePages::sjisToUtf8(data, size, m_utf8);
        m_store.storeAppend(m_utf8.data(), m_utf8.size());
    }

    TextStore &m_store;
    bool m_finished = false;
    std::string m_pending;
    std::string m_utf8;
};

const char *breakBytes(LineBreakKind kind)
{
    switch (kind) {
    case LineBreakKind::LF: return "\n";
    case LineBreakKind::CR: return "\r";
    case LineBreakKind::CRLF: break;
    }
    return "\r\n";
}

// Reads the next block of the device into `buffer`; false at the end.
bool readBlock(QIODevice &stream, std::string &buffer)
{
    return readInto(stream, buffer, 0, kBlock) > 0;
}

qint64 s_stylesLimit = qint64(512) << 20;
std::atomic<bool> s_keepFileEncoding{true};

// The break kind of a text: CR when it has only CR, LF when only LF, else CR LF.
struct BreakScan
{
    bool cr = false, lf = false;
    void feed(const char *data, size_t size)
    {
        cr = cr || std::memchr(data, '\r', size);
        lf = lf || std::memchr(data, '\n', size);
    }
    LineBreakKind kind() const
    {
        return cr && !lf ? LineBreakKind::CR : lf && !cr ? LineBreakKind::LF : LineBreakKind::CRLF;
    }
};

// Display text cut into blocks that end between characters (and not between CR and LF).
template <class F> void forEachBlock(const char *text, size_t length, F &&block)
{
    for (size_t pos = 0; pos < length;) {
        size_t end = std::min(length, pos + kBlock);
        while (end < length && ((uint8_t(text[end]) & 0xC0) == 0x80 || text[end - 1] == '\r'))
            ++end;
        block(text + pos, end - pos, end);
        pos = end;
    }
}

// The text with every line break (CR LF, CR, LF) as `lineBreak`.
void convertBreaks(const char *data, size_t size, std::string_view lineBreak, std::string &out)
{
    for (size_t i = 0; i < size; ++i) {
        const char c = data[i];
        if (c != '\r' && c != '\n') {
            out.push_back(c);
            continue;
        }
        if (c == '\r' && i + 1 < size && data[i + 1] == '\n')
            ++i;
        out.append(lineBreak);
    }
}

} // namespace

TSynEditStringJPList::TSynEditStringJPList(TextStore &Store)
    : m_store(Store)
{
    // A new document kept in its own encoding is UTF-8 without a mark, with LF breaks.
    if (keepFileEncoding()) {
        takeCharset(65001, false);
        SetLineBreak(LineBreakKind::LF);
    }
}

TSynEditStringJPList::~TSynEditStringJPList() = default;

void TSynEditStringJPList::setKeepFileEncoding(bool On)
{
    s_keepFileEncoding.store(On);
}

bool TSynEditStringJPList::keepFileEncoding()
{
    return s_keepFileEncoding.load();
}

bool TSynEditStringJPList::takeCharset(int32_t Id, bool Mark)
{
    std::unique_ptr<FileCodec> codec = FileCodec::create(Id);
    if (!codec)
        return false;
    const TCharSetList rows;
    const TCharSetItem *row = rows.FindById(Id);
    m_decoderName = row ? row->ShortName : UnknownDecoderName();
    m_charsetId = Id;
    m_codec = std::move(codec);
    m_mark = Mark;
    return true;
}

bool TSynEditStringJPList::FinalBreak() const
{
    const qint64 length = m_store.storeLength();
    if (length == 0)
        return false;
    const char last = *m_store.storeRange(length - 1, 1);
    return last == '\r' || last == '\n';
}

qsizetype TSynEditStringJPList::Count() const
{
    if (m_store.storeLength() == 0)
        return 0;
    return m_store.storeLineCount();
}

QByteArray TSynEditStringJPList::Strings(qsizetype Index) const
{
    if (Index < 0 || Index >= Count())
        return QByteArray();
    const qint64 start = m_store.storeLineStart(Index);
    const qint64 end = m_store.storeLineEnd(Index);
    std::string sjis;
    if (end > start)
        CodePages::utf8ToSjis(m_store.storeRange(start, end - start), size_t(end - start), sjis);
    return QByteArray(sjis.data(), qsizetype(sjis.size()));
}

QByteArray TSynEditStringJPList::Text() const
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    SaveToStream(buffer);
    return out;
}

void TSynEditStringJPList::Assign(const SjisStringList &Lines)
{
    const std::string_view lineBreak = breakBytes(m_lineBreak);
    Utf8Sizer sizer;
    Lines.forEachTextPiece(lineBreak,
                           [&sizer](const char *data, size_t size) { sizer.feed(data, size); });
    DocumentFeed feed(m_store, sizer.finish());
    Lines.forEachTextPiece(lineBreak,
                           [&feed](const char *data, size_t size) { feed.feed(data, size); });
    feed.finish();
}

void TSynEditStringJPList::Clear()
{
    DocumentFeed feed(m_store, 0);
    feed.finish();
}

void TSynEditStringJPList::LoadFromFile(const QString &FileName)
{
    // Folders, pipes and devices are no documents: reading them gives nothing or never ends.
    const QFileInfo info(FileName);
    if (info.exists() && !info.isFile())
        throw AppError(tr("%1 は通常のファイルではないため開けません").arg(FileName));
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(tr("ファイル %1 を開けません (%2)").arg(FileName, file.errorString()));
    LoadFromStream(file);
    rememberFileStamp(FileName);
}

void TSynEditStringJPList::rememberFileStamp(const QString &FileName)
{
    const QFileInfo info(FileName);
    m_fileStamp = {info.absoluteFilePath(), info.size(), info.lastModified().toMSecsSinceEpoch()};
}

bool TSynEditStringJPList::FileChangedSince(const QString &FileName) const
{
    if (m_fileStamp.size < 0)
        return false;
    const QFileInfo info(FileName);
    // Another name is another file (saving under a new name); a file since removed is no loss.
    if (info.absoluteFilePath() != m_fileStamp.name || !info.exists())
        return false;
    return info.size() != m_fileStamp.size
           || info.lastModified().toMSecsSinceEpoch() != m_fileStamp.modified;
}

void TSynEditStringJPList::LoadFromStream(QIODevice &Stream)
{
    beginLoad();
    m_decoderName = QStringLiteral("SJIS");
    int32_t id = 932;
    if (m_autoDecode) {
        int16_t lineBreak = 2, confidence = 0;
        id = TKivEncoderJudgment::Judge(Stream, lineBreak, confidence);
    }
    if (keepFileEncoding() && id != 932) {
        LoadKept(id, Stream);
        return;
    }
    // Shift-JIS text: its bytes are what a Shift-JIS save writes.
    m_codec.reset();
    m_mark = false;
    m_escapesFrom = 932;
    m_textFits = id == 932;
    m_convertBreaks = false;
    if (id == 932) {
        LoadSjis(Stream);
        if (keepFileEncoding())
            takeCharset(932, false);
    } else {
        TKivTextFileConverter converter;
        const auto decoder = converter.convertObj()->createDecoder(id, QString());
        if (decoder) {
            // Both passes need the stream from the start.
            std::unique_ptr<QBuffer> memory;
            LoadDecoded(*decoder, seekable(Stream, memory));
        }
        if (const TCharSetItem *row = converter.CurrentCharSet()) {
            m_decoderName = row->ShortName;
        } else {
            // No row for this id on this system: nothing can read it.
            showMessage(TKivTextConvertObj::notSupportedMessage());
            m_decoderName = UnknownDecoderName();
        }
        if (!decoder)
            leaveUndecoded();
    }
    m_charsetId = id;
}

void TSynEditStringJPList::beginLoad()
{
    // A document left read-only because nothing could read its file becomes editable again
    // when a load reads it.
    if (m_undecoded) {
        m_undecoded = false;
        m_store.setStoreReadOnly(false);
    }
}

void TSynEditStringJPList::leaveUndecoded()
{
    // An empty document must not be saved over a file that simply could not be read: it stays
    // read-only until the user turns that off on purpose.
    Clear();
    m_undecoded = true;
    m_store.setStoreReadOnly(true);
}

void TSynEditStringJPList::LoadKept(int32_t Id, QIODevice &Stream)
{
    const TCharSetList rows;
    const TCharSetItem *row = rows.FindById(Id);
    std::unique_ptr<FileCodec> codec = row ? FileCodec::create(Id) : nullptr;
    m_charsetId = Id;
    m_convertBreaks = false;
    if (!codec) {
        // Nothing on this system reads it.
        showMessage(TKivTextConvertObj::notSupportedMessage());
        m_decoderName = row ? row->ShortName : UnknownDecoderName();
        m_codec.reset();
        leaveUndecoded();
        return;
    }
    std::unique_ptr<QBuffer> memory;
    QIODevice *source = seekable(Stream, memory);
    if (!source->seek(0))
        throw AppError(readErrorText(*source));
    const qint64 fileSize = qMax<qint64>(source->size(), 1);
    // UTF-8 shows as its own bytes: its size is the file's. Other text is decoded once to be
    // measured, so that the store's buffer is allocated once.
    const auto *unicode = dynamic_cast<UnicodeCodec *>(codec.get());
    const bool measure = !unicode || !unicode->isUtf8();
    const qint64 total = measure ? 2 * fileSize : fileSize;
    qint64 done = 0;
    auto report = [&](size_t n) {
        done += qint64(n);
        if (m_progress)
            m_progress(qMin(done, total - 1), total);
    };
    bool hasMark = false;
    // Runs the codec over the whole stream, handing each block of display text to `take`.
    auto decodeAll = [&](auto &&take) {
        if (!source->seek(0))
            throw AppError(readErrorText(*source));
        codec->reset();
        MarkedBlocks blocks(*codec);
        std::string block, out;
        for (;;) {
            const bool more = readBlock(*source, block);
            report(block.size());
            out.clear();
            if (!blocks.decode(block, more, out))
                continue;
            hasMark = blocks.hasMark();
            take(out);
            if (!more)
                break;
        }
    };
    // UTF-8 read straight into the room after the document's text: what decoding leaves
    // unchanged (nearly always all of it) is appended from there, the rest decoded as usual.
    auto readUtf8InPlace = [&](DocumentFeed &feed, BreakScan &breaks) {
        if (!source->seek(0))
            throw AppError(readErrorText(*source));
        MarkedBlocks marks(*codec);
        std::string carry, out;
        for (;;) {
            char *room = feed.space(kBlock + carry.size());
            std::memcpy(room, carry.data(), carry.size());
            const qint64 n = source->read(room + carry.size(), qint64(kBlock));
            if (n < 0)
                throw AppError(readErrorText(*source));
            report(size_t(n));
            const bool more = n > 0;
            const size_t size = carry.size() + size_t(n);
            carry.clear();
            const size_t start = marks.skipMark(std::string_view(room, size), more);
            if (start == std::string_view::npos) {
                carry.assign(room, size);
                continue;
            }
            hasMark = marks.hasMark();
            // The control takes text in place only from the room's start: the text after a
            // mark moves there.
            if (start > 0)
                std::memmove(room, room + start, size - start);
            const auto *bytes = reinterpret_cast<const uint8_t *>(room);
            const size_t count = size - start;
            const size_t same = unicode->unchangedUtf8(bytes, count);
            // The bytes past `same` stay where they are until the next change.
            out.clear();
            const size_t used = codec->decode(bytes + same, count - same, !more, out);
            carry.assign(room + same + used, count - same - used);
            breaks.feed(room, same);
            feed.feedDisplay(room, same);
            breaks.feed(out.data(), out.size());
            feed.feedDisplay(out.data(), out.size());
            if (!more)
                break;
        }
    };
    size_t displaySize = size_t(fileSize);
    if (measure) {
        displaySize = 0;
        decodeAll([&](const std::string &text) { displaySize += text.size(); });
    }
    fitDocumentTo(displaySize);
    BreakScan breaks;
    try {
        DocumentFeed feed(m_store, displaySize);
        if (measure) {
            decodeAll([&](const std::string &text) {
                breaks.feed(text.data(), text.size());
                feed.feedDisplay(text.data(), text.size());
            });
        } else {
            codec->reset();
            readUtf8InPlace(feed, breaks);
        }
        feed.finish();
    } catch (...) {
        leaveUndecoded();
        throw;
    }
    m_decoderName = row->ShortName;
    m_codec = std::move(codec);
    m_mark = hasMark;
    m_escapesFrom = Id;
    m_textFits = true;
    SetLineBreak(breaks.kind());
    if (m_progress)
        m_progress(total, total);
}

bool TSynEditStringJPList::SetSaveFormat(int32_t Id, LineBreakKind Kind, bool EveryBreak)
{
    m_formerFormat = {true, m_charsetId, m_mark, m_lineBreak, m_convertBreaks, m_textFits};
    if (Id != m_charsetId || !m_codec) {
        if (!takeCharset(Id, FileCodec::rowHasMark(Id)))
            return false;
        m_textFits = false;
    }
    if (Kind != m_lineBreak || (EveryBreak && hasOtherBreaks(Kind))) {
        m_convertBreaks = true;
        SetLineBreak(Kind);
    }
    return true;
}

bool TSynEditStringJPList::hasOtherBreaks(LineBreakKind Kind) const
{
    const size_t length = size_t(m_store.storeLength());
    const char *text = length ? m_store.storeRange(0, qint64(length)) : "";
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n')
            continue;
        const bool pair = c == '\r' && i + 1 < length && text[i + 1] == '\n';
        const LineBreakKind here = pair        ? LineBreakKind::CRLF
                                   : c == '\r' ? LineBreakKind::CR
                                               : LineBreakKind::LF;
        if (here != Kind)
            return true;
        i += pair;
    }
    return false;
}

void TSynEditStringJPList::RevertSaveFormat()
{
    if (!m_formerFormat.valid)
        return;
    m_formerFormat.valid = false;
    if (m_formerFormat.id != m_charsetId && !takeCharset(m_formerFormat.id, m_formerFormat.mark)) {
        m_codec.reset();
        m_charsetId = m_formerFormat.id;
    }
    m_mark = m_formerFormat.mark;
    m_convertBreaks = m_formerFormat.convertBreaks;
    m_textFits = m_formerFormat.textFits;
    SetLineBreak(m_formerFormat.lineBreak);
}

std::optional<TSynEditStringJPList::Unsavable> TSynEditStringJPList::FirstUnsavable() const
{
    if (m_textFits || !keepFileEncoding())
        return std::nullopt;
    std::unique_ptr<FileCodec> own;
    const FileCodec *codec = m_codec.get();
    if (!codec)
        codec = (own = FileCodec::create(m_charsetId ? m_charsetId : 932)).get();
    if (!codec)
        return std::nullopt;
    const bool rawEscapes = FileCodec::sameBytes(m_escapesFrom, m_charsetId);
    const bool holdsAll = dynamic_cast<const UnicodeCodec *>(codec) != nullptr;
    const size_t length = size_t(m_store.storeLength());
    const char *text = m_store.storeRange(0, qint64(length));
    const char *const end = text + length;
    for (const char *p = text; p < end;) {
        if (holdsAll) {
            // Only escapes can be unsavable: they all start with EF.
            const void *hit = std::memchr(p, 0xEF, size_t(end - p));
            if (!hit)
                break;
            p = static_cast<const char *>(hit);
        }
        char32_t c;
        const size_t n = FileCodec::readUtf8(p, end, c);
        const bool escape = CodePages::isEscapeChar(c);
        if (escape ? !rawEscapes : !codec->canHold(c)) {
            Unsavable u;
            u.isByte = escape;
            u.character = escape ? c - CodePages::kEscapeBase : c;
            u.line = 1;
            for (const char *q = text; q < p; ++q)
                if (*q == '\n' || (*q == '\r' && !(q + 1 < p && q[1] == '\n')))
                    ++u.line;
            return u;
        }
        p += n;
    }
    return std::nullopt;
}

QString TSynEditStringJPList::FilterIncoming(QStringView Text) const
{
    if (!keepFileEncoding() || !m_codec)
        return CodePages::filterForSjis(Text);
    if (dynamic_cast<const UnicodeCodec *>(m_codec.get()))
        return Text.toString();
    QString out;
    out.reserve(Text.size());
    for (const char32_t c : Text.toUcs4()) {
        if (CodePages::isEscapeChar(c) || m_codec->canHold(c)) {
            const char32_t one[1] = {c};
            out += QString::fromUcs4(one, 1);
        } else {
            out += QLatin1Char('?');
        }
    }
    return out;
}

void TSynEditStringJPList::writeKept(QIODevice &Stream, size_t *Unsavable) const
{
    FileCodec &codec = *m_codec;
    codec.reset();
    const bool rawEscapes = FileCodec::sameBytes(m_escapesFrom, m_charsetId);
    const std::string_view lineBreak = breakBytes(m_lineBreak);
    auto write = [&Stream](const std::string &data) {
        if (!data.empty() && Stream.write(data.data(), qint64(data.size())) != qint64(data.size()))
            throw AppError(tr("書き込めません (%1)").arg(Stream.errorString()));
    };
    std::string out;
    if (m_mark)
        write(std::string(codec.mark()));
    const size_t length = size_t(m_store.storeLength());
    const char *text = length ? m_store.storeRange(0, qint64(length)) : "";
    size_t unsavable = 0;
    std::string converted;
    forEachBlock(text, length, [&](const char *data, size_t size, size_t end) {
        if (m_convertBreaks) {
            converted.clear();
            convertBreaks(data, size, lineBreak, converted);
            data = converted.data();
            size = converted.size();
        }
        out.clear();
        unsavable += codec.encode(data, size, rawEscapes, out);
        write(out);
        if (m_progress)
            m_progress(qint64(end), qint64(length));
    });
    out.clear();
    codec.finishEncoding(out);
    write(out);
    if (Unsavable)
        *Unsavable = unsavable;
}

void TSynEditStringJPList::LoadDecoded(TKivDecorderBase &Decoder, QIODevice *Stream)
{
    // Decoded a block at a time straight into display form, twice: once to measure the text (so
    // that the control's buffer is allocated once), once into the control. Neither the file nor
    // its decoded lines are held whole. The second time the blocks are decoded on a second
    // thread while the control takes in the ones before.
    const std::string_view lineBreak = breakBytes(m_lineBreak);
    const qint64 start = Stream ? Stream->pos() : 0;
    DisplayWriter writer(lineBreak);
    auto begin = [&] {
        if (!Stream)
            Decoder.beginFile();
        else if (!Stream->seek(start))
            throw AppError(readErrorText(*Stream));
        else
            Decoder.beginStream(*Stream);
        writer.reset(lineBreak);
    };
    auto decodeBlock = [&](char *out, size_t &size) {
        writer.setOutput(out);
        const bool more = Decoder.decodeBlock(writer, kBlock);
        if (!more)
            writer.finish();
        size = size_t(writer.output() - out);
        return more;
    };

    if (m_progress)
        m_progress(0, 1);
    begin();
    const size_t total = Decoder.measureDisplay(lineBreak);

    begin();
    fitDocumentTo(total);
    const qint64 whole = qMax<qint64>(qint64(total), 1);
    try {
        DocumentFeed feed(m_store, total);
        BlockLane lane(kBlock + DisplayWriter::kSlack, 0, 1, SIZE_MAX, 3,
                       [&](size_t, char *out, size_t &size) { return decodeBlock(out, size); });
        const char *data = nullptr;
        size_t size = 0;
        qint64 done = 0;
        while (lane.Take(data, size)) {
            feed.feedDisplay(data, size);
            done += qint64(size);
            if (m_progress)
                m_progress(qMin(done, whole - 1), whole);
        }
        feed.finish();
    } catch (...) {
        // Failed or cancelled part-way: the old text is gone, and the empty document must not
        // be saved over the file.
        leaveUndecoded();
        throw;
    }
    if (m_progress)
        m_progress(whole, whole);
}

void TSynEditStringJPList::LoadSjis(QIODevice &Stream)
{
    // The bytes as they are, breaks included, so that saving gives the file back unchanged. The
    // break for new lines is taken over the whole file: CR when it has only CR, LF when only LF,
    // else CR LF.
    std::unique_ptr<QBuffer> memory;
    QIODevice *source = seekable(Stream, memory);
    std::string block;
    Utf8Sizer sizer;
    bool hasCR = false, hasLF = false;
    source->seek(0);
    // Both passes read the whole file: the progress counts each.
    const qint64 total = 2 * qMax<qint64>(source->size(), 1);
    qint64 done = 0;
    auto report = [&](size_t n) {
        done += qint64(n);
        if (m_progress)
            m_progress(qMin(done, total - 1), total);
    };
    while (readBlock(*source, block)) {
        report(block.size());
        sizer.feed(block.data(), block.size());
        hasCR = hasCR || std::memchr(block.data(), '\r', block.size());
        hasLF = hasLF || std::memchr(block.data(), '\n', block.size());
    }
    const size_t utf8Size = sizer.finish();
    const LineBreakKind kind = hasCR && !hasLF   ? LineBreakKind::CR
                               : hasLF && !hasCR ? LineBreakKind::LF
                                                 : LineBreakKind::CRLF;
    source->seek(0);
    done = total / 2;
    fitDocumentTo(utf8Size);
    try {
        DocumentFeed feed(m_store, utf8Size);
        while (readBlock(*source, block)) {
            report(block.size());
            feed.feed(block.data(), block.size());
        }
        feed.finish();
    } catch (...) {
        leaveUndecoded(); // as for a decoded load
        throw;
    }
    SetLineBreak(kind);
    if (m_progress)
        m_progress(total, total);
}

void TSynEditStringJPList::SaveToStream(QIODevice &Stream) const
{
    // Kept in another form than Shift-JIS as it is held: through the codec.
    if (keepFileEncoding() && m_codec
        && (m_convertBreaks || m_mark || !dynamic_cast<SjisCodec *>(m_codec.get()))) {
        writeKept(Stream, nullptr);
        return;
    }
    const size_t length = size_t(m_store.storeLength());
    if (length == 0)
        return;
    // The store's own bytes in one piece, valid until the next change.
    const char *text = m_store.storeRange(0, qint64(length));
    // Blocks never end inside a UTF-8 sequence.
    std::vector<size_t> ends;
    for (size_t pos = 0; pos < length;) {
        size_t end = std::min(length, pos + kBlock);
        while (end < length && (uint8_t(text[end]) & 0xC0) == 0x80)
            ++end;
        ends.push_back(end);
        pos = end;
    }
    auto convert = [&](size_t index, char *out) {
        const size_t from = index ? ends[index - 1] : 0;
        return CodePages::utf8ToSjis(text + from, ends[index] - from, out);
    };
    auto write = [&Stream](const char *data, size_t size) {
        if (Stream.write(data, qint64(size)) != qint64(size))
            throw AppError(tr("書き込めません (%1)").arg(Stream.errorString()));
    };
    // Every other block is converted on a second thread.
    constexpr size_t kRoom = kBlock + 8;
    std::unique_ptr<BlockLane> lane;
    if (ends.size() > 1 && BlockLane::Available())
        lane = std::make_unique<BlockLane>(kRoom, 1, 2, ends.size() - 1, 2,
                                           [&convert](size_t index, char *out, size_t &size) {
                                               size = convert(index, out);
                                               return true;
                                           });
    std::unique_ptr<char[]> sjis(new char[kRoom]);
    for (size_t i = 0; i < ends.size(); ++i) {
        const char *data = sjis.get();
        size_t size = 0;
        if (lane && i % 2) {
            if (!lane->Take(data, size))
                break; // cannot happen: the lane makes every odd block
        } else {
            size = convert(i, sjis.get());
        }
        write(data, size);
        if (m_progress)
            m_progress(qint64(ends[i]), qint64(length));
    }
}

bool TSynEditStringJPList::SaveToFile(const QString &FileName)
{
    if (keepFileEncoding() && !m_codec && !takeCharset(m_charsetId ? m_charsetId : 932, m_mark))
        takeCharset(932, false); // a charset the document was read in that cannot be written
    CarefulSave file(FileName);
    size_t unsavable = 0;
    const bool kept = keepFileEncoding() && m_codec;
    try {
        if (kept)
            writeKept(file.device(), &unsavable);
        else
            SaveToStream(file.device());
    } catch (const AppError &) {
        file.checkWrites(); // the system's reason for a failed write
        throw;
    }
    file.commit();
    const bool changed = kept && (unsavable > 0 || m_convertBreaks);
    if (changed) {
        // Read back what was written, so that the document holds the file's text.
        QFile written(FileName);
        if (!written.open(QIODevice::ReadOnly))
            throw AppError(
                tr("ファイル %1 を開けません (%2)").arg(FileName, written.errorString()));
        const int32_t id = m_charsetId;
        if (id == 932)
            LoadSjis(written);
        else
            LoadKept(id, written);
    }
    m_textFits = true;
    m_escapesFrom = m_charsetId;
    m_convertBreaks = false;
    rememberFileStamp(FileName);
    return changed;
}

void TSynEditStringJPList::ReloadWithCharset(int32_t Id, const QString &FileName)
{
    if (Id == m_charsetId)
        return;
    beginLoad();
    if (keepFileEncoding()) {
        // The file as it is, in the chosen charset: its bytes for Shift-JIS.
        QFile file(FileName);
        if (!file.open(QIODevice::ReadOnly)) {
            if (Id != 932 || file.exists())
                throw AppError(
                    tr("ファイル %1 を開けません (%2)").arg(FileName, file.errorString()));
            // A Shift-JIS file gone makes the document empty, as its plain loader does.
            Clear();
            takeCharset(932, false);
            return;
        }
        if (Id == 932) {
            m_mark = false;
            m_escapesFrom = 932;
            m_textFits = true;
            m_convertBreaks = false;
            LoadSjis(file);
            takeCharset(932, false);
        } else {
            LoadKept(Id, file);
        }
        rememberFileStamp(FileName);
        return;
    }
    m_codec.reset();
    m_mark = false;
    m_escapesFrom = 932;
    m_textFits = false;
    m_convertBreaks = false;
    TKivTextFileConverter converter;
    const auto decoder = converter.convertObj()->createDecoder(Id, FileName);
    if (decoder)
        LoadDecoded(*decoder, nullptr);
    QString name;
    if (const TCharSetItem *row = converter.CurrentCharSet()) {
        name = row->ShortName;
    } else {
        showMessage(TKivTextConvertObj::notSupportedMessage());
        name = UnknownDecoderName();
    }
    if (!decoder)
        leaveUndecoded();
    m_decoderName = name;
    m_charsetId = Id;
    rememberFileStamp(FileName);
}

void TSynEditStringJPList::UseDocumentWithoutStyles()
{
    m_store.renewStore(false, true);
    SetLineBreak(m_lineBreak);
    m_neverStyled = true;
}

qint64 TSynEditStringJPList::stylesLimit()
{
    return s_stylesLimit;
}

void TSynEditStringJPList::setStylesLimit(qint64 Bytes)
{
    s_stylesLimit = Bytes;
}

void TSynEditStringJPList::fitDocumentTo(size_t Utf8Size)
{
    // A text nothing highlights yet needs no style bytes (half its memory): the store makes them
    // when a highlighter is set. One too large to be highlighted never gets them.
    const bool large = m_neverStyled || qint64(Utf8Size) >= s_stylesLimit;
    const bool withStyles = !large && m_store.storeHighlighted();
    if (withStyles == m_store.storeKeepsStyles() && large == m_store.storeIsLarge())
        return;
    m_store.renewStore(withStyles, large);
    SetLineBreak(m_lineBreak);
}

QString TSynEditStringJPList::GetDecoderName()
{
    if (m_decoderName.isEmpty())
        m_decoderName = QStringLiteral("SJIS");
    return m_decoderName;
}

void TSynEditStringJPList::SetLineBreak(LineBreakKind Kind)
{
    m_lineBreak = Kind;
    m_store.setStoreLineBreak(Kind);
}

void TSynEditStringJPList::RestoreText(const QByteArray &Utf8, int32_t CharsetId,
                                       const QString &DecoderName, LineBreakKind Kind)
{
    beginLoad();
    const size_t size = size_t(Utf8.size());
    fitDocumentTo(size);
    DocumentFeed feed(m_store, size);
    feed.feedDisplay(Utf8.constData(), size);
    feed.finish();
    SetLineBreak(Kind);
    m_charsetId = CharsetId;
    m_decoderName = DecoderName;
}
