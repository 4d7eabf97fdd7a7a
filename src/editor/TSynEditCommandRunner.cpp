// The editing control's commands: what the key map runs, and how a key finds its command.
#include "TSynEdit.h"

#include "CodePages.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStringList>

#include <algorithm>

// Turns keys and recorded commands into edits made through m_sci. handleKeyStroke finds a key's
// command in the key map, announces it and passes it to executeCommand, which carries it out at
// once or hands it to the helpers for movement, tabs, indentation and case. playCommand reaches
// the same dispatcher with m_playing set, which keeps handleKeyStroke and gotoLine from announcing
// what is being played. The guard object macroPlayback wraps a whole playback into one undo step.
bool TSynEdit::handleKeyStroke(QKeyEvent *e)
{
    const int key = e->key();
    if (key == 0 || key == Qt::Key_unknown || key == Qt::Key_Shift || key == Qt::Key_Control
        || key == Qt::Key_Alt || key == Qt::Key_Meta || key == Qt::Key_AltGr)
        return false;
    const Qt::KeyboardModifiers mods = e->modifiers();
    int shortCut = KeyStrokes::ShortCut(key, mods);
    // Shift turns the digit keys into symbols on most layouts; the keys stay digits here.
    if ((mods & Qt::ShiftModifier) && e->nativeScanCode() >= 10 && e->nativeScanCode() <= 19) {
        // Scan codes 10 to 18 give the digits 1 to 9, and 19 gives 10 % 10 = 0.
        const int digit = int(e->nativeScanCode() - 9) % 10;
        shortCut = KeyStrokes::ShortCut(Qt::Key_0 + digit, mods);
    }
    int index = -1;
    if (m_pendingChord) {
        index = m_props.keystrokes.FindKeycode(m_pendingChord, shortCut);
        // The first key is forgotten whether or not the second one matches, so the key after that
        // starts afresh.
        m_pendingChord = 0;
        if (index < 0)
            return true; // an unknown second key ends the pair and does nothing
    } else {
        index = m_props.keystrokes.FindKeycode(shortCut);
        // A key with a command of its own never opens a pair: pairs are considered only when the
        // single lookup fails.
        if (index < 0 && m_props.keystrokes.StartsChord(shortCut)) {
            m_pendingChord = shortCut;
            return true;
        }
    }
    if (index < 0)
        return false;
    const int command = m_props.keystrokes.Items(index).Command;
    // Returning false leaves the key unhandled here. The test on the key itself lets these
    // commands still run when they are bound to other keys.
    if ((command == ecTab || command == ecShiftTab) && !m_props.wantTabs
        && (key == Qt::Key_Tab || key == Qt::Key_Backtab))
        return false;
    if (command == ecLineBreak && !m_props.wantReturns
        && (key == Qt::Key_Return || key == Qt::Key_Enter))
        return false;
    // Window commands are only passed on: they reach neither commandProcessed nor executeCommand.
    if (SynEditCommands::IsWindowCommand(command)) {
        emit windowCommand(command);
        return true;
    }
    // The announcement comes before the command runs, so a receiver sees the text and caret as
    // they were beforehand.
    if (!m_playing)
        emit commandProcessed(command, QString());
    executeCommand(command);
    return true;
}

