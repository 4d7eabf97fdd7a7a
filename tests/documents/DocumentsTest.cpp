// Documents through their interfaces: untitled numbers, command availability, the save
// question, saving and closing, in tabs.
#include "AccessibleWalk.h"
#include "CodePages.h"
#include "CommandList.h"
#include "DocumentsWorld.h"
#include "GotoLineDialog.h"
#include "HighlighterRegistry.h"
#include "KeepEncoding.h"
#include "KeyMacroRecorder.h"
#include "KivButtonEX.h"
#include "KivPanelEX.h"
#include "KivTEAppIniData.h"
#include "KivTEDataModule.h"
#include "KivTEDecordSetForm.h"
#include "KivTEEditor.h"
#include "KivTEEditorForm.h"
#include "KivTEGlobals.h"
#include "KivTEPreviewForm.h"
#include "SyntaxHighlighter.h"
#include "TSynEdit.h"
#include "TSynEditPrint.h"

#include "PageControl.h"
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Replaces the text as a user's edit would (setText alone leaves the document unmodified).
void edit(TSynEdit *control, const QString &text)
{
    // Replacing a selection goes through the control's editing path, so the document becomes
    // modified and the change can be undone.
    control->selectAll();
    control->replaceSelectedText(text);
}

// Opens documents as sheets of its own page control. The base class stands in for the user: a test
// queues the replies in prompts.answers and dialogs.saveAnswers before the call that asks, then
// looks at what was asked in prompts.shown and dialogs.filters.
class DocumentsTest : public DocumentsWorld
{
    // The design's own behaviour: documents are Shift-JIS text.
    KeepEncodingScope m_design{false};

protected:
    void SetUp() override
    {
        DocumentsWorld::SetUp();
        pages.resize(600, 400);
        pages.show();
    }
    void TearDown() override
    {
        // Deleting a sheet takes it out of the page control, so widget(0) is the next one each
        // time and the loop ends. The sheets go before the base is torn down, because their
        // documents work with what it has set up.
        while (pages.count())
            delete pages.widget(0);
        DocumentsWorld::TearDown();
    }

    IEditorItemPtr newDocument(const QString &file = QString())
    {
        // An empty file name opens an untitled document. The sheet stays in the page control even
        // when the caller drops the returned pointer.
        IEditorItemPtr e = EditorList->CreateTabSheet(&pages);
        e->Open(file);
        return e;
    }
    // The cast is unchecked and relies on the list's items being TEditor objects.
    TFormEditor *formOf(const IEditorItemPtr &e) { return static_cast<TEditor *>(e.data())->Form; }
    void closeAndFree(const IEditorItemPtr &e)
    {
        e->Close();
        // Without this the sheet would still be there when the test goes on, as its deletion waits
        // in the event queue. When the close was refused, the document simply stays open.
        QCoreApplication::sendPostedEvents(); // the sheet frees itself
    }
    PageControl pages;
};

TEST_F(DocumentsTest, UntitledNumbersAreTheSmallestFreeOnes)
{
    IEditorItemPtr first = newDocument();
    IEditorItemPtr second = newDocument();
    EXPECT_EQ(first->GetTitle(), QStringLiteral("無題1"));
    EXPECT_EQ(second->GetTitle(), QStringLiteral("無題2"));
    EXPECT_EQ(pages.tabText(1), QStringLiteral("無題2"));
    closeAndFree(first);
    // Closing the first document gave 1 back, so the next one takes 1 and not 3.
    EXPECT_EQ(newDocument()->GetTitle(), QStringLiteral("無題1"));

    // A named file takes no number; Save As gives one back.
    const QString path = writeFile("a.txt", "abc");
    IEditorItemPtr named = newDocument(path);
    EXPECT_EQ(named->GetTitle(), "a.txt");
    EXPECT_EQ(pages.tabText(pages.indexOf(formOf(named)->parentWidget())), "a.txt");
    // The queued name is what the Save dialog returns when SaveAs opens it.
    dialogs.saveAnswers.push_back(dir.file("second.txt"));
    static_cast<TEditor *>(second.data())->SaveAs();
    EXPECT_EQ(second->GetTitle(), "second.txt");
    // Number 1 is held by the sheet opened above, though no pointer to it was kept. Number 2 came
    // free when the second document got a file name.
    EXPECT_EQ(newDocument()->GetTitle(), QStringLiteral("無題2"));
}

TEST_F(DocumentsTest, GrowsTheNumberSetBeyondThirtyTwo)
{
    // Numbers are handed out from 1 without gaps, and the 33rd must work like the 32 before it.
    for (int i = 1; i <= 33; ++i)
        EXPECT_EQ(module->AcquireUntitledNumber(), i);
    module->ReleaseUntitledNumber(5);
    // Neither 0 nor 1000 was handed out, so releasing them must do nothing. The next number is
    // then the released 5 and not 34.
    module->ReleaseUntitledNumber(0);
    module->ReleaseUntitledNumber(1000);
    EXPECT_EQ(module->AcquireUntitledNumber(), 5);
}

