// The editor's line list: the document's text loaded from files in any encoding the registry can
// read (detecting it when asked to) and saved. The text itself lives in a store (the editing
// control), as UTF-8; lines are converted when they are asked for. The list holds no widget: it
// works on the store alone, and keeps everything a document knows of its file.
//
// Documents keep what their file is (keepFileEncoding(), on by default): a file is read in its
// charset into Unicode text, its line breaks and final break as they are, and saved in the same
// charset with the same mark; bytes that are no character stay as escape characters. With it off,
// every document is Shift-JIS text: decoders turn files into Shift-JIS lines joined by the
// document's break, and every save writes Shift-JIS.
#pragma once

#include "TextStore.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class FileCodec;
class QIODevice;
class TKivDecorderBase;
class SjisStringList;

class TSynEditStringJPList
{
public:
    explicit TSynEditStringJPList(TextStore &Store);
    ~TSynEditStringJPList();

    // Whether documents keep their file's encoding (for the whole process, from the setting
    // "KeepFileEncoding"); on until set. A document takes it as it is loaded, saved or created.
    static void setKeepFileEncoding(bool On);
    static bool keepFileEncoding();

    // Lines of the document: none for an empty document; a break at the end makes an empty last
    // line.
    qsizetype Count() const;
    // The Shift-JIS bytes of line Index, without its break; empty outside the list.
    QByteArray Strings(qsizetype Index) const;
    // Everything saving writes.
    QByteArray Text() const;

    // Replaces the document with these lines, joined by the line-break kind.
    void Assign(const SjisStringList &Lines);
    void Clear();

    // Opens the file (shared for reading) and loads it with LoadFromStream. Anything but a
    // regular file (or a link to one) is refused with AppError.
    void LoadFromFile(const QString &FileName);
    // Replaces the lines with the stream's text: as Shift-JIS bytes, or, when detection finds
    // another encoding, through that encoding's decoder.
    void LoadFromStream(QIODevice &Stream);
    // Writes the document the careful way (CarefulSave): a failure raises AppError with the
    // system's reason and leaves the old file. It is written in the charset the document keeps
    // (Shift-JIS, with no mark, when documents do not keep their encoding). After a save that
    // changed what the text holds (characters written as "?", line breaks converted) the
    // document is read back from the file, so that it shows what was written; returns whether it
    // was.
    bool SaveToFile(const QString &FileName);
    // True when the file's size or modification time differ from when this document last read
    // or wrote it (another program changed it); false for a document never read or written.
    bool FileChangedSince(const QString &FileName) const;
    void SaveToStream(QIODevice &Stream) const;

    // Re-reads the file in the given charset, always through a decoder; nothing happens when the
    // document was read in that charset already.
    void ReloadWithCharset(int32_t Id, const QString &FileName);

    // Replaces the document with text in display form (UTF-8, as the control holds it) that
    // was read in the given charset and breaks new lines the given way: a recovery copy coming
    // back. The document is left unmodified, as after a load.
    void RestoreText(const QByteArray &Utf8, int32_t CharsetId, const QString &DecoderName,
                     LineBreakKind Kind);

    // The short name of the row the text was read with ("SJIS" when never loaded); when documents
    // keep their encoding, of the row the next save writes.
    QString GetDecoderName();
    QString DecoderName() const { return m_decoderName; }
    int32_t CharsetId() const { return m_charsetId; }
    bool AutoDecode() const { return m_autoDecode; }
    void SetAutoDecode(bool On) { m_autoDecode = On; }

    LineBreakKind LineBreak() const { return m_lineBreak; }
    // Sets the break used for new lines and for lines assigned from now on; existing breaks stay.
    void SetLineBreak(LineBreakKind Kind);

    // What the document keeps of its file: whether it had a byte-order mark (written back), and
    // whether its text ends with a line break.
    bool HasMark() const { return m_mark; }
    bool FinalBreak() const;

