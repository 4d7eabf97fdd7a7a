// The file search dialog: its settings, the enabling of "実行", folder searches on the workers
// (filter, subfolders, stopping, no hit), the search of the open documents.
#include "AccessibleWalk.h"
#include "AppPaths.h"
#include "CodePages.h"
#include "DocumentsWorld.h"
#include "IniFile.h"
#include "KivButtonEX.h"
#include "KivEditCtrl.h"
#include "KivIniManager.h"
#include "KivTEEditorIntf.h"
#include "KivTEFileSearceForm.h"
#include "KivTEFileSearch.h"
#include "PageControl.h"
#include "SearchResultModel.h"
#include "TSynEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>

namespace {

class FileSearchDialogTest : public DocumentsWorld
{
protected:
    void SetUp() override
    {
        DocumentsWorld::SetUp();
        results.Attach(&tabs, &list);
        SearchResults = &results;
        settings.General->Find("UseSound")->SetValue(true);
        settings.General->Find("NotifSoundFile")->SetValue("/n.wav");
        pages.resize(400, 300);
    }
    void TearDown() override
    {
        SearchResults = nullptr;
        while (pages.count())
            delete pages.widget(0);
        QCoreApplication::sendPostedEvents();
        DocumentsWorld::TearDown();
    }
    void setKey(const char *name, const QVariant &value)
    {
        module->KivIniManager1->Section("FileSearch")
            ->Key(QString::fromLatin1(name))
            ->SetValue(value);
    }
    IEditorItemPtr newDocument(const QString &file = QString())
    {
        IEditorItemPtr e = EditorList->CreateTabSheet(&pages);
        e->Open(file);
        return e;
    }
    // Runs the search the dialog is set up for and waits until it has closed itself.
    void run(TFormFileSearch &dialog)
    {
        dialog.ActExecute->trigger();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.Running(); }, 10000));
    }
    QString tree()
    {
        const QString root = dir.file("tree");
        QDir().mkpath(root + "/sub");
        dir.writeBytes("tree/a.txt", "cat\r\nconcat\r\nthe cat.\r\n");
        dir.writeBytes("tree/b.htm", "cat\n");
        dir.writeBytes("tree/c.TXT", "cat\n");
        dir.writeBytes("tree/sub/d.txt", "dog\r\nCAT\r\n");
        dir.writeBytes("tree/sub/e.txt", "MZ cat\r\ncat\r\n");
        return root;
    }
    TFormFileSearch *folderDialog(const QString &text, const QString &folder)
    {
        auto *dialog = new TFormFileSearch;
        dialog->KivEditCtrl1->SetText(text);
        dialog->RadioButton1->setChecked(true);
        dialog->KivEditCtrl2->SetText(folder);
        return dialog;
    }
    // The hits of the newest tab as "file:line:text", file names relative to the tree.
    QStringList hits()
    {
        QStringList out;
        TKivTESearchFiles *set = results.Results(results.Count() - 1);
        for (int i = 0; set && i < set->Count(); ++i)
            out << QDir(dir.file("tree")).relativeFilePath(set->FileName(i)) + ":"
                       + QString::number(set->LineNumber(i)) + ":"
                       + QString::fromUtf8(set->LineText(i));
        out.sort();
        return out;
    }
    QStringList messages() const
    {
        QStringList out;
        for (const auto &m : prompts.shown)
            out << m.text;
        return out;
    }

    QTabBar tabs;
    QTreeView list;
    TKivTESearchFilesFactory results;
    PageControl pages;
};

