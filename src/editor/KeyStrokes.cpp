// The editor's key map and its standard assignments.
#include "KeyStrokes.h"

#include <QKeySequence>

namespace {

// Holds the key assignments as an ordered list and answers which entry has given keys or runs a
// given command. Insert() and Replace() go through acceptable(), which keeps the keys of the
// entries distinct, while one command may have several. A key and its modifier bits share one int,
// and lookups compare these ints exactly, so keys from an event should first pass through
// ShortCut(). The standard map is built once through the same checks.
constexpr int kShift = int(Qt::ShiftModifier);
constexpr int kCtrl = int(Qt::ControlModifier);
constexpr int kAlt = int(Qt::AltModifier);

KeyStrokes makeDefaults()
{
    KeyStrokes k;
    // The result of Add() is dropped: an entry that repeats keys already in the list would be left
    // out without a sign, and the earlier one would stay.
    auto add = [&k](int command, int key, int modifiers = 0) {
        k.Add({command, key | modifiers, 0});
    };
    // Moves: plain, with Shift to select, with Ctrl for the larger step.
    add(ecUp, Qt::Key_Up);
    // The order of entries matters where a command has several keys, since FindCommand() returns
    // the first. For ecCopy that is Ctrl+Insert, not Ctrl+C.
    add(ecSelUp, Qt::Key_Up, kShift);
    add(ecScrollUp, Qt::Key_Up, kCtrl);
    add(ecDown, Qt::Key_Down);
    add(ecSelDown, Qt::Key_Down, kShift);
    add(ecScrollDown, Qt::Key_Down, kCtrl);
    add(ecLeft, Qt::Key_Left);
    add(ecSelLeft, Qt::Key_Left, kShift);
    add(ecWordLeft, Qt::Key_Left, kCtrl);
    add(ecSelWordLeft, Qt::Key_Left, kShift | kCtrl);
    add(ecRight, Qt::Key_Right);
    add(ecSelRight, Qt::Key_Right, kShift);
    add(ecWordRight, Qt::Key_Right, kCtrl);
    add(ecSelWordRight, Qt::Key_Right, kShift | kCtrl);
    add(ecPageDown, Qt::Key_PageDown);
    add(ecSelPageDown, Qt::Key_PageDown, kShift);
    add(ecPageBottom, Qt::Key_PageDown, kCtrl);
    add(ecSelPageBottom, Qt::Key_PageDown, kShift | kCtrl);
    add(ecPageUp, Qt::Key_PageUp);
    add(ecSelPageUp, Qt::Key_PageUp, kShift);
    add(ecPageTop, Qt::Key_PageUp, kCtrl);
    add(ecSelPageTop, Qt::Key_PageUp, kShift | kCtrl);
    add(ecLineStart, Qt::Key_Home);
    add(ecSelLineStart, Qt::Key_Home, kShift);
    add(ecEditorTop, Qt::Key_Home, kCtrl);
    add(ecSelEditorTop, Qt::Key_Home, kShift | kCtrl);
    add(ecLineEnd, Qt::Key_End);
    add(ecSelLineEnd, Qt::Key_End, kShift);
    add(ecEditorBottom, Qt::Key_End, kCtrl);
    add(ecSelEditorBottom, Qt::Key_End, kShift | kCtrl);
    // Modes and the clipboard, the Windows way.
    add(ecToggleMode, Qt::Key_Insert);
    add(ecCopy, Qt::Key_Insert, kCtrl);
    add(ecCut, Qt::Key_Delete, kShift);
    add(ecPaste, Qt::Key_Insert, kShift);
    // Deleting and breaking lines.
    add(ecDeleteChar, Qt::Key_Delete);
    add(ecDeleteWord, Qt::Key_Delete, kCtrl);
    add(ecDeleteLastChar, Qt::Key_Backspace);
    add(ecDeleteLastChar, Qt::Key_Backspace, kShift);
    add(ecDeleteLastWord, Qt::Key_Backspace, kCtrl);
    add(ecUndo, Qt::Key_Backspace, kAlt);
    add(ecRedo, Qt::Key_Backspace, kAlt | kShift);
    add(ecLineBreak, Qt::Key_Return);
    add(ecLineBreak, Qt::Key_Return, kShift);
    add(ecLineBreak, Qt::Key_Enter);
    add(ecLineBreak, Qt::Key_Enter, kShift);
    add(ecTab, Qt::Key_Tab);
    // Qt reports Shift+Tab as Key_Backtab with the Shift bit still set, so both are stored.
    add(ecShiftTab, Qt::Key_Backtab, kShift);
    add(ecSelectAll, Qt::Key_A, kCtrl);
    add(ecCopy, Qt::Key_C, kCtrl);
    add(ecPaste, Qt::Key_V, kCtrl);
    add(ecCut, Qt::Key_X, kCtrl);
    add(ecBlockIndent, Qt::Key_I, kCtrl | kShift);
    add(ecBlockUnindent, Qt::Key_U, kCtrl | kShift);
    add(ecLineBreak, Qt::Key_M, kCtrl);
    add(ecDeleteWord, Qt::Key_T, kCtrl);
    add(ecDeleteLine, Qt::Key_Y, kCtrl | kShift);
    add(ecDeleteEOL, Qt::Key_K, kCtrl | kShift);
    add(ecUndo, Qt::Key_Z, kCtrl);
    add(ecRedo, Qt::Key_Z, kCtrl | kShift);
    add(ecRedo, Qt::Key_Y, kCtrl);
    for (int i = 0; i < 10; ++i) {
        // Relies on the ten marker commands having consecutive numbers, as the digit keys do: i =
        // 3 puts ecGotoMarker0 + 3 on Ctrl+3.
        add(ecGotoMarker0 + i, Qt::Key_0 + i, kCtrl);
        add(ecSetMarker0 + i, Qt::Key_0 + i, kCtrl | kShift);
    }
    add(ecNormalSelect, Qt::Key_N, kCtrl | kShift);
    add(ecColumnSelect, Qt::Key_C, kCtrl | kShift);
    add(ecLineSelect, Qt::Key_L, kCtrl | kShift);
    add(ecMatchBracket, Qt::Key_B, kCtrl | kShift);
    // The window's commands under the keys desktop programs share, beside the window's own keys
    // (Ctrl+F4, Alt+F4).
    add(ecGotoLine, Qt::Key_G, kCtrl);
    add(ecFileClose, Qt::Key_W, kCtrl);
    add(ecFileExit, Qt::Key_Q, kCtrl);
    add(ecFilePreview, Qt::Key_P, kCtrl);
    return k;
}

} // namespace

