// The key map: the standard assignments, identifiers, the rules for changing it, pairs of keys,
// which keys the control takes before the window's shortcuts, the editing commands, the window's
// commands in the key map and going to a line.
#include "KeyStrokes.h"
#include "EditorFixture.h"

#include <QSignalSpy>

namespace {

using SB = QsciScintillaBase;

// Checks the key map on its own and then through an editor. The first tests look up, add and
// replace assignments in a KeyStrokes value, where a key and its modifiers are combined into one
// int. The fixture tests send keys to the control and compare the text, the caret or the signal
// that results; a changed map takes effect through setKeystrokes. The last tests cover going to a
// line, from placing the caret and the view to reading a typed place. Lines and columns count from
// 1.
int sc(int key, int mods = 0)
{
    return key | mods;
}
// Plain ints, so that combining them with | is integer arithmetic and not one of Qt's operators
// for its enum types.
constexpr int kCtrl = Qt::ControlModifier, kShift = Qt::ShiftModifier, kAlt = Qt::AltModifier;

TEST(KeyStrokesTest, StandardKeysAWindowsUserExpects)
{
    const KeyStrokes &k = KeyStrokes::Defaults();
    // Several keys may lead to one command, as Ctrl+Z and Alt+Backspace do for undo. Shift+Tab is
    // listed as Key_Backtab with Shift, which is how Qt reports that key.
    const struct
    {
        int shortCut;
        int command;
    } expected[] = {
        {sc(Qt::Key_Left), ecLeft},
        {sc(Qt::Key_Right, kCtrl), ecWordRight},
        {sc(Qt::Key_Right, kShift | kCtrl), ecSelWordRight},
        {sc(Qt::Key_Home), ecLineStart},
        {sc(Qt::Key_End, kCtrl), ecEditorBottom},
        {sc(Qt::Key_PageDown), ecPageDown},
        {sc(Qt::Key_PageUp, kShift), ecSelPageUp},
        {sc(Qt::Key_Down, kShift), ecSelDown},
        {sc(Qt::Key_Z, kCtrl), ecUndo},
        {sc(Qt::Key_Z, kCtrl | kShift), ecRedo},
        {sc(Qt::Key_Y, kCtrl), ecRedo},
        {sc(Qt::Key_Backspace, kAlt), ecUndo},
        {sc(Qt::Key_C, kCtrl), ecCopy},
        {sc(Qt::Key_Insert, kCtrl), ecCopy},
        {sc(Qt::Key_X, kCtrl), ecCut},
        {sc(Qt::Key_Delete, kShift), ecCut},
        {sc(Qt::Key_V, kCtrl), ecPaste},
        {sc(Qt::Key_Insert, kShift), ecPaste},
        {sc(Qt::Key_A, kCtrl), ecSelectAll},
        {sc(Qt::Key_Insert), ecToggleMode},
        {sc(Qt::Key_N, kCtrl | kShift), ecNormalSelect},
        {sc(Qt::Key_C, kCtrl | kShift), ecColumnSelect},
        {sc(Qt::Key_L, kCtrl | kShift), ecLineSelect},
        {sc(Qt::Key_Return), ecLineBreak},
        {sc(Qt::Key_Tab), ecTab},
        {sc(Qt::Key_Backtab, kShift), ecShiftTab},
    };
    for (const auto &e : expected) {
        const int i = k.FindKeycode(e.shortCut);
        // FindKeycode gives an index, negative if the key has no assignment, so the test must stop
        // here before Items is called with it.
        ASSERT_GE(i, 0) << qPrintable(KeyStrokes::ShortCutToText(e.shortCut));
        EXPECT_EQ(k.Items(i).Command, e.command)
            << qPrintable(KeyStrokes::ShortCutToText(e.shortCut));
    }
    // Every command has an identifier that leads back to it.
    for (int command : SynEditCommands::AllCommands()) {
        const QString ident = SynEditCommands::CommandToIdent(command);
        // A number without an identifier comes back as its digits, as 4711 does below, so the
        // prefix shows that the command has a real name.
        EXPECT_TRUE(ident.startsWith("ec")) << command;
        int back = 0;
        EXPECT_TRUE(SynEditCommands::IdentToCommand(ident, back));
        EXPECT_EQ(back, command);
    }
    EXPECT_EQ(SynEditCommands::CommandToIdent(ecUndo), "ecUndo");
    EXPECT_EQ(SynEditCommands::CommandToIdent(4711), "4711");
    EXPECT_EQ(KeyStrokes::ShortCutToText(sc(Qt::Key_Z, kCtrl | kShift)), "Ctrl+Shift+Z");
    EXPECT_EQ(KeyStrokes::TextToShortCut("Ctrl+Shift+Z"), sc(Qt::Key_Z, kCtrl | kShift));
}

TEST(KeyStrokesTest, AssignmentsKeepTheirKeysApart)
{
    KeyStrokes k;
    // Two assignments may share their first key if the second differs: Ctrl+K then U, and Ctrl+K
    // then C. The third Add repeats a whole pair and is refused, even though its command is
    // another one.
    EXPECT_TRUE(k.Add({ecUndo, sc(Qt::Key_K, kCtrl), sc(Qt::Key_U)}));
    EXPECT_TRUE(k.Add({ecCopy, sc(Qt::Key_K, kCtrl), sc(Qt::Key_C)}));
    EXPECT_FALSE(k.Add({ecCut, sc(Qt::Key_K, kCtrl), sc(Qt::Key_C)})); // keys taken
    EXPECT_FALSE(k.Add({ecNone, sc(Qt::Key_F2)}));                     // no command
    EXPECT_FALSE(k.Add({ecCut, 0}));                                   // no key
    EXPECT_TRUE(k.StartsChord(sc(Qt::Key_K, kCtrl)));
    // Refused because entry 0 already holds Ctrl+K then U. Entry 1 stays as it was and can take F3
    // next.
    EXPECT_FALSE(k.Replace(1, {ecCopy, sc(Qt::Key_K, kCtrl), sc(Qt::Key_U)}));
    EXPECT_TRUE(k.Replace(1, {ecCopy, sc(Qt::Key_F3)}));
    EXPECT_EQ(k.Count(), 2);
    // The entries after a deleted one move up, so ecCopy goes from index 1 to 0.
    k.Delete(0);
    EXPECT_EQ(k.Items(0).Command, ecCopy);
}

class KeyMapTest : public EditorFixture
{
};

TEST_F(KeyMapTest, ChangedAtRunTimeWithPairsOfKeys)
{
    setText("abc");
    caretTo(4, 1);
    // The changes are made on a local value, and the control gets them with setKeystrokes.
    // Backspace loses its assignment and its command moves to the pair Ctrl+K then H.
    KeyStrokes keys = editor->Keystrokes();
    keys.Delete(keys.FindKeycode(sc(Qt::Key_Backspace)));
    ASSERT_TRUE(keys.Add({ecDeleteLastChar, sc(Qt::Key_K, kCtrl), sc(Qt::Key_H)}));
    editor->setKeystrokes(keys);
    key(Qt::Key_Backspace);
    EXPECT_EQ(text(), "abc");
    // The first key of a pair changes nothing by itself; the control waits for the second, and H
    // then deletes the "c".
    key(Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(text(), "abc");
    key(Qt::Key_H);
    EXPECT_EQ(text(), "ab");
    key(Qt::Key_K, Qt::ControlModifier);
    key(Qt::Key_J); // no such pair: nothing, and no "j" typed
    // The failed pair has used up both keys, so this H starts afresh and is typed as a letter:
    // "ab" becomes "abh".
    key(Qt::Key_H);
    EXPECT_EQ(text(), "abh");
}

TEST_F(KeyMapTest, TheWindowsShortcutsComeFirstExceptForPlainKeys)
{
    auto overridden = [this](int k, Qt::KeyboardModifiers mods, const QString &text = QString()) {
        QKeyEvent e(QEvent::ShortcutOverride, k, mods, text);
        // A QEvent starts out accepted. Cleared first, the flag tells afterwards whether the event
        // was really taken.
        e.ignore();
        QApplication::sendEvent(editor, &e);
        return e.isAccepted();
    };
    EXPECT_TRUE(overridden(Qt::Key_A, Qt::NoModifier, "a"));
    EXPECT_TRUE(overridden(Qt::Key_Delete, Qt::NoModifier));
    EXPECT_TRUE(overridden(Qt::Key_Left, Qt::ShiftModifier));
    EXPECT_FALSE(overridden(Qt::Key_S, Qt::ControlModifier));
    // Ctrl+Z is left to the window's shortcuts although the key map assigns it to undo. F5 is left
    // to them too, though it has no modifier.
    EXPECT_FALSE(overridden(Qt::Key_Z, Qt::ControlModifier));
    EXPECT_FALSE(overridden(Qt::Key_F5, Qt::NoModifier));
}

TEST_F(KeyMapTest, EditingCommands)
{
    struct Case
    {
        const char *name;
        const char *text;
        int column, line;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char *expected;
        int caretColumn;
    };
    // In the bracket case the caret stands before the outer "(" in column 2 and goes to the outer
    // ")" in column 8, past the inner pair in columns 4 and 6. Deleting a word forwards from "one
    // two" keeps the space, while deleting backwards from its end leaves "one " and the caret in
    // column 5.
    const Case cases[] = {
        {"delete", "abc", 2, 1, Qt::Key_Delete, {}, "ac", 2},
        {"backspace", "abc", 2, 1, Qt::Key_Backspace, {}, "bc", 1},
        {"delete last word", "one two", 8, 1, Qt::Key_Backspace, Qt::ControlModifier, "one ", 5},
        {"delete word", "one two", 1, 1, Qt::Key_Delete, Qt::ControlModifier, " two", 1},
        {"delete line", "a\nb\nc", 1, 2, Qt::Key_Y, Qt::ControlModifier | Qt::ShiftModifier, "a\nc",
         1},
        {"delete to line end", "abcdef", 3, 1, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier,
         "ab", 3},
        {"block indent", "ab", 1, 1, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier, "\tab", 2},
        {"block unindent", "\tab", 1, 1, Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier, "ab",
         1},
        {"word right", "one two", 1, 1, Qt::Key_Right, Qt::ControlModifier, "one two", 5},
        {"match bracket", "f(a(b)c)", 2, 1, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier,
         "f(a(b)c)", 8},
        {"line break", "abcd", 3, 1, Qt::Key_Return, {}, "ab\ncd", 1},
    };
    for (const Case &c : cases) {
        // Cleared on every pass, so the expected texts are what the commands do with no editor
        // option set.
        editor->setOptions(0);
        setText(c.text);
        caretTo(c.column, c.line);
        key(c.key, c.mods);
        EXPECT_EQ(text().replace("\r\n", "\n"), QString::fromUtf8(c.expected)) << c.name;
        EXPECT_EQ(caret().Char, c.caretColumn) << c.name;
    }
    // Case changes work on the selection.
    setText("Hello");
    editor->selectAll();
    editor->executeCommand(ecUpperCase);
    EXPECT_EQ(text(), "HELLO");
    // Works on the selection the first command left in place; if that were lost, the text would
    // stay "HELLO".
    editor->executeCommand(ecToggleCase);
    EXPECT_EQ(text(), "hello");
    EXPECT_EQ(editor->selectedText(), "hello");
}

TEST_F(KeyMapTest, UndoRedoAndClipboardKeys)
{
    setText("");
    type("abc");
    // One undo takes back all three typed letters, as typing in a row forms one step.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), "");
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(text(), "abc");
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_Insert, Qt::ControlModifier);
    // End drops the selection and puts the caret after "abc". Without it the paste would replace
    // the selected text and give "abc" again.
    key(Qt::Key_End);
    key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(text(), "abcabc");
    key(Qt::Key_Left, Qt::ShiftModifier);
    key(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(text(), "abcab");
}

} // namespace

namespace {

class GotoLineTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        // GoogleTest calls just the override, so the base's preparation has to be called here,
        // ahead of the first use of the editor.
        EditorFixture::SetUp();
        QString lines;
        for (int i = 1; i <= 200; ++i)
            lines += QStringLiteral("line %1\n").arg(i);
        editor->setText(lines);
        settle();
    }
    int firstVisible() const
    {
        return int(editor->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE));
    }
    int linesOnScreen() const
    {
        return int(editor->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
    }
};

} // namespace

