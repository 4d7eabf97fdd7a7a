// Recovery copies across a real kill: the editor, started as a process of its own, types into a
// file's document and an untitled one and is killed; the next start offers both and restores
// them as modified documents. And what removes a copy: a save, a close without saving that the
// user confirmed, the end of the program.
#include "AppPaths.h"
#include "DocumentRecovery.h"
#include "KivTEAppIniData.h"
#include "KivTEDataModule.h"
#include "KivTEEditor.h"
#include "KivTEEditorForm.h"
#include "KivTEMainForm.h"
#include "KivTEStartup.h"
#include "RecoveryCopies.h"
#include "RecoveryListDialog.h"
#include "TSynEdit.h"
#include "TestDoubles.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QUuid>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct StartedApp
{
    StartedApp() { qputenv("MIVO_INSTANCE_KEY", QUuid::createUuid().toByteArray(QUuid::Id128)); }
    ~StartedApp()
    {
        Teardown();
        delete MainForm;
        delete TextDataModule;
        qunsetenv("MIVO_INSTANCE_KEY");
        RecoveryCopies::instance().flush();
    }
};

TEditor *documentAt(int index)
{
    return dynamic_cast<TEditor *>(EditorList->GetEditor(index).data());
}

QString textOf(const TSynEdit *control)
{
    return QString::fromUtf8(DocumentRecovery::snapshot(control));
}

// Japanese text arrives from the input method as committed text.
void commitText(QWidget *control, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(control, &event);
}

QStringList copiesIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("document-*")}, QDir::Files | QDir::Hidden);
}

const char kChildFlag[] = "MIVO_RECOVERY_CHILD";
const QString kFileText = QStringLiteral("一行目\n二行目\n");

// The process the test below kills: it types into the file's document and into a new one, and
// says "ready" once both copies are on disk.
TEST(RecoveryAfterKill, Child)
{
    if (qEnvironmentVariableIsEmpty(kChildFlag))
        GTEST_SKIP() << "started by ModifiedDocumentsComeBackAfterAKill";
    AppPaths::setSettingsDir(qEnvironmentVariable(kChildFlag));
    StartedApp app;
    ASSERT_TRUE(StartUp());
    ASSERT_EQ(MainForm->OpenDocument(QDir(AppPaths::settingsDir()).filePath("memo.txt"), -1), 1);
    QTest::keyClicks(documentAt(0)->Form->SynEditor, QStringLiteral("abc"));
    ASSERT_EQ(MainForm->OpenDocument(QString(), -1), 1);
    commitText(documentAt(1)->Form->SynEditor, QStringLiteral("新しいメモ"));
    // The copies come after the pause in typing.
    QElapsedTimer waited;
    waited.start();
    auto written = [] {
        for (int i = 0; i < 2; ++i)
            if (RecoveryCopies::instance()
                    .pathOf(documentAt(i)->Form->Recovery->document())
                    .isEmpty())
                return false;
        return true;
    };
    while (!written() && waited.elapsed() < 20000)
        QTest::qWait(50);
    ASSERT_TRUE(written());
    EXPECT_GE(waited.elapsed(), DocumentRecovery::kPause - 200);
    RecoveryCopies::instance().flush();
    std::puts("ready");
    std::fflush(stdout);
    QThread::sleep(60);
}

