// The main window with real documents: opening, activating instead of reopening, the status
// pass, dropped files, and quitting in both shells.
#include "AccessibleWalk.h"
#include "CodePages.h"
#include "CommandList.h"
#include "DocumentsWorld.h"
#include "HighlighterRegistry.h"
#include "KivGraphicsButtonEX.h"
#include "KivMRUManager.h"
#include "KivPanelEX.h"
#include "KivTEAppIniData.h"
#include "KivTEDataModule.h"
#include "KivTEEditor.h"
#include "KivTEEditorForm.h"
#include "KivTEGlobals.h"
#include "KivTEMDIMainForm.h"
#include "KivTETABMainForm.h"
#include "PageControl.h"
#include "SearchResultModel.h"
#include "SyntaxHighlighter.h"
#include "TSynEdit.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSplitter>
#include <QTabBar>
#include <QTreeView>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Runs the main window, tabbed or MDI, on real files in a temporary folder, with scripted answers
// for prompts and file dialogs. A test opens one shell, feeds it documents through OpenDocument or
// OpenDroppedFiles, and compares the window with the global EditorList and ActiveEditor. The
// window is kept in a base-class pointer so that teardown can delete either kind. Some tests
// publish the active editor by hand before they run what depends on it.
class MainWindowTest : public DocumentsWorld
{
protected:
    void SetUp() override
    {
        DocumentsWorld::SetUp();
        settings.General->Find("UseSound")->SetValue(true);
        settings.General->Find("NotifSoundFile")->SetValue("/n.wav");
        // The recent-file list has to be active for the tests that read dlgFileOpen->Files().
        module->ActivateRecentFiles(true, 10);
    }
    void TearDown() override
    {
        // The result pane test deletes the window itself and sets the pointer to null, which makes
        // this delete do nothing.
        delete main;
        DocumentsWorld::TearDown();
    }
    // Returns the concrete type, so that a test reaches the shell's own members, and keeps the
    // base pointer for teardown. Call it once per test: a second call would overwrite the pointer
    // and leave the first window undeleted.
    template <typename Shell> Shell *open()
    {
        auto *shell = new Shell();
        main = shell;
        shell->show();
        return shell;
    }
    QString panel(int i) { return main->StatusBarPanel[i]->Caption(); }

    TFormMain *main = nullptr;
};

TEST_F(MainWindowTest, OpeningAnOpenFileActivatesItsEditor)
{
    auto *shell = open<TFormTabMain>();
    const QString a = writeFile("a.txt", "one\r\ntwo\r\n");
    const QString b = writeFile("b.txt", "b");
    // The result is 1 for a new document, 0 when an open one was activated and -1 when nothing
    // could be opened.
    EXPECT_EQ(shell->OpenDocument(a, -1), 1);
    EXPECT_EQ(shell->OpenDocument(b, -1), 1);
    EXPECT_EQ(shell->PageControl1->currentIndex(), 1);
    // Another spelling of the same name (ASCII case) activates the first editor and moves the
    // caret.
    QString other = a;
    other.replace("a.txt", "A.TXT");
    EXPECT_EQ(shell->OpenDocument(other, 2), 0);
    EXPECT_EQ(shell->PageControl1->currentIndex(), 0);
    EXPECT_EQ(EditorList->GetCount(), 2);
    EXPECT_EQ(EditorList->GetEditor(0)->GetCaretPos(), QPoint(1, 2));
    // An empty name is a new untitled document; a relative one is made absolute.
    EXPECT_EQ(shell->OpenDocument("", -1), 1);
    EXPECT_EQ(EditorList->GetEditor(2)->GetTitle(), QStringLiteral("無題1"));
    // The relative name resolves to the path of b, which is open already, hence 0 and not 1.
    QDir::setCurrent(dir.path());
    EXPECT_EQ(shell->OpenDocument("b.txt", -1), 0);
}