// The window's commands in the key map reach the window and change nothing in the text; a plain
// key given to one reaches it too.
TEST_F(GotoLineTest, TheWindowsCommandsInTheKeyMapGoToTheWindow)
{
    QSignalSpy asked(editor, &TSynEdit::windowCommand);
    const QString before = text();
    key(Qt::Key_G, Qt::ControlModifier);
    key(Qt::Key_W, Qt::ControlModifier);
    key(Qt::Key_Q, Qt::ControlModifier);
    key(Qt::Key_P, Qt::ControlModifier);
    // The entries are read by index below, so a missing signal has to end the test here.
    ASSERT_EQ(asked.size(), 4);
    EXPECT_EQ(asked[0][0].toInt(), ecGotoLine);
    EXPECT_EQ(asked[1][0].toInt(), ecFileClose);
    EXPECT_EQ(asked[2][0].toInt(), ecFileExit);
    EXPECT_EQ(asked[3][0].toInt(), ecFilePreview);
    EXPECT_EQ(text(), before);

    KeyStrokes keys = editor->Keystrokes();
    // Adds F12 beside Ctrl+G for the same command; the 0 means that there is no second key.
    ASSERT_TRUE(keys.Add({ecGotoLine, sc(Qt::Key_F12), 0}));
    editor->setKeystrokes(keys);
    key(Qt::Key_F12);
    EXPECT_EQ(asked.size(), 5);
}