TEST(RecoveryAfterKill, ModifiedDocumentsComeBackAfterAKill)
{
    TempSettingsDir dir;
    const QString file = dir.writeBytes("memo.txt", kFileText.toUtf8());
    const QString recovery = AppPaths::recoveryDir();

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kChildFlag, dir.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setWorkingDirectory(dir.path()); // where this process is may be gone
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=RecoveryAfterKill.Child")});
    ASSERT_TRUE(child.waitForStarted());
    QByteArray said;
    QElapsedTimer waited;
    waited.start();
    while (!said.contains("ready") && child.state() == QProcess::Running
           && waited.elapsed() < 30000) {
        child.waitForReadyRead(200);
        said += child.readAllStandardOutput();
    }
    ASSERT_TRUE(said.contains("ready"))
        << said.toStdString() << child.errorString().toStdString() << " exit " << child.exitCode();
    ::kill(pid_t(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(5000));

    // The file itself was never written; the copies are private to the user.
    QFile original(file);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), kFileText.toUtf8());
    const QStringList left = copiesIn(recovery);
    ASSERT_EQ(left.size(), 2) << left.join(' ').toStdString();
    struct stat st
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(QDir(recovery).filePath(left[0])).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    ScriptedUserPrompts prompts;
    prompts.answers.push_back(MsgResult::Yes);
    int rowsShown = -1;
    QStringList namesShown;
    // The list opens modally inside the start: restore everything it shows.
    QTimer press;
    QObject::connect(&press, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *list = qobject_cast<RecoveryListDialog *>(w); list && list->isVisible()) {
                press.stop();
                rowsShown = list->List->topLevelItemCount();
                for (int i = 0; i < rowsShown; ++i)
                    namesShown << list->List->topLevelItem(i)->text(0);
                list->RestoreButton->click();
            }
    });
    press.start(20);
    {
        StartedApp app;
        ASSERT_TRUE(StartUp());
        ASSERT_EQ(prompts.shown.size(), 1);
        EXPECT_EQ(prompts.shown[0].text,
                  QStringLiteral("前回異常終了したときの未保存の文書があります。復元しますか？"));
        EXPECT_EQ(prompts.shown[0].buttons, MsgButtons::YesNo);
        EXPECT_EQ(rowsShown, 2);
        EXPECT_TRUE(namesShown.contains(QDir::toNativeSeparators(file)))
            << namesShown.join(' ').toStdString();

        ASSERT_EQ(EditorList->GetCount(), 2);
        TEditor *restoredFile = nullptr;
        TEditor *restoredNew = nullptr;
        for (int i = 0; i < 2; ++i)
            (documentAt(i)->FileName.isEmpty() ? restoredNew : restoredFile) = documentAt(i);
        ASSERT_TRUE(restoredFile && restoredNew);
        const TSynEdit *control = restoredFile->Form->SynEditor;
        // As the killed editor had it: the file as loaded, with what was typed at its start.
        TSynEdit loaded;
        loaded.SetAutoDecode(true);
        loaded.LoadFromFile(file);
        EXPECT_EQ(restoredFile->FileName, file);
        EXPECT_EQ(textOf(control), QStringLiteral("abc") + textOf(&loaded));
        EXPECT_TRUE(control->Modified());
        EXPECT_TRUE(restoredFile->IsModified);
        EXPECT_EQ(control->DecoderName(), QStringLiteral("UTF8"));
        EXPECT_EQ(control->Lines()->CharsetId(), loaded.Lines()->CharsetId());
        EXPECT_EQ(control->LineBreak(), loaded.LineBreak());
        EXPECT_EQ(control->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), 3);
        EXPECT_EQ(textOf(restoredNew->Form->SynEditor), QStringLiteral("新しいメモ"));
        EXPECT_TRUE(restoredNew->Form->SynEditor->Modified());

        // This process keeps copies of its own in place of the dead one's.
        RecoveryCopies::instance().flush();
        const QStringList own = copiesIn(recovery);
        EXPECT_EQ(own.size(), 2);
        for (const QString &name : own) {
            EXPECT_FALSE(left.contains(name));
            EXPECT_TRUE(name.startsWith(QStringLiteral("document-%1-").arg(::getpid())));
        }
        EXPECT_TRUE(RecoveryCopies::leftBehind().isEmpty());

        // Quitting, and closing both without saving ("いいえ"), leaves nothing to offer.
        prompts.answers = {MsgResult::No, MsgResult::No};
        EXPECT_TRUE(MainForm->close());
    }
    EXPECT_TRUE(copiesIn(recovery).isEmpty());
}

// A save and a confirmed close without saving remove the copy; a cancelled close and a failed
// save keep it.
TEST(RecoveryCopiesTest, SavingOrClosingOnPurposeRemovesTheCopy)
{
    TempSettingsDir dir;
    const QString file = dir.writeBytes("a.txt", "text\r\n");
    ScriptedUserPrompts prompts;
    StartedApp app;
    ASSERT_TRUE(StartUp());
    ASSERT_EQ(MainForm->OpenDocument(file, -1), 1);
    TFormEditor *form = documentAt(0)->Form;
    auto copyExists = [form] {
        RecoveryCopies::instance().flush();
        const QByteArray path = RecoveryCopies::instance().pathOf(form->Recovery->document());
        return !path.isEmpty() && QFile::exists(QFile::decodeName(path));
    };
    // Nothing to keep while the document is as saved.
    form->Recovery->writeNow();
    EXPECT_FALSE(copyExists());

    QTest::keyClicks(form->SynEditor, QStringLiteral("x"));
    form->Recovery->writeNow();
    ASSERT_TRUE(copyExists());
    ASSERT_TRUE(form->WriteFile());
    EXPECT_FALSE(copyExists());

    QTest::keyClicks(form->SynEditor, QStringLiteral("y"));
    form->Recovery->writeNow();
    ASSERT_TRUE(copyExists());
    // "キャンセル" keeps the document and its copy; "いいえ" closes it without saving.
    prompts.answers = {MsgResult::Cancel};
    form->RequestClose();
    ASSERT_EQ(EditorList->GetCount(), 1);
    EXPECT_TRUE(copyExists());
    const QByteArray path = RecoveryCopies::instance().pathOf(form->Recovery->document());
    prompts.answers = {MsgResult::No};
    form->RequestClose();
    RecoveryCopies::instance().flush();
    EXPECT_FALSE(QFile::exists(QFile::decodeName(path)));
}

