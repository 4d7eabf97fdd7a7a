// The single-line Shift-JIS edit field: characters, keys, undo, read-only, menu and input methods.
#include "KivComboBox.h"
#include "KivEditCtrl.h"

#include "CodePages.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTextCharFormat>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Expected bytes for texts written in UTF-8. It uses the converter in CodePages, so cases that
// must pin exact bytes spell them out instead.
QByteArray sjis(const char *utf8)
{
    return CodePages::unicodeToSjis(QString::fromUtf8(utf8));
}

TEST(EditCtrlTest, TypedTextBecomesPrintableShiftJisBytes)
{
    struct Case
    {
        const char *typed;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"abc ~", "abc ~"},
        {"あ漢", QByteArray("\x82\xA0\x8A\xBF")},
        {"ｱｲ", QByteArray("\xB1\xB2")}, // half-width katakana, single bytes
        {"a\tb\r\nc\x7F", "abc"},       // control characters are dropped
        {"é😀x", "??x"},                 // no Shift-JIS form: "?"
        // Escape characters stand for bytes of our own text: kept unless they are control bytes.
        {"\xEF\x9C\x81\xEF\x9E\x80\xEF\x9E\x81", QByteArray("\x80\x81")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TKivEditCtrl::typedBytes(QString::fromUtf8(c.typed)), c.bytes) << c.typed;
}

TEST(EditCtrlTest, DoubleByteCharacterIsOneCharacter)
{
    TKivEditCtrl edit;
    edit.SetSjisText(sjis("aあい"));
    QTest::keyClick(&edit, Qt::Key_End);
    // Positions count bytes, not characters: 1 for "a" and 2 for each kana make 5. Backspace then
    // removes two bytes, and Left goes from 3 to 1 in a single step.
    EXPECT_EQ(edit.CaretPos(), 5);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.SjisText(), sjis("aあ"));
    QTest::keyClick(&edit, Qt::Key_Left);
    EXPECT_EQ(edit.CaretPos(), 1);
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.SjisText(), "a");

    // A trail byte that looks like a lead byte does not split the character before it.
    edit.SetSjisText(QByteArray("\x83\x5C\x83\x41")); // ソア
    QTest::keyClick(&edit, Qt::Key_End);
    QTest::keyClick(&edit, Qt::Key_Left, Qt::ShiftModifier);
    // ソ takes bytes 0 and 1, ア bytes 2 and 3. One step left from the end must therefore land on 2,
    // never inside a pair.
    EXPECT_EQ(edit.SelStart(), 2);
    EXPECT_EQ(edit.SelText(), QStringLiteral("ア"));
}

TEST(EditCtrlTest, KeysMoveSelectAndDropTheSelection)
{
    TKivEditCtrl edit;
    edit.SetText(QStringLiteral("ファイル名"));
    QTest::keyClick(&edit, Qt::Key_End);
    QTest::keyClick(&edit, Qt::Key_Home, Qt::ShiftModifier);
    // Five double-byte characters, so the selection length is 10 bytes.
    EXPECT_EQ(edit.SelLength(), 10);
    QTest::keyClick(&edit, Qt::Key_Escape);
    EXPECT_EQ(edit.SelLength(), 0);
    // Escape drops the selection but leaves the caret where Shift+Home had put it. The next
    // Shift+Right therefore selects the first character, which the typed "x" replaces.
    EXPECT_EQ(edit.CaretPos(), 0);
    QTest::keyClick(&edit, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClicks(&edit, "x");
    EXPECT_EQ(edit.Text(), QStringLiteral("xァイル名"));
}

TEST(EditCtrlTest, UndoAndRedoTypingAndDeleting)
{
    TKivEditCtrl edit;
    QTest::keyClicks(&edit, "abc");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.Text(), "ab");
    // The history holds two steps here, the typed run and the Backspace, so two undos lead back to
    // the empty field with nothing left to undo.
    edit.Undo();
    EXPECT_EQ(edit.Text(), "abc");
    edit.Undo(); // the typed run is one step
    EXPECT_EQ(edit.Text(), "");
    EXPECT_FALSE(edit.CanUndo());
    edit.Redo();
    EXPECT_EQ(edit.Text(), "abc");
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit.Text(), "");
    QTest::keyClick(&edit, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(edit.Text(), "abc");

    // Typing after an undo drops what could be redone; setting the text clears the history.
    edit.Undo();
    // The undo above left "abc" ready to be redone, so there is something for the typing to drop.
    QTest::keyClicks(&edit, "z");
    EXPECT_FALSE(edit.CanRedo());
    edit.SetText(QStringLiteral("新しい"));
    EXPECT_FALSE(edit.CanUndo());
}

