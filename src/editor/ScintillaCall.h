// Typed calls of the editing control's messages: one small function per message the editor
// layer sends, named after the message and taking its parameters in their own types, so that
// call sites need no casts and no overload of SendScintilla is picked by accident. Positions,
// lines and colours (0x00BBGGRR) are long, as the messages carry them.
#pragma once

#include <Qsci/qsciscintillabase.h>

#include <cstdint>

// Forwards every call at once to one Scintilla control as a message and hands the answer back as a
// number, a flag or a pointer. Nothing is cached or checked here: all state lives in the control,
// and arguments reach it as given. Some calls only prepare a later one: setIndicatorCurrent and
// setIndicatorValue come before indicatorFillRange, setTargetRange before replaceTarget,
// beginUndoAction before endUndoAction. Positions and lengths count bytes. Lines come in two
// numberings, document lines and display lines, and visibleFromDocLine and docLineFromVisible
// convert between them.
class ScintillaCall
{
    using SB = QsciScintillaBase;

public:
    // Keeps the pointer without owning or testing it: the control must not be null and must
    // outlive this object. Copies are cheap and talk to the same control.
    explicit ScintillaCall(const QsciScintillaBase *Control)
        : m_control(Control)
    {}

    // A keyboard command without parameters (SCI_CHARLEFT, SCI_LINEDOWNEXTEND...) chosen at run
    // time.
    void keyCommand(unsigned int Message) const { m_control->SendScintilla(Message); }