    // Save As: the next save writes charset Id (with the mark its row has) and every line break
    // as Kind when Kind differs from the document's own, or with EveryBreak whenever the text
    // holds another kind (mixed breaks are otherwise kept). False when the charset cannot be
    // written.
    bool SetSaveFormat(int32_t Id, LineBreakKind Kind, bool EveryBreak = false);
    // Goes back to the format the document had before the last SetSaveFormat (a Save As that was
    // cancelled or failed).
    void RevertSaveFormat();
    // The first character the next save cannot write (it would become "?"), with its 1-based
    // line; a byte kept from a file in another encoding counts as one.
    struct Unsavable
    {
        char32_t character = 0;
        bool isByte = false; // an escape character: character is the byte
        qsizetype line = 0;
    };
    std::optional<Unsavable> FirstUnsavable() const;
    // Text that enters the document (typed, pasted, dropped, replaced): what the document's
    // charset cannot hold becomes "?"; escape characters stay.
    QString FilterIncoming(QStringView Text) const;

    // Gives the store a new, empty text that keeps no style bytes beside it, which halves the
    // memory a large text needs. For controls that are never shown (nothing can be highlighted
    // then); the line-break kind is kept.
    void UseDocumentWithoutStyles();

    // Texts of this many UTF-8 bytes or more are loaded into a document without style bytes
    // (no highlighting), which keeps a gigabyte file within memory; smaller ones get a document
    // with styles back.
    static qint64 stylesLimit();
    static void setStylesLimit(qint64 Bytes);

    // True after a load or reload found nothing to read the file with: the document is then
    // empty and was made read-only.
    bool Undecoded() const { return m_undecoded; }

    // Called as a load or save goes on, with the work done so far out of the whole (in bytes);
    // the last call has done == total. The handler may throw (AppError) to cancel: a load then
    // leaves an empty document, a save leaves the old file.
    using ProgressHandler = std::function<void(qint64 done, qint64 total)>;
    void SetProgressHandler(ProgressHandler Handler) { m_progress = std::move(Handler); }

    // The short name shown for a charset id that has no registry row.
    static QString UnknownDecoderName() { return QStringLiteral("?"); }

private:
    void LoadSjis(QIODevice &Stream);
    // Reads the stream through the codec of charset Id, keeping what the file is.
    void LoadKept(int32_t Id, QIODevice &Stream);
    // The charset row Id as the one the next save writes (the codec, name and mark).
    bool takeCharset(int32_t Id, bool Mark);
    void writeKept(QIODevice &Stream, size_t *Unsavable) const;
    bool hasOtherBreaks(LineBreakKind Kind) const;
    void rememberFileStamp(const QString &FileName);
    void beginLoad();
    void leaveUndecoded();
    // Gives the store the kind of text (with or without style bytes) for a text of this size.
    void fitDocumentTo(size_t Utf8Size);
    // Replaces the document with what the decoder reads from Stream (from where it is), or from
    // its own file when Stream is none.
    void LoadDecoded(TKivDecorderBase &Decoder, QIODevice *Stream);

    TextStore &m_store;
    QString m_decoderName;
    int32_t m_charsetId = 0;
    bool m_autoDecode = false;
    LineBreakKind m_lineBreak = LineBreakKind::CRLF;
    bool m_undecoded = false;
    bool m_neverStyled = false; // UseDocumentWithoutStyles was asked for
    // Keeping the file's encoding: the codec of the charset the next save writes, the charset the
    // escape characters' bytes come from, the mark, whether the next save converts the breaks,
    // and whether the text is known to fit the next save's charset.
    std::unique_ptr<FileCodec> m_codec;
    int32_t m_escapesFrom = 932;
    bool m_mark = false;
    bool m_convertBreaks = false;
    bool m_textFits = true;
    struct
    {
        bool valid = false;
        int32_t id = 0;
        bool mark = false;
        LineBreakKind lineBreak = LineBreakKind::CRLF;
        bool convertBreaks = false;
        bool textFits = true;
    } m_formerFormat;
    ProgressHandler m_progress;
    struct
    {
        QString name;
        qint64 size = -1;
        qint64 modified = 0; // milliseconds since the epoch
    } m_fileStamp;
};
