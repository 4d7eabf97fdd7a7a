// The editor's line list: loading through detection and the decoders, saving as Shift-JIS.
#include "TSynEditStringJPList.h"

#include "BlockLane.h"
#include "CarefulSave.h"
#include "CodePages.h"
#include "DisplayWriter.h"
#include "KivEncoderJudgment.h"
#include "KivError.h"
#include "KivTextDecorder.h"
#include "KivTextFileConverter.h"
#include "SjisStringList.h"
#include "TSynEdit.h"
#include "UserPrompts.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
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

// Replaces the control's text with Shift-JIS text fed in pieces: converted in large blocks cut
// where no character is split, appended without undo, into a buffer allocated once.
class DocumentFeed
{
public:
    DocumentFeed(TSynEdit *editor, size_t utf8Size)
        : m_editor(editor)
        , m_sci(editor)
    {
        m_readOnly = m_sci.readOnly();
        m_undoCollection = m_sci.undoCollection();
        // No change notices while loading: the widget would convert every block to a QString
        // and count characters from the start of the document for each.
        m_eventMask = m_sci.modEventMask();
        m_sci.setModEventMask(0);
        m_sci.setReadOnly(false);
        m_sci.setUndoCollection(false);
        m_sci.clearAll();
        // Room for edits beyond the text: without it the first keystroke makes the control grow
        // (copy) its whole text and style buffers, a quarter of a second at 100 MB.
        m_sci.allocate(utf8Size + roomForEdits(utf8Size));
    }
    ~DocumentFeed()
    {
        if (!m_finished) {
            // A failed load leaves no half document behind.
            m_sci.clearAll();
            restore();
        }
    }
    void feed(const char *data, size_t size)
    {
        while (size > 0) {
            if (m_pending.empty() && size >= kBlock) {
                // Straight from the caller's text, without a copy.
                const size_t cut = safeCut(data, kBlock);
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
                const size_t cut = safeCut(m_pending.data(), m_pending.size());
                append(m_pending.data(), cut);
                m_pending.erase(0, cut);
            }
        }
    }
    // Text already in display form, whole characters.
    void feedDisplay(const char *utf8, size_t size)
    {
        if (size)
            m_sci.appendText(size, utf8);
    }
    void finish()
    {
        append(m_pending.data(), m_pending.size());
        m_pending.clear();
        restore();
        // Caret and view to the start without laying out the text (a long first line is slow
        // to measure).
        m_sci.setEmptySelection(0);
        m_sci.setFirstVisibleLine(0);
        m_sci.setXOffset(0);
        m_finished = true;
    }

private:
    // Where text that more text follows can be cut without splitting a character.
    static size_t safeCut(const char *data, size_t n)
    {
        const auto *p = reinterpret_cast<const uint8_t *>(data);
        // A byte below 40 is never part of a pair, so a character always starts after it.
        const size_t stop = n > 4096 ? n - 4096 : 0;
        for (size_t i = n; i > stop; --i)
            if (p[i - 1] < 0x40)
                return i;
        // Otherwise walk the characters from the start (always a character boundary).
        size_t i = 0;
        while (i < n) {
            if (p[i] >= 0x80 && CodePages::isSjisLeadByte(p[i])) {
                if (i + 1 == n)
                    return i; // the lead byte may pair with what follows
                i += CodePages::isSjisTrailByte(p[i + 1]) ? 2 : 1;
            } else {
                ++i;
            }
        }
        return n;
    }
    void append(const char *data, size_t size)
    {
        if (size == 0)
            return;
        m_utf8.clear();
        CodePages::sjisToUtf8(data, size, m_utf8);
        m_sci.appendText(m_utf8.size(), m_utf8.data());
    }
    void restore()
    {
        m_sci.emptyUndoBuffer();
        m_sci.setUndoCollection(m_undoCollection);
        m_sci.setReadOnly(m_readOnly);
        m_editor->SetModified(false);
        m_sci.setModEventMask(m_eventMask);
        emit m_editor->textChanged();
    }

