// The document data module and its commands.
#include "KivTEDataModule.h"

#include "AppPaths.h"
#include "CommandList.h"
#include "EventSounds.h"
#include "FileDialogs.h"
#include "GotoLineDialog.h"
#include "HighlighterRegistry.h"
#include "IniFile.h"
#include "KeyMacroRecorder.h"
#include "KivIniManager.h"
#include "KivMRUManager.h"
#include "KivSelectFolderDlg.h"
#include "KivTEAppIniData.h"
#include "KivTEDecordSetForm.h"
#include "KivTEEditorIntf.h"
#include "KivTEGlobals.h"
#include "KivTEImages.h"
#include "LongTaskProgress.h"
#include "PrintDefaults.h"
#include "SyntaxHighlighter.h"
#include "TSynEdit.h"
#include "TSynEditPrint.h"
#include "TSynEditRegexSearch.h"
#include "TSynEditSearch.h"
#include "UserPrompts.h"

#include <QApplication>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

// Builds the services the documents share and the table of commands that act on the active
// document. The constructor creates the components, loads the highlighter settings, registers the
// commands and then loads the INI settings. Each command carries an OnExecute callback and, as a
// rule, an OnUpdate callback that sets its enabled state; both reach the document through the
// Active* globals, which KivTEEditor.cpp sets and clears, so a callback tests them anew at each
// call. Longer operations such as reloading, going to a line or storing a macro are private
// methods that the callbacks forward to. OpenDocument has to be assigned from outside before
// OpenFiles or a pick from the recent files opens anything.
TTextDataModule *TextDataModule = nullptr;

namespace {

// The open dialog takes its filter from the enabled highlighters.
class OpenDialogFilter : public OpenFilterTarget
{
public:
    explicit OpenDialogFilter(TKivMRUManager *dialog)
        : m_dialog(dialog)
    {}
    void setOpenFilter(const QString &filter) override { m_dialog->Filter = filter; }

private:
    // Borrowed, never deleted here: the data module creates the dialog and hands it in.
    TKivMRUManager *m_dialog;
};

} // namespace

TTextDataModule::TTextDataModule(QObject *parent)
    : QObject(parent)
    , dlgFileOpen(new TKivMRUManager(this))
    , actlMain(new CommandList(this))
    , KivIniManager1(new TKivIniManager(this))
    , KivSelectFolderDlg1(new TKivSelectFolderDlg(this))
    , MacroRecorder(new KeyMacroRecorder(this))
    , m_plainSearch(std::make_unique<TSynEditSearch>())
    , m_regexSearch(std::make_unique<TSynEditRegexSearch>())
    , m_print(std::make_unique<TSynEditPrint>())
{
    // The public raw pointers are views of the engines held by the unique_ptr members, so callers
    // must not delete them or keep them longer than the module.
    SynEditPrint1 = m_print.get();
    SynEditSearch1 = m_plainSearch.get();
    SynEditRegexSearch = m_regexSearch.get();
    connect(MacroRecorder, &KeyMacroRecorder::stateChanged, this,
            &TTextDataModule::macroStateChanged);
    setObjectName(QStringLiteral("TextDataModule"));
    // Published before the highlighters and commands are built. Until m_highlighters is assigned
    // below, Highlighters() and FindHighlighter() would dereference a null pointer, so nothing
    // called in between may use them through this global.
    TextDataModule = this;

    // The shared highlighters, their settings and the open dialog's filter.
    CreateHighlighters(this);
    m_highlighters = std::make_unique<HighlighterRegistry>(this);
    m_highlighters->LoadHighlighterSettings();
    // The adapter is kept in a static, not in a member: constructing another module deletes the
    // previous adapter and installs one for the new dialog. On the first construction the delete
    // acts on a null pointer, which does nothing.
    static OpenDialogFilter *filterTarget = nullptr;
    delete filterTarget;
    filterTarget = new OpenDialogFilter(dlgFileOpen);
    // The target has to be in place before the update, which passes its filter string to it.
    m_highlighters->setOpenFilterTarget(filterTarget);
    m_highlighters->UpdateOpenFilter();
    connect(dlgFileOpen, &TKivMRUManager::Selected, this, &TTextDataModule::dlgFileOpenSelected);

    createCommands();

    // The file search dialog's settings.
    if (TIniSettingSection *section = KivIniManager1->AddSection(QStringLiteral("FileSearch"))) {
        // A QString rather than a default QVariant, so the two text settings keep the string type
        // while their default is empty.
        const QString empty;
        // These names are the keys of the stored settings, spelling included: changing a letter
        // makes a different key, and a value saved under the old one is no longer found.
        const std::pair<const char *, QVariant> keys[]
            = {{"IsFolderSearch", true},   {"SearchFolder", empty},  {"SearchFilter", empty},
               {"SearchSubFolder", false}, {"CaseSencitive", false}, {"WholeWord", false}};
        for (const auto &[name, value] : keys)
            if (TIniKeyItem *key = section->AddKey(QString::fromLatin1(name)))
                key->ResetValue(value);
    }
    // Comes after the section and its keys are added with their defaults, so that they are known
    // when the settings are loaded.
    KivIniManager1->LoadAll();
}

