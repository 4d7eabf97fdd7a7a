// Start-up picks the main window from the settings; the hand-over receiver opens each name.
#include "AppPaths.h"
#include "CarefulSave.h"
#include "CodePages.h"
#include "CommandLine.h"
#include "EventSounds.h"
#include "HandOver.h"
#include "IniFile.h"
#include "KivEncoderJudgment.h"
#include "KivTEAppIniData.h"
#include "KivTEDataModule.h"
#include "KivTEEditorIntf.h"
#include "KivTEMDIMainForm.h"
#include "KivTEStartup.h"
#include "KivTETABMainForm.h"
#include "SingleInstance.h"
#include "TSynEdit.h"
#include "TestDoubles.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QThread>
#include <QUrl>
#include <QUuid>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// One run of the program inside a scope. The default key is random, so a run shares it with no
// other editor; SecondStartTest passes its own key instead, so that the processes it starts find
// this one.
struct StartedApp
{
    explicit StartedApp(const QByteArray &key = QUuid::createUuid().toByteArray(QUuid::Id128))
    {
        qputenv("MIVO_INSTANCE_KEY", key);
    }
    ~StartedApp()
    {
        // A failed ASSERT leaves the test early, but this destructor still runs. Teardown comes
        // first, while the main window and the data module still exist.
        Teardown();
        delete MainForm;
        delete TextDataModule;
        // The variable belongs to the whole process, so it is removed before the next test.
        qunsetenv("MIVO_INSTANCE_KEY");
    }
};

TEST(StartUpTest, MainWindowKindFollowsIsTabApp)
{
    // Each round has its own folder and program. Locals go in reverse order, so the program ends
    // while its settings folder is still there.
    for (const bool tabbed : {true, false}) {
        TempSettingsDir dir;
        // The tabbed round writes no settings file at all, so it also checks that tabs are the
        // default.
        if (!tabbed)
            dir.writeSjis("MivoEditor.ini", "[General]\r\nIsTabApp=false\r\n");
        StartedApp app;
        ASSERT_TRUE(StartUp());
        ASSERT_NE(MainForm, nullptr);
        EXPECT_EQ(MainForm->windowTitle(), QStringLiteral("Mivo エディタ"));
        // The two casts together show that the window is of the expected kind and not of the
        // other.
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
            // The inner scope ends the program before the last check of the round, which looks at
            // the state left behind.
            StartedApp app;
            ASSERT_TRUE(StartUp());
            EXPECT_EQ(TKivEncoderJudgment::preferUtf8(), prefer);
            ASSERT_EQ(MainForm->OpenDocument(source, -1), 1);
            const TSynEdit *control = EditorList->GetEditor(0)->GetEditControl();
            ASSERT_NE(control, nullptr);
            // The same bytes are read in both rounds: four Japanese characters in twelve bytes of
            // UTF-8, the rest ASCII. Only the setting can tip the result.
            EXPECT_EQ(control->DecoderName(), prefer ? "UTF8" : "SJIS");
        }
        // Checked in both rounds, and it matters in the first: the preference was true there while
        // the program ran, and must not outlive it.
        EXPECT_FALSE(TKivEncoderJudgment::preferUtf8());
    }
}

