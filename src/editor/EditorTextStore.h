// The editing control as the store its line list works on: the text and the states a load or a
// save touches, with what the view must do around them (the highlighter re-attached to a new
// document).
#pragma once

#include "ScintillaCall.h"
#include "TextStore.h"

class TSynEdit;

class EditorTextStore final : public TextStore
{
public:
    explicit EditorTextStore(TSynEdit *Editor);

    qint64 storeLength() const override;
    const char *storeRange(qint64 From, qint64 Length) const override;
    qsizetype storeLineCount() const override;
    qint64 storeLineStart(qsizetype Index) const override;
    qint64 storeLineEnd(qsizetype Index) const override;

    void storeAppend(const char *Utf8, size_t Size) override;
    char *storeAppendSpace(size_t Size) override;
    void storeReplace(qint64 From, qint64 To, const char *Utf8, size_t Size) override;
    void storeClear() override;

    void beginQuietLoad(size_t ExpectedSize) override;
    void endQuietLoad(bool Completed) override;

    void setStoreLineBreak(LineBreakKind Kind) override;
    bool storeReadOnly() const override;
    void setStoreReadOnly(bool On) override;
    bool storeModified() const override;
    void setStoreModified(bool On) override;

    bool storeKeepsStyles() const override;
    bool storeIsLarge() const override;
    bool storeHighlighted() const override;
    void renewStore(bool WithStyles, bool Large) override;

private:
    TSynEdit *m_editor;
    ScintillaCall m_sci;
    // What a load turned off, put back when it ends.
    bool m_readOnly = false;
    bool m_undoCollection = true;
    long m_eventMask = 0;
};