// Folders, pipes and files that cannot be read get a message naming them and no document (so
// nothing can be saved over them); the files after them still open.
TEST_F(MainWindowTest, WhatCannotBeReadGetsNoDocument)
{
    auto *shell = open<TFormTabMain>();
    const QString fifo = dir.file("pipe");
    // A pipe without a writer would block a plain read for good, so a wrong turn here would hang
    // the test and not just fail it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.file("folder");
    QDir().mkpath(folder);
    const QString good = writeFile("good.txt", "text");
    for (const QString &name : {fifo, folder}) {
        EXPECT_EQ(shell->OpenDocument(name, -1), -1);
        ASSERT_FALSE(prompts.shown.isEmpty());
        EXPECT_TRUE(prompts.shown.last().text.contains(name))
            << prompts.shown.last().text.toStdString();
    }
    QCoreApplication::sendPostedEvents(); // sheets free themselves
    EXPECT_EQ(shell->OpenDocument(good, -1), 1);
    QCoreApplication::sendPostedEvents();
    // Just the readable file has an editor; the pipe and the folder left no entry behind.
    ASSERT_EQ(EditorList->GetCount(), 1);
    EXPECT_EQ(EditorList->GetEditor(0)->GetFileName(), good);
}

TEST_F(MainWindowTest, StatusPassShowsTheActiveDocument)
{
    auto *shell = open<TFormTabMain>();
    // Without a document the pass blanks panels 0 to 5 and disables the macro and export menus.
    shell->UpdateStatusBar();
    for (int i = 0; i <= 5; ++i)
        EXPECT_EQ(panel(i), "") << i;
    EXPECT_FALSE(shell->mnuMacro->menuAction()->isEnabled());
    EXPECT_FALSE(shell->mnuExport->menuAction()->isEnabled());

    // Twelve lines, so that the caret can stand on a line number with two digits.
    QByteArray text;
    for (int i = 1; i <= 12; ++i)
        text += "line " + QByteArray::number(i) + "\r\n";
    shell->OpenDocument(writeFile("s.txt", text), 12);
    IEditorItemPtr doc = EditorList->GetEditor(0);
    // The status pass shows the active document, so it is named explicitly here and does not hang
    // on window focus.
    PublishActiveEditor(static_cast<TEditor *>(doc.data()), true);
    doc->SetCaretPos(5, 12);
    shell->UpdateStatusBar();
    // The line is padded to six places and the column to three: 12 and 5 give four blanks and 12,
    // a colon, two blanks and 5.
    EXPECT_EQ(panel(0), "    12:  5");
    EXPECT_EQ(panel(1), "");
    EXPECT_EQ(panel(2), QStringLiteral("挿入"));
    EXPECT_EQ(panel(3), "SJIS");
    EXPECT_EQ(panel(4), "Normal");
    EXPECT_TRUE(shell->mnuMacro->menuAction()->isEnabled());
    MacroStatusText = "REC";
    shell->UpdateStatusBar();
    EXPECT_EQ(panel(6), "REC");
    // The text is a global, so it is cleared to keep it out of later tests.
    MacroStatusText.clear();
}

TEST_F(MainWindowTest, StatusPanelsAreWideEnoughForWhatTheyShow)
{
    auto *shell = open<TFormTabMain>();
    // A caption that does not fit is not drawn: each must leave the panel's inset free.
    auto fits = [&](int i, const QString &text) {
        TKivPanelEX *p = shell->StatusBarPanel[i];
        // The text must be narrower than the panel less 4 pixels: a panel 60 wide takes at most
        // 55.
        return QFontMetrics(p->font()).horizontalAdvance(text) < p->width() - 4;
    };
    // The widest text of the position format: six digits for the line, three for the column.
    EXPECT_TRUE(fits(0, "888888:888"));
    for (const char *text : {"ReadOnly", "上書", "挿入"})
        EXPECT_TRUE(fits(2, QString::fromUtf8(text))) << text;
    for (const char *text : {"UTF8", "U16L", "EUC", "JIS"})
        EXPECT_TRUE(fits(3, text)) << text;
    EXPECT_TRUE(fits(4, "Normal"));
    // Runs through all registered highlighters, so a new language whose name is too long for the
    // panel fails here.
    for (const auto &entry : module->Highlighters().HighlighterList())
        EXPECT_TRUE(fits(5, entry.second->languageName())) << entry.first.toStdString();
    EXPECT_TRUE(fits(6, QStringLiteral("記録中")));
}