// Plays one recorded step. ecGotoLine reads its place from Text and does nothing if that does not
// parse; any other nonzero command ignores Text; command 0 enters Text as typing.
void TSynEdit::playCommand(int Command, const QString &Text)
{
    // The former value comes back on every return, so a nested call does not end the playing state
    // of the outer one.
    const QScopedValueRollback<bool> playing(m_playing, true);
    if (Command == ecGotoLine) {
        int line = 0, column = 0;
        if (parseLinePlace(Text, line, column))
            gotoLineCentred(line, column);
        return;
    }
    if (Command != 0) {
        executeCommand(Command);
        return;
    }
    const QString kept = CodePages::filterForSjis(Text);
    const bool lineBreak = kept.contains(QLatin1Char('\n')) || kept.contains(QLatin1Char('\r'));
    if (kept.isEmpty() || lineBreak || m_sci.selections() > 1 || m_sci.selectionIsRectangle()) {
        // A line break indents as a key does, and several selections each take the text: as
        // typed, a key a character.
        for (const uint c : kept.toUcs4()) {
            // Going by UCS-4 keeps a surrogate pair together: a character outside the basic plane
            // arrives as one key event, not as two halves.
            const char32_t one[1] = {char32_t(c)};
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUcs4(one, 1));
            keyPressEvent(&key);
        }
        return;
    }
    if (!hasOption(eoGroupUndo))
        breakUndoGroup();
    if (!m_props.insertMode && m_sci.selectionEmpty()) {
        // Overwriting: the text takes the place of as many characters after the caret, never
        // reaching past the end of the line.
        const long caret = m_sci.currentPos();
        const long lineEnd = m_sci.lineEndPosition(m_sci.lineFromPosition(caret));
        const long count = long(kept.toUcs4().size());
        long end = m_sci.positionRelative(caret, count);
        // positionRelative gives 0 when the count runs past the end of the document, which the
        // first test catches. With the caret before "cd" at a line end, typing three characters
        // replaces just those two.
        if (end <= caret || end > lineEnd)
            end = lineEnd;
        m_sci.setSel(caret, end);
    }
    m_sci.replaceSel(kept.toUtf8().constData());
}

// Only the outermost guard acts; a nested one finds m_macroPlaying set and leaves all the work to
// it. m_outermost and the event mask are read before the body changes either state. A mask of 0 is
// left at 0.
TSynEdit::macroPlayback::macroPlayback(TSynEdit &editor)
    : m_editor(editor)
    , m_eventMask(editor.m_sci.modEventMask())
    , m_outermost(!editor.m_macroPlaying)
{
    if (!m_outermost)
        return;
    m_editor.m_macroPlaying = true;
    m_editor.m_macroChanged = false;
    m_editor.m_sci.beginUndoAction();
    // Only the notice that a change is coming: enough to know that the text changed.
    if (m_eventMask != 0)
        m_editor.m_sci.setModEventMask(SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE);
}

// Undoes the constructor's steps, then reports the playback as a single change, or not at all if
// m_macroChanged stayed false. m_macroPlaying is cleared before textChanged is emitted, so
// receivers find the editor out of playback.
TSynEdit::macroPlayback::~macroPlayback()
{
    if (!m_outermost)
        return;
    m_editor.m_sci.endUndoAction();
    if (m_eventMask != 0)
        m_editor.m_sci.setModEventMask(int(m_eventMask));
    m_editor.m_macroPlaying = false;
    if (!m_editor.m_macroChanged)
        return;
    m_editor.m_macroChanged = false;
    // The whole playback is one undo step.
    m_editor.m_undoDepth = qMin(m_editor.m_undoDepth + 1, m_editor.m_props.maxUndo);
    // A new edit leaves nothing to redo.
    m_editor.m_redoDepth = 0;
    emit m_editor.textChanged();
}

// Accepts "line" or "line:column", both counted from 1, with blanks allowed round the numbers.
// "12:5" gives 12 and 5, "12" gives column 1, while "0", "3:" and "1:2:3" are refused. Line and
// Column are written only on success.
bool TSynEdit::parseLinePlace(const QString &Text, int &Line, int &Column)
{
    const QStringList parts = Text.split(QLatin1Char(':'));
    if (parts.size() > 2)
        return false;
    bool ok = false;
    const int line = parts[0].trimmed().toInt(&ok);
    if (!ok || line < 1)
        return false;
    int column = 1;
    if (parts.size() == 2) {
        column = parts[1].trimmed().toInt(&ok);
        if (!ok || column < 1)
            return false;
    }
    Line = line;
    Column = column;
    return true;
}

void TSynEdit::gotoLineCentred(int Line, int Column)
{
    // Lines count from 1 here and from 0 in Scintilla, hence each line - 1 below. A line past the
    // end becomes the last one.
    const long line = std::clamp<long>(Line, 1, m_sci.lineCount());
    m_sci.ensureVisible(line - 1); // a folded line is opened
    setCaretXY({qMax(1, Column), int(line)});
    // Forgets the anchor of a line selection, so that the next extending move in line mode starts
    // a new one.
    m_lineAnchorLine = -1;
    const long shown = m_sci.visibleFromDocLine(line - 1);
    m_sci.setFirstVisibleLine(qMax(0L, shown - m_sci.linesOnScreen() / 2));
}

