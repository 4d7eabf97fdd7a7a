// The document a line list works on: its text as UTF-8 bytes, and the few states a load or a save
// touches. The editing control implements it; tests use one in memory.
#pragma once

#include <QtGlobal>
#include <cstddef>

// The line break written for new lines; a loaded document takes it from its file.
enum class LineBreakKind { CRLF, LF, CR };

class TextStore
{
public:
    virtual ~TextStore() = default;

    // The text's length in bytes, and a range of it in one piece (valid until the next change).
    virtual qint64 storeLength() const = 0;
    virtual const char *storeRange(qint64 From, qint64 Length) const = 0;
    // Lines as the store counts them (CR LF, CR and LF each end one; an empty text has one
    // line): where line Index starts, and where its break (or the text) begins.
    virtual qsizetype storeLineCount() const = 0;
    virtual qint64 storeLineStart(qsizetype Index) const = 0;
    virtual qint64 storeLineEnd(qsizetype Index) const = 0;

    // Appends text; only between beginQuietLoad and endQuietLoad.
    virtual void storeAppend(const char *Utf8, size_t Size) = 0;
    // Room for Size bytes after the text (valid until the next change): text written there from
    // its start and then appended from there is not copied again. An append must start at the
    // room's start or lie outside it.
    virtual char *storeAppendSpace(size_t Size) = 0;
    // Replaces the bytes [From, To) as one step the user can undo.
    virtual void storeReplace(qint64 From, qint64 To, const char *Utf8, size_t Size) = 0;
    // Empties the text (outside a load: one step that can be undone).
    virtual void storeClear() = 0;

    // A load: the text is emptied and may then be appended to without undo, change notices or
    // the read-only state getting in the way, with room made for ExpectedSize bytes. Ending it
    // (Completed false after a failure empties the text again) puts all of that back, forgets
    // the undo history, leaves the document unmodified, tells the views of the change and puts
    // the caret and the view at the start.
    virtual void beginQuietLoad(size_t ExpectedSize) = 0;
    virtual void endQuietLoad(bool Completed) = 0;

    // The break the store writes for new lines.
    virtual void setStoreLineBreak(LineBreakKind Kind) = 0;
    virtual bool storeReadOnly() const = 0;
    virtual void setStoreReadOnly(bool On) = 0;
    virtual bool storeModified() const = 0;
    virtual void setStoreModified(bool On) = 0;

    // Whether the text keeps style bytes beside it (highlighting needs them), whether it is of
    // the kind made for texts of hundreds of megabytes (positions past 2 GiB, never styled), and
    // whether it is highlighted now (so that a text loaded into it needs style bytes). Renewing
    // gives the store a new, empty text of the asked kind that keeps its settings (line break,
    // read-only). A text without style bytes that is not large gets them when a highlighter is
    // set later.
    virtual bool storeKeepsStyles() const = 0;
    virtual bool storeIsLarge() const = 0;
    virtual bool storeHighlighted() const = 0;
    virtual void renewStore(bool WithStyles, bool Large) = 0;
};
