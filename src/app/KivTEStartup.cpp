// Start-up in its fixed order, the single-instance test, and teardown.
#include "KivTEStartup.h"

#include "AppError.h"
#include "AppPaths.h"
#include "Application.h"
#include "CarefulSave.h"
#include "CommandLine.h"
#include "DesktopRecentFiles.h"
#include "HandOver.h"
#include "IniFile.h"
#include "KivEncoderJudgment.h"
#include "KivTEAppIniData.h"
#include "KivTEDataModule.h"
#include "KivTEFileSearch.h"
#include "KivTEGlobals.h"
#include "KivTEImages.h"
#include "KivTEMDIMainForm.h"
#include "KivTEPrintSetting.h"
#include "KivTETABMainForm.h"
#include "RecoveryCopies.h"
#include "RecoveryListDialog.h"
#include "SingleInstance.h"
#include "TSynEditStringJPList.h"
#include "TerminationSignals.h"
#include "UserPrompts.h"
#include "WindowMessages.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLocale>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

// The hand-over payload of the files with their lines. Relative names are made absolute here,
// against this process's folder, so that the running instance opens the file the user meant.
QByteArray handOverPayload(QList<FileArgument> files)
{
    for (FileArgument &file : files)
        if (!file.name.isEmpty())
            file.name = QFileInfo(file.name).absoluteFilePath();
    return HandOver::encode(files);
}

// Without a display nobody can answer a save question.
bool hasDisplay()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

bool g_startUpFailed = false;

// A failure during start-up is told in a message box and on standard error (the box may not
// be seen when the editor was started from a terminal or a desktop entry that hides it).
void reportStartUpFailure(const std::exception &error)
{
    const auto *own = dynamic_cast<const AppError *>(&error);
    const QString text = own ? own->message() : QString::fromUtf8(error.what());
    std::fprintf(stderr, "MivoEditor: %s\n", text.toLocal8Bit().constData());
    showException(error);
}

} // namespace

bool StartUpFailed()
{
    return g_startUpFailed;
}

bool SendCommandLine(SingleInstance &target, const QByteArray &text)
{
    return target.sendToRunning(true, WindowMessages::HandOverTag, text)
           == SingleInstance::SendResult::Delivered;
}

namespace {

// Settings files too large to be settings were read as empty: the start goes on with the
// defaults, and the file is left as it is.
void reportRefusedSettingsFiles()
{
    for (const auto &[file, size] : IniFile::refusedFiles())
        UserPrompts::instance().message(
            nullptr,
            QStringLiteral("設定ファイル %1 は大きすぎるため (%2 MB) 読み込みません。\n"
                           "既定の設定で起動します。設定を変更しても保存されません。")
                .arg(QDir::toNativeSeparators(file))
                .arg(size / (1024 * 1024)),
            applicationTitle(), MsgIcon::Warning, MsgButtons::Ok);
}

// Saves in place that a crash or a kill cut short left their files half written, with the old
// content kept: offered back at the start, before any file is opened.
void offerInterruptedSaves(QWidget *owner)
{
    const QList<CarefulSave::Interrupted> saves = CarefulSave::interruptedSaves();
    if (saves.isEmpty())
        return;
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    QString list;
    for (const CarefulSave::Interrupted &save : saves)
        list += QStringLiteral("\n%1 (%2, %3 バイト)")
                    .arg(QDir::toNativeSeparators(save.fileName),
                         japanese.toString(save.time, QStringLiteral("yyyy/MM/dd HH:mm:ss")),
                         japanese.toString(save.size));
    const MsgResult answer = UserPrompts::instance().message(
        owner,
        QStringLiteral("前回異常終了したときに保存が終わらなかったファイルがあります。"
                       "保存前の内容に戻しますか？\n%1\n\n"
                       "「いいえ」で今のまま残し、「キャンセル」で次回また確認します。")
            .arg(list),
        applicationTitle(), MsgIcon::Question, MsgButtons::YesNoCancel);
    if (answer == MsgResult::Cancel)
        return;
    for (const CarefulSave::Interrupted &save : saves) {
        if (answer == MsgResult::No) {
            CarefulSave::discard(save);
            continue;
        }
        try {
            CarefulSave::restore(save);
        } catch (const AppError &error) {
            // Kept for the next start.
            UserPrompts::instance().message(owner, error.message(), applicationTitle(),
                                            MsgIcon::Error, MsgButtons::Ok);
        }
    }
}

// Documents that were modified when the program ended abnormally: offered at the start, each to
// be restored as a modified document or discarded. Those neither restored nor discarded are
// offered again next time.
void offerRecoveryCopies(QWidget *owner)
{
    const QList<RecoveryCopies::Found> found = RecoveryCopies::leftBehind();
    if (found.isEmpty())
        return;
    const MsgResult answer = UserPrompts::instance().message(
        owner, QStringLiteral("前回異常終了したときの未保存の文書があります。復元しますか？"),
        applicationTitle(), MsgIcon::Question, MsgButtons::YesNo);
    if (answer != MsgResult::Yes)
        return;
    RecoveryListDialog list(found, owner);
    list.exec();
}

} // namespace