void TSynEdit::gotoLine(int Line, int Column)
{
    // The place is announced in the form parseLinePlace reads, so playCommand can repeat it. It is
    // sent as given, before gotoLineCentred limits it to the document.
    if (!m_playing)
        emit commandProcessed(ecGotoLine, QStringLiteral("%1:%2").arg(Line).arg(Column));
    gotoLineCentred(Line, Column);
}

void TSynEdit::breakUndoGroup()
{
    // An empty step between two changes keeps the control from joining them.
    m_sci.beginUndoAction();
    m_sci.endUndoAction();
}

void TSynEdit::executeCommand(int Command)
{
    // Relies on the numeric order of the commands: those after ecMatchBracket start an undo step
    // of their own unless eoGroupUndo is set.
    if (!hasOption(eoGroupUndo) && Command > ecMatchBracket)
        breakUndoGroup();
    // The range tests need the movement commands to stay contiguous, and each selecting command to
    // be its plain one plus ecSelection.
    if (Command >= ecLeft && Command <= ecEditorBottom) {
        moveCaret(Command, false);
        return;
    }
    if (Command >= ecSelLeft && Command <= ecSelEditorBottom) {
        // With eoNoSelection the selecting commands still move the caret, but without extending.
        moveCaret(Command - ecSelection, !hasOption(eoNoSelection));
        return;
    }
    if (Command >= ecGotoMarker0 && Command <= ecGotoMarker0 + 9) {
        gotoBookMark(Command - ecGotoMarker0);
        return;
    }
    if (Command >= ecSetMarker0 && Command <= ecSetMarker0 + 9) {
        const int number = Command - ecSetMarker0;
        const int line = int(m_sci.lineFromPosition(m_sci.currentPos())) + 1;
        // Setting a bookmark on the line that already has it removes it; on another line it is set
        // there.
        if (bookMarkLine(number) == line)
            clearBookMark(number);
        else
            setBookMark(number, line);
        return;
    }
    switch (Command) {
    case ecSelectAll:
        if (!hasOption(eoNoSelection))
            selectAll();
        break;
    case ecScrollUp: m_sci.lineScrollUp(); break;
    case ecScrollDown: m_sci.lineScrollDown(); break;
    case ecScrollLeft: scrollHorizontally(-1); break;
    case ecScrollRight: scrollHorizontally(1); break;
    case ecInsertMode: setInsertMode(true); break;
    case ecOverwriteMode: setInsertMode(false); break;
    case ecToggleMode: setInsertMode(!m_props.insertMode); break;
    case ecNormalSelect: setSelectionMode(smNormal); break;
    case ecColumnSelect: setSelectionMode(smColumn); break;
    case ecLineSelect: setSelectionMode(smLine); break;
    case ecMatchBracket: gotoMatchingBracket(); break;
    case ecDeleteLastChar: deleteLastChar(); break;
    case ecDeleteChar: m_sci.clear(); break;
    case ecDeleteWord: m_sci.delWordRightEnd(); break;
    case ecDeleteLastWord: m_sci.delWordLeft(); break;
    case ecDeleteBOL: m_sci.delLineLeft(); break;
    case ecDeleteEOL: m_sci.delLineRight(); break;
    case ecDeleteLine: m_sci.lineDelete(); break;
    case ecClearAll: m_sci.clearAll(); break;
    case ecLineBreak: lineBreak(); break;
    case ecInsertLine: {
        const long pos = m_sci.currentPos();
        m_sci.newLine();
        // Puts the caret back in front of the new line break, where a plain line break would leave
        // it after.
        m_sci.gotoPos(pos);
        break;
    }
    case ecUndo: undo(); break;
    case ecRedo: redo(); break;
    case ecCut: cut(); break;
    case ecCopy: copy(); break;
    case ecPaste: paste(); break;
    case ecBlockIndent: indentLines(true); break;
    case ecBlockUnindent: indentLines(false); break;
    case ecTab: tabKey(); break;
    case ecShiftTab: shiftTabKey(); break;
    case ecUpperCase:
    case ecLowerCase:
    case ecToggleCase: changeCase(Command); break;
    default: break;
    }
}

