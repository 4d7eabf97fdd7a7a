// A text store in memory, for testing the line list without an editing control.
#pragma once

#include "TextStore.h"

#include <string>
#include <vector>

// Keeps the text in one string and the document's flags in public fields, so that a test can set
// them up and look at them directly. Line positions are worked out from the text on each call, so
// there is no index to keep up to date, but each line query scans the whole text.
class MemoryTextStore : public TextStore
{
public:
    std::string text;
    LineBreakKind lineBreak = LineBreakKind::CRLF;
    bool readOnly = false;
    bool modified = false;
    bool styles = true;
    bool large = false;
    bool highlighted = true;
    bool loading = false;
    int loads = 0;

    qint64 storeLength() const override { return qint64(text.size()); }
    // Points into the text itself, so the pointer is good only until the text next changes. The
    // length is not used.
    const char *storeRange(qint64 From, qint64) const override { return text.data() + From; }
    qsizetype storeLineCount() const override { return qsizetype(starts().size()); }
    qint64 storeLineStart(qsizetype Index) const override { return starts()[size_t(Index)]; }
    qint64 storeLineEnd(qsizetype Index) const override
    {
        const std::vector<qint64> s = starts();
        // The last line has no break after it and ends with the text.
        if (size_t(Index) + 1 == s.size())
            return qint64(text.size());
        qint64 end = s[size_t(Index) + 1] - 1;
        if (end > s[size_t(Index)] && text[size_t(end)] == '\n' && text[size_t(end) - 1] == '\r')
            --end;
        return end;
    }
    void storeAppend(const char *Utf8, size_t Size) override
    {
        // Appending is allowed only between beginQuietLoad and endQuietLoad.
        if (!loading)
            throw std::logic_error("append outside a load");
        // As the control: text written in the room is taken from the room's start only.
        if (Utf8 > space.data() && Utf8 < space.data() + space.size())
            throw std::logic_error("append from inside the room, past its start");
        text.append(Utf8, Size);
    }
    // Lends a buffer to write into; nothing joins the text until storeAppend is called with it.
    // The next call reuses the buffer and makes the earlier pointer invalid.
    char *storeAppendSpace(size_t Size) override
    {
        space.assign(Size, '\xCC'); // junk, as in the control's gap
        return space.data();
    }
    // From equal to To inserts, and a Size of 0 deletes. This is the edit that marks the document
    // as modified.
    void storeReplace(qint64 From, qint64 To, const char *Utf8, size_t Size) override
    {
        text.replace(size_t(From), size_t(To - From), Utf8, Size);
        modified = true;
    }
    void storeClear() override { text.clear(); }
    // The old text goes at once, so a load that fails later has nothing to return to.
    void beginQuietLoad(size_t) override
    {
        loading = true;
        text.clear();
    }
    // A load that was not completed leaves no partial text. Either way the document counts as
    // unmodified and the load is counted.
    void endQuietLoad(bool Completed) override
    {
        loading = false;
        if (!Completed)
            text.clear();
        modified = false;
        ++loads;
    }
    void setStoreLineBreak(LineBreakKind Kind) override { lineBreak = Kind; }
    bool storeReadOnly() const override { return readOnly; }
    void setStoreReadOnly(bool On) override { readOnly = On; }
    bool storeModified() const override { return modified; }
    void setStoreModified(bool On) override { modified = On; }
    bool storeKeepsStyles() const override { return styles; }
    bool storeIsLarge() const override { return large; }
    bool storeHighlighted() const override { return highlighted; }
    // Drops the text with the old store, while the read-only flag, the modified flag and the line
    // break stay as they were.
    void renewStore(bool WithStyles, bool Large) override
    {
        styles = WithStyles;
        large = Large;
        text.clear();
    }

private:
    std::string space;
    // Offsets at which lines start, with 0 always among them, so even an empty text has one line.
    // "a\r\nb\r" gives 0, 3 and 5: the CRLF counts once, and the final break opens an empty line.
    std::vector<qint64> starts() const
    {
        std::vector<qint64> s{0};
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            if (text[i] == '\r' || text[i] == '\n')
                s.push_back(qint64(i + 1));
        }
        return s;
    }
};