bool StartUp()
{
    g_startUpFailed = false;
    try {
        HighlighterEditWindow = nullptr;
        MacroStatusText.clear();
        PrintSettingsChanged = false;

        new TTextDataModule(qApp);
        AppIniData = new TAppIniData();
        SearchResults = new TKivTESearchFilesFactory();

        if (!AppPaths::prepareSettingsDir()) {
            // Said once here; the writes that follow keep their values in memory only.
            UserPrompts::instance().message(
                nullptr,
                QStringLiteral("設定フォルダ %1 に書き込めません。\n"
                               "設定を変更しても保存されません。")
                    .arg(QDir::toNativeSeparators(AppPaths::settingsDir())),
                applicationTitle(), MsgIcon::Warning, MsgButtons::Ok);
        }
        try {
            AppIniData->Load();
        } catch (const std::exception &error) {
            // Settings that cannot be read or written: the editor starts with the defaults.
            reportStartUpFailure(error);
        }
        reportRefusedSettingsFiles();

        // Of several starts at the same moment exactly one claims the key and listens; the
        // others hand their files to it. It serves them once its window is ready.
        auto instance = std::make_unique<SingleInstance>(
            SingleInstance::defaultKey(TFormMain::mainCaption()));
        if (AppIniData->generalBool(QStringLiteral("DupliStat"))) {
            const QList<FileArgument> &files = commandLineFiles();
            const auto result = files.isEmpty()
                                    ? instance->sendOrListen(false, 0, QByteArray())
                                    : instance->sendOrListen(true, WindowMessages::HandOverFilesTag,
                                                             handOverPayload(files));
            if (result == SingleInstance::SendResult::Delivered)
                return false;
            if (result == SingleInstance::SendResult::Failed) {
                std::fputs("MivoEditor: the editor that is already running did not take the "
                           "files\n",
                           stderr);
                g_startUpFailed = true;
                return false;
            }
        } else {
            instance->listen();
        }

        try {
            TextDataModule->LoadPrintDefaults();
        } catch (const std::exception &error) {
            // A stored value that cannot be read leaves the print defaults.
            reportStartUpFailure(error);
        }
        AppIniData->EditorProps->SetAutoDecode(
            AppIniData->generalBool(QStringLiteral("AutoDecode")));
        TKivEncoderJudgment::setPreferUtf8(AppIniData->generalBool(QStringLiteral("PreferUTF8")));
        TSynEditStringJPList::setKeepFileEncoding(
            AppIniData->generalBool(QStringLiteral("KeepFileEncoding")));
        TextDataModule->ActivateRecentFiles(AppIniData->generalBool(QStringLiteral("UseMRU")),
                                            AppIniData->generalInt(QStringLiteral("MRUMax")));

        TFormMain *form = nullptr;
        if (AppIniData->generalBool(QStringLiteral("IsTabApp")))
            form = new TFormTabMain();
        else
            form = new TFormMDIMain();
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        form->show();
        offerInterruptedSaves(form);
        offerRecoveryCopies(form);
        form->OpenCommandLineFiles(true);

        // This instance now answers later starts, those that waited first.
        SingleInstance *server = instance.release();
        server->setParent(form);
        QObject::connect(server, &SingleInstance::activateRequested, form,
                         &TFormMain::bringToFront);
        QObject::connect(server, &SingleInstance::copyDataReceived, form,
                         &TFormMain::handleCopyData);
        server->serve();

        setApplicationTitle(QStringLiteral("MivoEditor"));
        return true;
    } catch (const std::exception &error) {
        reportStartUpFailure(error);
    } catch (...) {
        reportStartUpFailure(std::runtime_error("unexpected error"));
    }
    g_startUpFailed = true;
    return false;
}

void Teardown()
{
    delete SearchResults;
    SearchResults = nullptr;
    delete AppIniData;
    AppIniData = nullptr;
    // Without settings, detection keeps to its own rules.
    TKivEncoderJudgment::setPreferUtf8(false);
}

int RunMivoEditor(Application &app, const CommandLine &commandLine)
{
    AppPaths::initSettingsDir(commandLine.settingsDir);
    setCommandLineFiles(commandLine.files);
    // The window system matches the windows with the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QLatin1String(AppPaths::kDesktopId));
    // Without a desktop that names an icon theme, the icons of desktop entries come from the
    // theme the system installs by default.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    // The installed icon (scalable), else the one drawn for a copy that is not installed.
    app.setWindowIcon(
        QIcon::fromTheme(QLatin1String(AppPaths::kDesktopId), KivTEImages::applicationIcon()));
    if (StartUp())
        setApplicationTitle(QStringLiteral("Mivoエディタ"));
    int status = StartUpFailed() ? 1 : 0;
    if (MainForm) {
        // SIGTERM and SIGHUP end the editor as closing its window does, with the save questions
        // when there is a display to ask on.
        TerminationSignals termination;
        QObject::connect(&termination, &TerminationSignals::received, MainForm,
                         [] { MainForm->closeOnSignal(hasDisplay()); });
        status = app.exec();
    }
    DesktopRecentFiles::flush();
    Teardown();
    // The windows and the data module go before the application object.
    delete MainForm;
    delete TextDataModule;
    return status;
}