TTextDataModule::~TTextDataModule()
{
    m_untitled.clear();
    // Cleared only while it still points here, so destroying an older module does not take away a
    // newer one. TEditor::ReleaseUntitled tests this pointer, and documents that outlive the
    // module then skip giving their number back.
    if (TextDataModule == this)
        TextDataModule = nullptr;
}

QPrinter *TTextDataModule::Printer()
{
    // Created on first use and kept for the module's life. The printer setup command and
    // TEditor::Preview get the same object, so what the user sets up in one is what the other lays
    // out for.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return m_printer.get();
}

Command *TTextDataModule::Action(const QString &name) const
{
    return actlMain->find(name);
}

int TTextDataModule::AcquireUntitledNumber()
{
    // The set is a bitmap: bit b of word w stands for the number w * 32 + b + 1, and a set bit
    // means in use. With 1, 2 and 4 taken, word 0 is binary 1011; bit 2 is the lowest clear one,
    // so the result is 0 * 32 + 2 + 1 = 3.
    for (int word = 0; word < m_untitled.size(); ++word) {
        // A word with all 32 bits set has nothing free, so its bits are not walked.
        if (m_untitled[word] == 0xFFFFFFFFu)
            continue;
        for (int bit = 0; bit < 32; ++bit)
            if (!(m_untitled[word] & (1u << bit))) {
                m_untitled[word] |= 1u << bit;
                return word * 32 + bit + 1;
            }
    }
    // Every number in use: the set grows by 32.
    m_untitled.append(1u);
    // The appended word already has its lowest bit set, which is the number handed out. On the
    // very first call the set is empty and this gives 0 * 32 + 1 = 1; with one full word it gives
    // 1 * 32 + 1 = 33.
    return int(m_untitled.size() - 1) * 32 + 1;
}

void TTextDataModule::ReleaseUntitledNumber(int number)
{
    // The inverse of the numbering in AcquireUntitledNumber: 35 becomes bit 34, which is bit 2 of
    // word 1. Zero, negative numbers and numbers past the end of the set are ignored, and clearing
    // a bit that is already clear changes nothing.
    const int bit = number - 1;
    if (bit < 0 || bit >= m_untitled.size() * 32)
        return;
    m_untitled[bit / 32] &= ~(1u << (bit % 32));
}