TEST_F(DocumentsTest, CommandAvailabilityFollowsTheDocument)
{
    IEditorItemPtr doc = newDocument();
    auto *editor = static_cast<TEditor *>(doc.data());
    TSynEdit *control = doc->GetEditControl();
    EXPECT_TRUE(editor->CanSave()); // untitled, unmodified
    EXPECT_FALSE(editor->FindAvailable());
    control->setText("\r\n\r\n\r\n");
    EXPECT_FALSE(editor->FindAvailable()); // only empty lines
    control->setText("x\r\n\r\n");
    // One line with text is enough to make searching available, even with empty lines after it.
    EXPECT_TRUE(editor->FindAvailable());

    control->selectAll();
    control->SetReadOnly(true);
    control->setInsertMode(false);
    // Has the form work out its command states again for all kinds of status change, so the checks
    // below see the selection and the read-only flag.
    formOf(doc)->StatusChanged(scAll);
    EXPECT_TRUE(editor->CanCopy());
    EXPECT_FALSE(editor->CanCut());
    EXPECT_FALSE(editor->ReplaceAvailable());
    // The control is in overwrite mode as well, but read-only wins in the status text. The
    // overwrite mark shows once read-only is turned off.
    EXPECT_EQ(doc->GetStateText(), "ReadOnly");
    control->SetReadOnly(false);
    EXPECT_EQ(doc->GetStateText(), QStringLiteral("上書"));
    EXPECT_TRUE(editor->CanCut()); // the control reported the change itself

    const QString path = writeFile("b.txt", "abc");
    IEditorItemPtr named = newDocument(path);
    EXPECT_FALSE(static_cast<TEditor *>(named.data())->CanSave()); // named, unmodified

    // A document whose window is gone answers no to everything.
    closeAndFree(named);
    // The interface object outlives its window as long as someone holds a pointer to it. Its
    // getters then give neutral values instead of reaching for the control.
    EXPECT_EQ(named->GetCaretPos(), QPoint(-1, -1));
    EXPECT_FALSE(named->GetModified());
    EXPECT_EQ(named->GetEditControl(), nullptr);
    EXPECT_FALSE(static_cast<TEditor *>(named.data())->CanSaveAs());
}

TEST_F(DocumentsTest, UndoCommandFollowsTheUndoLimit)
{
    IEditorItemPtr doc = newDocument();
    TSynEdit *control = doc->GetEditControl();
    // The commands work on the published document, so this has to come before they are updated or
    // triggered.
    PublishActiveEditor(static_cast<TEditor *>(doc.data()), true);
    Command *undo = module->Action("actEditUndo");
    Command *redo = module->Action("actEditRedo");
    // With grouping on, the two edits could become one undo step, and a single undo would then not
    // lead back to "a".
    control->setOption(eoGroupUndo, false);
    // The limit of 1 means one step back from "b" to "a". The command goes by this limit and not
    // by what the control could still undo.
    control->setMaxUndo(1);
    edit(control, "a");
    edit(control, "b");
    undo->update();
    EXPECT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_EQ(control->text(), "a");
    // The control still holds the first edit, but the limit leaves nothing more to undo.
    EXPECT_NE(control->SendScintilla(QsciScintillaBase::SCI_CANUNDO), 0);
    undo->update();
    EXPECT_FALSE(undo->isEnabled());
    redo->update();
    // The step that was undone can still be redone, although undo itself has reached its limit.
    EXPECT_TRUE(redo->isEnabled());

    // A limit of 0 turns undo off altogether: the new edit does not enable the command.
    control->setMaxUndo(0);
    edit(control, "c");
    undo->update();
    EXPECT_FALSE(undo->isEnabled());
}

TEST_F(DocumentsTest, SavingUnderANewNameOffersTheLanguageFilter)
{
    SyntaxHighlighter *pascal = nullptr;
    for (const auto &[language, h] : module->Highlighters().HighlighterList())
        if (language == "Object Pascal")
            pascal = h;
    ASSERT_NE(pascal, nullptr);
    QString name = dir.file("unit1.pas");
    dialogs.saveAnswers.push_back(dir.file("unit2.pas"));
    // The name goes in as the proposal and comes back as the chosen file. The language's
    // highlighter supplies the filter, whose patterns appear once in the label and once as the
    // pattern itself.
    EXPECT_TRUE(module->SelectSaveFileName(name, pascal, nullptr));
    EXPECT_EQ(name, dir.file("unit2.pas"));
    EXPECT_EQ(dialogs.filters.last(),
              "Pascal Files (*.pas;*.pp;*.dpr;*.dpk;*.inc)|*.pas;*.pp;*.dpr;*.dpk;*.inc");

    dialogs.saveAnswers.push_back(QString()); // cancelled
    // An empty answer stands for a cancelled dialog. The call returns false and leaves the name as
    // it was, and without a highlighter the filter offers all files.
    EXPECT_FALSE(module->SelectSaveFileName(name, nullptr, nullptr));
    EXPECT_EQ(name, dir.file("unit2.pas"));
    EXPECT_EQ(dialogs.filters.last(), "すべて|*.*|");
}

