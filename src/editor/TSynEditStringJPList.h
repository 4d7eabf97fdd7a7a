// The editor's line list: the document's lines as Shift-JIS, loaded from files in any encoding the
// registry can read (detecting it when asked to) and saved as Shift-JIS. The text itself lives in
// the control, as UTF-8; lines are converted when they are asked for.
#pragma once

#include "ScintillaCall.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

class QIODevice;
class TKivDecorderBase;
class SjisStringList;
class TSynEdit;

// The line break written for new lines; a document read as Shift-JIS takes it from the file.
enum class TLineBreak { CRLF, LF, CR };

class TSynEditStringJPList
{
public:
    explicit TSynEditStringJPList(TSynEdit *Editor);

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
    // regular file (or a link to one) is refused with EKivError.
    void LoadFromFile(const QString &FileName);
    // Replaces the lines with the stream's text: as Shift-JIS bytes, or, when detection finds
    // another encoding, through that encoding's decoder.
    void LoadFromStream(QIODevice &Stream);
    // Writes the document as Shift-JIS, with no mark, the careful way (CarefulSave): a failure
    // raises EKivError with the system's reason and leaves the old file. With the editor's
    // eoTrimTrailingSpaces the blanks at line ends go first (from the document too).
    void SaveToFile(const QString &FileName);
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
                     TLineBreak Kind);

    // The short name of the row the text was read with ("SJIS" when never loaded).
    QString GetDecoderName();
    QString DecoderName() const { return m_decoderName; }
    int32_t CharsetId() const { return m_charsetId; }
    bool AutoDecode() const { return m_autoDecode; }
    void SetAutoDecode(bool On) { m_autoDecode = On; }

    TLineBreak LineBreak() const { return m_lineBreak; }
    // Sets the break used for new lines and for lines assigned from now on; existing breaks stay.
    void SetLineBreak(TLineBreak Kind);

    // Gives the control a new, empty document that keeps no style bytes beside the text, which
    // halves the memory a large text needs. For controls that are never shown (nothing can be
    // highlighted then); the code page and line-break kind are kept.
    void UseDocumentWithoutStyles();

    // Texts of this many UTF-8 bytes or more are loaded into a document without style bytes
    // (no highlighting), which keeps a gigabyte file within memory; smaller ones get a document
    // with styles back.
    static qint64 stylesLimit();
    static void setStylesLimit(qint64 Bytes);
    // Texts of this many UTF-8 bytes or more get a document with a large line index, so that
    // lines past 2 GiB display right.
    static qint64 largeTextLimit();
    static void setLargeTextLimit(qint64 Bytes);

    // True after a load or reload found nothing to read the file with: the document is then
    // empty and was made read-only.
    bool Undecoded() const { return m_undecoded; }

    // Called as a load or save goes on, with the work done so far out of the whole (in bytes);
    // the last call has done == total. The handler may throw (EKivError) to cancel: a load then
    // leaves an empty document, a save leaves the old file.
    using ProgressHandler = std::function<void(qint64 done, qint64 total)>;
    void SetProgressHandler(ProgressHandler Handler) { m_progress = std::move(Handler); }

    // The short name shown for a charset id that has no registry row.
    static QString UnknownDecoderName() { return QStringLiteral("?"); }

private:
    void LoadSjis(QIODevice &Stream);
    void rememberFileStamp(const QString &FileName);
    void beginLoad();
    void leaveUndecoded();
    // Gives the control the kind of document (with or without style bytes) for a text of this
    // size, keeping the document's settings.
    void fitDocumentTo(size_t Utf8Size);
    // Replaces the document with what the decoder reads from Stream (from where it is), or from
    // its own file when Stream is none.
    void LoadDecoded(TKivDecorderBase &Decoder, QIODevice *Stream);

    TSynEdit *m_editor;
    ScintillaCall m_sci;
    QString m_decoderName;
    int32_t m_charsetId = 0;
    bool m_autoDecode = false;
    TLineBreak m_lineBreak = TLineBreak::CRLF;
    bool m_undecoded = false;
    bool m_neverStyled = false; // UseDocumentWithoutStyles was asked for
    ProgressHandler m_progress;
    struct
    {
        QString name;
        qint64 size = -1;
        qint64 modified = 0; // milliseconds since the epoch
    } m_fileStamp;
};