TEST_F(GotoLineTest, PutsTheCaretOnTheLineInTheMiddleOfTheView)
{
    ASSERT_GT(linesOnScreen(), 4);
    editor->gotoLineCentred(100, 3);
    // BufferCoord takes the column first, gotoLineCentred the line. The extra parentheses keep the
    // comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(editor->caretXY(), (BufferCoord{3, 100}));
    // In a view of 20 lines this is 99 - 10 = 89, which leaves ten lines above the caret's line.
    EXPECT_EQ(firstVisible(), 99 - linesOnScreen() / 2);

    // Kept within the text: past the end, past the line's end, near the top.
    editor->gotoLineCentred(5000, 1);
    EXPECT_EQ(editor->caretY(), editor->LineCount());
    editor->gotoLineCentred(7, 99);
    EXPECT_EQ(editor->caretXY(), (BufferCoord{7, 7})); // "line 7" ends at column 7
    EXPECT_EQ(firstVisible(), 0);
}

TEST(GotoLinePlaceTest, ReadsALineAndAnOptionalColumn)
{
    struct Case
    {
        const char *text;
        bool ok;
        int line, column;
    } cases[] = {
        {"12", true, 12, 1},  {" 12 : 5 ", true, 12, 5},    {"1:1", true, 1, 1},
        {"", false, 0, 0},    {"0", false, 0, 0},           {"-3", false, 0, 0},
        {"12:", false, 0, 0}, {"12:0", false, 0, 0},        {"1:2:3", false, 0, 0},
        {"abc", false, 0, 0}, {"99999999999", false, 0, 0},
    };
    for (const Case &c : cases) {
        int line = 0, column = 0;
        EXPECT_EQ(TSynEdit::parseLinePlace(QString::fromLatin1(c.text), line, column), c.ok)
            << c.text;
        // On a refusal the two results are not compared, so the zeros in those rows are mere
        // fillers.
        if (c.ok) {
            EXPECT_EQ(line, c.line) << c.text;
            EXPECT_EQ(column, c.column) << c.text;
        }
    }
}