TEST_F(DocumentsTest, SaveQuestionNamesTheDocumentAndHonoursTheAnswer)
{
    const QString path = writeFile("a.txt", "abc");
    IEditorItemPtr doc = newDocument(path);
    edit(doc->GetEditControl(), "changed");
    prompts.answers.push_back(MsgResult::No);
    // True means that closing may go on. After No the document is still modified and nothing has
    // been written, which is why it asks again when it is closed further down.
    EXPECT_TRUE(doc->QuerySave());
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text,
              QStringLiteral("\"a.txt\" は 変更されています\r\n\r\n保存しますか？"));
    EXPECT_EQ(prompts.shown[0].buttons, MsgButtons::YesNoCancel);

    // An untitled document: Yes opens the Save dialog; cancelling it keeps the document open.
    IEditorItemPtr untitled = newDocument();
    edit(untitled->GetEditControl(), "x");
    prompts.answers.push_back(MsgResult::Yes);
    closeAndFree(untitled);
    // CanClose tells whether there is still a window to close. It stays true here because the
    // cancelled save stopped the closing, and it is false for the other document once that one has
    // gone.
    EXPECT_TRUE(untitled->CanClose());
    EXPECT_TRUE(untitled->GetModified());
    EXPECT_TRUE(prompts.shown.last().text.contains(QStringLiteral("\"無題1\"")));

    // Yes with a name writes the file.
    prompts.answers.push_back(MsgResult::Yes);
    closeAndFree(doc);
    EXPECT_FALSE(doc->CanClose());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "changed");
}

TEST_F(DocumentsTest, SavingADocumentReadInAnotherEncodingAsksFirst)
{
    // Has to be set before the file is opened, since the charset is recognised while reading.
    settings.EditorProps->SetAutoDecode(true);
    const QString path = writeFile("e.txt", "\xa4\xa2\xa4\xa4\xa4\xa6\xa4\xa8\xa4\xaa\r\n");
    IEditorItemPtr doc = newDocument(path);
    ASSERT_EQ(doc->GetEditControl()->DecoderName(), "EUC");
    TSynEdit *control = doc->GetEditControl();
    // The caret goes to the end first, so the insertion changes the document but leaves the text
    // that was read in place.
    control->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    control->insert("x");
    PublishActiveEditor(static_cast<TEditor *>(doc.data()), true);
    Command *save = module->Action("actFileSave");

    prompts.answers.push_back(MsgResult::Cancel);
    // The edit changed what the command may do, so its enabled state is refreshed before it is
    // triggered.
    save->update();
    save->trigger();
    ASSERT_FALSE(prompts.shown.isEmpty());
    EXPECT_TRUE(
        prompts.shown.last().text.startsWith(QStringLiteral("このファイルはEUCで保存されてた")));
    EXPECT_TRUE(doc->GetModified());

    prompts.answers.push_back(MsgResult::Yes);
    save->update();
    save->trigger();
    // Yes writes the text as Shift-JIS and clears the modified flag. The decoder name still tells
    // how the file was read, so it stays EUC.
    EXPECT_FALSE(doc->GetModified());
    EXPECT_EQ(doc->GetEditControl()->DecoderName(), "EUC");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), CodePages::unicodeToSjis(QStringLiteral("あいうえおx")));
}

TEST_F(DocumentsTest, AFailedWriteKeepsTheDocumentModifiedAndSaysSo)
{
    // A file that does not exist opens as an empty document under that name. Its folder is missing
    // too, so the later write has to fail.
    IEditorItemPtr doc = newDocument(dir.file("missing/x.txt"));
    edit(doc->GetEditControl(), "data");
    static_cast<TEditor *>(doc.data())->Save();
    EXPECT_TRUE(doc->GetModified());
    ASSERT_FALSE(prompts.shown.isEmpty());
    EXPECT_EQ(prompts.shown.last().icon, MsgIcon::Error);
}

TEST_F(DocumentsTest, ARefusedSaveAsLeavesTheDocumentUnderItsName)
{
    const QString path = writeFile("a.txt", "abc");
    IEditorItemPtr doc = newDocument(path);
    edit(doc->GetEditControl(), "changed");
    auto *editor = static_cast<TEditor *>(doc.data());
    dialogs.saveAnswers.push_back(dir.path()); // a folder: the write is refused
    editor->SaveAs();
    // The document takes the new name after a successful write. Had it taken it earlier, the next
    // plain save would go to the folder that was refused.
    EXPECT_EQ(editor->FileName, path);
    EXPECT_TRUE(doc->GetModified());
    ASSERT_FALSE(prompts.shown.isEmpty());
    EXPECT_EQ(prompts.shown.last().icon, MsgIcon::Error);

    dialogs.saveAnswers.push_back(dir.file("b.txt"));
    editor->SaveAs();
    EXPECT_EQ(editor->FileName, dir.file("b.txt"));
    EXPECT_FALSE(doc->GetModified());
}

// Documents that keep their file's encoding.
class KeptDocumentsTest : public DocumentsTest
{
    // Members of a derived class are constructed after those of its base, so this true takes
    // effect over the false that m_design has set.
    KeepEncodingScope m_keep{true};
};

TEST_F(KeptDocumentsTest, SavingWritesTheFilesOwnCharsetWithoutAsking)
{
    settings.EditorProps->SetAutoDecode(true);
    const QString path = writeFile("e.txt", "\xa4\xa2\xa4\xa4\n");
    IEditorItemPtr doc = newDocument(path);
    TSynEdit *control = doc->GetEditControl();
    ASSERT_EQ(control->DecoderName(), "EUC");
    control->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    // EUC-JP has the first character but not the second, so the file ends with the two bytes of
    // the first and a question mark.
    control->insert(QStringLiteral("う한"));
    static_cast<TEditor *>(doc.data())->Save();
    // What follows the check is evaluated when the check fails, so last() is not called on the
    // empty list.
    EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.shown.last().text.toStdString();
    EXPECT_FALSE(doc->GetModified());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\xa4\xa2\xa4\xa4\n\xa4\xa6?"))
        << "what EUC-JP cannot hold was refused as it was typed";
}

