// Start-up picks the main window from the settings; the hand-over receiver opens each name.
#include "AppPaths.h"
#include "CarefulSave.h"
#include "CodePages.h"
#include "EventSounds.h"
#include "IniFile.h"
#include "KivEncoderJudgment.h"
#include "KivTEAppIniData.h"
#include "KivTEDataModule.h"
#include "KivTEEditorIntf.h"
#include "KivTEMDIMainForm.h"
#include "KivTEStartup.h"
#include "KivTETABMainForm.h"
#include "TSynEdit.h"
#include "TestDoubles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QUuid>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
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
    }
};

TEST(StartUpTest, MainWindowKindFollowsIsTabApp)
{
    for (const bool tabbed : {true, false}) {
        TempSettingsDir dir;
        if (!tabbed)
            dir.writeSjis("MivoEditor.ini", "[General]\r\nIsTabApp=false\r\n");
        StartedApp app;
        ASSERT_TRUE(StartUp());
        ASSERT_NE(MainForm, nullptr);
        EXPECT_EQ(MainForm->windowTitle(), QStringLiteral("Mivo エディタ"));
        EXPECT_EQ(dynamic_cast<TFormTabMain *>(MainForm) != nullptr, tabbed);
        EXPECT_EQ(dynamic_cast<TFormMDIMain *>(MainForm) != nullptr, !tabbed);
        EXPECT_TRUE(AppIniData->EditorProps->AutoDecode());
    }
}

// "PreferUTF8" (on by default) reaches the detection of the files the editor opens; with the
// settings gone, detection keeps to its own rules.
TEST(StartUpTest, PreferUtf8ReachesDetection)
{
    for (const bool prefer : {true, false}) {
        TempSettingsDir dir;
        if (!prefer)
            dir.writeSjis("MivoEditor.ini", "[General]\r\nPreferUTF8=False\r\n");
        // A C source with one short Japanese comment.
        const QString source = dir.writeBytes(
            "c.c", "// \xE3\x82\xB3\xE3\x83\xA1\xE3\x83\xB3\xE3\x83\x88\nint x;\n");
        {
            StartedApp app;
            ASSERT_TRUE(StartUp());
            EXPECT_EQ(TKivEncoderJudgment::preferUtf8(), prefer);
            ASSERT_EQ(MainForm->OpenDocument(source, -1), 1);
            const TSynEdit *control = EditorList->GetEditor(0)->GetEditControl();
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(control->DecoderName(), prefer ? "UTF8" : "SJIS");
        }
        EXPECT_FALSE(TKivEncoderJudgment::preferUtf8());
    }
}

TEST(StartUpTest, SettingsThatCannotBeWrittenAreReportedAndTheEditorStartsWithDefaults)
{
    TempSettingsDir dir;
    // The settings file cannot be created: its name is taken by a folder.
    QDir(dir.path()).mkdir("MivoEditor.ini");
    ScriptedUserPrompts prompts;
    StartedApp app;
    ASSERT_TRUE(StartUp());
    EXPECT_FALSE(StartUpFailed());
    ASSERT_NE(MainForm, nullptr);
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(prompts.shown[0].text.contains("MivoEditor.ini"))
        << prompts.shown[0].text.toStdString();
    EXPECT_EQ(prompts.shown[0].icon, MsgIcon::Error);
}

// A settings folder that cannot be written (here: it cannot be made, which the tests can arrange
// even as root) is said once; the editor starts, and later writes keep their values in memory.
TEST(StartUpTest, ReadOnlySettingsFolderIsReportedOnce)
{
    TempSettingsDir dir;
    dir.writeBytes("plain", "");
    AppPaths::setSettingsDir(dir.file("plain/MivoEditor"));
    ScriptedUserPrompts prompts;
    {
        StartedApp app;
        ASSERT_TRUE(StartUp());
        ASSERT_NE(MainForm, nullptr);
        EXPECT_TRUE(AppIniData->generalBool("IsTabApp"));
        AppIniData->General->Find("UseSound")->SetValue(true);
        EXPECT_NO_THROW(AppIniData->General->SaveToFile());
        EXPECT_TRUE(AppIniData->generalBool("UseSound"));
    }
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(prompts.shown[0].text.contains("plain/MivoEditor"))
        << prompts.shown[0].text.toStdString();
    EXPECT_EQ(prompts.shown[0].icon, MsgIcon::Warning);
}