// Export proposes the document's name with the format's extension, adds it to a name typed
// without one, and writes nothing for a name whose extension is no export format.
TEST_F(MainWindowTest, ExportProposesAndCompletesTheName)
{
    auto *shell = open<TFormTabMain>();
    const QString source = writeFile("a.c", "int main;\r\n");
    shell->OpenDocument(source, -1);
    PublishActiveEditor(static_cast<TEditor *>(EditorList->GetEditor(0).data()), true);
    // The answers are used in order: the first export gets a name without an extension, the second
    // one with a foreign extension.
    dialogs.saveAnswers = {dir.file("b"), dir.file("c.txt")};
    // The argument picks the format: 0 is HTML here, and 1 below is RTF.
    shell->exportActiveDocument(0);
    // The proposal replaces the source's extension, a.c becoming a.html in the same folder.
    EXPECT_EQ(dialogs.initialNames.last(), dir.file("a.html"));
    EXPECT_EQ(dialogs.filters.last(), "HTML Documents (*.htm;*.html)|*.htm;*.html");
    EXPECT_TRUE(QFile::exists(dir.file("b.html")));
    shell->exportActiveDocument(0);
    EXPECT_FALSE(QFile::exists(dir.file("c.txt")));

    shell->OpenDocument(QString(), -1); // untitled: the bare extension
    // Opening the untitled document does not replace the editor published above, so it is
    // published in turn.
    PublishActiveEditor(static_cast<TEditor *>(EditorList->GetEditor(1).data()), true);
    shell->exportActiveDocument(1);
    EXPECT_EQ(dialogs.initialNames.last(), ".rtf");
}

TEST_F(MainWindowTest, DroppedFilesOpenAsOneBatch)
{
    auto *shell = open<TFormTabMain>();
    const QStringList files
        = {writeFile("1.txt", "1"), writeFile("2.txt", "2"), writeFile("3.txt", "3")};
    shell->OpenDroppedFiles(files);
    EXPECT_EQ(EditorList->GetCount(), 3);
    // Three files, one notification sound: the sound belongs to the batch and not to the file.
    EXPECT_EQ(sounds.played, QStringList({"/n.wav"}));
    // The newest name stands first, so the file opened last heads the list.
    EXPECT_EQ(module->dlgFileOpen->Files().first(), files.last());
    shell->OpenDroppedFiles({files.first()});
    // A dropped file that is open already adds no editor; its tab comes to the front.
    EXPECT_EQ(EditorList->GetCount(), 3);
    EXPECT_EQ(shell->PageControl1->currentIndex(), 0);
}

TEST_F(MainWindowTest, QuittingTheTabbedShellAsksLastOpenedFirst)
{
    auto *shell = open<TFormTabMain>();
    shell->OpenDocument(writeFile("first.txt", "x"), -1);
    shell->OpenDocument(writeFile("second.txt", "y"), -1);
    // Both documents are modified, since closing asks about changed text.
    for (int i = 0; i < 2; ++i) {
        TSynEdit *c = EditorList->GetEditor(i)->GetEditControl();
        c->selectAll();
        c->replaceSelectedText("changed");
    }
    // Used in the order asked: No for second.txt, then Cancel for first.txt, which stops the quit.
    prompts.answers = {MsgResult::No, MsgResult::Cancel};
    EXPECT_FALSE(shell->close());
    ASSERT_EQ(prompts.shown.size(), 2);
    EXPECT_TRUE(prompts.shown[0].text.contains("second.txt"));
    EXPECT_TRUE(prompts.shown[1].text.contains("first.txt"));
    // The No already given for second.txt closed nothing, because the later Cancel keeps both
    // documents.
    EXPECT_EQ(EditorList->GetCount(), 2);
}