TEST_F(KeptDocumentsTest, SaveAsConvertsAfterNamingWhatTheCharsetCannotHold)
{
    const QString path = writeFile("u.txt", "ok\n日本 😀\n");
    settings.EditorProps->SetAutoDecode(true);
    IEditorItemPtr doc = newDocument(path);
    auto *editor = static_cast<TEditor *>(doc.data());
    ASSERT_EQ(doc->GetEditControl()->DecoderName(), "UTF8");
    const QString target = dir.file("s.txt");

    dialogs.saveAnswers.push_back(target);
    // Each pair names a choice in the Save dialog and the entry to pick there. Both the cancelled
    // and the accepted attempt below use them.
    dialogs.choiceAnswers = {{QStringLiteral("文字コード"), QStringLiteral("日本語(ShiftJIS)")},
                             {QStringLiteral("改行コード"), QStringLiteral("CR+LF")}};
    prompts.answers.push_back(MsgResult::Cancel);
    editor->SaveAs();
    // The dialog opens with the document's present format: UTF-8 without mark, and LF as the line
    // ending.
    ASSERT_EQ(dialogs.presetChoices.size(), 2);
    EXPECT_EQ(dialogs.presetChoices[0].items[dialogs.presetChoices[0].index],
              QStringLiteral("UTF-8N"));
    EXPECT_EQ(dialogs.presetChoices[1].index, 1) << "LF";
    ASSERT_FALSE(prompts.shown.isEmpty());
    // The question names the first thing that would be lost by line, character and code point. It
    // comes before anything is written, so after Cancel there is no target file and name and
    // format are unchanged.
    EXPECT_TRUE(prompts.shown.last().text.contains(QStringLiteral("2 行目の 「😀」(U+1F600)")))
        << prompts.shown.last().text.toStdString();
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(editor->FileName, path);
    EXPECT_EQ(doc->GetEditControl()->DecoderName(), "UTF8") << "the old format is kept";

    dialogs.saveAnswers.push_back(target);
    prompts.answers.push_back(MsgResult::Yes);
    editor->SaveAs();
    EXPECT_EQ(editor->FileName, target);
    EXPECT_EQ(doc->GetEditControl()->DecoderName(), "SJIS");
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Both conversions show in the bytes: each LF became CR+LF, the two kanji take two bytes each,
    // and the character Shift-JIS lacks was written as a question mark.
    EXPECT_EQ(f.readAll(), QByteArray("ok\r\n\x93\xFA\x96\x7B ?\r\n"));
}

TEST_F(DocumentsTest, AFileChangedByAnotherProgramIsOverwrittenOnlyWhenTheUserSaysSo)
{
    const QString path = writeFile("o.txt", "mine\r\n");
    IEditorItemPtr doc = newDocument(path);
    // Changes the file behind the document's back. The new content is 16 bytes instead of 6, so a
    // comparison of sizes sees it even if both writes carry the same time.
    writeFile("o.txt", "theirs, longer\r\n");
    edit(doc->GetEditControl(), "edited");
    // Reads the file afresh at each call, and gives an empty array when it cannot be opened.
    auto content = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    prompts.answers.push_back(MsgResult::Cancel);
    static_cast<TEditor *>(doc.data())->Save();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(prompts.shown[0].text.contains(path));
    // There is no No button: the choice is between overwriting the other program's text and not
    // saving at all.
    EXPECT_EQ(prompts.shown[0].buttons, MsgButtons::YesCancel);
    EXPECT_EQ(content(), "theirs, longer\r\n");
    EXPECT_TRUE(doc->GetModified());

    prompts.answers.push_back(MsgResult::Yes);
    static_cast<TEditor *>(doc.data())->Save();
    EXPECT_EQ(content(), "edited");
    EXPECT_FALSE(doc->GetModified());

    // What this document wrote itself is no outside change.
    edit(doc->GetEditControl(), "again");
    static_cast<TEditor *>(doc.data())->Save();
    // The count is still 2. After a save the document compares with the file it has just written,
    // and not with the one it first read.
    EXPECT_EQ(prompts.shown.size(), 2);
    EXPECT_EQ(content(), "again");
}

TEST_F(DocumentsTest, ReloadIsOfferedOnlyForAModifiedNamedDocument)
{
    const QString path = writeFile("r.txt", "on disk");
    IEditorItemPtr doc = newDocument(path);
    PublishActiveEditor(static_cast<TEditor *>(doc.data()), true);
    Command *reload = module->Action("ActFileReload");
    reload->update();
    // An unmodified document has nothing to go back from, so the command is off until the edit.
    EXPECT_FALSE(reload->isEnabled());
    edit(doc->GetEditControl(), "edited");
    reload->update();
    EXPECT_TRUE(reload->isEnabled());
    prompts.answers.push_back(MsgResult::Cancel);
    // Reloading throws the edit away, so it asks first. Cancel leaves the edited text, and Yes
    // brings back the file's text and clears the modified flag.
    reload->trigger();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(doc->GetEditControl()->text(), "edited");
    prompts.answers.push_back(MsgResult::Yes);
    reload->trigger();
    EXPECT_EQ(doc->GetEditControl()->text(), "on disk");
    EXPECT_FALSE(doc->GetModified());
}