TEST(StartUpTest, SettingsThatCannotBeWrittenAreReportedAndTheEditorStartsWithDefaults)
{
    TempSettingsDir dir;
    // The settings file cannot be created: its name is taken by a folder.
    QDir(dir.path()).mkdir("MivoEditor.ini");
    // Declared before the program, so it is in place for the messages of the start and outlives
    // the teardown.
    ScriptedUserPrompts prompts;
    StartedApp app;
    ASSERT_TRUE(StartUp());
    // The message is no failed start: StartUp succeeds and there is a main window to work in.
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
    // "plain" is a file, so no folder can be made below it. Taking away write permission would not
    // stop root.
    dir.writeBytes("plain", "");
    AppPaths::setSettingsDir(dir.file("plain/MivoEditor"));
    ScriptedUserPrompts prompts;
    {
        StartedApp app;
        ASSERT_TRUE(StartUp());
        ASSERT_NE(MainForm, nullptr);
        EXPECT_TRUE(AppIniData->generalBool("IsTabApp"));
        // The value is changed, saved without an exception and read back, although nothing can
        // reach the disk.
        AppIniData->General->Find("UseSound")->SetValue(true);
        EXPECT_NO_THROW(AppIniData->General->SaveToFile());
        EXPECT_TRUE(AppIniData->generalBool("UseSound"));
    }
    // Counted after the program has gone, so the start, the explicit save and the teardown
    // together gave a single message.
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
    // IsTabApp=False tells the two outcomes apart: had the file been read, the main window would
    // be the MDI one, and the cast to TFormTabMain below would give null.
    QByteArray huge = "[General]\r\nIsTabApp=False\r\n";
    const QByteArray filler = "; " + QByteArray(1000, 'x') + "\r\n";
    // Each filler line is a comment of 1004 bytes. The loop runs once more at exactly the limit,
    // so the file ends between 1 and 1004 bytes above it.
    while (huge.size() <= IniFile::kMaxFileSize)
        huge += filler;
    const QString file = dir.writeBytes("MivoEditor.ini", huge);
    ScriptedUserPrompts prompts;
    {
        StartedApp app;
        ASSERT_TRUE(StartUp());
        ASSERT_NE(dynamic_cast<TFormTabMain *>(MainForm), nullptr);
        // A changed value and an explicit save give the program a reason to write the file, which
        // must still not happen.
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
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both huge arrays on a failure.
    EXPECT_TRUE(f.readAll() == huge);
}

// An unreadable file gives a marker text and not an empty array, so it cannot pass for an empty
// file.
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
    // A second name for the same file. Putting the old content back must write into that file:
    // replacing doc.txt by a rename would leave other.txt with the half-written bytes, and the
    // last check would fail.
    ASSERT_EQ(::link(QFile::encodeName(file).constData(),
                     QFile::encodeName(dir.file("other.txt")).constData()),
              0);
    // The child kills itself with SIGKILL, so the destructor of the save never runs and the child
    // never goes on into the rest of the tests.
    const pid_t child = ::fork();
    if (child == 0) {
        CarefulSave save(file);
        save.device().write(QByteArray(50000, 'n'));
        ::kill(::getpid(), SIGKILL);
    }
    ::waitpid(child, nullptr, 0);
    // Makes sure the damage is real: the first 50000 of the 100000 bytes are already new. Without
    // this the last checks could pass on a file that was never touched.
    ASSERT_EQ(contentOf(file).left(50000), QByteArray(50000, 'n'));

    // The order matters. Cancel leaves the interrupted save on record, so the second start still
    // has something to offer; Yes uses it up.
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
        // The message names the path with symbolic links resolved, so the expected path is
        // resolved too; the temporary folder may lie behind a link.
        EXPECT_TRUE(prompts.shown[0].text.contains(QFileInfo(file).canonicalFilePath()))
            << prompts.shown[0].text.toStdString();
        EXPECT_EQ(prompts.shown[0].buttons, MsgButtons::YesNoCancel);
        // One save is still pending after Cancel, none after Yes.
        EXPECT_EQ(CarefulSave::interruptedSaves().size(), answer == MsgResult::Cancel ? 1 : 0);
    }
    EXPECT_EQ(contentOf(file), old);
    EXPECT_EQ(contentOf(dir.file("other.txt")), old);
}

// A tab window that notes what it is asked to open and opens nothing. The hand-over code reaches
// it through the virtual OpenDocument.
class RecordingMain : public TFormTabMain
{
public:
    int OpenDocument(const QString &fileName, int line) override
    {
        opened.append(fileName);
        lines.append(line);
        // Starts as true and is only ever narrowed: one call with sounds on makes it false for
        // good. With no call it stays true, so it means something only together with the list of
        // names.
        suppressedWhileOpening = suppressedWhileOpening && SoundsSuppressed;
        return 1;
    }
    QStringList opened;
    QList<int> lines;
    bool suppressedWhileOpening = true;
};