bool TTextDataModule::SelectSaveFileName(QString &fileName, SyntaxHighlighter *highlighter,
                                         QWidget *parent, QList<FileDialogs::SaveChoice> *choices)
{
    // The dialog starts in the file's folder with its name proposed, or empty.
    const QString initial = fileName.isEmpty() ? QString() : QFileInfo(fileName).absoluteFilePath();
    int index = 1;
    // The dialog call needs a list to refer to; without `choices` it gets this empty one, which is
    // dropped on return.
    QList<FileDialogs::SaveChoice> none;
    const QString chosen = FileDialogs::instance().saveFileName(
        parent, QStringLiteral("名前を付けて保存"), initial,
        HighlighterRegistry::saveFilter(highlighter), &index, QString(), choices ? *choices : none);
    // An empty result means no file was chosen. `fileName` is written only after this test, so a
    // caller's name survives a cancelled dialog.
    if (chosen.isEmpty())
        return false;
    fileName = chosen;
    return true;
}

SyntaxHighlighter *TTextDataModule::FindHighlighter(const QString &fileName) const
{
    return m_highlighters->FindHighlighter(fileName);
}

void TTextDataModule::ApplyHeaderFooter()
{
    PrintDefaults::applyHeaderFooter(*SynEditPrint1);
}

void TTextDataModule::SavePrintDefaults()
{
    PrintDefaults::save(*SynEditPrint1);
}

void TTextDataModule::LoadPrintDefaults()
{
    PrintDefaults::load(*SynEditPrint1);
}

void TTextDataModule::ActivateRecentFiles(bool active, int maxSize)
{
    // State and size are set before the reload so that the list is rebuilt with both in effect.
    dlgFileOpen->SetActive(active);
    dlgFileOpen->SetMaxSize(maxSize);
    dlgFileOpen->ReloadList();
}

void TTextDataModule::AddRecentFile(const QString &fileName)
{
    dlgFileOpen->AddFile(fileName);
}

void TTextDataModule::OpenFiles(const QStringList &files, bool addRecent)
{
    // Without an opener the whole batch is skipped, closing sound included.
    if (!OpenDocument)
        return;
    // Silences the sound each opening would make, so that a batch of ten files ends with one sound
    // instead of ten.
    SoundsSuppressed = true;
    struct Done
    {
        // Also when an opening raises: the flag is cleared and the batch still ends with its
        // sound.
        ~Done()
        {
            // The flag has to be cleared first, or the closing sound would be suppressed along
            // with the others.
            SoundsSuppressed = false;
            PlayEventSound(skNotify);
        }
    } done;
    // OpenDocument returns 0 for an editor that was already open and 1 otherwise, so both enter
    // the recent files; only a negative result keeps a file out. If an opening throws, the files
    // after it are not opened.
    for (const QString &file : files)
        if (OpenDocument(file, -1) >= 0 && addRecent)
            AddRecentFile(file);
}

void TTextDataModule::dlgFileOpenSelected(QObject *, const QString &fileName)
{
    PlayEventSound(skClick);
    // isFile() is false for a folder as well as for a missing path, so both lead to the message
    // instead of an opening.
    if (QFileInfo(fileName).isFile()) {
        if (OpenDocument)
            OpenDocument(fileName, -1);
    } else {
        SoundMessage(
            QStringLiteral(
                "指定されたファイルがありません\r\n\r\n削除されたか移動した可能性があります"),
            skAlert);
    }
}