namespace {
// Line and column of the main caret, the column in display cells (tabs expanded).
struct CaretPlace
{
    long pos;
    long line;
    long column;
    long virtualSpace;
};
} // namespace

// In line mode an extending move works out a target line itself and selects whole lines. Every
// other move sends Scintilla a key command in its plain, stream or rectangular form.
void TSynEdit::moveCaret(int Command, bool Extend)
{
    if (Extend && m_props.selectionMode == smLine) {
        const long lines = m_sci.lineCount();
        // Without an anchor, or once the selection is gone, a new line selection is begun before
        // m_lineCaretLine is read as the starting point.
        if (m_lineAnchorLine < 0 || !selAvail())
            startLineSelection();
        int target = m_lineCaretLine;
        const int page
            = qMax(1, int(m_sci.linesOnScreen()) - (hasOption(eoScrollByOneLess) ? 1 : 0));
        switch (Command) {
        case ecUp: target -= 1; break;
        case ecDown: target += 1; break;
        case ecPageUp: target -= hasOption(eoHalfPageScroll) ? page / 2 : page; break;
        case ecPageDown: target += hasOption(eoHalfPageScroll) ? page / 2 : page; break;
        case ecEditorTop: target = 0; break;
        case ecEditorBottom: target = int(lines - 1); break;
        // The top and bottom of the page are display lines and must be turned back into document
        // lines, or folded and wrapped text would put the target wrong.
        case ecPageTop: target = int(m_sci.docLineFromVisible(m_sci.firstVisibleLine())); break;
        case ecPageBottom:
            target = int(
                m_sci.docLineFromVisible(m_sci.firstVisibleLine() + m_sci.linesOnScreen() - 1));
            break;
        default: break;
        }
        // Commands without a case above, such as ecLeft, keep the target where it was. Targets
        // beyond the text stop at the first or last line.
        applyLineSelection(m_lineAnchorLine, std::clamp(target, 0, int(lines - 1)));
        return;
    }
    m_lineAnchorLine = -1;
    const bool rect = Extend && m_props.selectionMode == smColumn;
    // Takes the three forms of one key command and sends the one that fits Extend and the
    // selection mode.
    auto send = [&](int plain, int stream, int rectangular) {
        m_sci.keyCommand(Extend ? (rect ? rectangular : stream) : plain);
    };
    switch (Command) {
    case ecLeft: send(SCI_CHARLEFT, SCI_CHARLEFTEXTEND, SCI_CHARLEFTRECTEXTEND); break;
    case ecRight: send(SCI_CHARRIGHT, SCI_CHARRIGHTEXTEND, SCI_CHARRIGHTRECTEXTEND); break;
    case ecUp: moveDisplayLines(-1, Extend, false); break;
    case ecDown: moveDisplayLines(1, Extend, false); break;
    // In column mode a word move extends the rectangle by one character, since there is no
    // rectangular form of the word commands.
    case ecWordLeft: send(SCI_WORDLEFT, SCI_WORDLEFTEXTEND, SCI_CHARLEFTRECTEXTEND); break;
    case ecWordRight: send(SCI_WORDRIGHT, SCI_WORDRIGHTEXTEND, SCI_CHARRIGHTRECTEXTEND); break;
    case ecLineStart:
        if (hasOption(eoEnhanceHomeKey))
            send(SCI_VCHOMEWRAP, SCI_VCHOMEWRAPEXTEND, SCI_VCHOMERECTEXTEND);
        else
            send(SCI_HOMEWRAP, SCI_HOMEWRAPEXTEND, SCI_HOMERECTEXTEND);
        break;
    case ecLineEnd: lineEnd(Extend); break;
    case ecPageUp:
    case ecPageDown: {
        int page = qMax(1, int(m_sci.linesOnScreen()));
        // Halving comes before the one line less: 41 lines on screen give 20, then 19. The qMax
        // calls keep a very small window moving by at least one line.
        if (hasOption(eoHalfPageScroll))
            page = qMax(1, page / 2);
        if (hasOption(eoScrollByOneLess))
            page = qMax(1, page - 1);
        moveDisplayLines(Command == ecPageUp ? -page : page, Extend, true);
        break;
    }
    case ecPageLeft:
    case ecPageRight: {
        const long charWidth = qMax(1L, m_sci.textWidth(STYLE_DEFAULT, "0"));
        int columns = qMax(1, int((viewport()->width() - m_gutterWidth) / charWidth));
        if (hasOption(eoScrollByOneLess))
            columns = qMax(1, columns - 1);
        // The view scrolls first, then the caret takes one character step for each column
        // scrolled. A tab counts as one step, however wide it is.
        scrollHorizontally(Command == ecPageLeft ? -columns : columns);
        for (int i = 0; i < columns; ++i)
            send(Command == ecPageLeft ? SCI_CHARLEFT : SCI_CHARRIGHT,
                 Command == ecPageLeft ? SCI_CHARLEFTEXTEND : SCI_CHARRIGHTEXTEND,
                 Command == ecPageLeft ? SCI_CHARLEFTRECTEXTEND : SCI_CHARRIGHTRECTEXTEND);
        break;
    }
    case ecPageTop:
    case ecPageBottom: {
        const long caretDisplay
            = m_sci.visibleFromDocLine(m_sci.lineFromPosition(m_sci.currentPos()));
        const long first = m_sci.firstVisibleLine();
        // The distance is counted in display lines. With the view starting at 100, 40 lines on
        // screen and the caret on 110, the top is -10 away and the bottom 139 - 110 = 29.
        const long target = Command == ecPageTop ? first : first + m_sci.linesOnScreen() - 1;
        moveDisplayLines(int(target - caretDisplay), Extend, false);
        break;
    }
    case ecEditorTop:
        send(SCI_DOCUMENTSTART, SCI_DOCUMENTSTARTEXTEND, SCI_DOCUMENTSTARTEXTEND);
        break;
    case ecEditorBottom: send(SCI_DOCUMENTEND, SCI_DOCUMENTENDEXTEND, SCI_DOCUMENTENDEXTEND); break;
    default: break;
    }
}