// Reloading in a chosen charset: the dialog offers the registry's names; the choice re-reads the
// file through that decoder.
TEST_F(DocumentsTest, ReloadInAChosenCharsetReadsTheFileAgainThroughIt)
{
    // With recognition off the file is read as Shift-JIS although its bytes are UTF-8. That gives
    // the command something to put right.
    settings.EditorProps->SetAutoDecode(false);
    const QString path = writeFile("u.txt", "\xE3\x81\x82\xE3\x81\x84\r\n"); // あい in UTF-8
    IEditorItemPtr doc = newDocument(path);
    PublishActiveEditor(static_cast<TEditor *>(doc.data()), true);
    ASSERT_EQ(doc->GetEditControl()->DecoderName(), "SJIS");
    Command *decodeReload = module->Action("ActFileDecodeReload");
    decodeReload->update();
    EXPECT_TRUE(decodeReload->isEnabled());
    // The dialog is modal: choose the second "UTF8" (without mark) once it shows.
    QTimer::singleShot(0, [&doc] {
        // Runs inside the dialog's own event loop, because trigger() does not return until the
        // dialog is closed. The timer therefore has to be started before the command.
        auto *form = qobject_cast<TFormDecordSet *>(QApplication::activeModalWidget());
        ASSERT_TRUE(form);
        // Centred on the document's window, whichever window was active before.
        EXPECT_EQ(form->parentWidget(), doc->GetEditControl()->window());
        // findText gives the first of the two entries with the same name, and the one after it is
        // wanted.
        form->ComboBox1->setCurrentIndex(form->ComboBox1->findText("UTF8") + 1);
        // Emits the button's signal directly, which accepts the choice and lets trigger() return.
        emit form->KivButtonEX1->OnClick();
    });
    decodeReload->trigger();
    EXPECT_EQ(doc->GetEditControl()->DecoderName(), "UTF8");
    EXPECT_TRUE(doc->GetEditControl()->text().startsWith(QStringLiteral("あい")));
    EXPECT_FALSE(doc->GetModified());
}

// A file that nothing can read (UTF-32 here) leaves an empty document after the message: it is
// read-only and cannot be saved over the file until the user turns read-only off.
TEST_F(DocumentsTest, AnUnreadableCharsetLeavesAReadOnlyDocumentThatCannotBeSaved)
{
    settings.EditorProps->SetAutoDecode(true);
    // The length is given because the text contains zero bytes. Without it the array would end at
    // the first of them, after two bytes.
    const QString path = writeFile("u32.txt", QByteArray("\xFF\xFE\x00\x00\x41\x00\x00\x00", 8));
    IEditorItemPtr doc = newDocument(path);
    TSynEdit *control = doc->GetEditControl();
    ASSERT_FALSE(prompts.shown.isEmpty()); // the "not supported" message
    EXPECT_TRUE(control->text().isEmpty());
    EXPECT_TRUE(control->ReadOnly());
    EXPECT_EQ(doc->GetStateText(), "ReadOnly");
    auto *file = static_cast<TEditor *>(doc.data());
    // Saving the empty text would wipe out a file that was merely not understood, so both commands
    // are off while the document is read-only.
    EXPECT_FALSE(file->CanSave());
    EXPECT_FALSE(file->CanSaveAs());
    control->SetReadOnly(false); // on purpose
    EXPECT_TRUE(file->CanSaveAs());
}

// Recording from the command: its caption, the status text and the sound follow the recorder;
// play and save wait for a macro; a saved macro loads back through the open dialog.
TEST_F(DocumentsTest, MacroCommandsFollowTheRecorder)
{
    // Both settings are needed before the recording starts, as the sound is played at its start
    // and again at its end.
    settings.General->Find("UseSound")->SetValue(true);
    settings.General->Find("NotifSoundFile")->SetValue("/n.wav");
    IEditorItemPtr doc = newDocument();
    PublishActiveEditor(static_cast<TEditor *>(doc.data()), true);
    sounds.played.clear(); // the opening's own
    Command *exec = module->Action("ActMacroExec");
    Command *play = module->Action("ActMacroPlay");
    Command *save = module->Action("ActMacroSave");
    // A command's caption and enabled state are worked out in update(), so each is refreshed
    // before it is looked at.
    for (Command *c : {exec, play, save})
        c->update();
    EXPECT_EQ(exec->text(), QStringLiteral("記録開始"));
    EXPECT_EQ(exec->shortcut(), QKeySequence("Ctrl+Shift+R"));
    EXPECT_FALSE(play->isEnabled());
    EXPECT_FALSE(save->isEnabled());

    exec->trigger();
    exec->update();
    EXPECT_EQ(exec->text(), QStringLiteral("記録終了"));
    EXPECT_EQ(MacroStatusText, QStringLiteral("記録中"));
    QTest::keyClicks(doc->GetEditControl(), "hi");
    // The same command ends the recording. The status text is empty again, and there is now a
    // macro to play and save.
    exec->trigger();
    EXPECT_TRUE(MacroStatusText.isEmpty());
    EXPECT_EQ(sounds.played, QStringList({"/n.wav", "/n.wav"})); // start and end
    play->update();
    EXPECT_TRUE(play->isEnabled());

    dialogs.saveAnswers.push_back(dir.file("m.mvm"));
    save->update();
    save->trigger();
    EXPECT_EQ(dialogs.filters.last(), QStringLiteral("MivoEditor Macro File|*.mvm|全て|*.*"));
    // Loads the saved file into the recorder, so what is played below comes from the file and not
    // from the recording.
    module->MacroRecorder->loadFromFile(dir.file("m.mvm"));
    IEditorItemPtr other = newDocument();
    PublishActiveEditor(static_cast<TEditor *>(other.data()), true);
    // Playing goes to the published document. That is now the empty one, so "hi" can only have
    // come from the macro.
    play->trigger();
    EXPECT_EQ(other->GetEditControl()->text(), "hi");
}

