// Input methods in the editing control: the preedit inline at the caret, commits as one undo step
// in Shift-JIS, and the cursor rectangle the candidate window is placed by.
#include "KeepEncoding.h"
#include "TSynEdit.h"
#include "TestDoubles.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCharFormat>
#include <gtest/gtest.h>

namespace {

// What an input method sends while the user composes: the text underlined, its own caret inside.
void sendPreedit(QWidget *target, const QString &text, int cursor)
{
    QTextCharFormat underline;
    underline.setFontUnderline(true);
    QInputMethodEvent e(text, {{QInputMethodEvent::TextFormat, 0, int(text.size()), underline},
                               {QInputMethodEvent::Cursor, cursor, 1, QVariant()}});
    QApplication::sendEvent(target, &e);
}

void sendCommit(QWidget *target, const QString &text)
{
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(target, &e);
}

// Where the caret is drawn, in the control's own coordinates.
QPoint caretPoint(TSynEdit &editor)
{
    const long pos = editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const int x = int(editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos));
    const int y = int(editor.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos));
    return editor.viewport()->mapTo(&editor, QPoint(x, y));
}

} // namespace

class InputMethodTest : public ::testing::Test
{
    // The design's own behaviour: documents are Shift-JIS text.
    KeepEncodingScope m_design{false};

protected:
    QTemporaryDir m_dir;
    ScriptedUserPrompts m_prompts;
};

TEST_F(InputMethodTest, PreeditThenCommitIsOneUndoStepInShiftJis)
{
    TSynEdit editor;
    editor.setText(QStringLiteral("ab"));
    editor.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 1);
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(&editor, &typed);

    sendPreedit(&editor, QStringLiteral("にほんご"), 2);
    // Shown inline at the caret, the preedit's own caret inside it.
    EXPECT_TRUE(editor.isComposing());
    EXPECT_EQ(editor.text(), QStringLiteral("axにほんごb"));
    EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), 2 + 2 * 3);

    // Characters without a Shift-JIS form become "?" as typed ones do.
    sendCommit(&editor, QStringLiteral("日本語😀"));
    EXPECT_FALSE(editor.isComposing());
    EXPECT_EQ(editor.text(), QStringLiteral("ax日本語?b"));
    EXPECT_EQ(editor.Lines()->Text(), QByteArray("ax\x93\xFA\x96\x7B\x8C\xEA?b"));
    editor.undo();
    EXPECT_EQ(editor.text(), QStringLiteral("axb"))
        << "the commit is one step, apart from the typing";
    editor.undo();
    EXPECT_EQ(editor.text(), QStringLiteral("ab"));
}

// Saving while the input method composes writes what the screen shows, committed.
TEST_F(InputMethodTest, SavingCommitsThePreedit)
{
    TSynEdit editor;
    sendPreedit(&editor, QStringLiteral("かな"), 2);
    const QString file = m_dir.filePath("k.txt");
    editor.SaveToFile(file);
    EXPECT_FALSE(editor.isComposing());
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("\x82\xA9\x82\xC8"));
    EXPECT_EQ(editor.text(), QStringLiteral("かな"));
}

// A composition given up leaves the document as it was, unmodified and with nothing to undo.
TEST_F(InputMethodTest, CancelledCompositionLeavesNoTrace)
{
    TSynEdit editor;
    editor.setText(QStringLiteral("ab"));
    editor.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    editor.SetModified(false);
    sendPreedit(&editor, QStringLiteral("かな"), 2);
    QInputMethodEvent cancel;
    QApplication::sendEvent(&editor, &cancel);
    EXPECT_FALSE(editor.isComposing());
    EXPECT_EQ(editor.text(), QStringLiteral("ab"));
    EXPECT_FALSE(editor.Modified());
    EXPECT_FALSE(editor.CanUndo());
}

// Only committed text changes the document: while composing, it is unmodified and the status
// keeps the caret where composing began.
TEST_F(InputMethodTest, CompositionMarksNothingUntilCommitted)
{
    TSynEdit editor;
    editor.setText(QStringLiteral("ab"));
    editor.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    editor.SetModified(false);
    editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 1);
    QSignalSpy status(&editor, &TSynEdit::statusChanged);
    auto reported = [&status](int flag) {
        bool any = false;
        for (const QList<QVariant> &args : std::as_const(status))
            any |= (args.at(0).toInt() & flag) != 0;
        status.clear();
        return any;
    };
    // The control tells its caret when it draws.
    auto settle = [&editor] { editor.viewport()->grab(); };
    settle();
    reported(scModified | scCaretX);

    sendPreedit(&editor, QStringLiteral("にほん"), 3);
    sendPreedit(&editor, QStringLiteral("日本"), 2);
    settle();
    EXPECT_EQ(editor.text(), QStringLiteral("a日本b")); // shown inline
    EXPECT_FALSE(editor.Modified());
    EXPECT_FALSE(reported(scModified));
    EXPECT_FALSE(reported(scCaretX));

    sendCommit(&editor, QStringLiteral("日本"));
    settle();
    EXPECT_TRUE(editor.Modified());
    EXPECT_TRUE(reported(scModified));
    EXPECT_EQ(editor.caretX(), 6); // after "a日本" in Shift-JIS bytes, counted from 1
}

// The candidate window opens at the caret: the rectangle the control gives the input method is
// where the caret is drawn, also after scrolling and on a wrapped line, and it follows the
// preedit's own caret.
TEST_F(InputMethodTest, CursorRectangleIsAtTheCaret)
{
    TSynEdit editor;
    editor.resize(300, 200);
    editor.show();
    QString text;
    for (int i = 0; i < 200; ++i)
        text
            += QStringLiteral("行%1 あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ\n")
                   .arg(i);
    editor.setText(text);
    const auto check = [&](const char *what) {
        QApplication::processEvents(); // wrapping is finished when the control is idle
        editor.SendScintilla(QsciScintillaBase::SCI_SCROLLCARET);
        QApplication::processEvents();
        const QRect rect = editor.inputMethodQuery(Qt::ImCursorRectangle).toRect();
        EXPECT_EQ(rect.topLeft(), caretPoint(editor)) << what;
        EXPECT_GT(rect.height(), 0) << what;
        EXPECT_TRUE(editor.rect().contains(rect.center())) << what;
    };
    editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 5);
    check("at the start");

    const long far = editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 150) + 10;
    editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, far);
    check("scrolled down and right");

    editor.setWrapMode(QsciScintilla::WrapCharacter);
    editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS,
                         editor.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, 150));
    check("on a wrapped line");

    sendPreedit(&editor, QStringLiteral("にほんご"), 1);
    check("inside the preedit");
}

// The input method hears of every move of the caret and of scrolling, so that a candidate window
// placed by the last rectangle it was told (as IBus places it) follows the caret.
TEST_F(InputMethodTest, CaretMovesTellTheInputMethod)
{
    TSynEdit editor;
    editor.resize(300, 200);
    editor.show();
    editor.activateWindow();
    editor.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    ASSERT_EQ(QGuiApplication::focusObject(), &editor);
    editor.setText(QStringLiteral("一行目\n二行目\n三行目\n"));
    QApplication::processEvents();
    QSignalSpy told(QGuiApplication::inputMethod(), &QInputMethod::cursorRectangleChanged);
    editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS,
                         editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 2));
    QApplication::processEvents();
    EXPECT_GE(told.count(), 1);
    EXPECT_EQ(QGuiApplication::inputMethod()->cursorRectangle().toRect().topLeft(),
              editor.mapTo(editor.window(), caretPoint(editor)));
}