// Repeats the one-line key command, upwards for a negative Delta, so that folded and wrapped text
// is counted as displayed.
void TSynEdit::moveDisplayLines(int Delta, bool Extend, bool Scroll)
{
    if (Delta == 0)
        return;
    const bool rect = Extend && m_props.selectionMode == smColumn;
    const int message
        = Delta < 0
              ? (Extend ? (rect ? SCI_LINEUPRECTEXTEND : SCI_LINEUPEXTEND) : SCI_LINEUP)
              : (Extend ? (rect ? SCI_LINEDOWNRECTEXTEND : SCI_LINEDOWNEXTEND) : SCI_LINEDOWN);
    // Read before the loop, because the key commands may scroll the view themselves. From 100, a
    // page of 39 ends at 139 wherever they left it.
    const long firstVisible = m_sci.firstVisibleLine();
    for (int i = 0; i < std::abs(Delta); ++i)
        m_sci.keyCommand(message);
    // A page move scrolls the view as far as the caret went, so the caret keeps its place on
    // the screen.
    if (Scroll)
        m_sci.setFirstVisibleLine(qMax(0L, firstVisible + Delta));
    // Without eoKeepCaretX the column reached is the one the next move starts from.
    if (!hasOption(eoKeepCaretX))
        m_sci.chooseCaretX();
}

void TSynEdit::lineEnd(bool Extend)
{
    const bool rect = Extend && m_props.selectionMode == smColumn;
    if (!hasOption(eoEnhanceEndKey)) {
        m_sci.keyCommand(Extend ? (rect ? SCI_LINEENDRECTEXTEND : SCI_LINEENDWRAPEXTEND)
                                : SCI_LINEENDWRAP);
        return;
    }
    // The end of the text of the line first, the end of its trailing blanks next.
    const long caret = m_sci.currentPos();
    const long line = m_sci.lineFromPosition(caret);
    const long start = m_sci.positionFromLine(line);
    const long end = m_sci.lineEndPosition(line);
    const QByteArray text = rawRange(start, end);
    qsizetype last = text.size();
    while (last > 0 && isBlank(text[last - 1]))
        --last;
    // For "ab" and two blanks in a line starting at 10, the first press goes to 12 and the next to
    // 14; from 14 it returns to 12. In a line of blanks only, the first target is the line start.
    long target = start + long(last);
    // A caret in virtual space is not at the target, even if its position is the same.
    const long virtualSpace = m_sci.selectionNCaretVirtualSpace(m_sci.mainSelection());
    if (caret == target && virtualSpace == 0)
        target = end;
    if (!Extend) {
        m_sci.gotoPos(target);
    } else if (rect) {
        // The rectangle's anchor stays; only its caret corner moves, with its virtual space
        // cleared so that it ends on real text.
        m_sci.setRectangularSelectionCaret(target);
        m_sci.setRectangularSelectionCaretVirtualSpace(0);
        m_sci.scrollCaret();
    } else {
        m_sci.setSel(m_sci.anchor(), target);
        m_sci.scrollCaret();
    }
    // Makes the column reached the one that later vertical moves aim for.
    m_sci.chooseCaretX();
}