TEST_F(DocumentsTest, CloseAllAsksFromTheLastAndStopsAtCancel)
{
    IEditorItemPtr a = newDocument(), b = newDocument(), c = newDocument();
    for (const auto &d : {a, b, c})
        edit(d->GetEditControl(), "x");
    // The first answer goes to document 3 and the second to document 2, where Cancel ends the
    // round. Document 1 is not asked about, and so only two questions are shown.
    prompts.answers = {MsgResult::No, MsgResult::Cancel};
    EXPECT_FALSE(EditorList->CanCloseAll());
    ASSERT_EQ(prompts.shown.size(), 2);
    EXPECT_TRUE(prompts.shown[0].text.contains(QStringLiteral("無題3")));
    EXPECT_TRUE(prompts.shown[1].text.contains(QStringLiteral("無題2")));
}

TEST_F(DocumentsTest, ClosingTheActiveDocumentWithdrawsIt)
{
    IEditorItemPtr doc = newDocument();
    PublishActiveEditor(static_cast<TEditor *>(doc.data()), true);
    EXPECT_EQ(ActiveEditor, doc);
    closeAndFree(doc);
    // Both globals must let go of the closed document, or the commands would go on working with
    // it. The test's own pointer still keeps the object itself alive.
    EXPECT_TRUE(ActiveEditor.isNull());
    EXPECT_TRUE(ActiveFileActions.isNull());
    EXPECT_EQ(EditorList->GetCount(), 0);
    EXPECT_EQ(pages.count(), 0);
}

} // namespace