    TSynEdit *m_editor;
    ScintillaCall m_sci;
    bool m_readOnly = false;
    bool m_undoCollection = true;
    long m_eventMask = 0;
    bool m_finished = false;
    std::string m_pending;
    std::string m_utf8;
};

const char *breakBytes(TLineBreak kind)
{
    switch (kind) {
    case TLineBreak::LF: return "\n";
    case TLineBreak::CR: return "\r";
    case TLineBreak::CRLF: break;
    }
    return "\r\n";
}

QsciScintilla::EolMode eolModeOf(TLineBreak kind)
{
    switch (kind) {
    case TLineBreak::LF: return QsciScintilla::EolUnix;
    case TLineBreak::CR: return QsciScintilla::EolMac;
    case TLineBreak::CRLF: break;
    }
    return QsciScintilla::EolWindows;
}

QString readErrorText(QIODevice &stream)
{
    QString name;
    if (auto *file = qobject_cast<QFile *>(&stream))
        name = file->fileName();
    return tr("ファイル %1 を読み込めません (%2)").arg(name, stream.errorString());
}

// Reads the next block of the device into `buffer`; false at the end.
bool readBlock(QIODevice &stream, std::string &buffer)
{
    buffer.resize(kBlock);
    const qint64 n = stream.read(buffer.data(), qint64(buffer.size()));
    if (n < 0)
        throw EKivError(readErrorText(stream));
    buffer.resize(size_t(n));
    return n > 0;
}

qint64 s_stylesLimit = qint64(512) << 20;
// Texts from this size on get the document's large line index: with the usual one, positions
// past 2 GiB wrap around and the lines there show as junk. Half the way leaves room for edits.
qint64 s_largeTextLimit = qint64(1) << 30;

// Gives the control a new, empty document with these options, keeping its code page and whether
// the document was read-only.
void replaceDocument(const ScintillaCall &sci, int options)
{
    const long codePage = sci.codePage();
    const bool readOnly = sci.readOnly();
    const long doc = sci.createDocument(0, options);
    // The control takes its own reference to the new document and drops the old one.
    sci.setDocPointer(doc);
    sci.releaseDocument(doc);
    sci.setCodePage(codePage);
    sci.setReadOnly(readOnly);
}

} // namespace

TSynEditStringJPList::TSynEditStringJPList(TSynEdit *Editor)
    : m_editor(Editor)
    , m_sci(Editor)
{}

qsizetype TSynEditStringJPList::Count() const
{
    if (m_editor->rawLength() == 0)
        return 0;
    return m_sci.lineCount();
}

QByteArray TSynEditStringJPList::Strings(qsizetype Index) const
{
    if (Index < 0 || Index >= Count())
        return QByteArray();
    const long start = m_sci.positionFromLine(Index);
    const long end = m_sci.lineEndPosition(Index);
    const QByteArray utf8 = m_editor->rawRange(start, end);
    std::string sjis;
    CodePages::utf8ToSjis(utf8.constData(), size_t(utf8.size()), sjis);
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
    DocumentFeed feed(m_editor, sizer.finish());
    Lines.forEachTextPiece(lineBreak,
                           [&feed](const char *data, size_t size) { feed.feed(data, size); });
    feed.finish();
}

void TSynEditStringJPList::Clear()
{
    DocumentFeed feed(m_editor, 0);
    feed.finish();
}

void TSynEditStringJPList::LoadFromFile(const QString &FileName)
{
    // Folders, pipes and devices are no documents: reading them gives nothing or never ends.
    const QFileInfo info(FileName);
    if (info.exists() && !info.isFile())
        throw EKivError(tr("%1 は通常のファイルではないため開けません").arg(FileName));
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EKivError(tr("ファイル %1 を開けません (%2)").arg(FileName, file.errorString()));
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
    if (id == 932) {
        LoadSjis(Stream);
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
        m_editor->SetReadOnly(false);
    }
}