TEST(EditCtrlTest, ReadonlyAllowsSelectingAndCopyingOnly)
{
    TKivEditCtrl edit;
    edit.SetText(QStringLiteral("C:/データ"));
    edit.SetReadonly(true);
    // Something must be on the clipboard, or the Shift+Insert below would leave the text unchanged
    // even in a writable field.
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    QTest::keyClicks(&edit, "x");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.Text(), QStringLiteral("C:/データ"));

    // Shift+End selects from the caret to the end. That this copies the whole text also shows that
    // neither SetText nor the refused keys moved the caret away from the start.
    QTest::keyClick(&edit, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(&edit, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("C:/データ"));
    QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier); // cut copies nothing away
    EXPECT_EQ(edit.Text(), QStringLiteral("C:/データ"));
}

TEST(EditCtrlTest, ContextMenuHasTheEightItemsEnabledForTheMoment)
{
    TKivEditCtrl edit;
    edit.SetText(QStringLiteral("abc"));
    edit.SetSelection(0, 2);
    edit.SetReadonly(true);
    QApplication::clipboard()->setText(QStringLiteral("x"));
    // A menu made without a parent belongs to the caller, so the smart pointer deletes it, and
    // reset() does so for each earlier one.
    std::unique_ptr<QMenu> menu(edit.createContextMenu(nullptr));
    QStringList captions;
    QList<bool> enabled;
    for (QAction *a : menu->actions()) {
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        enabled << a->isEnabled();
    }
    EXPECT_EQ(captions, QStringList({"Undo(&U)", "Redo(&R)", "-", "切り取り(&T)", "コピー(&C)",
                                     "貼り付け(&P)", "削除(&D)", "すべて選択(&A)"}));
    // Read-only with a selection: only copy and select-all.
    EXPECT_EQ(enabled, QList<bool>({false, false, true, false, true, false, false, true}));

    edit.SetReadonly(false);
    menu.reset(edit.createContextMenu(nullptr));
    // The separator takes an index too, so delete is 6 and paste is 5. The selection of "ab"
    // outlived the change of the read-only state, hence "c" remains.
    menu->actions()[6]->trigger(); // 削除
    EXPECT_EQ(edit.Text(), "c");
    menu.reset(edit.createContextMenu(nullptr));
    EXPECT_TRUE(menu->actions()[0]->isEnabled());
    menu->actions()[5]->trigger(); // 貼り付け
    // Deleting left the caret at 0, so the pasted text lands in front.
    EXPECT_EQ(edit.Text(), "xc");
}

TEST(EditCtrlTest, OnChangeFiresWhenTheTextChanges)
{
    TKivEditCtrl edit;
    QSignalSpy changes(&edit, &TKivEditCtrl::OnChange);
    edit.SetText(QStringLiteral("abc"));
    edit.SetText(QStringLiteral("abc"));
    // Setting the same text again is no change and sends no signal.
    EXPECT_EQ(changes.count(), 1);
    QTest::keyClicks(&edit, "d");
    QTest::keyClick(&edit, Qt::Key_Left);
    QTest::keyClick(&edit, Qt::Key_Tab); // not a character
    // Only the "d" adds to the count; moving the caret and the Tab key change no text.
    EXPECT_EQ(changes.count(), 2);
    edit.Undo();
    EXPECT_EQ(changes.count(), 3);
}

TEST(EditCtrlTest, InputMethodComposesThenCommits)
{
    TKivEditCtrl edit;
    edit.SetText(QStringLiteral("旧い"));
    edit.SelectAll();
    QSignalSpy changes(&edit, &TKivEditCtrl::OnChange);
    EXPECT_TRUE(edit.testAttribute(Qt::WA_InputMethodEnabled));

    // Composition replaces the selection and shows the reading without entering the text.
    QInputMethodEvent compose(QStringLiteral("にほん"), {});
    QApplication::sendEvent(&edit, &compose);
    EXPECT_EQ(edit.Text(), "");
    // The reading is kept apart from the text, so the input method must not be told of it as
    // surrounding text.
    EXPECT_EQ(edit.inputMethodQuery(Qt::ImSurroundingText).toString(), "");

    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("日本"));
    QApplication::sendEvent(&edit, &commit);
    EXPECT_EQ(edit.SjisText(), sjis("日本"));
    // Input methods count in characters: the caret is at 2 here, although the text is four bytes
    // long.
    EXPECT_EQ(edit.inputMethodQuery(Qt::ImCursorPosition).toInt(), 2);
    EXPECT_EQ(changes.count(), 2); // the selection removed, then the commit

    // A read-only field takes no input method text.
    edit.SetReadonly(true);
    EXPECT_FALSE(edit.inputMethodQuery(Qt::ImEnabled).toBool());
    // Sending the event directly goes past the ImEnabled answer, so the field itself has to refuse
    // the text.
    QApplication::sendEvent(&edit, &commit);
    EXPECT_EQ(edit.SjisText(), sjis("日本"));
}