// The choice between folder and open documents, as the settings and the open documents make it.
TEST_F(FileSearchDialogTest, SettingsChooseTheKindOfSearch)
{
    struct Case
    {
        bool documentOpen;
        bool storedFolderSearch;
        bool documentsChosen;
    } cases[] = {{false, false, false}, {true, false, true}, {true, true, false}};
    for (const Case &c : cases) {
        IEditorItemPtr doc = c.documentOpen ? newDocument() : IEditorItemPtr();
        setKey("IsFolderSearch", c.storedFolderSearch);
        TFormFileSearch dialog;
        EXPECT_EQ(dialog.RadioButton2->isEnabled(), c.documentOpen);
        EXPECT_EQ(dialog.RadioButton2->isChecked(), c.documentsChosen);
        EXPECT_EQ(dialog.Panel3->isVisibleTo(&dialog), !c.documentsChosen);
        if (doc) {
            doc->Close();
            QCoreApplication::sendPostedEvents();
        }
    }

    setKey("SearchFolder", "/x");
    setKey("SearchFilter", "txt");
    setKey("CaseSencitive", true);
    TFormFileSearch dialog;
    EXPECT_EQ(dialog.KivEditCtrl2->Text(), QStringLiteral("/x"));
    EXPECT_TRUE(dialog.CheckBox1->isChecked());
    EXPECT_TRUE(dialog.KivEditCtrl3->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.CheckBox3->isChecked());
    EXPECT_FALSE(dialog.CheckBox2->isChecked());
}

TEST_F(FileSearchDialogTest, ExecuteNeedsATextAndForAFolderSearchAFolder)
{
    IEditorItemPtr doc = newDocument();
    struct Case
    {
        const char *text;
        bool folderSearch;
        const char *folder;
        bool enabled;
    } cases[] = {{"", true, "/f", false},
                 {"cat", true, "", false},
                 {"cat", true, "/f", true},
                 {"cat", false, "", true},
                 {"", false, "", false}};
    for (const Case &c : cases) {
        TFormFileSearch dialog;
        dialog.KivEditCtrl2->SetText(QString::fromLatin1(c.folder));
        (c.folderSearch ? dialog.RadioButton1 : dialog.RadioButton2)->setChecked(true);
        dialog.KivEditCtrl1->SetText(QString::fromLatin1(c.text));
        EXPECT_EQ(dialog.ActExecute->isEnabled(), c.enabled) << c.text << " " << c.folder;
    }

    // Enter in the search field starts the search when "実行" could.
    doc->GetEditControl()->setText("cat");
    TFormFileSearch dialog;
    dialog.RadioButton2->setChecked(true);
    QTest::keyClick(dialog.KivEditCtrl1, Qt::Key_Return);
    EXPECT_FALSE(dialog.Running());
    dialog.KivEditCtrl1->SetText("cat");
    QTest::keyClick(dialog.KivEditCtrl1, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.result() == QDialog::Accepted; }, 10000));
    EXPECT_EQ(results.Count(), 1);
}

// Subfolders, the filter only when ticked, the "MZ" rule, whole words; the settings written with
// all six keys; the progress line; the dialog closes itself.
TEST_F(FileSearchDialogTest, FolderSearchListsHitsAndStoresTheChoices)
{
    const QString root = tree();
    std::unique_ptr<TFormFileSearch> dialog(folderDialog("cat", root));
    dialog->CheckBox1->setChecked(true);
    dialog->KivEditCtrl3->SetText("*.txt");
    dialog->CheckBox2->setChecked(true);
    dialog->CheckBox4->setChecked(true);
    run(*dialog);
    EXPECT_EQ(hits(), (QStringList{"a.txt:1:cat", "a.txt:3:the cat.", "sub/d.txt:2:CAT"}));
    EXPECT_EQ(tabs.count(), 1);
    EXPECT_EQ(tabs.tabText(0), QStringLiteral("cat"));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->Label3->text(),
              QStringLiteral("ファイル検索終了(3/5) マッチングスレッド実行中"));
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(sounds.played, QStringList{"/n.wav"});

    IniFile ini(AppPaths::settingsFile());
    EXPECT_EQ(ini.readSection("FileSearch"),
              (QStringList{"IsFolderSearch", "SearchFolder", "SearchFilter", "SearchSubFolder",
                           "CaseSencitive", "WholeWord"}));
    EXPECT_EQ(ini.readString("FileSearch", "SearchFilter", ""), QStringLiteral("*.txt"));
    EXPECT_EQ(ini.readString("FileSearch", "SearchFolder", ""), root);

    // A filter typed while "フィルタ設定" is not ticked is neither used nor stored; without
    // subfolders only the top folder is searched.
    dialog.reset(folderDialog("cat", root));
    EXPECT_TRUE(dialog->CheckBox1->isChecked()); // as stored
    dialog->CheckBox1->setChecked(false);
    dialog->KivEditCtrl3->SetText("htm");
    dialog->CheckBox2->setChecked(false);
    dialog->CheckBox4->setChecked(false);
    run(*dialog);
    EXPECT_EQ(hits(), (QStringList{"a.txt:1:cat", "a.txt:2:concat", "a.txt:3:the cat.",
                                   "b.htm:1:cat", "c.TXT:1:cat"}));
    EXPECT_EQ(IniFile(AppPaths::settingsFile()).readString("FileSearch", "SearchFilter", "x"),
              QString());
    EXPECT_EQ(tabs.count(), 2);
}