    // Reserves buffer space before a large load so that the buffer need not grow step by step. The
    // text stays as it is, even when the size is smaller than the document.
    void allocate(long bytes) const
    {
        m_control->SendScintilla(SB::SCI_ALLOCATE, static_cast<unsigned long>(bytes));
    }
    void allocateStyles() const { m_control->SendScintilla(SB::SCI_ALLOCATESTYLES); }
    char *appendSpace(long bytes) const
    {
        return reinterpret_cast<char *>(
            m_control->SendScintilla(SB::SCI_GETAPPENDSPACE, static_cast<unsigned long>(bytes)));
    }
    // The end of the selection that stays put while the caret moves, so it can lie on either side
    // of currentPos. selectionStart and selectionEnd give the same two ends in ascending order.
    long anchor() const { return m_control->SendScintilla(SB::SCI_GETANCHOR); }
    void appendText(long length, const char *text) const
    {
        // The length is passed on, so the text may contain zero bytes and needs no terminator. The
        // uintptr_t picks the overload that takes a text pointer.
        m_control->SendScintilla(SB::SCI_APPENDTEXT, uintptr_t(length), text);
    }
    // Opens a group of edits that a single undo takes back. Groups nest, so each call needs its
    // own endUndoAction, on early returns too; otherwise later edits keep joining the open group.
    void beginUndoAction() const { m_control->SendScintilla(SB::SCI_BEGINUNDOACTION); }
    // Gives -1 when there is no partner. Nested pairs are skipped, and within the styled part of
    // the text a brace counts only if it has the same style as the one at `pos`, so a brace in a
    // comment does not match one in code.
    long braceMatch(long pos) const
    {
        return m_control->SendScintilla(SB::SCI_BRACEMATCH, static_cast<unsigned long>(pos));
    }
    bool canRedo() const { return m_control->SendScintilla(SB::SCI_CANREDO) != 0; }
    bool canUndo() const { return m_control->SendScintilla(SB::SCI_CANUNDO) != 0; }
    // Scintilla stores text around a movable gap; this moves the gap out of the way so that the
    // whole document reads as one zero-terminated block. Use the pointer before the next change of
    // the text, which may move or free the block. For a small part, rangePointer disturbs the
    // buffer less.
    const char *characterPointer() const
    {
        return reinterpret_cast<const char *>(
            m_control->SendScintilla(SB::SCI_GETCHARACTERPOINTER));
    }
    // One byte, not one character, and 0 outside the document. The byte may arrive sign-extended,
    // 0xE3 as -29 for example, so mask it with 0xFF before comparing it with values from 0x80 up.
    long charAt(long pos) const
    {
        return m_control->SendScintilla(SB::SCI_GETCHARAT, static_cast<unsigned long>(pos));
    }
    void charLeft() const { m_control->SendScintilla(SB::SCI_CHARLEFT); }
    void charLeftExtend() const { m_control->SendScintilla(SB::SCI_CHARLEFTEXTEND); }
    void charLeftRectExtend() const { m_control->SendScintilla(SB::SCI_CHARLEFTRECTEXTEND); }
    void charRight() const { m_control->SendScintilla(SB::SCI_CHARRIGHT); }
    void charRightExtend() const { m_control->SendScintilla(SB::SCI_CHARRIGHTEXTEND); }
    void charRightRectExtend() const { m_control->SendScintilla(SB::SCI_CHARRIGHTRECTEXTEND); }
    // Makes the caret's present x the one that lineUp and lineDown aim for. Needed after the caret
    // was placed by position, or the next vertical move returns to the older column.
    void chooseCaretX() const { m_control->SendScintilla(SB::SCI_CHOOSECARETX); }
    // Acts like the Delete key: removes the selection or, when it is empty, the character after
    // the caret. clearAll is the one that empties the document.
    void clear() const { m_control->SendScintilla(SB::SCI_CLEAR); }
    void clearAll() const { m_control->SendScintilla(SB::SCI_CLEARALL); }
    void clearAllCmdKeys() const { m_control->SendScintilla(SB::SCI_CLEARALLCMDKEYS); }
    long codePage() const { return m_control->SendScintilla(SB::SCI_GETCODEPAGE); }
    // Has the lexer, or the container when it does the styling, style this range now instead of
    // when it is painted. An `end` of -1 means the end of the document.
    void colourise(long start, long end) const
    {
        m_control->SendScintilla(SB::SCI_COLOURISE, static_cast<unsigned long>(start), long(end));
    }
    // Columns widen tabs and count a multi-byte character once: with a tab width of 4, the
    // position after "a" and a tab is column 4, though only 2 bytes from the line start.
    long column(long pos) const
    {
        return m_control->SendScintilla(SB::SCI_GETCOLUMN, static_cast<unsigned long>(pos));
    }
    // The new document is not shown yet and carries one reference that belongs to the caller.
    // setDocPointer adds the view's own reference, so the caller still has to give its one back
    // with releaseDocument.
    long createDocument(long bytes, int options) const
    {
        return m_control->SendScintilla(SB::SCI_CREATEDOCUMENT, static_cast<unsigned long>(bytes),
                                        long(options));
    }
    long currentPos() const { return m_control->SendScintilla(SB::SCI_GETCURRENTPOS); }
    int documentOptions() const
    {
        return int(m_control->SendScintilla(SB::SCI_GETDOCUMENTOPTIONS));
    }
    void deleteBack() const { m_control->SendScintilla(SB::SCI_DELETEBACK); }
    // Takes a length, unlike textRange and setTargetRange, which take an end: removing the bytes
    // 10 to 13 is deleteRange(10, 4).
    void deleteRange(long start, long length) const
    {
        m_control->SendScintilla(SB::SCI_DELETERANGE, static_cast<unsigned long>(start),
                                 long(length));
    }
    void delLineLeft() const { m_control->SendScintilla(SB::SCI_DELLINELEFT); }
    void delLineRight() const { m_control->SendScintilla(SB::SCI_DELLINERIGHT); }
    void delWordLeft() const { m_control->SendScintilla(SB::SCI_DELWORDLEFT); }
    void delWordRightEnd() const { m_control->SendScintilla(SB::SCI_DELWORDRIGHTEND); }
    long docLineFromVisible(long displayLine) const
    {
        return m_control->SendScintilla(SB::SCI_DOCLINEFROMVISIBLE,
                                        static_cast<unsigned long>(displayLine));
    }
    void documentEnd() const { m_control->SendScintilla(SB::SCI_DOCUMENTEND); }
    void documentEndExtend() const { m_control->SendScintilla(SB::SCI_DOCUMENTENDEXTEND); }
    void documentStart() const { m_control->SendScintilla(SB::SCI_DOCUMENTSTART); }
    void documentStartExtend() const { m_control->SendScintilla(SB::SCI_DOCUMENTSTARTEXTEND); }
    // Forgets undo and redo and also sets the save point, so modify() is false afterwards. Loading
    // code that wants the document to count as changed must allow for that.
    void emptyUndoBuffer() const { m_control->SendScintilla(SB::SCI_EMPTYUNDOBUFFER); }
    // Styles are valid only before this position. Call colourise first when styleAt or styledRange
    // is to read beyond it.
    long endStyled() const { return m_control->SendScintilla(SB::SCI_GETENDSTYLED); }
    void endUndoAction() const { m_control->SendScintilla(SB::SCI_ENDUNDOACTION); }
    // Opens the folds that hide the line but does not scroll to it; ensureVisibleEnforcePolicy
    // also scrolls by the vertical policy.
    void ensureVisible(long line) const
    {
        m_control->SendScintilla(SB::SCI_ENSUREVISIBLE, static_cast<unsigned long>(line));
    }
    void ensureVisibleEnforcePolicy(long line) const
    {
        m_control->SendScintilla(SB::SCI_ENSUREVISIBLEENFORCEPOLICY,
                                 static_cast<unsigned long>(line));
    }
    long extraAscent() const { return m_control->SendScintilla(SB::SCI_GETEXTRAASCENT); }
    // The reverse of column(). A column past the text gives the end of the line before its break,
    // and one inside a tab gives the position before that tab: with a tab width of 4, column 2 of
    // a line that starts with a tab gives the line start.
    long findColumn(long line, long column) const
    {
        return m_control->SendScintilla(SB::SCI_FINDCOLUMN, static_cast<unsigned long>(line),
                                        long(column));
    }
    // A display line, so wrapping and folding shift it. Convert it with docLineFromVisible before
    // using it with calls that take document lines.
    long firstVisibleLine() const { return m_control->SendScintilla(SB::SCI_GETFIRSTVISIBLELINE); }
    void gotoLine(long line) const
    {
        m_control->SendScintilla(SB::SCI_GOTOLINE, static_cast<unsigned long>(line));
    }
    // Drops the selection and scrolls the caret into view. setEmptySelection places the caret
    // without scrolling.
    void gotoPos(long pos) const
    {
        m_control->SendScintilla(SB::SCI_GOTOPOS, static_cast<unsigned long>(pos));
    }
    void hideSelection(bool hide) const
    {
        m_control->SendScintilla(SB::SCI_HIDESELECTION, static_cast<unsigned long>(hide));
    }
    void homeRectExtend() const { m_control->SendScintilla(SB::SCI_HOMERECTEXTEND); }
    void homeWrap() const { m_control->SendScintilla(SB::SCI_HOMEWRAP); }
    void homeWrapExtend() const { m_control->SendScintilla(SB::SCI_HOMEWRAPEXTEND); }
    // Clears only the indicator chosen by the last setIndicatorCurrent; others on the same text
    // stay.
    void indicatorClearRange(long start, long length) const
    {
        m_control->SendScintilla(SB::SCI_INDICATORCLEARRANGE, static_cast<unsigned long>(start),
                                 long(length));
    }
    long indicatorCurrent() const { return m_control->SendScintilla(SB::SCI_GETINDICATORCURRENT); }
    // Marks the range with the current indicator and the current value. Both are shared by all
    // users of the control, so set them right before filling rather than relying on an earlier
    // choice.
    void indicatorFillRange(long start, long length) const
    {
        m_control->SendScintilla(SB::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(start),
                                 long(length));
    }
    long indicatorValue() const { return m_control->SendScintilla(SB::SCI_GETINDICATORVALUE); }
    // With SC_INDICFLAG_VALUEFORE the indicator is drawn in the colour held in its value, range by
    // range, instead of the one from indicSetFore.
    void indicSetFlags(int indicator, int flags) const
    {
        m_control->SendScintilla(SB::SCI_INDICSETFLAGS, static_cast<unsigned long>(indicator),
                                 long(flags));
    }
    // Red is the lowest byte: the orange with red 255, green 128 and blue 0 is 0x0080FF.
    void indicSetFore(int indicator, long colour) const
    {
        m_control->SendScintilla(SB::SCI_INDICSETFORE, static_cast<unsigned long>(indicator),
                                 long(colour));
    }
    void indicSetStyle(int indicator, int style) const
    {
        m_control->SendScintilla(SB::SCI_INDICSETSTYLE, static_cast<unsigned long>(indicator),
                                 long(style));
    }
    void indicSetUnder(int indicator, bool under) const
    {
        m_control->SendScintilla(SB::SCI_INDICSETUNDER, static_cast<unsigned long>(indicator),
                                 long(under));
    }
    // Bytes, and also the last valid caret position. The same text has different lengths in
    // different code pages: a hiragana letter takes 3 bytes in UTF-8 and 2 in Shift-JIS.
    long length() const { return m_control->SendScintilla(SB::SCI_GETLENGTH); }
    // One more than the number of line breaks, so an empty document has 1 line and a text ending
    // in a break has an empty last line.
    long lineCount() const { return m_control->SendScintilla(SB::SCI_GETLINECOUNT); }
    void lineDelete() const { m_control->SendScintilla(SB::SCI_LINEDELETE); }
    void lineDown() const { m_control->SendScintilla(SB::SCI_LINEDOWN); }
    void lineDownExtend() const { m_control->SendScintilla(SB::SCI_LINEDOWNEXTEND); }
    void lineDownRectExtend() const { m_control->SendScintilla(SB::SCI_LINEDOWNRECTEXTEND); }
    // The position before the line break. The start of the next line minus this is the size of the
    // break: 2 for CR LF, 1 for LF, 0 on the last line.
    long lineEndPosition(long line) const
    {
        return m_control->SendScintilla(SB::SCI_GETLINEENDPOSITION,
                                        static_cast<unsigned long>(line));
    }
    void lineEndRectExtend() const { m_control->SendScintilla(SB::SCI_LINEENDRECTEXTEND); }
    void lineEndWrap() const { m_control->SendScintilla(SB::SCI_LINEENDWRAP); }
    void lineEndWrapExtend() const { m_control->SendScintilla(SB::SCI_LINEENDWRAPEXTEND); }
    long lineFromPosition(long pos) const
    {
        return m_control->SendScintilla(SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
    }
    // Measured in columns, not bytes: with a tab width of 4, a tab followed by two spaces gives 6.
    long lineIndentation(long line) const
    {
        return m_control->SendScintilla(SB::SCI_GETLINEINDENTATION,
                                        static_cast<unsigned long>(line));
    }
    void lineScrollDown() const { m_control->SendScintilla(SB::SCI_LINESCROLLDOWN); }
    void lineScrollUp() const { m_control->SendScintilla(SB::SCI_LINESCROLLUP); }
    long linesOnScreen() const { return m_control->SendScintilla(SB::SCI_LINESONSCREEN); }
    long lineState(long line) const
    {
        return m_control->SendScintilla(SB::SCI_GETLINESTATE, static_cast<unsigned long>(line));
    }
    void lineUp() const { m_control->SendScintilla(SB::SCI_LINEUP); }
    void lineUpExtend() const { m_control->SendScintilla(SB::SCI_LINEUPEXTEND); }
    void lineUpRectExtend() const { m_control->SendScintilla(SB::SCI_LINEUPRECTEXTEND); }
    void lowerCase() const { m_control->SendScintilla(SB::SCI_LOWERCASE); }
    long mainSelection() const { return m_control->SendScintilla(SB::SCI_GETMAINSELECTION); }
    // Adding the same marker twice leaves two copies on the line, and markerDelete takes one away
    // per call. Test markerGet first where one copy is wanted.
    void markerAdd(long line, int marker) const
    {
        m_control->SendScintilla(SB::SCI_MARKERADD, static_cast<unsigned long>(line), long(marker));
    }
    void markerDefine(int marker, int symbol) const
    {
        m_control->SendScintilla(SB::SCI_MARKERDEFINE, static_cast<unsigned long>(marker),
                                 long(symbol));
    }
    void markerDelete(long line, int marker) const
    {
        m_control->SendScintilla(SB::SCI_MARKERDELETE, static_cast<unsigned long>(line),
                                 long(marker));
    }
    void markerDeleteAll(int marker) const
    {
        m_control->SendScintilla(SB::SCI_MARKERDELETEALL, static_cast<unsigned long>(marker));
    }
    // A bit mask of the markers on the line: bit n stands for marker n, so markers 0 and 3
    // together give 1 + 8 = 9.
    long markerGet(long line) const
    {
        return m_control->SendScintilla(SB::SCI_MARKERGET, static_cast<unsigned long>(line));
    }
    // The search includes `lineStart` itself and gives -1 when nothing is left, so a loop goes on
    // from the found line + 1. The mask has the form of markerGet's result: 1 << 3 = 8 looks for
    // marker 3.
    long markerNext(long lineStart, int markerMask) const
    {
        return m_control->SendScintilla(SB::SCI_MARKERNEXT, static_cast<unsigned long>(lineStart),
                                        long(markerMask));
    }
    void markerSetBack(int marker, long colour) const
    {
        m_control->SendScintilla(SB::SCI_MARKERSETBACK, static_cast<unsigned long>(marker),
                                 long(colour));
    }
    long modEventMask() const { return m_control->SendScintilla(SB::SCI_GETMODEVENTMASK); }
    // True while the text differs from the last save point. Undoing back to that point makes it
    // false again.
    bool modify() const { return m_control->SendScintilla(SB::SCI_GETMODIFY) != 0; }
    void newLine() const { m_control->SendScintilla(SB::SCI_NEWLINE); }
    // In pixels within the control. The message takes the position as its second parameter and
    // leaves the first unused, hence the 0.
    long pointXFromPosition(long pos) const
    {
        return m_control->SendScintilla(SB::SCI_POINTXFROMPOSITION, 0UL, long(pos));
    }
    long pointYFromPosition(long pos) const
    {
        return m_control->SendScintilla(SB::SCI_POINTYFROMPOSITION, 0UL, long(pos));
    }
    // Steps over a whole character of the current code page, where pos + 1 could land inside a
    // multi-byte one, and stops at the end of the document.
    long positionAfter(long pos) const
    {
        return m_control->SendScintilla(SB::SCI_POSITIONAFTER, static_cast<unsigned long>(pos));
    }
    long positionBefore(long pos) const
    {
        return m_control->SendScintilla(SB::SCI_POSITIONBEFORE, static_cast<unsigned long>(pos));
    }
    // The position `count` characters after `pos` (before it when negative), 0 when that
    // passes an end of the document.
    long positionRelative(long pos, long count) const
    {
        // A result of 0 can also be the true start of the document, so when stepping backwards the
        // value alone does not tell whether the count ran past the start.
        return m_control->SendScintilla(SB::SCI_POSITIONRELATIVE, static_cast<unsigned long>(pos),
                                        count);
    }
    // A line equal to lineCount() gives the document's length, so the start of line + 1 works as
    // an end even on the last line. Greater lines give -1.
    long positionFromLine(long line) const
    {
        return m_control->SendScintilla(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    }
    // Gives the nearest position even when the point lies beyond the text, so a result does not
    // prove that a character was hit.
    long positionFromPoint(int x, int y) const
    {
        return m_control->SendScintilla(SB::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(x),
                                        long(y));
    }
    // Only these `length` bytes are sure to be contiguous; do not count on a terminator after
    // them. The pointer lasts until the text changes.
    const char *rangePointer(long start, long length) const
    {
        return reinterpret_cast<const char *>(m_control->SendScintilla(
            SB::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), long(length)));
    }
    bool readOnly() const { return m_control->SendScintilla(SB::SCI_GETREADONLY) != 0; }
    long rectangularSelectionAnchor() const
    {
        return m_control->SendScintilla(SB::SCI_GETRECTANGULARSELECTIONANCHOR);
    }
    long rectangularSelectionCaret() const
    {
        return m_control->SendScintilla(SB::SCI_GETRECTANGULARSELECTIONCARET);
    }
    void redo() const { m_control->SendScintilla(SB::SCI_REDO); }
    // Gives back one reference; the last one destroys the document. Do not use the handle after
    // giving up your own reference.
    void releaseDocument(long document) const
    {
        m_control->SendScintilla(SB::SCI_RELEASEDOCUMENT, 0UL, long(document));
    }
    void replaceSel(const char *text) const
    {
        // Without a length, the text ends at its first zero byte. The typed 0 matters: a bare
        // literal could also be read as a null pointer, which would make the overload with two
        // texts an equal candidate.
        m_control->SendScintilla(SB::SCI_REPLACESEL, uintptr_t(0), text);
    }
    void scrollCaret() const { m_control->SendScintilla(SB::SCI_SCROLLCARET); }
    void selectAll() const { m_control->SendScintilla(SB::SCI_SELECTALL); }
    // With multiple selections, true only when all of them are empty.
    bool selectionEmpty() const { return m_control->SendScintilla(SB::SCI_GETSELECTIONEMPTY) != 0; }
    long selectionEnd() const { return m_control->SendScintilla(SB::SCI_GETSELECTIONEND); }
    bool selectionIsRectangle() const
    {
        return m_control->SendScintilla(SB::SCI_SELECTIONISRECTANGLE) != 0;
    }
    // Selections are numbered from 0 to selections() - 1; mainSelection() gives the number of the
    // main one.
    long selectionNCaret(int selection) const
    {
        return m_control->SendScintilla(SB::SCI_GETSELECTIONNCARET,
                                        static_cast<unsigned long>(selection));
    }
    long selectionNCaretVirtualSpace(int selection) const
    {
        return m_control->SendScintilla(SB::SCI_GETSELECTIONNCARETVIRTUALSPACE,
                                        static_cast<unsigned long>(selection));
    }
    long selections() const { return m_control->SendScintilla(SB::SCI_GETSELECTIONS); }
    long selectionStart() const { return m_control->SendScintilla(SB::SCI_GETSELECTIONSTART); }
    void setCaretLineBack(long colour) const
    {
        m_control->SendScintilla(SB::SCI_SETCARETLINEBACK, static_cast<unsigned long>(colour));
    }
    void setCaretLineVisible(bool show) const
    {
        m_control->SendScintilla(SB::SCI_SETCARETLINEVISIBLE, static_cast<unsigned long>(show));
    }
    void setCaretLineVisibleAlways(bool alwaysVisible) const
    {
        m_control->SendScintilla(SB::SCI_SETCARETLINEVISIBLEALWAYS,
                                 static_cast<unsigned long>(alwaysVisible));
    }
    void setCaretStyle(int caretStyle) const
    {
        m_control->SendScintilla(SB::SCI_SETCARETSTYLE, static_cast<unsigned long>(caretStyle));
    }
    // Changes how the stored bytes are read, not the bytes. Text in another encoding has to be
    // converted and set again by the caller.
    void setCodePage(int codePage) const
    {
        m_control->SendScintilla(SB::SCI_SETCODEPAGE, static_cast<unsigned long>(codePage));
    }
    // Swaps the document shown: the view drops its reference to the old one and takes one on the
    // new. To keep the old document, hold a reference of your own before the swap. 0 gives a new
    // empty document.
    void setDocPointer(long document) const
    {
        m_control->SendScintilla(SB::SCI_SETDOCPOINTER, 0UL, long(document));
    }
    void setEdgeColour(long colour) const
    {
        m_control->SendScintilla(SB::SCI_SETEDGECOLOUR, static_cast<unsigned long>(colour));
    }
    void setEdgeColumn(long column) const
    {
        m_control->SendScintilla(SB::SCI_SETEDGECOLUMN, static_cast<unsigned long>(column));
    }
    void setEdgeMode(int edgeMode) const
    {
        m_control->SendScintilla(SB::SCI_SETEDGEMODE, static_cast<unsigned long>(edgeMode));
    }
    void setEmptySelection(long caret) const
    {
        m_control->SendScintilla(SB::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(caret));
    }
    // True stops scrolling with the last line at the bottom of the view; false allows one page
    // more below it.
    void setEndAtLastLine(bool endAtLastLine) const
    {
        m_control->SendScintilla(SB::SCI_SETENDATLASTLINE,
                                 static_cast<unsigned long>(endAtLastLine));
    }
    void setExtraAscent(int extraAscent) const
    {
        m_control->SendScintilla(SB::SCI_SETEXTRAASCENT, static_cast<unsigned long>(extraAscent));
    }
    void setExtraDescent(int extraDescent) const
    {
        m_control->SendScintilla(SB::SCI_SETEXTRADESCENT, static_cast<unsigned long>(extraDescent));
    }
    void setFirstVisibleLine(long displayLine) const
    {
        m_control->SendScintilla(SB::SCI_SETFIRSTVISIBLELINE,
                                 static_cast<unsigned long>(displayLine));
    }
    void setIdleStyling(int idleStyling) const
    {
        m_control->SendScintilla(SB::SCI_SETIDLESTYLING, static_cast<unsigned long>(idleStyling));
    }
    // 0 makes the indent follow the tab width.
    void setIndent(int indentSize) const
    {
        m_control->SendScintilla(SB::SCI_SETINDENT, static_cast<unsigned long>(indentSize));
    }
    void setIndicatorCurrent(int indicator) const
    {
        m_control->SendScintilla(SB::SCI_SETINDICATORCURRENT,
                                 static_cast<unsigned long>(indicator));
    }
    // 0 would mean no indicator. A colour used as a value is combined with SC_INDICVALUEBIT, so
    // that black, whose colour is 0, still counts as set.
    void setIndicatorValue(int value) const
    {
        m_control->SendScintilla(SB::SCI_SETINDICATORVALUE, static_cast<unsigned long>(value));
    }
    // Rewrites the leading white space to reach this column, with tabs or spaces as setUseTabs
    // says. The line's length in bytes may change, so positions read earlier can be out of date.
    void setLineIndentation(long line, long indentation) const
    {
        m_control->SendScintilla(SB::SCI_SETLINEINDENTATION, static_cast<unsigned long>(line),
                                 long(indentation));
    }
    void setLineState(long line, int state) const
    {
        m_control->SendScintilla(SB::SCI_SETLINESTATE, static_cast<unsigned long>(line),
                                 long(state));
    }
    // Selects the markers this margin shows, with one bit for each marker as in markerGet.
    void setMarginMaskN(int margin, int mask) const
    {
        m_control->SendScintilla(SB::SCI_SETMARGINMASKN, static_cast<unsigned long>(margin),
                                 long(mask));
    }
    // A sensitive margin reports clicks to the container; in others a click selects lines.
    void setMarginSensitiveN(int margin, bool sensitive) const
    {
        m_control->SendScintilla(SB::SCI_SETMARGINSENSITIVEN, static_cast<unsigned long>(margin),
                                 long(sensitive));
    }
    void setMarginTypeN(int margin, int marginType) const
    {
        m_control->SendScintilla(SB::SCI_SETMARGINTYPEN, static_cast<unsigned long>(margin),
                                 long(marginType));
    }
    void setMarginWidthN(int margin, int pixelWidth) const
    {
        m_control->SendScintilla(SB::SCI_SETMARGINWIDTHN, static_cast<unsigned long>(margin),
                                 long(pixelWidth));
    }
    // Chooses which text changes are reported. For a temporary change, read modEventMask first and
    // put that value back, since other listeners depend on the same mask.
    void setModEventMask(int eventMask) const
    {
        m_control->SendScintilla(SB::SCI_SETMODEVENTMASK, static_cast<unsigned long>(eventMask));
    }
    void setMultipleSelection(bool multipleSelection) const
    {
        m_control->SendScintilla(SB::SCI_SETMULTIPLESELECTION,
                                 static_cast<unsigned long>(multipleSelection));
    }
    void setOvertype(bool overType) const
    {
        m_control->SendScintilla(SB::SCI_SETOVERTYPE, static_cast<unsigned long>(overType));
    }
    void setReadOnly(bool readOnly) const
    {
        m_control->SendScintilla(SB::SCI_SETREADONLY, static_cast<unsigned long>(readOnly));
    }
    // Turns an ordinary selection into a rectangular one. Set the caret corner next with
    // setRectangularSelectionCaret, and virtual space after that, as it is counted from the
    // caret's position.
    void setRectangularSelectionAnchor(long anchor) const
    {
        m_control->SendScintilla(SB::SCI_SETRECTANGULARSELECTIONANCHOR,
                                 static_cast<unsigned long>(anchor));
    }
    void setRectangularSelectionCaret(long caret) const
    {
        m_control->SendScintilla(SB::SCI_SETRECTANGULARSELECTIONCARET,
                                 static_cast<unsigned long>(caret));
    }
    void setRectangularSelectionCaretVirtualSpace(long space) const
    {
        m_control->SendScintilla(SB::SCI_SETRECTANGULARSELECTIONCARETVIRTUALSPACE,
                                 static_cast<unsigned long>(space));
    }
    // Both texts are zero-terminated, and the character is written in the document's encoding. The
    // pair of pointers selects the overload that takes two texts.
    void setRepresentation(const char *encodedCharacter, const char *representation) const
    {
        m_control->SendScintilla(SB::SCI_SETREPRESENTATION, encodedCharacter, representation);
    }
    void setSavePoint() const { m_control->SendScintilla(SB::SCI_SETSAVEPOINT); }
    void setScrollWidth(int pixelWidth) const
    {
        m_control->SendScintilla(SB::SCI_SETSCROLLWIDTH, static_cast<unsigned long>(pixelWidth));
    }
    // The target is a range apart from the selection, so replacing through it leaves the user's
    // selection out of the work.
    void setTargetRange(long start, long end) const
    {
        m_control->SendScintilla(SB::SCI_SETTARGETRANGE, static_cast<unsigned long>(start),
                                 long(end));
    }
    // Returns the length of the new text, and the target then covers that text. In a replace loop,
    // go on from start + result: replacing 3 bytes at 10 by 5 continues at 15. A length of -1
    // takes the text up to its zero byte.
    long replaceTarget(long length, const char *text) const
    {
        return m_control->SendScintilla(SB::SCI_REPLACETARGET, uintptr_t(length), text);
    }
    // Tracking widens the scroll range when a wider line is displayed but does not narrow it
    // again; setScrollWidth resets it.
    void setScrollWidthTracking(bool tracking) const
    {
        m_control->SendScintilla(SB::SCI_SETSCROLLWIDTHTRACKING,
                                 static_cast<unsigned long>(tracking));
    }
    // Also scrolls the caret into view. The anchor may be after the caret, and a caret of -1 means
    // the end of the document.
    void setSel(long anchor, long caret) const
    {
        m_control->SendScintilla(SB::SCI_SETSEL, static_cast<unsigned long>(anchor), long(caret));
    }
    // When `useSetting` is false the colour is ignored.
    void setSelBack(bool useSetting, long colour) const
    {
        m_control->SendScintilla(SB::SCI_SETSELBACK, static_cast<unsigned long>(useSetting),
                                 long(colour));
    }
    void setSelEOLFilled(bool filled) const
    {
        m_control->SendScintilla(SB::SCI_SETSELEOLFILLED, static_cast<unsigned long>(filled));
    }
    void setSelFore(bool useSetting, long colour) const
    {
        m_control->SendScintilla(SB::SCI_SETSELFORE, static_cast<unsigned long>(useSetting),
                                 long(colour));
    }
    void setTabWidth(int tabWidth) const
    {
        m_control->SendScintilla(SB::SCI_SETTABWIDTH, static_cast<unsigned long>(tabWidth));
    }
    // Edits made while this is off are missing from the history, whose older steps then no longer
    // fit the text. Call emptyUndoBuffer when switching it off.
    void setUndoCollection(bool collectUndo) const
    {
        m_control->SendScintilla(SB::SCI_SETUNDOCOLLECTION,
                                 static_cast<unsigned long>(collectUndo));
    }
    void setUseTabs(bool useTabs) const
    {
        m_control->SendScintilla(SB::SCI_SETUSETABS, static_cast<unsigned long>(useTabs));
    }
    void setViewEOL(bool visible) const
    {
        m_control->SendScintilla(SB::SCI_SETVIEWEOL, static_cast<unsigned long>(visible));
    }
    void setViewWS(int viewWS) const
    {
        m_control->SendScintilla(SB::SCI_SETVIEWWS, static_cast<unsigned long>(viewWS));
    }
    void setVirtualSpaceOptions(int options) const
    {
        m_control->SendScintilla(SB::SCI_SETVIRTUALSPACEOPTIONS,
                                 static_cast<unsigned long>(options));
    }
    void setWrapMode(int wrapMode) const
    {
        m_control->SendScintilla(SB::SCI_SETWRAPMODE, static_cast<unsigned long>(wrapMode));
    }
    void setXOffset(int xOffset) const
    {
        m_control->SendScintilla(SB::SCI_SETXOFFSET, static_cast<unsigned long>(xOffset));
    }
    // The text of [start, end) with each byte followed by its style, and two zero bytes: `out`
    // has room for 2 * (end - start) + 2 bytes.
    long styledRange(long start, long end, char *out) const
    {
        // Three numbers and a buffer select the overload that packs them into Scintilla's text
        // range structure.
        return m_control->SendScintilla(SB::SCI_GETSTYLEDTEXT, start, end, out);
    }
    long styleAt(long pos) const
    {
        return m_control->SendScintilla(SB::SCI_GETSTYLEAT, static_cast<unsigned long>(pos));
    }
    // Copies the default style to all others. Set up STYLE_DEFAULT first and the individual styles
    // afterwards, or their settings are lost.
    void styleClearAll() const { m_control->SendScintilla(SB::SCI_STYLECLEARALL); }
    long styleGetBack(int style) const
    {
        return m_control->SendScintilla(SB::SCI_STYLEGETBACK, static_cast<unsigned long>(style));
    }
    // Returns the length of the name without its terminator. A null `fontName` asks for the length
    // alone, so a caller can first learn the size it needs, length + 1.
    long styleGetFont(int style, char *fontName) const
    {
        return m_control->SendScintilla(SB::SCI_STYLEGETFONT, uintptr_t(style), fontName);
    }
    long styleGetFore(int style) const
    {
        return m_control->SendScintilla(SB::SCI_STYLEGETFORE, static_cast<unsigned long>(style));
    }
    long styleGetSizeFractional(int style) const
    {
        return m_control->SendScintilla(SB::SCI_STYLEGETSIZEFRACTIONAL,
                                        static_cast<unsigned long>(style));
    }
    void styleSetBack(int style, long colour) const
    {
        m_control->SendScintilla(SB::SCI_STYLESETBACK, static_cast<unsigned long>(style),
                                 long(colour));
    }
    void styleSetBold(int style, bool bold) const
    {
        m_control->SendScintilla(SB::SCI_STYLESETBOLD, static_cast<unsigned long>(style),
                                 long(bold));
    }
    void styleSetFont(int style, const char *fontName) const
    {
        m_control->SendScintilla(SB::SCI_STYLESETFONT, uintptr_t(style), fontName);
    }
    void styleSetFore(int style, long colour) const
    {
        m_control->SendScintilla(SB::SCI_STYLESETFORE, static_cast<unsigned long>(style),
                                 long(colour));
    }
    void styleSetItalic(int style, bool italic) const
    {
        m_control->SendScintilla(SB::SCI_STYLESETITALIC, static_cast<unsigned long>(style),
                                 long(italic));
    }
    // Hundredths of a point allow fractions: 9.5 points is 950.
    void styleSetSizeFractional(int style, int sizeHundredthPoints) const
    {
        m_control->SendScintilla(SB::SCI_STYLESETSIZEFRACTIONAL, static_cast<unsigned long>(style),
                                 long(sizeHundredthPoints));
    }
    void styleSetUnderline(int style, bool underline) const
    {
        m_control->SendScintilla(SB::SCI_STYLESETUNDERLINE, static_cast<unsigned long>(style),
                                 long(underline));
    }
    void tab() const { m_control->SendScintilla(SB::SCI_TAB); }
    long textHeight(long line) const
    {
        return m_control->SendScintilla(SB::SCI_TEXTHEIGHT, static_cast<unsigned long>(line));
    }
    // Writes the bytes and a zero after them, so `text` needs end - start + 1 bytes: 5 for the
    // range from 10 to 14. The result does not count the zero.
    long textRange(long start, long end, char *text) const
    {
        return m_control->SendScintilla(SB::SCI_GETTEXTRANGE, start, end, text);
    }
    // In pixels, for a zero-terminated text in the given style. Useful for sizing a margin, whose
    // width setMarginWidthN takes in pixels as well.
    long textWidth(int style, const char *text) const
    {
        return m_control->SendScintilla(SB::SCI_TEXTWIDTH, uintptr_t(style), text);
    }
    void undo() const { m_control->SendScintilla(SB::SCI_UNDO); }
    bool undoCollection() const { return m_control->SendScintilla(SB::SCI_GETUNDOCOLLECTION) != 0; }
    void upperCase() const { m_control->SendScintilla(SB::SCI_UPPERCASE); }
    void vcHomeRectExtend() const { m_control->SendScintilla(SB::SCI_VCHOMERECTEXTEND); }
    void vcHomeWrap() const { m_control->SendScintilla(SB::SCI_VCHOMEWRAP); }
    void vcHomeWrapExtend() const { m_control->SendScintilla(SB::SCI_VCHOMEWRAPEXTEND); }
    // For a wrapped line this is its first display line; adding wrapCount(docLine) - 1 gives its
    // last row of text.
    long visibleFromDocLine(long docLine) const
    {
        return m_control->SendScintilla(SB::SCI_VISIBLEFROMDOCLINE,
                                        static_cast<unsigned long>(docLine));
    }
    void wordLeft() const { m_control->SendScintilla(SB::SCI_WORDLEFT); }
    void wordLeftExtend() const { m_control->SendScintilla(SB::SCI_WORDLEFTEXTEND); }
    void wordRight() const { m_control->SendScintilla(SB::SCI_WORDRIGHT); }
    void wordRightExtend() const { m_control->SendScintilla(SB::SCI_WORDRIGHTEXTEND); }
    long wrapCount(long docLine) const
    {
        return m_control->SendScintilla(SB::SCI_WRAPCOUNT, static_cast<unsigned long>(docLine));
    }
    long xOffset() const { return m_control->SendScintilla(SB::SCI_GETXOFFSET); }

private:
    // Pointer to const because SendScintilla is itself a const member. That says nothing about the
    // text: const functions here, such as clearAll, do edit the document.
    const QsciScintillaBase *m_control;
};