// In the edit field and in the combo's: the candidate window opens at the preedit's own caret,
// inside the field after it scrolled; the commit is one undo step and "?" stands for characters
// without a Shift-JIS form.
TEST(EditCtrlTest, InputMethodCaretCommitAndUndoInFieldAndCombo)
{
    TKivCombo combo;
    TKivEditCtrl field;
    // A new combo has the edit style, so Edit() is not null here. The field is its own window
    // while the combo's is inside the combo, hence the calls through window().
    for (TKivEditCtrl *edit : {&field, combo.Edit()}) {
        ASSERT_NE(edit, nullptr);
        edit->window()->resize(120, 30);
        edit->window()->show();
        QTextCharFormat underline;
        underline.setFontUnderline(true);
        const QString reading = QStringLiteral("かんじ");
        const auto compose = [&](int cursor) {
            // The format underlines all three characters. The cursor attribute carries the caret's
            // position within the reading, and its length of 1 makes the caret visible.
            QInputMethodEvent e(reading, {{QInputMethodEvent::TextFormat, 0, 3, underline},
                                          {QInputMethodEvent::Cursor, cursor, 1, QVariant()}});
            QApplication::sendEvent(edit, &e);
            return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        };
        edit->SetText(QStringLiteral("ab"));
        // The caret goes behind "ab", so both readings start at the same x and only the preedit's
        // caret can move the rectangle.
        edit->SetSelection(2, 0);
        const QRect atOne = compose(1);
        const QRect atThree = compose(3);
        EXPECT_LT(atOne.x(), atThree.x()) << "the rectangle follows the preedit's caret";
        // An event with neither preedit nor commit text ends the composition, so nothing of it is
        // left when the next text is set.
        QInputMethodEvent cancel;
        QApplication::sendEvent(edit, &cancel);

        edit->SetText(QStringLiteral("とても長い一行のテキストで欄の幅を超えます"));
        // SetSelection takes a byte offset, so the end is the size of the Shift-JIS text and not
        // the number of characters. At a width of 120 the field must scroll to show it.
        edit->SetSelection(int(edit->SjisText().size()), 0);
        const QRect scrolled = compose(3);
        EXPECT_TRUE(edit->rect().contains(scrolled.center())) << "scrolled to the caret";

        const QByteArray old = edit->SjisText();
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("漢字😀"));
        QApplication::sendEvent(edit, &commit);
        EXPECT_EQ(edit->SjisText(), old + sjis("漢字?"));
        edit->Undo();
        EXPECT_EQ(edit->SjisText(), old);
    }
}

TEST(EditCtrlTest, EnterMovesToTheNextControlWhenEnterMoveIsSet)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *first = new TKivEditCtrl;
    auto *second = new TKivEditCtrl;
    // addWidget hands both fields to the window, which deletes them with itself.
    layout->addWidget(first);
    layout->addWidget(second);
    window.show();
    window.activateWindow();
    // hasFocus() is true only in the active window, so without this wait the focus checks would
    // fail for no fault of the field.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    first->setFocus();
    // Enter moves on without any setting made on the first field, so SetEnterMove is on by
    // default.
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_TRUE(second->hasFocus());

    second->SetEnterMove(false);
    second->SetText(QStringLiteral("text"));
    QTest::keyClick(second, Qt::Key_Return);
    EXPECT_TRUE(second->hasFocus());
    // Entering with the keyboard selects the whole text.
    first->setFocus(Qt::TabFocusReason);
    // The second field already had the focus. It must lose it to the first and get it back with
    // the Tab reason to receive a new focus-in event, which then selects the four bytes of "text".
    second->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(second->SelLength(), 4);
}

} // namespace
