// The editing control as its line list's store.
#include "EditorTextStore.h"

#include "TSynEdit.h"

EditorTextStore::EditorTextStore(TSynEdit *Editor)
    : m_editor(Editor)
    , m_sci(Editor)
{}

qint64 EditorTextStore::storeLength() const
{
    return m_sci.length();
}

const char *EditorTextStore::storeRange(qint64 From, qint64 Length) const
{
    // Asked for as a range: that never makes the control enlarge its buffer.
    return m_sci.rangePointer(long(From), long(Length));
}

qsizetype EditorTextStore::storeLineCount() const
{
    return m_sci.lineCount();
}

qint64 EditorTextStore::storeLineStart(qsizetype Index) const
{
    return m_sci.positionFromLine(long(Index));
}

qint64 EditorTextStore::storeLineEnd(qsizetype Index) const
{
    return m_sci.lineEndPosition(long(Index));
}

void EditorTextStore::storeAppend(const char *Utf8, size_t Size)
{
    m_sci.appendText(long(Size), Utf8);
}

char *EditorTextStore::storeAppendSpace(size_t Size)
{
    return m_sci.appendSpace(long(Size));
}

void EditorTextStore::storeReplace(qint64 From, qint64 To, const char *Utf8, size_t Size)
{
    m_sci.beginUndoAction();
    m_sci.setTargetRange(long(From), long(To));
    m_sci.replaceTarget(long(Size), Utf8);
    m_sci.endUndoAction();
}

void EditorTextStore::storeClear()
{
    m_sci.clearAll();
}

void EditorTextStore::beginQuietLoad(size_t ExpectedSize)
{
    m_readOnly = m_sci.readOnly();
    m_undoCollection = m_sci.undoCollection();
    // No change notices while loading: the widget would convert every block to a QString and
    // count characters from the start of the document for each.
    m_eventMask = m_sci.modEventMask();
    m_sci.setModEventMask(0);
    m_sci.setReadOnly(false);
    m_sci.setUndoCollection(false);
    m_sci.clearAll();
    m_sci.allocate(long(ExpectedSize));
}

void EditorTextStore::endQuietLoad(bool Completed)
{
    if (!Completed)
        m_sci.clearAll();
    m_sci.emptyUndoBuffer();
    m_sci.setUndoCollection(m_undoCollection);
    m_sci.setReadOnly(m_readOnly);
    m_editor->SetModified(false);
    m_sci.setModEventMask(m_eventMask);
    emit m_editor->textChanged();
    if (!Completed)
        return;
    // Caret and view to the start without laying out the text (a long first line is slow to
    // measure).
    m_sci.setEmptySelection(0);
    m_sci.setFirstVisibleLine(0);
    m_sci.setXOffset(0);
}

void EditorTextStore::setStoreLineBreak(LineBreakKind Kind)
{
    switch (Kind) {
    case LineBreakKind::LF: m_editor->setEolMode(QsciScintilla::EolUnix); break;
    case LineBreakKind::CR: m_editor->setEolMode(QsciScintilla::EolMac); break;
    case LineBreakKind::CRLF: m_editor->setEolMode(QsciScintilla::EolWindows); break;
    }
}

bool EditorTextStore::storeReadOnly() const
{
    return m_editor->ReadOnly();
}

void EditorTextStore::setStoreReadOnly(bool On)
{
    m_editor->SetReadOnly(On);
}

bool EditorTextStore::storeModified() const
{
    return m_editor->Modified();
}

void EditorTextStore::setStoreModified(bool On)
{
    m_editor->SetModified(On);
}

bool EditorTextStore::storeKeepsStyles() const
{
    return !(m_sci.documentOptions() & QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE);
}

bool EditorTextStore::storeIsLarge() const
{
    return m_sci.documentOptions() & QsciScintillaBase::SC_DOCUMENTOPTION_TEXT_LARGE;
}

bool EditorTextStore::storeHighlighted() const
{
    return m_editor->lexer() != nullptr;
}

void EditorTextStore::renewStore(bool WithStyles, bool Large)
{
    const long codePage = m_sci.codePage();
    const bool readOnly = m_sci.readOnly();
    // A large text gets the large line index: with the usual one, positions past 2 GiB wrap
    // around and the lines there show as junk.
    const long doc = m_sci.createDocument(
        0, (WithStyles ? 0 : QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE)
               | (Large ? QsciScintillaBase::SC_DOCUMENTOPTION_TEXT_LARGE : 0));
    // The control takes its own reference to the new document and drops the old one.
    m_sci.setDocPointer(doc);
    m_sci.releaseDocument(doc);
    m_sci.setCodePage(int(codePage));
    m_sci.setReadOnly(readOnly);
    // The highlighter works through the document, so a document with styles takes it again.
    if (WithStyles)
        if (QsciLexer *lexer = m_editor->lexer())
            m_editor->setLexer(lexer);
}