void TTextDataModule::createCommands()
{
    // Registers one command and returns it so that the caller can attach its callbacks. Name and
    // category are converted as Latin-1, so they must stay within that set; captions and hints
    // come as QString because they hold Japanese text.
    auto add = [this](const char *name, const char *category, const QString &caption,
                      const QKeySequence &shortcut, const QString &hint, int image) {
        auto *a
            = actlMain->add(new Command(QString::fromLatin1(name), QString::fromLatin1(category),
                                        caption, shortcut, hint, image, this));
        // An image of -1 means the command has no icon.
        if (image >= 0)
            a->setIcon(KivTEImages::image(image));
        // Commands start disabled and are switched on by their OnUpdate. A command without one
        // must enable itself, as ActPrinterSetup does below.
        a->setEnabled(false);
        return a;
    };
    using Q = QKeySequence;

    auto *save = add("actFileSave", "File", QStringLiteral("保存(&S)"), Q(QStringLiteral("Ctrl+S")),
                     QStringLiteral("上書き保存"), KivTEImages::Save);
    // The pointer is tested before the query, so the command is simply disabled while no document
    // is active.
    save->OnUpdate
        = [](Command *a) { a->setEnabled(ActiveFileActions && ActiveFileActions->CanSave()); };
    save->OnExecute = [] {
        PlayEventSound(skClick);
        if (!ActiveFileActions || !ActiveEditor)
            return;
        TSynEdit *control = ActiveEditor->GetEditControl();
        // With no control the name falls back to SJIS, which skips the question below.
        const QString decoder = control ? control->DecoderName() : QStringLiteral("SJIS");
        // A document that keeps its file's encoding is written in it: nothing to ask.
        if (decoder != QLatin1String("SJIS") && !TSynEditStringJPList::keepFileEncoding()) {
            PlayEventSound(skAlert);
            const QString text
                = QStringLiteral(
                      "このファイルは%1で保存されてたものをSHIFT-"
                      "JISに変換して読み込んでいます\r\n\r\n"
                      "このシステムの保存形式はSHIFT-JISのみです\r\n\r\nSHIFT-JISで保存しますか？")
                      .arg(decoder);
            // Only Yes lets the save go on; with any other answer the file on disk stays as it is.
            if (UserPrompts::instance().message(QApplication::activeWindow(), text,
                                                applicationTitle(), MsgIcon::Question,
                                                MsgButtons::YesCancel)
                != MsgResult::Yes)
                return;
        }
        ActiveFileActions->Save();
    };

    auto *saveAs = add("actFileSaveAs", "File", QStringLiteral("名前を付けて保存(&A)..."), Q(),
                       QStringLiteral("名前を付けて保存"), KivTEImages::SaveAs);
    saveAs->OnUpdate
        = [](Command *a) { a->setEnabled(ActiveFileActions && ActiveFileActions->CanSaveAs()); };
    saveAs->OnExecute = [] {
        PlayEventSound(skClick);
        if (ActiveFileActions)
            ActiveFileActions->SaveAs();
    };

    auto *close
        = add("actFileClose", "File", QStringLiteral("閉じる(&Q)"), Q(QStringLiteral("Ctrl+F4")),
              QStringLiteral("ファイルを閉じる"), KivTEImages::Close);
    close->OnUpdate
        = [](Command *a) { a->setEnabled(ActiveFileActions && ActiveFileActions->CanClose()); };
    close->OnExecute = [] {
        // The click is heard only when there is nothing unsaved; a modified document goes on to
        // Close() without it.
        if (!ActiveEditor || !ActiveEditor->GetModified())
            PlayEventSound(skClick);
        if (ActiveFileActions)
            ActiveFileActions->Close();
    };

    auto *reloadAction
        = add("ActFileReload", "File", QStringLiteral("再読込(&R)"), Q(), QString(), -1);
    // Offered only for a modified document that has a file, as there is otherwise no edit to throw
    // away. The reload with a chosen charset below leaves out the modified test, because another
    // decoding can change the text of an untouched document too.
    reloadAction->OnUpdate = [](Command *a) {
        a->setEnabled(ActiveEditor && ActiveEditor->GetEditControl()
                      && !ActiveEditor->GetFileName().isEmpty() && ActiveEditor->GetModified());
    };
    reloadAction->OnExecute = [this] { reload(); };

    auto *decodeReload = add("ActFileDecodeReload", "File",
                             QStringLiteral("文字コード指定再読込(&E)"), Q(), QString(), -1);
    decodeReload->OnUpdate = [](Command *a) {
        a->setEnabled(ActiveEditor && ActiveEditor->GetEditControl()
                      && !ActiveEditor->GetFileName().isEmpty());
    };
    decodeReload->OnExecute = [this] { reloadWithChosenCharset(); };

    // A command that runs an operation of the active document's interface (one of the active
    // globals), enabled by one of its queries.
    auto bind = [&]<typename Intf>(const char *name, const char *category, const QString &caption,
                                   const QKeySequence &shortcut, const QString &hint, int image,
                                   bool clickSound, const QSharedPointer<Intf> *active,
                                   bool (Intf::*can)(), void (Intf::*run)()) {
        // `bind` uses `add` by reference, which is fine only because it is called while
        // createCommands is still running; the callbacks it creates must capture by value instead.
        auto *a = add(name, category, caption, shortcut, hint, image);
        // `active` is the address of the global, not a copy of its value, so each call sees the
        // document active at that moment. Copying the shared pointer here would tie the command
        // for good to whatever was active during construction.
        a->OnUpdate = [active, can](Command *self) {
            self->setEnabled(*active && (active->data()->*can)());
        };
        a->OnExecute = [clickSound, active, run] {
            // The sound comes before the test for a document, so it is played even when nothing is
            // active and no operation runs.
            if (clickSound)
                PlayEventSound(skClick);
            if (*active)
                (active->data()->*run)();
        };
    };
    auto edit = [&](const char *name, const QString &caption, const QKeySequence &shortcut,
                    const QString &hint, int image, bool clickSound, bool (IEditActions::*can)(),
                    void (IEditActions::*run)()) {
        // Fixes the category and the global for the editing commands. `can` and `run` must both be
        // members of IEditActions, the type that ActiveEditActions points to; the compiler deduces
        // Intf from all three and rejects a mix.
        bind(name, "Edit", caption, shortcut, hint, image, clickSound, &ActiveEditActions, can,
             run);
    };
    edit("actEditCut", QStringLiteral("カット(&U)"), Q(QStringLiteral("Ctrl+X")),
         QStringLiteral("選択テキストの切取"), -1, false, &IEditActions::CanCut,
         &IEditActions::Cut);
    edit("actEditCopy", QStringLiteral("コピー(&C)"), Q(QStringLiteral("Ctrl+C")),
         QStringLiteral("選択テキストのコピー"), -1, false, &IEditActions::CanCopy,
         &IEditActions::Copy);
    edit("actEditPaste", QStringLiteral("貼り付け(&P)"), Q(QStringLiteral("Ctrl+V")), QString(), -1,
         false, &IEditActions::CanPaste, &IEditActions::Paste);
    edit("actEditDelete", QStringLiteral("削除(&l)"), Q(), QString(), -1, false,
         &IEditActions::CanDelete, &IEditActions::Delete);
    edit("actEditUndo", QStringLiteral("アンドゥ(&U)"), Q(QStringLiteral("Ctrl+Z")),
         QStringLiteral("操作の取消"), KivTEImages::Undo, true, &IEditActions::CanUndo,
         &IEditActions::Undo);
    edit("actEditRedo", QStringLiteral("リドゥ(&R)"), Q(QStringLiteral("Ctrl+Shift+Z")),
         QStringLiteral("取消した操作を戻す"), KivTEImages::Redo, true, &IEditActions::CanRedo,
         &IEditActions::Redo);
    edit("actEditSelectAll", QStringLiteral("全て選択(&A)"), Q(QStringLiteral("Ctrl+A")),
         QStringLiteral("全て選択"), -1, false, &IEditActions::CanSelectAll,
         &IEditActions::SelectAll);

    // Printing.
    auto *preview = add("ActFilePreview", "File", QStringLiteral("印刷(&P)"), Q(),
                        QStringLiteral("プレビューを表示して印刷します"), KivTEImages::Print);
    // An active document is all that is required; CanPrint() is not asked.
    preview->OnUpdate = [](Command *a) { a->setEnabled(!ActiveEditor.isNull()); };
    preview->OnExecute = [] {
        PlayEventSound(skClick);
        if (ActiveEditor)
            ActiveEditor->Preview();
    };
    auto *printerSetup = add("ActPrinterSetup", "File", QStringLiteral("プリンターセットアップ"),
                             Q(), QString(), KivTEImages::PrinterSetup);
    // It has no OnUpdate and does not depend on a document, so the disabled state left by add() is
    // lifted here once and for all.
    printerSetup->setEnabled(true);
    printerSetup->OnExecute = [this] {
        PlayEventSound(skClick);
        // Without a printer the system's dialog would show nothing to choose.
        if (QPrinterInfo::availablePrinterNames().isEmpty()) {
            SoundMessage(QStringLiteral("プリンターがインストールされていません"), skAlert);
            return;
        }
        // The dialog is given the shared printer object itself, so the choices made in it reach
        // the next preview.
        FileDialogs::instance().printerSetup(QApplication::activeWindow(), Printer());
    };

    // Search: each reaches the active document through its search interface.
    auto search = [&](const char *name, const QString &caption, const QKeySequence &shortcut,
                      const QString &hint, int image, bool clickSound,
                      bool (ISearchActions::*can)(), void (ISearchActions::*run)()) {
        // Works like the editing helper, with ActiveSearchActions as the global and ISearchActions
        // as the interface.
        bind(name, "Search", caption, shortcut, hint, image, clickSound, &ActiveSearchActions, can,
             run);
    };
    search("actSearchFind", QStringLiteral("検索(&F)..."), Q(QStringLiteral("Ctrl+F")),
           QStringLiteral("テキストを検索"), KivTEImages::Find, true,
           &ISearchActions::FindAvailable, &ISearchActions::OpenFindDialog);
    search("actSearchFindNext", QStringLiteral("次を検索(&N)"), Q(QStringLiteral("F3")),
           QStringLiteral("次候補を検索"), KivTEImages::FindNext, true,
           &ISearchActions::FindForwardAvailable, &ISearchActions::FindForward);
    search("actSearchFindPrev", QStringLiteral("前を検索(&P)"), Q(QStringLiteral("Shift+F3")),
           QStringLiteral("前候補を検索"), KivTEImages::FindPrev, true,
           &ISearchActions::FindBackwardAvailable, &ISearchActions::FindBackward);
    search("actSearchReplace", QStringLiteral("置換(&R)..."), Q(QStringLiteral("Ctrl+H")),
           QStringLiteral("テキストの置換"), -1, false, &ISearchActions::ReplaceAvailable,
           &ISearchActions::OpenReplaceDialog);
    // Its keys come from the editors' key map (ecGotoLine), as the main window applies it.
    auto *gotoLine = add("actSearchGotoLine", "Search", QStringLiteral("行へ移動(&J)..."), Q(),
                         QStringLiteral("指定した行へ移動"), -1);
    // There is no interface query for this move, so the presence of an edit control decides.
    gotoLine->OnUpdate
        = [](Command *a) { a->setEnabled(ActiveEditor && ActiveEditor->GetEditControl()); };
    gotoLine->OnExecute = [this] { gotoLineOfActiveDocument(); };

    // Keystroke macros, recorded on the active document's control.
    auto activeControl = [] { return ActiveEditor ? ActiveEditor->GetEditControl() : nullptr; };
    auto *macroExec = add("ActMacroExec", "Macro", QStringLiteral("記録開始"),
                          Q(QStringLiteral("Ctrl+Shift+R")), QString(), -1);
    // One command both starts and stops a recording; its caption is refreshed here to name what
    // the next execution will do.
    macroExec->OnUpdate = [this, activeControl](Command *a) {
        a->setEnabled(activeControl() != nullptr);
        a->setText(MacroRecorder->state() == KeyMacroRecorder::State::Recording
                       ? QStringLiteral("記録終了")
                       : QStringLiteral("記録開始"));
    };
    // Stopping is tested first because it needs no control; only starting a recording does.
    macroExec->OnExecute = [this, activeControl] {
        if (MacroRecorder->state() == KeyMacroRecorder::State::Recording)
            MacroRecorder->stop();
        else if (TSynEdit *control = activeControl())
            MacroRecorder->recordMacro(control);
    };
    auto *macroPlay = add("ActMacroPlay", "Macro", QStringLiteral("実行"),
                          Q(QStringLiteral("Ctrl+Shift+P")), QString(), -1);
    // Playing needs a target control as well as a recorded macro; either one alone leaves the
    // command disabled.
    macroPlay->OnUpdate = [this, activeControl](Command *a) {
        a->setEnabled(activeControl() && MacroRecorder->hasMacro());
    };
    macroPlay->OnExecute = [this, activeControl] {
        if (TSynEdit *control = activeControl()) {
            // A long macro shows its progress, and "中止" stops it where it is.
            LongTaskProgress progress(static_cast<QWidget *>(control),
                                      QStringLiteral("マクロを実行しています..."),
                                      QStringLiteral("マクロの実行を中止しました"));
            // The callback holds a reference to the local `progress`, so it must not be called
            // after playback() has returned.
            MacroRecorder->playback(
                control, [&progress](qint64 done, qint64 total) { progress.step(done, total); });
        }
    };
    auto *macroSave
        = add("ActMacroSave", "Macro", QStringLiteral("ファイル保存"), Q(), QString(), -1);
    macroSave->OnUpdate = [this, activeControl](Command *a) {
        a->setEnabled(activeControl() && MacroRecorder->hasMacro());
    };
    // The file commands go through the module's methods, which run the file dialogs and treat a
    // cancelled one as nothing to do.
    macroSave->OnExecute = [this] { saveMacro(); };
    auto *macroLoad
        = add("ActMacroLoad", "Macro", QStringLiteral("ファイル読込"), Q(), QString(), -1);
    macroLoad->OnUpdate
        = [activeControl](Command *a) { a->setEnabled(activeControl() != nullptr); };
    macroLoad->OnExecute = [this] { loadMacro(); };
}