void TSynEdit::lineBreak()
{
    if (isReadOnly())
        return;
    QByteArray indent;
    if (hasOption(eoAutoIndent)) {
        // The new line starts under the text of the line it breaks.
        const long caret = m_sci.selectionStart();
        const long line = m_sci.lineFromPosition(caret);
        // Only the text before the break is looked at: in a line indented by 8, breaking after the
        // third blank carries over 3.
        const QByteArray before = rawRange(m_sci.positionFromLine(line), caret);
        qsizetype n = 0;
        while (n < before.size() && isBlank(before[n]))
            ++n;
        indent = before.left(n);
    }
    // The break and its indentation are undone together.
    m_sci.beginUndoAction();
    m_sci.newLine();
    if (!indent.isEmpty())
        m_sci.replaceSel(indent.constData());
    m_sci.endUndoAction();
}

namespace {

// Compares the lines at the two ends of the main selection, whichever way it was made.
bool spansLines(const ScintillaCall &sci)
{
    return sci.lineFromPosition(sci.anchor()) != sci.lineFromPosition(sci.currentPos());
}

} // namespace

// Indents a selection that spans lines, or else inserts blanks up to the next stop. With
// eoSmartTabs that stop comes from the words above, otherwise from tabWidth.
void TSynEdit::tabKey()
{
    if (isReadOnly())
        return;
    if (selAvail() && spansLines(m_sci)) {
        // Without eoTabIndent an ordinary selection over several lines falls through and is
        // replaced by the tab, like one within a line.
        if (hasOption(eoTabIndent) || m_sci.selectionIsRectangle()) {
            if (m_sci.selectionIsRectangle())
                m_sci.tab();
            else
                indentLines(true);
            return;
        }
    }
    const long main = m_sci.mainSelection();
    const long caret = m_sci.selectionStart();
    const long virtualSpace = m_sci.selectionNCaretVirtualSpace(main);
    // A selection is replaced from its start, so virtual space counts towards the column only when
    // nothing is selected.
    const long column = m_sci.column(caret) + (selAvail() ? 0 : virtualSpace);
    const long line = m_sci.lineFromPosition(caret);
    int spaces = 0;
    if (hasOption(eoSmartTabs)) {
        // To where the next word of the nearest line above with text starts.
        for (long above = line - 1; above >= 0 && spaces == 0; --above) {
            const long start = m_sci.positionFromLine(above);
            const long end = m_sci.lineEndPosition(above);
            const QByteArray text = rawRange(start, end);
            if (text.trimmed().isEmpty())
                continue;
            // findColumn can stop short, in front of a wide tab or at the end of a shorter line,
            // so p steps on once. The rest of the word and the blanks after it are then skipped:
            // under "foo  bar" at column 1, p goes to 3, then 5, which makes 4 spaces.
            long p = m_sci.findColumn(above, column);
            if (m_sci.column(p) < column)
                p = m_sci.positionAfter(p);
            while (p < end && !isBlank(char(m_sci.charAt(p))))
                p = m_sci.positionAfter(p);
            while (p < end && isBlank(char(m_sci.charAt(p))))
                p = m_sci.positionAfter(p);
            if (p < end)
                spaces = int(m_sci.column(p) - column);
            // Only the nearest line with text is asked. If it has no further word, spaces stays 0
            // and the ordinary tab below applies.
            break;
        }
    }
    QByteArray insert;
    if (!selAvail())
        insert.fill(' ', virtualSpace); // the caret stands past the line end
    if (spaces > 0)
        insert.append(QByteArray(spaces, ' '));
    else if (hasOption(eoTabsToSpaces))
        insert.append(QByteArray(int(m_props.tabWidth - column % m_props.tabWidth), ' '));
    else
        insert.append('\t');
    m_sci.beginUndoAction();
    m_sci.replaceSel(insert.constData());
    m_sci.endUndoAction();
}