namespace {

TEST_F(DocumentsTest, PreviewCommandShowsTheActiveDocument)
{
    Command *preview = module->Action(QStringLiteral("ActFilePreview"));
    // Without an active document there is nothing to print, so the command has to be off.
    ActiveEditor.reset();
    preview->update();
    EXPECT_FALSE(preview->isEnabled());

    IEditorItemPtr doc = newDocument();
    edit(doc->GetEditControl(), QStringLiteral("一行目\r\n二行目"));
    ActiveEditor = doc;
    preview->update();
    EXPECT_TRUE(preview->isEnabled());
    QString shown;
    // The preview is modal and OnExecute() waits for it. The timer reads the page caption from
    // inside that wait and then closes the window.
    QTimer::singleShot(0, [&shown] {
        if (auto *window = qobject_cast<TFormPreview *>(QApplication::activeModalWidget())) {
            shown = window->KivPanelPage->Caption();
            window->reject();
        }
    });
    preview->OnExecute();
    EXPECT_EQ(shown, QStringLiteral("1/1"));
    // The print object belongs to the module and keeps the document's title, lines and header
    // after the preview has closed.
    const TSynEditPrint &print = *module->SynEditPrint1;
    EXPECT_EQ(print.Title, doc->GetTitle());
    ASSERT_EQ(print.source().lines.size(), 2u);
    EXPECT_EQ(print.source().lines[1].text, QStringLiteral("二行目"));
    EXPECT_EQ(print.Header.Items.size(), settings.PrintSettings->HeaderCount());
    // The global was set by hand above, so it is also cleared by hand and does not hold the
    // document after the test.
    ActiveEditor.reset();
}

// The go-to-line command asks in its dialog, puts the caret there, and a recording running on
// the document takes the move in.
TEST_F(DocumentsTest, GoToLineAsksForAPlaceAndARecordingTakesItIn)
{
    IEditorItemPtr doc = newDocument();
    // The last line break opens a fourth, empty line. The dialog therefore offers the range 1 - 4.
    edit(doc->GetEditControl(), QStringLiteral("one\r\ntwo\r\nthree\r\n"));
    PublishActiveEditor(static_cast<TEditor *>(doc.data()), true);
    Command *gotoLine = module->Action("actSearchGotoLine");
    ASSERT_TRUE(gotoLine);
    gotoLine->update();
    EXPECT_TRUE(gotoLine->isEnabled());
    EXPECT_EQ(gotoLine->text(), QStringLiteral("行へ移動(&J)..."));

    // Prepares the reply to the next dialog and has to be called before the command is triggered.
    // The text is copied into the timer's function, as that runs after this one has returned; the
    // flag behind the pointer must live until then.
    auto answer = [](const QString &typed, bool *refused = nullptr) {
        QTimer::singleShot(0, [typed, refused] {
            auto *dialog = qobject_cast<GotoLineDialog *>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            EXPECT_TRUE(dialog->RangeLabel->text().contains(QStringLiteral("1 - 4")));
            // The field is read with its label, the range included.
            EXPECT_EQ(
                AccessibleWalk::readOut(dialog),
                QStringList({"EditableText 行番号[:桁] (1 - 4)(L)", "Button 移動", "Button 中止"}));
            dialog->edtLine->setText(typed);
            if (refused)
                *refused = !dialog->btnOK->isEnabled();
            // The OK button is off for a place outside the range. The dialog is then cancelled,
            // since the command would otherwise wait for it without end.
            if (dialog->btnOK->isEnabled())
                dialog->btnOK->click();
            else
                dialog->reject();
        });
    };
    module->MacroRecorder->recordMacro(doc->GetEditControl());
    answer(QStringLiteral("3:2"));
    gotoLine->trigger();
    // The text is line and column, but the point is column and line: "3:2" becomes x = 2, y = 3.
    EXPECT_EQ(doc->GetCaretPos(), QPoint(2, 3));
    bool refused = false;
    answer(QStringLiteral("5"), &refused); // beyond the last line
    gotoLine->trigger();
    EXPECT_TRUE(refused);
    EXPECT_EQ(doc->GetCaretPos(), QPoint(2, 3));
    ASSERT_EQ(module->MacroRecorder->state(), KeyMacroRecorder::State::Recording);
    module->MacroRecorder->stop();
    // The cancelled dialog left no step. The accepted one was recorded as a single command with
    // the typed place as its text, so that playing it needs no dialog.
    ASSERT_EQ(module->MacroRecorder->steps().size(), 1u);
    EXPECT_EQ(module->MacroRecorder->steps()[0].command, ecGotoLine);
    EXPECT_EQ(module->MacroRecorder->steps()[0].text, QStringLiteral("3:2"));
}

// The standard keys of the key map go to the window's commands, after their own keys; a key the
// map moves moves with it, and a key another command holds is not given twice.
TEST_F(DocumentsTest, TheKeyMapGivesTheWindowsCommandsTheirStandardKeys)
{
    // The exit command is made here and added to a copy of the module's list, so the list itself
    // is not changed.
    Command exit(QStringLiteral("actFileExit"), QString(), QString(), QKeySequence("Alt+F4"),
                 QString(), -1, nullptr);
    QList<Command *> commands = module->actlMain->actions();
    commands.append(&exit);
    KeyStrokes keys = KeyStrokes::Defaults();
    KeyMapCommands::apply(keys, commands);
    // A command's own key comes first and the key map's second. The preview command below has no
    // key of its own and gets the map's alone.
    EXPECT_EQ(module->Action("actFileClose")->shortcuts(),
              QList<QKeySequence>({QKeySequence("Ctrl+F4"), QKeySequence("Ctrl+W")}));
    EXPECT_EQ(exit.shortcuts(),
              QList<QKeySequence>({QKeySequence("Alt+F4"), QKeySequence("Ctrl+Q")}));
    EXPECT_EQ(module->Action("ActFilePreview")->shortcuts(),
              QList<QKeySequence>({QKeySequence("Ctrl+P")}));
    EXPECT_EQ(module->Action("actSearchGotoLine")->shortcuts(),
              QList<QKeySequence>({QKeySequence("Ctrl+G")}));

    // Looks the entry up again at each call, because replacing, adding and deleting may move the
    // entries about.
    auto strokeOf = [&keys](int command) { return keys.FindCommand(command); };
    ASSERT_TRUE(keys.Replace(strokeOf(ecFileClose),
                             {ecFileClose, (Qt::ControlModifier | Qt::Key_E).toCombined(), 0}));
    ASSERT_TRUE(
        keys.Replace(strokeOf(ecGotoLine),
                     {ecGotoLine, (Qt::ControlModifier | Qt::Key_S).toCombined(), 0})); // Save's
    keys.Delete(strokeOf(ecFilePreview));
    // Gives exit a second entry made of two strokes, Ctrl+K and then Q. The single Ctrl+Q from the
    // defaults stays in the map.
    ASSERT_TRUE(
        keys.Add({ecFileExit, (Qt::ControlModifier | Qt::Key_K).toCombined(), int(Qt::Key_Q)}));
    KeyMapCommands::apply(keys, commands);
    // Applying the map again replaces what the earlier round gave: Ctrl+W is gone, while the
    // command's own Ctrl+F4 is still in front.
    EXPECT_EQ(module->Action("actFileClose")->shortcuts(),
              QList<QKeySequence>({QKeySequence("Ctrl+F4"), QKeySequence("Ctrl+E")}));
    // Ctrl+S already belongs to the save command, so it is not given a second time. The earlier
    // Ctrl+G was moved away, which leaves this command without a key.
    EXPECT_TRUE(module->Action("actSearchGotoLine")->shortcuts().isEmpty());
    EXPECT_TRUE(module->Action("ActFilePreview")->shortcuts().isEmpty());
    // A pair of keys is the control's to read.
    EXPECT_EQ(exit.shortcuts(),
              QList<QKeySequence>({QKeySequence("Alt+F4"), QKeySequence("Ctrl+Q")}));
}

// A file another program changed is offered for reloading when the document comes to the front,
// once for each change; Yes reads it again keeping the caret's line, No keeps the document.
TEST_F(DocumentsTest, AFileChangedOnDiskIsOfferedForReloadingOncePerChange)
{
    const QString path = writeFile("w.txt", "one\r\ntwo\r\nthree\r\n");
    IEditorItemPtr doc = newDocument(path);
    TFormEditor *form = formOf(doc);
    TSynEdit *control = doc->GetEditControl();
    doc->SetCaretPos(2, 3);
    // Nothing has changed since the file was read, so there must be no question.
    form->CheckFileOnDisk();
    EXPECT_TRUE(prompts.shown.isEmpty());

    writeFile("w.txt", "one\r\ntwo\r\nthree\r\nfour\r\n");
    prompts.answers.push_back(MsgResult::No);
    form->CheckFileOnDisk();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text,
              path + QStringLiteral(" は他のプログラムで変更されました。再読み込みしますか？"));
    EXPECT_EQ(prompts.shown[0].buttons, MsgButtons::YesNo);
    // After No the document keeps the text it has, and this state of the file counts as answered.
    EXPECT_FALSE(control->text().contains(QStringLiteral("four")));
    form->CheckFileOnDisk(); // the same change is not asked about again
    EXPECT_EQ(prompts.shown.size(), 1);