// A window that goes without the user's word (the program ends on a signal with nobody to ask)
// leaves its latest text, typed after the last copy, for the next start.
TEST(RecoveryCopiesTest, AnEndWithoutQuestionsKeepsTheLatestText)
{
    TempSettingsDir dir;
    {
        StartedApp app;
        ASSERT_TRUE(StartUp());
        ASSERT_EQ(MainForm->OpenDocument(QString(), -1), 1);
        TFormEditor *form = documentAt(0)->Form;
        QTest::keyClicks(form->SynEditor, QStringLiteral("first"));
        form->Recovery->writeNow();
        QTest::keyClicks(form->SynEditor, QStringLiteral(" second"));
    }
    const QStringList left = copiesIn(AppPaths::recoveryDir());
    ASSERT_EQ(left.size(), 1);
    QFile copy(QDir(AppPaths::recoveryDir()).filePath(left[0]));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_TRUE(copy.readAll().endsWith("first second"));
}

// A large text is taken a slice at each turn of the event loop, across the control's gap, and
// the copy holds it whole; a change while it is taken drops that copy.
TEST(RecoveryCopiesTest, ALargeTextIsTakenInSlicesAndAChangeStartsOver)
{
    TempSettingsDir dir;
    StartedApp app;
    ASSERT_TRUE(StartUp());
    ASSERT_EQ(MainForm->OpenDocument(QString(), -1), 1);
    TFormEditor *form = documentAt(0)->Form;
    TSynEdit *control = form->SynEditor;
    QByteArray text;
    for (int i = 0; text.size() < 3 * DocumentRecovery::kSlice; ++i)
        text += QByteArray::number(i) + " 日本語の行\n";
    control->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT,
                           static_cast<unsigned long>(text.size()), text.constData());
    // The gap where the user types, in the second slice.
    control->SendScintilla(QsciScintillaBase::SCI_GOTOPOS,
                           static_cast<unsigned long>(DocumentRecovery::kSlice + 7));
    QTest::keyClicks(control, QStringLiteral("x"));
    const QByteArray whole = DocumentRecovery::snapshot(control);
    ASSERT_EQ(whole.size(), text.size() + 1);

    form->Recovery->writeNow();
    EXPECT_TRUE(form->Recovery->taking());
    QTest::keyClicks(control, QStringLiteral("y"));
    EXPECT_FALSE(form->Recovery->taking());
    RecoveryCopies::instance().flush();
    EXPECT_TRUE(RecoveryCopies::instance().pathOf(form->Recovery->document()).isEmpty());

    const QByteArray now = DocumentRecovery::snapshot(control);
    form->Recovery->writeNow();
    while (form->Recovery->taking())
        QCoreApplication::processEvents();
    RecoveryCopies::instance().flush();
    QFile copy(QFile::decodeName(RecoveryCopies::instance().pathOf(form->Recovery->document())));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    const QByteArray written = copy.readAll();
    EXPECT_TRUE(written.endsWith(now));
    EXPECT_LT(written.size() - now.size(), 4096);
}

// "RecoveryInterval" = 0 keeps no copies: none is written after the pause.
TEST(RecoveryCopiesTest, AnIntervalOfZeroKeepsNoCopies)
{
    TempSettingsDir dir;
    dir.writeSjis("MivoEditor.ini", "[General]\r\nRecoveryInterval=0\r\n");
    StartedApp app;
    ASSERT_TRUE(StartUp());
    ASSERT_EQ(AppIniData->generalInt(QStringLiteral("RecoveryInterval")), 0);
    ASSERT_EQ(MainForm->OpenDocument(QString(), -1), 1);
    QTest::keyClicks(documentAt(0)->Form->SynEditor, QStringLiteral("abc"));
    QTest::qWait(DocumentRecovery::kPause + 500);
    RecoveryCopies::instance().flush();
    EXPECT_TRUE(copiesIn(AppPaths::recoveryDir()).isEmpty());
}

} // namespace