TEST(StartUpTest, HandOverOpensEveryNonEmptyNameWithOneSound)
{
    TempSettingsDir dir;
    TAppIniData data;
    data.General->Find("UseSound")->SetValue(true);
    data.General->Find("NotifSoundFile")->SetValue("/n.wav");
    // No StartUp here: the global points at the local settings, which have to be in place before a
    // hand-over looks up the sound.
    AppIniData = &data;
    RecordingSoundPlayer player;
    RecordingMain main;

    // From an older start: Shift-JIS names joined by commas.
    main.handleCopyData(1100, CodePages::unicodeToSjis(QStringLiteral(",/t/日本.txt,,/t/b.txt,"))
                                  + QByteArray("\0,/t/c.txt", 10));
    // The commas make five pieces, three of them empty, so two names are opened. What follows the
    // zero byte is ignored; its length of 10 is given because a plain C string would end at that
    // byte.
    EXPECT_EQ(main.opened, QStringList({QStringLiteral("/t/日本.txt"), "/t/b.txt"}));
    EXPECT_TRUE(main.suppressedWhileOpening);
    EXPECT_FALSE(SoundsSuppressed);
    // Two files, one sound: it is suppressed during the opening and played once for the whole
    // hand-over.
    EXPECT_EQ(player.played, QStringList({"/n.wav"}));

    // From this program's starts: any name, with its line.
    main.opened.clear();
    main.lines.clear();
    // A comma, a line break and characters outside Shift-JIS: names the older comma-joined form
    // could not carry. The third entry is empty and must be skipped.
    const QList<FileArgument> files = {{QStringLiteral("/t/a,b.txt"), 3},
                                       {QStringLiteral("/t/line\nbreak 📝.txt"), -1},
                                       {QString(), -1},
                                       {QStringLiteral("/t/한글 café.txt"), 7}};
    main.handleCopyData(1101, HandOver::encode(files));
    EXPECT_EQ(main.opened, QStringList({files[0].name, files[1].name, files[3].name}));
    // The empty entry drops out with its line, so names and lines still match by position.
    EXPECT_EQ(main.lines, QList<int>({3, -1, 7}));
    // One more sound than before, again for the whole message.
    EXPECT_EQ(player.played.size(), 2);
    // Cut short: nothing of it is opened.
    main.handleCopyData(1101, HandOver::encode(files).chopped(1));
    main.handleCopyData(1234, "/t/x.txt");
    // Still the three from before: neither the shortened message nor one with the unknown number
    // 1234 adds a name.
    EXPECT_EQ(main.opened.size(), 3);
    // The global must not keep pointing at the local settings. The checks above are all EXPECT,
    // which go on after a failure, so this line is reached.
    AppIniData = nullptr;
}

TEST(StartUpTest, SplitKeepsEmptyPiecesUntilOpening)
{
    // Splitting only cuts: a trailing comma gives a last empty piece, and an empty text gives one
    // empty piece, not an empty list. Empty names are dropped later, on opening.
    EXPECT_EQ(TFormMain::splitHandOver("a,,b,"), QStringList({"a", "", "b", ""}));
    EXPECT_EQ(TFormMain::splitHandOver(""), QStringList({""}));
}