    writeFile("w.txt", "ONE\r\ntwo\r\nthree\r\nfour\r\nfive\r\n");
    prompts.answers.push_back(MsgResult::Yes);
    form->CheckFileOnDisk();
    ASSERT_EQ(prompts.shown.size(), 2);
    EXPECT_TRUE(control->text().startsWith(QStringLiteral("ONE")));
    EXPECT_TRUE(control->text().contains(QStringLiteral("five")));
    EXPECT_EQ(doc->GetCaretPos().y(), 3);
    EXPECT_FALSE(doc->GetModified());
    form->CheckFileOnDisk(); // what it read is no change
    EXPECT_EQ(prompts.shown.size(), 2);

    // Changes of one's own are dropped only after the reload warning.
    edit(control, QStringLiteral("mine"));
    writeFile("w.txt", "six\r\n");
    // Two questions follow each other: Yes accepts the reload, and Cancel then answers the warning
    // about the edited text. With the two asked before, that makes four.
    prompts.answers.push_back(MsgResult::Yes);
    prompts.answers.push_back(MsgResult::Cancel);
    form->CheckFileOnDisk();
    ASSERT_EQ(prompts.shown.size(), 4);
    EXPECT_EQ(prompts.shown[3].buttons, MsgButtons::YesCancel);
    EXPECT_EQ(control->text(), QStringLiteral("mine"));
    EXPECT_TRUE(doc->GetModified());

    // Turned off, nothing is asked.
    settings.General->Find("WatchFileChanges")->SetValue(false);
    writeFile("w.txt", "seven, longer\r\n");
    form->CheckFileOnDisk();
    // The file has changed once more, but the number of questions is still four.
    EXPECT_EQ(prompts.shown.size(), 4);
}

// The charset a document was read in is the one it is read again in.
TEST_F(DocumentsTest, AFileChangedOnDiskIsReadAgainInItsCharset)
{
    settings.EditorProps->SetAutoDecode(false);
    const QString path = writeFile("e.txt", "\xC6\xFC\xCB\xDC\r\n"); // 日本 in EUC-JP
    IEditorItemPtr doc = newDocument(path);
    TSynEdit *control = doc->GetEditControl();
    // Recognition is off, so the charset has to be chosen by hand. The check after it makes sure
    // that the document really is in EUC before the file changes.
    control->ReloadWithCharset(-932, path);
    ASSERT_EQ(control->DecoderName(), "EUC");
    writeFile("e.txt", "\xC6\xFC\xCB\xDC\r\n\xB8\xEC\r\n"); // 日本, 語
    prompts.answers.push_back(MsgResult::Yes);
    formOf(doc)->CheckFileOnDisk();
    // With recognition off a plain new reading would take the file as Shift-JIS. The decoder name
    // and the new character show that the document's own charset was used.
    EXPECT_EQ(control->DecoderName(), "EUC");
    EXPECT_TRUE(control->text().contains(QStringLiteral("語")));
    EXPECT_FALSE(control->AutoDecode()); // the control's own setting is back
}

// A file removed on disk leaves the document, marked on its tab and modified, so that closing
// asks to save it; saving it again takes the mark away.
TEST_F(DocumentsTest, AFileRemovedOnDiskMarksTheTabAndKeepsTheDocument)
{
    const QString path = writeFile("d.txt", "keep me\r\n");
    IEditorItemPtr doc = newDocument(path);
    TFormEditor *form = formOf(doc);
    ASSERT_TRUE(QFile::remove(path));
    form->CheckFileOnDisk();
    // There is nothing to reload, so no question is asked. The mark on the tab tells the user
    // instead.
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_EQ(pages.tabText(0), QStringLiteral("d.txt (削除済み)"));
    // The text is the same as before, but it now exists in the document alone. Counting it as
    // modified makes closing ask about it.
    EXPECT_TRUE(doc->GetModified());
    EXPECT_EQ(doc->GetEditControl()->text(), QStringLiteral("keep me\r\n"));

    // Saving creates the file again under its old name, and the tab goes back to the plain title.
    ASSERT_TRUE(form->Save());
    EXPECT_EQ(pages.tabText(0), QStringLiteral("d.txt"));
    EXPECT_TRUE(QFile::exists(path));
}

} // namespace