// Each file in its own encoding, the hits listed as text; with "AutoDecode" off, Shift-JIS bytes.
TEST_F(FileSearchDialogTest, JapaneseIsFoundInEveryEncodingAndShownAsText)
{
    const QString root = dir.file("tree");
    QDir().mkpath(root);
    const QString line = QStringLiteral("設定ファイルの日本語を検索します。");
    dir.writeBytes("tree/sjis.txt", "x\r\n" + CodePages::unicodeToSjis(line) + "\r\n");
    dir.writeBytes("tree/utf8.txt", "x\n" + line.toUtf8() + "\n");
    dir.writeBytes("tree/euc.txt",
                   "x\n\xc0\xdf\xc4\xea\xa5\xd5\xa5\xa1\xa5\xa4\xa5\xeb\xa4\xce\xc6\xfc\xcb\xdc"
                   "\xb8\xec\xa4\xf2\xb8\xa1\xba\xf7\xa4\xb7\xa4\xde\xa4\xb9\xa1\xa3\n");
    std::unique_ptr<TFormFileSearch> dialog(folderDialog(QStringLiteral("日本語"), root));
    run(*dialog);
    EXPECT_EQ(hits(),
              (QStringList{"euc.txt:2:" + line, "sjis.txt:2:" + line, "utf8.txt:2:" + line}));

    settings.General->Find(QStringLiteral("AutoDecode"))->SetValue(false);
    dialog.reset(folderDialog(QStringLiteral("日本語"), root));
    run(*dialog);
    EXPECT_EQ(hits(), QStringList{"sjis.txt:2:" + line});
}

// No hit, a stop during the walk, a folder that has gone: a message and no tab left behind.
TEST_F(FileSearchDialogTest, SearchesWithoutResultsLeaveNoTab)
{
    const QString root = tree();
    std::unique_ptr<TFormFileSearch> dialog(folderDialog("horse", root));
    run(*dialog);
    EXPECT_EQ(messages(), QStringList{"検索されたデータはありませんでした"});
    EXPECT_EQ(tabs.count(), 0);
    EXPECT_EQ(results.Count(), 0);

    dialog.reset(folderDialog("cat", root));
    dialog->ActExecute->trigger();
    dialog->Stop(); // the walk is under way
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->Running(); }, 10000));
    EXPECT_EQ(messages().last(), QStringLiteral("中断されました"));
    EXPECT_EQ(results.Count(), 0);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);

    dialog.reset(folderDialog("cat", root + "/gone"));
    dialog->ActExecute->trigger();
    EXPECT_FALSE(dialog->Running());
    EXPECT_TRUE(messages().last().startsWith(QStringLiteral("検索フォルダが見つかりません")));
    EXPECT_TRUE(messages().last().endsWith(root + "/gone"));
    EXPECT_EQ(results.Count(), 0);
    EXPECT_TRUE(dialog->KivButtonEX2->isVisibleTo(dialog.get())); // still ready for another try
}