// Unindents a selection that spans lines when eoTabIndent is set, and leaves any other selection
// alone. Without one it deletes blanks before the caret.
void TSynEdit::shiftTabKey()
{
    if (isReadOnly())
        return;
    if (selAvail() && spansLines(m_sci) && hasOption(eoTabIndent)) {
        indentLines(false);
        return;
    }
    if (selAvail())
        return;
    // Back to the previous tab stop, over blanks only.
    const long caret = m_sci.currentPos();
    const long column = m_sci.column(caret);
    if (column == 0)
        return;
    // Subtracting 1 makes a caret already on a stop go back to the one before: with a width of 4,
    // both 8 and 6 give 4.
    const long stop = ((column - 1) / m_props.tabWidth) * m_props.tabWidth;
    const long lineStart = m_sci.positionFromLine(m_sci.lineFromPosition(caret));
    long from = caret;
    while (from > lineStart && m_sci.column(from) > stop) {
        const long before = m_sci.positionBefore(from);
        // Text is never deleted: the walk ends at the first character that is not blank, even if
        // the stop is further back.
        if (!isBlank(char(m_sci.charAt(before))))
            break;
        from = before;
    }
    if (from < caret)
        m_sci.deleteRange(from, caret - from);
}

// The smart form needs a caret with nothing but blanks before it, no selection and no virtual
// space. Everything else, including a line with no less indented one above, ends in a plain
// deleteBack.
void TSynEdit::deleteLastChar()
{
    if (isReadOnly())
        return;
    const long main = m_sci.mainSelection();
    if (hasOption(eoSmartTabDelete) && !selAvail()
        && m_sci.selectionNCaretVirtualSpace(main) == 0) {
        const long caret = m_sci.currentPos();
        const long line = m_sci.lineFromPosition(caret);
        const long start = m_sci.positionFromLine(line);
        const QByteArray before = rawRange(start, caret);
        const long column = m_sci.column(caret);
        if (column > 0 && before.size() > 0 && std::all_of(before.begin(), before.end(), isBlank)) {
            // Back to the indentation of the nearest line above that is indented less.
            for (long above = line - 1; above >= 0; --above) {
                const long aStart = m_sci.positionFromLine(above);
                const long aEnd = m_sci.lineEndPosition(above);
                if (rawRange(aStart, aEnd).trimmed().isEmpty())
                    continue;
                // Both numbers are display columns, so lines indented with tabs compare correctly
                // with lines indented with spaces.
                const long indent = m_sci.lineIndentation(above);
                if (indent >= column)
                    continue;
                // If the column lies inside a tab, findColumn gives the position before that tab.
                // For indent 2 in a leading tab of width 8, reached is 0: the tab is deleted and
                // two spaces are put in its place.
                long from = m_sci.findColumn(line, indent);
                const long reached = m_sci.column(from);
                m_sci.beginUndoAction();
                m_sci.deleteRange(from, caret - from);
                if (reached < indent) {
                    const QByteArray fill(int(indent - reached), ' ');
                    m_sci.gotoPos(from);
                    m_sci.replaceSel(fill.constData());
                }
                m_sci.endUndoAction();
                return;
            }
        }
    }
    m_sci.deleteBack();
}

