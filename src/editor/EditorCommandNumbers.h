// The editor's commands: what a key assignment can run. Each has a number (stored in key maps)
// and an identifier shown to users ("ecUndo").
#pragma once

#include <QList>
#include <QString>

enum EditorCommand : int {
    ecNone = 0,
    // Caret moves; the ecSel... twin (command + ecSelection) extends the selection.
    ecLeft = 1,
    ecRight = 2,
    ecUp = 3,
    ecDown = 4,
    ecWordLeft = 5,
    ecWordRight = 6,
    ecLineStart = 7,
    ecLineEnd = 8,
    ecPageUp = 9,
    ecPageDown = 10,
    ecPageLeft = 11,
    ecPageRight = 12,
    ecPageTop = 13,
    ecPageBottom = 14,
    ecEditorTop = 15,
    ecEditorBottom = 16,

    ecSelection = 100,
    ecSelLeft = 101,
    ecSelRight = 102,
    ecSelUp = 103,
    ecSelDown = 104,
    ecSelWordLeft = 105,
    ecSelWordRight = 106,
    ecSelLineStart = 107,
    ecSelLineEnd = 108,
    ecSelPageUp = 109,
    ecSelPageDown = 110,
    ecSelPageLeft = 111,
    ecSelPageRight = 112,
    ecSelPageTop = 113,
    ecSelPageBottom = 114,
    ecSelEditorTop = 115,
    ecSelEditorBottom = 116,
    ecSelectAll = 199,

    ecScrollUp = 211,
    ecScrollDown = 212,
    ecScrollLeft = 213,
    ecScrollRight = 214,
    ecInsertMode = 221,
    ecOverwriteMode = 222,
    ecToggleMode = 223,
    ecNormalSelect = 231,
    ecColumnSelect = 232,
    ecLineSelect = 233,
    ecMatchBracket = 250,

    ecGotoMarker0 = 301, // ... ecGotoMarker9 = 310
    ecSetMarker0 = 351,  // ... ecSetMarker9 = 360

    ecDeleteLastChar = 501,
    ecDeleteChar = 502,
    ecDeleteWord = 503,
    ecDeleteLastWord = 504,
    ecDeleteBOL = 505,
    ecDeleteEOL = 506,
    ecDeleteLine = 507,
    ecClearAll = 508,
    ecLineBreak = 509,
    ecInsertLine = 510,

    ecUndo = 601,
    ecRedo = 602,
    ecCut = 603,
    ecCopy = 604,
    ecPaste = 605,
    ecBlockIndent = 610,
    ecBlockUnindent = 611,
    ecTab = 612,
    ecShiftTab = 613,
    ecUpperCase = 620,
    ecLowerCase = 621,
    ecToggleCase = 622,

    // Commands of the window around the control. The key map holds their keys like any other,
    // but the control hands them to its window (TSynEdit::windowCommand) instead of running
    // them; ecGotoLine is recorded in macros with its place ("12:5").
    ecGotoLine = 701,
    ecFileClose = 711,
    ecFileExit = 712,
    ecFilePreview = 713,
};

namespace SynEditCommands {

// Every command a key can be assigned to, in numeric order.
QList<int> AllCommands();
// "ecUndo"; the number as text for a command without an identifier.
QString CommandToIdent(int Command);
// False when the identifier is unknown.
bool IdentToCommand(const QString &Ident, int &Command);
// True for the commands the control hands to its window.
bool IsWindowCommand(int Command);

} // namespace SynEditCommands