// A stop during the line search keeps the hits found so far.
TEST_F(FileSearchDialogTest, StopDuringTheLineSearchKeepsTheHits)
{
    QByteArray many;
    for (int i = 0; i < 20000; ++i)
        many += "cat\n";
    dir.writeBytes("tree/many.txt", many);
    std::unique_ptr<TFormFileSearch> dialog(folderDialog("cat", dir.file("tree")));
    dialog->ActExecute->trigger();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return results.Count() == 1 && results.Results(0)->Count() > 0; }, 10000));
    dialog->Stop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->Running(); }, 10000));
    ASSERT_EQ(results.Count(), 1);
    EXPECT_GT(results.Results(0)->Count(), 0);
    EXPECT_LT(results.Results(0)->Count(), 20000);
    EXPECT_TRUE(messages().isEmpty());
}

// The application going down mid-search: the dialog goes at once and takes its workers with it,
// whatever they were waiting for.
TEST_F(FileSearchDialogTest, DialogDestroyedMidSearchEndsItsWorkers)
{
    QByteArray many;
    for (int i = 0; i < 200000; ++i)
        many += "cat\n";
    for (int f = 0; f < 4; ++f)
        dir.writeBytes(QStringLiteral("tree/many%1.txt").arg(f), many);
    for (int round = 0; round < 2; ++round) {
        auto *dialog = folderDialog("cat", dir.file("tree"));
        dialog->ActExecute->trigger();
        if (round == 1) { // once the hits flow (otherwise while the walk may still run)
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return results.Count() > 0 && results.Results(0)->Count() > 0; }, 10000));
        }
        delete dialog;
        QCoreApplication::sendPostedEvents();
        results.Clear();
    }
}

// The text as edited, the "MZ" rule per document, untitled documents remembered by their control.
TEST_F(FileSearchDialogTest, OpenDocumentsAreSearchedAsEdited)
{
    const QString onDisk = dir.writeBytes("disk.txt", "nothing\r\n");
    IEditorItemPtr edited = newDocument(onDisk);
    edited->GetEditControl()->setText("x\r\na cat\r\n");
    IEditorItemPtr program = newDocument();
    program->GetEditControl()->setText("MZ\r\ncat\r\n");
    IEditorItemPtr untitled = newDocument();
    untitled->GetEditControl()->setText(QStringLiteral("猫のCat"));

    TFormFileSearch dialog;
    dialog.RadioButton2->setChecked(true);
    dialog.KivEditCtrl1->SetText("cat");
    run(dialog);
    ASSERT_EQ(results.Count(), 1);
    TKivTESearchFiles *set = results.Results(0);
    ASSERT_EQ(set->Count(), 2);
    EXPECT_EQ(set->FileName(0), onDisk);
    EXPECT_EQ(set->LineNumber(0), 2);
    EXPECT_EQ(set->FileName(1), QString());
    EXPECT_EQ(set->Source(1), untitled->GetEditControl());
    EXPECT_EQ(QString::fromUtf8(set->LineText(1)), QStringLiteral("猫のCat"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(IniFile(AppPaths::settingsFile()).readString("FileSearch", "IsFolderSearch", "")
                 == "True");

    // Stopped before the first document: no hit, the no-hit message, no tab.
    TFormFileSearch stopped;
    stopped.RadioButton2->setChecked(true);
    stopped.KivEditCtrl1->SetText("cat");
    QTimer::singleShot(0, &stopped, &TFormFileSearch::Stop);
    run(stopped);
    EXPECT_EQ(results.Count(), 1);
    EXPECT_EQ(messages(), QStringList{"検索されたデータはありませんでした"});
}

TEST_F(FileSearchDialogTest, EveryControlHasAName)
{
    TFormFileSearch dialog;
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(AccessibleWalk::unnamed(&dialog).toStdString(), "");
}

} // namespace