namespace {
// Pairs of description and pattern separated by bars. Saving and loading share the string, so both
// dialogs offer the same file types.
const QString kMacroFilter = QStringLiteral("MivoEditor Macro File|*.mvm|全て|*.*");
}

void TTextDataModule::macroStateChanged()
{
    // MacroStatusText still holds the status from before this change, which is how the end of a
    // recording is recognised. The sound therefore marks a recording's start and its end, while a
    // change between two other states finds an empty text and stays silent. The text must be
    // updated after the test, not before.
    const bool recording = MacroRecorder->state() == KeyMacroRecorder::State::Recording;
    if (MacroStatusText == QStringLiteral("記録中") || recording)
        PlayEventSound(skNotify);
    MacroStatusText = recording ? QStringLiteral("記録中") : QString();
}

void TTextDataModule::saveMacro()
{
    int index = 1;
    // The macro extension is passed as the default suffix. An empty name means the dialog was
    // cancelled, and nothing is written.
    const QString name
        = FileDialogs::instance().saveFileName(QApplication::activeWindow(), QString(), QString(),
                                               kMacroFilter, &index, QStringLiteral("mvm"));
    if (!name.isEmpty())
        MacroRecorder->saveToFile(name);
}

void TTextDataModule::loadMacro()
{
    // Runs before the dialog opens, so a recording in progress ends here even if the user then
    // cancels the loading.
    MacroRecorder->stop();
    int index = 1;
    const QStringList names = FileDialogs::instance().openFileNames(
        QApplication::activeWindow(), QString(), QString(), kMacroFilter, &index, false);
    if (!names.isEmpty())
        MacroRecorder->loadFromFile(names.first());
}