// Runs the real editor as separate processes.
class SecondStartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The key is put only into the environment of the started processes. A test that acts as
        // the first editor itself must hand the same key to StartedApp.
        key = QUuid::createUuid().toString(QUuid::Id128);
        env = QProcessEnvironment::systemEnvironment();
        env.insert("MIVO_INSTANCE_KEY", key);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("MIVO_SETTINGS_DIR", dir.path());
        // The desktop's list of recent files then lies in the temporary folder, apart from the
        // user's own, where desktopRecentFiles() reads it.
        env.insert("XDG_DATA_HOME", dir.file("share"));
    }
    void TearDown() override
    {
        // Runs after a failed ASSERT too, so no editor stays behind. The temporary folder is a
        // member and goes only after this.
        for (QProcess *p : processes) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(3000);
            }
            delete p;
        }
    }
    void writeSettings(bool dupliStat)
    {
        // Without the entry the setting is off, so an empty file serves for false. Call this
        // before start(), as an editor reads the file when it starts.
        dir.writeSjis("MivoEditor.ini", dupliStat ? "[General]\r\nDupliStat=True\r\n" : "");
    }
    QProcess *start(const QStringList &arguments)
    {
        // The process has no parent; the list owns it and TearDown deletes it. start() does not
        // wait, so the caller must wait for whatever it needs.
        auto *p = new QProcess;
        processes.append(p);
        p->setProcessEnvironment(env);
        p->start(MIVO_BIN_DIR "/MivoEditor", arguments);
        return p;
    }
    // Waits until some editor listens on the key.
    bool waitForListening()
    {
        // The socket's file serves as the sign. It can appear before the editor has opened its
        // files, so a test that needs those must wait for more.
        const QString path = SingleInstance::serverPath(key);
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(path)) {
            if (t.elapsed() > 10000)
                return false;
            QThread::msleep(10);
        }
        return true;
    }
    // The files the editors put into the desktop's list, and how often.
    QMap<QString, int> desktopRecentFiles() const
    {
        QMap<QString, int> files;
        QFile f(dir.file("share/recently-used.xbel"));
        // A list not yet written gives an empty map, so callers can poll until their file appears.
        if (!f.open(QIODevice::ReadOnly))
            return files;
        QDomDocument doc;
        // Namespace processing is off, so tags keep their prefix and can be looked up as
        // "bookmark:applications".
        doc.setContent(f.readAll(), false);
        for (QDomElement b = doc.documentElement().firstChildElement("bookmark"); !b.isNull();
             b = b.nextSiblingElement("bookmark")) {
            // A missing element gives a null one, whose attributes are empty, so a bookmark
            // without this part is passed over.
            const QDomElement application = b.firstChildElement("info")
                                                .firstChildElement("metadata")
                                                .firstChildElement("bookmark:applications")
                                                .firstChildElement("bookmark:application");
            if (application.attribute("name") == QLatin1String("MivoEditor"))
                files[QUrl(b.attribute("href")).toLocalFile()]
                    = application.attribute("count").toInt();
        }
        return files;
    }

    TempSettingsDir dir;
    QString key;
    QProcessEnvironment env;
    QList<QProcess *> processes;
};

// The second start hands its files over and ends; the running editor opens each, whatever its
// name, at the line given.
TEST_F(SecondStartTest, HandedOverFilesOpenInTheRunningEditorAtTheirLines)
{
    writeSettings(true);
    QStringList names = {"a,b.txt",   "line\nbreak.txt", "café.txt", "한글.txt",
                         "📝memo.txt", "日本語.txt",      "x.txt"};
    // Each name is replaced by the full path of the file written under it, which is what the
    // checks below compare.
    for (QString &name : names)
        name = dir.writeBytes(name, "1\n2\n3\n4\n5\n");
    // This process plays the running editor, so it needs the key the second start will look for.
    StartedApp app(key.toUtf8());
    ASSERT_TRUE(StartUp());
    // Both ways of giving a line: "+3" applies to the file after it, names[5], and ":2" is
    // attached to names[6].
    QProcess *second = start(
        {names[0], names[1], names[2], names[3], names[4], "+3", names[5], names[6] + ":2"});
    QElapsedTimer t;
    t.start();
    while (second->state() != QProcess::NotRunning) {
        ASSERT_LT(t.elapsed(), 20000) << "the second start did not end";
        // The files arrive through this process's own event loop. Only waiting for the second
        // start would leave its hand-over unanswered.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        second->waitForFinished(10);
    }
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0) << second->readAllStandardError().toStdString();
    ASSERT_EQ(EditorList->GetCount(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        const IEditorItemPtr editor = EditorList->GetEditor(i);
        EXPECT_EQ(editor->GetFileName(), names[i]);
        EXPECT_EQ(editor->GetCaretPos().y(), i == 5 ? 3 : i == 6 ? 2 : 1) << i;
    }
}