// Adds one tabWidth to each line, or takes each back to its previous tab stop, as a single undo
// step that keeps the selection on the same text.
void TSynEdit::indentLines(bool Indent)
{
    if (isReadOnly())
        return;
    const long selStart = m_sci.selectionStart();
    const long selEnd = m_sci.selectionEnd();
    const long first = m_sci.lineFromPosition(selStart);
    long last = m_sci.lineFromPosition(selEnd);
    if (last > first && m_sci.positionFromLine(last) == selEnd)
        --last; // a selection that ends at a line start leaves that line alone
    // The caret and the anchor move with their text; the ends of a selection that stand at a line
    // start stay there, so that whole lines stay selected.
    struct Place
    {
        long line;
        long fromEnd; // -1: at the line start
    };
    const bool selection = selAvail();
    auto placeOf = [this, selection](long pos) {
        const long line = m_sci.lineFromPosition(pos);
        const bool atStart = selection && pos == m_sci.positionFromLine(line);
        // Changing the indentation alters only the front of a line, so the distance from its end
        // still finds the same character afterwards.
        return Place{line, atStart ? -1 : m_sci.lineEndPosition(line) - pos};
    };
    auto positionOf = [this](const Place &p) {
        const long start = m_sci.positionFromLine(p.line);
        if (p.fromEnd < 0)
            return start;
        // A caret that stood inside removed blanks would land before its line, so it is held at
        // the line start.
        return qMax(start, m_sci.lineEndPosition(p.line) - p.fromEnd);
    };
    // Both places must be taken before the loop, while the positions still match the unchanged
    // text.
    const Place anchor = placeOf(m_sci.anchor());
    const Place caret = placeOf(m_sci.currentPos());
    m_sci.beginUndoAction();
    for (long line = first; line <= last; ++line) {
        const long indent = m_sci.lineIndentation(line);
        if (Indent) {
            // Empty lines stay empty instead of gaining trailing blanks; a line of blanks only is
            // not empty and is indented.
            if (m_sci.lineEndPosition(line) > m_sci.positionFromLine(line))
                m_sci.setLineIndentation(line, indent + m_props.tabWidth);
        } else if (indent > 0) {
            // Goes to the stop below: with a width of 4, an indentation of 6 becomes 4, and 4
            // becomes 0.
            m_sci.setLineIndentation(
                line, qMax(0L, ((indent - 1) / m_props.tabWidth) * m_props.tabWidth));
        }
    }
    m_sci.setSel(positionOf(anchor), positionOf(caret));
    m_sci.endUndoAction();
}

void TSynEdit::changeCase(int Command)
{
    if (isReadOnly() || !selAvail())
        return;
    if (Command == ecUpperCase) {
        m_sci.upperCase();
        return;
    }
    if (Command == ecLowerCase) {
        m_sci.lowerCase();
        return;
    }
    // The toggle reads one continuous stretch, which for a rectangle would take in text outside
    // it, so it does nothing there.
    if (m_sci.selectionIsRectangle())
        return;
    const long start = m_sci.selectionStart();
    QString text = QString::fromUtf8(rawRange(start, m_sci.selectionEnd()));
    for (QChar &c : text)
        c = c.isUpper() ? c.toLower() : c.toUpper();
    const QByteArray utf8 = text.toUtf8();
    m_sci.beginUndoAction();
    m_sci.replaceSel(utf8.constData());
    // replaceSel leaves nothing selected. The new byte count is used because a change of case can
    // alter a character's length in UTF-8.
    m_sci.setSel(start, start + long(utf8.size()));
    m_sci.endUndoAction();
}

// Scintilla's offset is in pixels, so columns are turned into widths of "0": 3 columns of 8 pixels
// add 24. Negative values scroll left, down to 0 at most.
void TSynEdit::scrollHorizontally(int Columns)
{
    const long charWidth = qMax(1L, m_sci.textWidth(STYLE_DEFAULT, "0"));
    const long offset = m_sci.xOffset() + Columns * charWidth;
    m_sci.setXOffset(qMax(0L, offset));
}

// Tries the bracket after the caret first, then the one before it. In "(a)", a caret at 0 goes to
// 2, in front of the closing bracket, and one at 1 goes to 3, behind it. Without a match the caret
// stays.
void TSynEdit::gotoMatchingBracket()
{
    const long caret = m_sci.currentPos();
    long match = m_sci.braceMatch(caret);
    if (match < 0 && caret > 0) {
        match = m_sci.braceMatch(caret - 1);
        if (match >= 0)
            ++match; // stays after the bracket, as it stood after the other one
    }
    if (match >= 0)
        m_sci.gotoPos(match);
}