bool TTextDataModule::mayDropChanges()
{
    // Precondition: ActiveEditor is set, as it is dereferenced without a test; both reload methods
    // check it first. An unmodified document is accepted without a question.
    if (!ActiveEditor->GetModified())
        return true;
    PlayEventSound(skAlert);
    // Any answer but Yes counts as a refusal, and the callers then return with the document
    // untouched.
    return UserPrompts::instance().message(
               QApplication::activeWindow(),
               QStringLiteral(
                   "このファイルは変更されています\r\n\r\n保存しないで再読み込みしますか？"),
               applicationTitle(), MsgIcon::Warning, MsgButtons::YesCancel)
           == MsgResult::Yes;
}

void TTextDataModule::ClearForReload(TSynEdit *control)
{
    // The order matters: emptying the text is itself an edit that can be undone and that marks the
    // document as modified, so the undo history and the flag are reset after it.
    control->Lines()->Clear();
    // In Scintilla a marker number of -1 stands for all markers on all lines.
    control->SendScintilla(QsciScintillaBase::SCI_MARKERDELETEALL, -1);
    // Without this, an undo after the reload could bring back the text from before it.
    control->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    control->SetModified(false);
}

void TTextDataModule::gotoLineOfActiveDocument()
{
    PlayEventSound(skClick);
    // The command's enabled state may be out of date by the time it runs, so document and control
    // are looked up again.
    TSynEdit *control = ActiveEditor ? ActiveEditor->GetEditControl() : nullptr;
    if (!control)
        return;
    // A recording on this control goes on through the dialog and takes in the move.
    const KeyMacroRecorder::DialogScope keepRecording(MacroRecorder);
    // The line count gives the dialog its range and the caret's line its starting value, so
    // accepting at once leaves the caret on the same line.
    GotoLineDialog dialog(control->LineCount(), control->caretY(), control->window());
    if (dialog.exec() != QDialog::Accepted || !control)
        return;
    control->gotoLine(dialog.Line(), dialog.Column());
    // Returns the keyboard to the text after the dialog.
    control->setFocus();
}