TEST_F(MainWindowTest, TheMdiShellAsksEachDocumentOnceWhenQuitting)
{
    auto *shell = open<TFormMDIMain>();
    EXPECT_TRUE(shell->mnuWindow->menuAction()->isVisible());
    shell->OpenDocument(writeFile("m.txt", "x"), -1);
    QMdiSubWindow *child = shell->MdiArea()->subWindowList().first();
    EXPECT_EQ(child->windowTitle(), QStringLiteral("m.txt - zorariroro"));
    TSynEdit *c = EditorList->GetEditor(0)->GetEditControl();
    c->selectAll();
    c->replaceSelectedText("changed");
    prompts.answers = {MsgResult::Cancel};
    EXPECT_FALSE(shell->close()); // a refusal keeps the window
    EXPECT_EQ(prompts.shown.size(), 1);
    prompts.answers = {MsgResult::No};
    EXPECT_TRUE(shell->close()); // No stands: asked once, closed without writing
    EXPECT_EQ(prompts.shown.size(), 2);
    QFile f(dir.file("m.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "x");
}

// SIGTERM and SIGHUP, with a display to ask on, go the way of the window manager's close: a
// cancelled save question keeps the editor open.
TEST_F(MainWindowTest, ATerminationSignalClosesAsTheWindowDoes)
{
    auto *shell = open<TFormTabMain>();
    shell->OpenDocument(writeFile("t.txt", "x"), -1);
    TSynEdit *c = EditorList->GetEditor(0)->GetEditControl();
    c->selectAll();
    c->replaceSelectedText("changed");
    prompts.answers = {MsgResult::Cancel};
    shell->closeOnSignal(true);
    EXPECT_TRUE(shell->isVisible());
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(prompts.shown[0].text.contains("t.txt"));
    prompts.answers = {MsgResult::No};
    shell->closeOnSignal(true);
    EXPECT_FALSE(shell->isVisible());
    EXPECT_EQ(prompts.shown.size(), 2);
}

TEST_F(MainWindowTest, MdiChildrenCascadeInsideTheFrame)
{
    auto *shell = open<TFormMDIMain>();
    shell->resize(800, 600);
    for (int i = 0; i < 3; ++i)
        shell->OpenDocument("", -1);
    // Pending resize and layout events are handled first, so that the cascade works with the final
    // size of the area.
    QCoreApplication::processEvents();
    shell->mnuWindow->actions().first()->trigger(); // cascade
    const QRect area = shell->MdiArea()->viewport()->rect();
    // Starts at -1, so that a first child at x = 0 still counts as further right.
    QPoint previous(-1, -1);
    for (QMdiSubWindow *child : shell->MdiArea()->subWindowList(QMdiArea::CreationOrder)) {
        EXPECT_TRUE(area.contains(child->geometry())) << child->geometry().x();
        // A child takes at least three quarters of the area's width, with one pixel allowed for
        // rounding: for 800 that is 599 or more.
        EXPECT_GE(child->width(), area.width() * 3 / 4 - 1);
        EXPECT_GT(child->geometry().topLeft().x(), previous.x());
        previous = child->geometry().topLeft();
    }
}

TEST_F(MainWindowTest, ClosingTheActiveTabSelectsANeighbour)
{
    auto *shell = open<TFormTabMain>();
    shell->OpenDocument("", -1);
    shell->OpenDocument("", -1);
    shell->OpenDocument("", -1);
    // The middle tab has a neighbour on both sides.
    shell->PageControl1->setCurrentIndex(1);
    ASSERT_EQ(ActiveEditor, EditorList->GetEditor(1));
    ActiveEditor->Close();
    // Delivers what the close has posted before the counts are read.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(shell->PageControl1->count(), 2);
    EXPECT_EQ(EditorList->GetCount(), 2);
    EXPECT_FALSE(ActiveEditor.isNull());
    // Which neighbour is chosen stays open; what counts is that the active editor and the current
    // tab name the same document.
    EXPECT_EQ(ActiveEditor, EditorList->GetEditor(shell->PageControl1->currentIndex()));
}

// The result pane: shown by the first set, a double-click opens the hit at its line (with the
// click sound when the file was open already) and enters it in the recent files; a hit of an
// untitled document activates that document; closing the last tab hides the pane.
TEST_F(MainWindowTest, ResultPaneOpensHitsAndHidesWithTheLastTab)
{
    settings.General->Find("ClickSoundFile")->SetValue("/c.wav");
    TKivTESearchFilesFactory results;
    // The global points at a local object and is set before the shell is built. It has to be reset
    // before the test returns.
    SearchResults = &results;
    auto *shell = open<TFormTabMain>();
    EXPECT_FALSE(shell->ResultPaneVisible());
    const QString a = writeFile("a.txt", "one\r\ntwo\r\nthree\r\n");
    shell->OpenDocument("", -1);
    TSynEdit *untitled = EditorList->GetEditor(0)->GetEditControl();

    TKivTESearchFiles *set = results.AddResults(QStringLiteral("t"));
    EXPECT_TRUE(shell->ResultPaneVisible());
    EXPECT_TRUE(shell->Splitter1->isVisible());
    // The pane has just appeared; its layout must run before the height means something.
    QCoreApplication::processEvents();
    EXPECT_TRUE(shell->TabControl1->isVisible());
    EXPECT_GT(shell->TabControl1->height(), 10);
    set->AddHit(a, 3, "three");
    // An untitled document has no name to find it by, so the hit carries its edit control.
    set->AddHit(QString(), 1, "t", untitled);
    // Turns the added hits into rows at once, so that rows 0 and 1 can be selected below.
    results.ListModel()->flush();
    auto select = [&](int row) {
        shell->ListView1->selectionModel()->select(shell->ListView1->model()->index(row, 0),
                                                   QItemSelectionModel::ClearAndSelect
                                                       | QItemSelectionModel::Rows);
    };
    select(0);
    shell->OpenHit();
    ASSERT_EQ(EditorList->GetCount(), 2);
    EXPECT_EQ(ActiveEditor->GetFileName(), a);
    EXPECT_EQ(ActiveEditor->GetCaretPos(), QPoint(1, 3));
    EXPECT_EQ(module->dlgFileOpen->Files().first(), a);
    // Open already (and shown, so the shell's tab change makes no sound): the click sound.
    const qsizetype clicks = sounds.played.count("/c.wav");
    shell->OpenHit();
    EXPECT_EQ(EditorList->GetCount(), 2);
    EXPECT_EQ(sounds.played.count("/c.wav"), clicks + 1);

    select(1);
    shell->OpenHit();
    EXPECT_EQ(EditorList->GetCount(), 2);
    EXPECT_EQ(ActiveEditor->GetEditControl(), untitled);

    // A second tab without hits: closing it must bring back the two rows of the first.
    results.AddResults(QStringLiteral("u"));
    Command *closeTab = shell->actlStandard->find("ActTabCloase");
    // Refreshes the enabled state before triggering, so that the command does not act on a state
    // from before the tabs changed.
    auto run = [](Command *c) {
        c->update();
        c->trigger();
    };
    run(closeTab);
    EXPECT_EQ(results.Count(), 1);
    EXPECT_EQ(shell->ListView1->model()->rowCount(), 2); // the first tab's hits again
    run(closeTab);
    EXPECT_FALSE(shell->ResultPaneVisible());
    EXPECT_FALSE(shell->Splitter1->widget(1)->isVisible());

    closeTab->update();
    EXPECT_FALSE(closeTab->isEnabled());
    results.AddResults(QStringLiteral("v"));
    results.AddResults(QStringLiteral("w"));
    run(shell->actlStandard->find("ActAllTabCloase"));
    EXPECT_EQ(results.Count(), 0);
    EXPECT_EQ(shell->TabControl1->count(), 0);
    EXPECT_FALSE(shell->ResultPaneVisible());
    // The window is deleted while the results it shows still exist; at the closing brace they go
    // before teardown could delete it.
    delete main;
    main = nullptr;
    SearchResults = nullptr;
}

// What a screen reader reads in the main window: the tool bar's buttons by their hints, the
// status panels by their hints with what they show, the document by its title, the tabs and
// the result list.
TEST_F(MainWindowTest, ScreenReadersHearEveryPartOfTheWindowByName)
{
    auto *shell = open<TFormTabMain>();
    shell->OpenDocument(writeFile("named.txt", "abc\r\n"), -1);
    IEditorItemPtr doc = EditorList->GetEditor(0);
    PublishActiveEditor(static_cast<TEditor *>(doc.data()), true);
    shell->UpdateStatusBar();
    QApplication::processEvents();
    auto of = [](QWidget *w) { return QAccessible::queryAccessibleInterface(w); };

    QAccessibleInterface *toolbar = of(shell->KivToolPanel);
    EXPECT_EQ(toolbar->role(), QAccessible::ToolBar);
    EXPECT_EQ(toolbar->text(QAccessible::Name), QStringLiteral("ツールバー"));
    const char *const hints[11] = {"新規作成",        "ファイルを開く",
                                   "上書き保存",      "名前を付けて保存",
                                   "操作の取消",      "取消した操作を戻す",
                                   "テキストを検索",  "次候補を検索",
                                   "前候補を検索",    "プレビューを表示して印刷します",
                                   "ファイルを閉じる"};
    for (int i = 0; i < 11; ++i) {
        QAccessibleInterface *button = of(shell->ToolButton[i]);
        EXPECT_EQ(button->role(), QAccessible::PushButton) << i;
        EXPECT_EQ(button->text(QAccessible::Name), QString::fromUtf8(hints[i])) << i;
    }
    // Pressing through the interface runs the command, as a click does.
    QAccessibleInterface *newButton = of(shell->ToolButton[0]);
    ASSERT_TRUE(newButton->actionInterface());
    newButton->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(EditorList->GetCount(), 2);

    QAccessibleInterface *status = of(shell->PanelStatusBar);
    EXPECT_EQ(status->role(), QAccessible::StatusBar);
    EXPECT_EQ(status->childCount(), 7);
    QAccessibleInterface *mode = of(shell->StatusBarPanel[2]);
    EXPECT_EQ(mode->role(), QAccessible::StaticText);
    EXPECT_EQ(mode->text(QAccessible::Name), QStringLiteral("入力モード"));
    EXPECT_EQ(mode->text(QAccessible::Description), QStringLiteral("挿入"));
    EXPECT_EQ(of(shell->StatusBarPanel[0])->text(QAccessible::Name),
              QStringLiteral("位置ステータス"));

    EXPECT_EQ(of(doc->GetEditControl())->text(QAccessible::Name), QStringLiteral("named.txt"));
    EXPECT_EQ(of(shell->ListView1)->text(QAccessible::Name), QStringLiteral("検索結果"));
    EXPECT_EQ(AccessibleWalk::unnamed(shell).toStdString(), "");
}

} // namespace

TEST_F(MainWindowTest, OpenDialogStartsInTheActiveDocumentsFolderElseTheLastOne)
{
    auto *shell = open<TFormTabMain>();
    QDir(dir.path()).mkdir("sub");
    const QString inSub = writeFile("sub/a.txt", "a");
    const QString top = writeFile("b.txt", "b");
    Command *fileOpen = shell->actlStandard->find("actFileOpen");
    auto openWith = [&](const QStringList &answer) {
        dialogs.openAnswers.push_back(answer);
        fileOpen->update();
        fileOpen->trigger();
        return dialogs.openDirs.last();
    };
    openWith({inSub}); // the first choice of the session: no document, no folder of its own
    EXPECT_EQ(openWith({}), QFileInfo(inSub).absolutePath()); // the active document's
    shell->OpenDocument(QString(), -1);                       // untitled and active
    PublishActiveEditor(static_cast<TEditor *>(EditorList->GetEditor(1).data()), true);
    EXPECT_EQ(openWith({top}), QFileInfo(inSub).absolutePath()); // the folder used last
    PublishActiveEditor(static_cast<TEditor *>(EditorList->GetEditor(1).data()), true);
    EXPECT_EQ(openWith({}), QFileInfo(top).absolutePath());
}