void TSynEditStringJPList::leaveUndecoded()
{
    // An empty document must not be saved over a file that simply could not be read: it stays
    // read-only until the user turns that off on purpose.
    Clear();
    m_undecoded = true;
    m_editor->SetReadOnly(true);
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
            throw EKivError(readErrorText(*Stream));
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
        DocumentFeed feed(m_editor, total);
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
    const TLineBreak kind = hasCR && !hasLF   ? TLineBreak::CR
                            : hasLF && !hasCR ? TLineBreak::LF
                                              : TLineBreak::CRLF;
    source->seek(0);
    done = total / 2;
    fitDocumentTo(utf8Size);
    try {
        DocumentFeed feed(m_editor, utf8Size);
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
    const size_t length = size_t(m_editor->rawLength());
    if (length == 0)
        return;
    // The control's own bytes in one piece, valid until the next change (asked for as a range:
    // that never makes the control enlarge its buffer).
    const char *text = m_sci.rangePointer(0, long(length));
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
            throw EKivError(tr("書き込めません (%1)").arg(Stream.errorString()));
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

void TSynEditStringJPList::SaveToFile(const QString &FileName)
{
    m_editor->finishComposition();
    if (m_editor->HasOption(eoTrimTrailingSpaces))
        m_editor->TrimTrailingSpaces();
    CarefulSave file(FileName);
    try {
        SaveToStream(file.device());
    } catch (const EKivError &) {
        file.checkWrites(); // the system's reason for a failed write
        throw;
    }
    file.commit();
    rememberFileStamp(FileName);
}

void TSynEditStringJPList::ReloadWithCharset(int32_t Id, const QString &FileName)
{
    if (Id == m_charsetId)
        return;
    beginLoad();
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
    replaceDocument(m_sci, QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE);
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

qint64 TSynEditStringJPList::largeTextLimit()
{
    return s_largeTextLimit;
}

void TSynEditStringJPList::setLargeTextLimit(qint64 Bytes)
{
    s_largeTextLimit = Bytes;
}

void TSynEditStringJPList::fitDocumentTo(size_t Utf8Size)
{
    const bool withoutStyles = m_neverStyled || qint64(Utf8Size) >= s_stylesLimit;
    const int options
        = (withoutStyles ? QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE : 0)
          | (qint64(Utf8Size) >= s_largeTextLimit ? QsciScintillaBase::SC_DOCUMENTOPTION_TEXT_LARGE
                                                  : 0);
    const int kinds = QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE
                      | QsciScintillaBase::SC_DOCUMENTOPTION_TEXT_LARGE;
    if ((m_sci.documentOptions() & kinds) == options)
        return;
    replaceDocument(m_sci, options);
    SetLineBreak(m_lineBreak);
    // The highlighter works through the document, so a document with styles takes it again.
    if (!withoutStyles)
        if (QsciLexer *lexer = m_editor->lexer())
            m_editor->setLexer(lexer);
}

QString TSynEditStringJPList::GetDecoderName()
{
    if (m_decoderName.isEmpty())
        m_decoderName = QStringLiteral("SJIS");
    return m_decoderName;
}

void TSynEditStringJPList::SetLineBreak(TLineBreak Kind)
{
    m_lineBreak = Kind;
    m_editor->setEolMode(eolModeOf(Kind));
}

void TSynEditStringJPList::RestoreText(const QByteArray &Utf8, int32_t CharsetId,
                                       const QString &DecoderName, TLineBreak Kind)
{
    beginLoad();
    const size_t size = size_t(Utf8.size());
    fitDocumentTo(size);
    DocumentFeed feed(m_editor, size);
    feed.feedDisplay(Utf8.constData(), size);
    feed.finish();
    SetLineBreak(Kind);
    m_charsetId = CharsetId;
    m_decoderName = DecoderName;
}