void TTextDataModule::reload()
{
    if (!ActiveEditor)
        return;
    TSynEdit *control = ActiveEditor->GetEditControl();
    // The control is tested first, so the user is not asked about dropping changes when nothing
    // could be reloaded.
    if (!control || !mayDropChanges())
        return;
    // Clearing comes only after the consent, since it takes the undo history too and the old text
    // cannot be recovered from there.
    ClearForReload(control);
    const QString fileName = ActiveEditor->GetFileName();
    // Lives until the method returns and so spans the whole loading below.
    LongTaskProgress progress(control, LongTaskProgress::loadingLabel(fileName),
                              LongTaskProgress::loadCancelledMessage(fileName));
    control->LoadFromFile(fileName);
    // Reached only when the loading returns normally; an exception leaves the method before the
    // sound.
    PlayEventSound(skNotify);
}

void TTextDataModule::reloadWithChosenCharset()
{
    if (!ActiveEditor)
        return;
    TSynEdit *control = ActiveEditor->GetEditControl();
    if (!control || !mayDropChanges())
        return;
    // Without loaded application settings the dialog is created with true.
    const bool metal = AppIniData ? AppIniData->generalBool(QStringLiteral("MetalSF")) : true;
    // Owned by the document's window: after a message box there may be no active window, and a
    // dialog without an owner is centred on the screen.
    TFormDecordSet dialog(control->DecoderName(), metal, control->window());
    dialog.exec();
    // The result of exec() is not used: a charset id of 0 is what says that nothing was chosen.
    // The document has not been cleared at this point, so giving up here keeps its text, even
    // after the user has agreed to drop the changes.
    if (dialog.SelectedCharsetId == 0)
        return;
    ClearForReload(control);
    const QString fileName = ActiveEditor->GetFileName();
    LongTaskProgress progress(control, LongTaskProgress::loadingLabel(fileName),
                              LongTaskProgress::loadCancelledMessage(fileName));
    // Reads the same file again under the chosen charset; apart from this call the steps match
    // those of reload().
    control->ReloadWithCharset(dialog.SelectedCharsetId, fileName);
    PlayEventSound(skNotify);
}
