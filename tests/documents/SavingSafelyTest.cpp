// Nothing the editor writes may cost the user the file that was there: a full disk leaves every
// old file whole and says so, and a write-protected file is replaced only when the user agrees.
#include "AppError.h"
#include "AppPaths.h"
#include "CarefulSave.h"
#include "DocumentsWorld.h"
#include "HighlighterRegistry.h"
#include "KeyMacroRecorder.h"
#include "KivTEEditor.h"
#include "KivTEGlobals.h"
#include "SyntaxHighlighter.h"
#include "TSynEdit.h"
#include "TSynEditPrint.h"

#include "PageControl.h"
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class SavingSafelyTest : public DocumentsWorld
{
protected:
    void SetUp() override
    {
        DocumentsWorld::SetUp();
        pages.resize(600, 400);
        pages.show();
    }
    void TearDown() override
    {
        while (pages.count())
            delete pages.widget(0);
        DocumentsWorld::TearDown();
    }
    IEditorItemPtr openDocument(const QString &file)
    {
        IEditorItemPtr e = EditorList->CreateTabSheet(&pages);
        e->Open(file);
        return e;
    }
    static QByteArray content(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    static void edit(TSynEdit *control, const QString &text)
    {
        control->selectAll();
        control->replaceSelectedText(text);
    }
    PageControl pages;
};

// Each writer, with the disk full after a few bytes: the settings and highlighter files, a macro,
// an export, a PDF and a document. Each raises (or shows) the reason, keeps the old file byte for
// byte and leaves no temporary beside it; the document stays modified.
TEST_F(SavingSafelyTest, AFullDiskLeavesEveryOldFileWhole)
{
    const QByteArray old = "old content\r\n";
    const QString longText(300, QLatin1Char('n'));
    const QString macroFile
        = writeFile("in.mvm", "MivoEditor macro 1\ntext " + longText.toLatin1() + "\n");
    module->MacroRecorder->loadFromFile(macroFile);
    const QString document = writeFile("doc.c", old);
    IEditorItemPtr doc = openDocument(document);
    edit(doc->GetEditControl(), longText);

    struct Writer
    {
        const char *name;
        QString file;
        std::function<void()> write;
    };
    const Writer writers[] = {
        {"settings", AppPaths::settingsFile(),
         [&] {
             AppIniData->General->Find("AlertSoundFile")->SetValue(longText);
             AppIniData->General->SaveToFile();
         }},
        {"highlighters", AppPaths::highlighterFile(),
         [&] {
             SyntaxHighlighter *c = module->Highlighters().HighlighterList().value(6).second;
             c->setEnabled(true);
             module->Highlighters().SaveHighlighterSettings(c);
         }},
        {"macro", dir.file("out.mvm"),
         [&] { module->MacroRecorder->saveToFile(dir.file("out.mvm")); }},
        {"export", dir.file("doc.html"), [&] { doc->Export(dir.file("doc.html")); }},
        {"pdf", dir.file("doc.pdf"),
         [&] {
             TSynEditPrint print;
             print.setSource(PrintSource::fromLines({longText}));
             print.printToPdf(dir.file("doc.pdf"), QPageLayout(QPageSize(QPageSize::A4),
                                                               QPageLayout::Portrait, QMarginsF()));
         }},
        {"document", document,
         [&] {
             static_cast<TEditor *>(doc.data())->Save();
             ASSERT_FALSE(prompts.shown.isEmpty());
             throw AppError(prompts.shown.last().text);
         }},
    };
    for (const Writer &w : writers) {
        if (w.file != document)
            writeTestFile(w.file, old);
        const QStringList before
            = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        try {
            const FileSizeLimit full(old.size() + 8);
            w.write();
            ADD_FAILURE() << w.name << ": written";
        } catch (const AppError &e) {
            EXPECT_TRUE(e.message().contains(CarefulSave::reasonOf(EFBIG)))
                << w.name << ": " << e.message().toStdString();
        }
        EXPECT_EQ(content(w.file), old) << w.name;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), before)
            << w.name;
    }
    EXPECT_TRUE(doc->GetModified());
}

// A write-protected document is saved over only after the question, and keeps its mode.
TEST_F(SavingSafelyTest, AWriteProtectedFileIsReplacedOnlyWhenTheUserSaysSo)
{
    const QString path = writeFile("ro.txt", "old\r\n");
    ::chmod(QFile::encodeName(path).constData(), 0444);
    IEditorItemPtr doc = openDocument(path);
    edit(doc->GetEditControl(), "new");

    prompts.answers.push_back(MsgResult::Cancel);
    static_cast<TEditor *>(doc.data())->Save();
    ASSERT_EQ(prompts.shown.size(), 1); // the question, and no error after it
    EXPECT_EQ(prompts.shown[0].text,
              path + QStringLiteral(" は書き込み禁止です。上書きしますか？"));
    EXPECT_EQ(prompts.shown[0].buttons, MsgButtons::YesCancel);
    EXPECT_EQ(content(path), "old\r\n");
    EXPECT_TRUE(doc->GetModified());

    prompts.answers.push_back(MsgResult::Yes);
    static_cast<TEditor *>(doc.data())->Save();
    EXPECT_EQ(prompts.shown.size(), 2);
    EXPECT_EQ(content(path), "new");
    EXPECT_FALSE(doc->GetModified());
    struct stat st
    {
    };
    ::stat(QFile::encodeName(path).constData(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
}

} // namespace