TEST_F(SecondStartTest, RunsBesideTheFirstWhenSingleInstanceIsOff)
{
    writeSettings(false);
    start({});
    // The second start must find a listening editor; otherwise it would stay open simply because
    // it was first.
    ASSERT_TRUE(waitForListening());
    QProcess *second = start({"/tmp/a.txt"});
    ASSERT_TRUE(second->waitForStarted());
    EXPECT_FALSE(second->waitForFinished(1500));
    // waitForFinished() also returns false for a process that has already ended, so the state is
    // checked as well.
    EXPECT_EQ(second->state(), QProcess::Running);
}

// SIGTERM ends the editor through its close: the socket goes and the settings are written.
TEST_F(SecondStartTest, TerminationEndsCleanly)
{
    writeSettings(true);
    const QString file = dir.writeBytes("t.txt", "t\n");
    QProcess *editor = start({file});
    ASSERT_TRUE(waitForListening());
    // Until the desktop's list holds the file, the editor is still opening it.
    QElapsedTimer t;
    t.start();
    while (!desktopRecentFiles().contains(file)) {
        ASSERT_LT(t.elapsed(), 10000);
        QThread::msleep(10);
    }
    ::kill(pid_t(editor->processId()), SIGTERM);
    ASSERT_TRUE(editor->waitForFinished(10000));
    // An unhandled SIGTERM would end the process by the signal, which QProcess reports as a crash
    // and not as a normal exit.
    EXPECT_EQ(editor->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(editor->exitCode(), 0);
    EXPECT_FALSE(QFile::exists(SingleInstance::serverPath(key)));
    EXPECT_TRUE(dir.readSjis("MivoEditor.ini").contains("MRU_0=" + file));
}

// Twenty starts at the same moment: one editor, which opens each start's file once.
TEST_F(SecondStartTest, SimultaneousStartsGiveOneEditorThatOpensEveryFileOnce)
{
    writeSettings(true);
    constexpr int kStarts = 20;
    QStringList files;
    for (int i = 0; i < kStarts; ++i)
        files.append(dir.writeBytes(QStringLiteral("f%1.txt").arg(i), "x\n"));
    for (const QString &file : files)
        start({file});
    QElapsedTimer t;
    t.start();
    // Counts processes that are starting as well as running ones, so the loop below cannot end
    // early because some have not come up yet.
    auto running = [this] {
        return std::count_if(processes.begin(), processes.end(),
                             [](QProcess *p) { return p->state() != QProcess::NotRunning; });
    };
    // Both conditions are needed: the other starts may be gone while the remaining editor is still
    // opening their files. No event loop runs here; the short waitForFinished() calls also bring
    // each process's state up to date.
    while (running() > 1 || desktopRecentFiles().size() < kStarts) {
        ASSERT_LT(t.elapsed(), 30000) << running() << " editors running";
        for (QProcess *p : processes)
            p->waitForFinished(5);
    }
    QProcess *editor = nullptr;
    // The one still running is the editor; each of the others must have ended with code 0 after
    // handing over.
    for (QProcess *p : processes) {
        if (p->state() != QProcess::NotRunning)
            editor = p;
        else
            EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    ASSERT_NE(editor, nullptr);
    ::kill(pid_t(editor->processId()), SIGTERM);
    ASSERT_TRUE(editor->waitForFinished(10000));
    // Read after the editor has ended, so a late second opening would be counted too.
    const QMap<QString, int> opened = desktopRecentFiles();
    EXPECT_EQ(opened.keys(), [&] {
        // The map's keys are sorted as text, f1, f10, f11 and then f2, so the expected names are
        // sorted the same way.
        QStringList sorted = files;
        sorted.sort();
        return sorted;
    }());
    for (auto it = opened.begin(); it != opened.end(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
}

} // namespace