const KeyStrokes &KeyStrokes::Defaults()
{
    // Built on the first call and kept until the program ends, so the reference stays valid.
    static const KeyStrokes defaults = makeDefaults();
    return defaults;
}

// The keys are compared as a pair, so a single key and a pair that begins with it count as
// different. `ignoreIndex` names an entry that may already hold the keys; -1 excuses none.
bool KeyStrokes::acceptable(const KeyStroke &Stroke, int ignoreIndex) const
{
    if (Stroke.Command == ecNone || Stroke.ShortCut == 0)
        return false;
    const int other = FindKeycode(Stroke.ShortCut, Stroke.ShortCut2);
    return other < 0 || other == ignoreIndex;
}

bool KeyStrokes::Insert(int Index, const KeyStroke &Stroke)
{
    if (!acceptable(Stroke, -1))
        return false;
    // An index out of range is moved to the nearest end: 99 in a list of three appends, -5 puts
    // the entry first.
    m_items.insert(qBound(0, Index, Count()), Stroke);
    return true;
}

bool KeyStrokes::Replace(int Index, const KeyStroke &Stroke)
{
    // Passing its own index lets an entry keep its keys while its command changes.
    if (Index < 0 || Index >= Count() || !acceptable(Stroke, Index))
        return false;
    m_items[Index] = Stroke;
    return true;
}

// An index out of range is ignored. Later entries move down by one, so indexes held elsewhere go
// stale.
void KeyStrokes::Delete(int Index)
{
    if (Index >= 0 && Index < Count())
        m_items.removeAt(Index);
}

// With ShortCut2 at 0 a pair that starts with ShortCut is not found; StartsChord() tells of those.
int KeyStrokes::FindKeycode(int ShortCut, int ShortCut2) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_items[i].ShortCut == ShortCut && m_items[i].ShortCut2 == ShortCut2)
            return i;
    return -1;
}

bool KeyStrokes::StartsChord(int ShortCut) const
{
    for (const KeyStroke &k : m_items)
        if (k.ShortCut == ShortCut && k.ShortCut2 != 0)
            return true;
    return false;
}

// Gives the first entry in list order when several keys run the command.
int KeyStrokes::FindCommand(int Command) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_items[i].Command == Command)
            return i;
    return -1;
}

QString KeyStrokes::ShortCutToText(int ShortCut)
{
    if (ShortCut == 0)
        return QString();
    // The portable form does not depend on the language or platform, so TextToShortCut() can read
    // it back anywhere.
    return QKeySequence(QKeyCombination::fromCombined(ShortCut))
        .toString(QKeySequence::PortableText);
}

int KeyStrokes::TextToShortCut(const QString &Text)
{
    const QKeySequence seq = QKeySequence::fromString(Text, QKeySequence::PortableText);
    // Only the first key combination is taken: "Ctrl+K, Ctrl+C" gives Ctrl+K. The two keys of a
    // pair therefore need a text each.
    return seq.isEmpty() ? 0 : seq[0].toCombined();
}

int KeyStrokes::ShortCut(int Key, Qt::KeyboardModifiers Modifiers)
{
    // Drops other bits such as the keypad one, which would make the exact comparison in
    // FindKeycode() fail: Ctrl+5 on the keypad becomes the same value as Ctrl+5 on the main keys.
    const Qt::KeyboardModifiers kept
        = Modifiers
          & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return Key | int(kept);
}