// A settings file far larger than settings can be (a 100 MB one took half a minute to start and
// to quit) is not read: the start says so once and uses the defaults, and the file stays as it
// was, whatever is changed later.
TEST(StartUpTest, AnOversizedSettingsFileIsRefusedAndLeftAsItIs)
{
    TempSettingsDir dir;
    QByteArray huge = "[General]\r\nIsTabApp=False\r\n";
    const QByteArray filler = "; " + QByteArray(1000, 'x') + "\r\n";
    while (huge.size() <= IniFile::kMaxFileSize)
        huge += filler;
    const QString file = dir.writeBytes("MivoEditor.ini", huge);
    ScriptedUserPrompts prompts;
    {
        StartedApp app;
        ASSERT_TRUE(StartUp());
        ASSERT_NE(dynamic_cast<TFormTabMain *>(MainForm), nullptr);
        AppIniData->General->Find("UseSound")->SetValue(true);
        EXPECT_NO_THROW(AppIniData->General->SaveToFile());
    }
    IniFile::forgetRefusedFiles();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(prompts.shown[0].text.contains("MivoEditor.ini"))
        << prompts.shown[0].text.toStdString();
    EXPECT_EQ(prompts.shown[0].icon, MsgIcon::Warning);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == huge);
}

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// A save in place that was killed half-way is offered at the next start, before any file opens:
// "キャンセル" asks again next time, "はい" puts the old content back.
TEST(StartUpTest, ASaveKilledHalfWayIsOfferedBack)
{
    TempSettingsDir dir;
    const QByteArray old = QByteArray(100000, 'o');
    const QString file = dir.writeBytes("doc.txt", old);
    ASSERT_EQ(::link(QFile::encodeName(file).constData(),
                     QFile::encodeName(dir.file("other.txt")).constData()),
              0);
    const pid_t child = ::fork();
    if (child == 0) {
        CarefulSave save(file);
        save.device().write(QByteArray(50000, 'n'));
        ::kill(::getpid(), SIGKILL);
    }
    ::waitpid(child, nullptr, 0);
    ASSERT_EQ(contentOf(file).left(50000), QByteArray(50000, 'n'));

    for (const MsgResult answer : {MsgResult::Cancel, MsgResult::Yes}) {
        ScriptedUserPrompts prompts;
        prompts.answers.push_back(answer);
        {
            StartedApp app;
            ASSERT_TRUE(StartUp());
        }
        ASSERT_EQ(prompts.shown.size(), 1);
        EXPECT_TRUE(prompts.shown[0].text.startsWith(
            QStringLiteral("前回異常終了したときに保存が終わらなかったファイルがあります。")));
        EXPECT_TRUE(prompts.shown[0].text.contains(QFileInfo(file).canonicalFilePath()))
            << prompts.shown[0].text.toStdString();
        EXPECT_EQ(prompts.shown[0].buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(CarefulSave::interruptedSaves().size(), answer == MsgResult::Cancel ? 1 : 0);
    }
    EXPECT_EQ(contentOf(file), old);
    EXPECT_EQ(contentOf(dir.file("other.txt")), old);
}

class RecordingMain : public TFormTabMain
{
public:
    int OpenDocument(const QString &fileName, int line) override
    {
        opened.append(fileName);
        suppressedWhileOpening = suppressedWhileOpening && SoundsSuppressed;
        Q_UNUSED(line);
        return 1;
    }
    QStringList opened;
    bool suppressedWhileOpening = true;
};

TEST(StartUpTest, HandOverOpensEveryNonEmptyNameWithOneSound)
{
    TempSettingsDir dir;
    TAppIniData data;
    data.General->Find("UseSound")->SetValue(true);
    data.General->Find("NotifSoundFile")->SetValue("/n.wav");
    AppIniData = &data;
    RecordingSoundPlayer player;
    RecordingMain main;

    main.handleCopyData(1100, CodePages::unicodeToSjis(QStringLiteral(",/t/日本.txt,,/t/b.txt,"))
                                  + QByteArray("\0,/t/c.txt", 10));
    EXPECT_EQ(main.opened, QStringList({QStringLiteral("/t/日本.txt"), "/t/b.txt"}));
    EXPECT_TRUE(main.suppressedWhileOpening);
    EXPECT_FALSE(SoundsSuppressed);
    EXPECT_EQ(player.played, QStringList({"/n.wav"}));

    main.handleCopyData(1101, "/t/x.txt");
    EXPECT_EQ(main.opened.size(), 2);
    AppIniData = nullptr;
}

TEST(StartUpTest, SplitKeepsEmptyPiecesUntilOpening)
{
    EXPECT_EQ(TFormMain::splitHandOver("a,,b,"), QStringList({"a", "", "b", ""}));
    EXPECT_EQ(TFormMain::splitHandOver(""), QStringList({""}));
}

// Runs the real editor as two processes.
class SecondStartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        key = QUuid::createUuid().toString(QUuid::Id128);
        env = QProcessEnvironment::systemEnvironment();
        env.insert("MIVO_INSTANCE_KEY", key);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("MIVO_SETTINGS_DIR", dir.path());
    }
    void TearDown() override
    {
        for (QProcess *p : {&first, &second}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(3000);
            }
        }
    }
    void startFirst(bool dupliStat)
    {
        dir.writeSjis("MivoEditor.ini", dupliStat ? "[General]\r\nDupliStat=True\r\n" : "");
        first.setProcessEnvironment(env);
        first.start(MIVO_BIN_DIR "/MivoEditor", {});
        ASSERT_TRUE(first.waitForStarted());
        // Wait until it listens.
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(SingleInstance_path()) && t.elapsed() < 10000)
            QThread::msleep(20);
    }
    QString SingleInstance_path() const
    {
        QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (base.isEmpty() || !QDir(base).exists())
            base = QDir::tempPath();
        return QDir(base).filePath(key);
    }

    TempSettingsDir dir;
    QString key;
    QProcessEnvironment env;
    QProcess first, second;
};

TEST_F(SecondStartTest, HandsItsFilesOverAndEndsWhenSingleInstanceIsOn)
{
    startFirst(true);
    second.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    second.start(MIVO_BIN_DIR "/MivoEditor", {"/tmp/a.txt", "/tmp/b.txt"});
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(SecondStartTest, RunsBesideTheFirstWhenSingleInstanceIsOff)
{
    startFirst(false);
    second.setProcessEnvironment(env);
    second.start(MIVO_BIN_DIR "/MivoEditor", {"/tmp/a.txt"});
    ASSERT_TRUE(second.waitForStarted());
    EXPECT_FALSE(second.waitForFinished(1500));
    EXPECT_EQ(second.state(), QProcess::Running);
}

} // namespace
