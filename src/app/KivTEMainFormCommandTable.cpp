// The main window's own commands: the command table and the keys the stored key map gives them.
#include "KivTEMainForm.h"

#include "AppError.h"
#include "CommandList.h"
#include "EventSounds.h"
#include "KivLinkedPopMenu.h"
#include "KivMRUManager.h"
#include "KivPanelEX.h"
#include "KivTEAppIniData.h"
#include "KivTEAppOptionForm.h"
#include "KivTEDataModule.h"
#include "KivTEEditorOptionForm.h"
#include "KivTEFileSearceForm.h"
#include "KivTEGlobals.h"
#include "KivTEHighlighterEditForm.h"
#include "KivTEHighlighterOptionForm.h"
#include "KivTEImages.h"
#include "KivTESynEditProps.h"
#include "MetalLook.h"
#include "SyntaxHighlighter.h"
#include "TSynEdit.h"
#include "WindowMessages.h"

#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QTabBar>
#include <QTreeView>

namespace {

// Builds the main window's commands and connects each to its work. createCommands registers them
// in actlStandard with their default keys; ApplyKeyMapShortcuts then passes these commands,
// together with those of the data module, to the key map, and does so again after the editor
// options dialog. OnExecute does a command's work, while OnUpdate refreshes its enabled or checked
// state. The handlers read shared globals such as ActiveEditor, EditorList and SearchResults when
// they run, not when the table is built, because these change during the window's life and may be
// null.
TSynEdit *activeControl()
{
    return ActiveEditor ? ActiveEditor->GetEditControl() : nullptr;
}

} // namespace

// The window's own table is asked first, so a name found there hides the same name in the data
// module. Without a data module an unknown name gives null.
Command *TFormMain::command(const QString &name) const
{
    if (Command *a = actlStandard->find(name))
        return a;
    return TextDataModule ? TextDataModule->Action(name) : nullptr;
}

// Nothing here looks for commands already made: a second call on the same window would create
// every one of them again, with the same default keys.
void TFormMain::createCommands()
{
    // Returns the new command so that the caller can attach its handlers. An image of -1 means no
    // icon, so 0 is a valid image index; an empty key sequence gives no default key.
    auto add = [this](const char *name, const char *category, const QString &caption,
                      const QKeySequence &shortcut, const QString &hint, int image = -1) {
        auto *a = actlStandard->add(new Command(QString::fromLatin1(name),
                                                QString::fromLatin1(category), caption, shortcut,
                                                hint, image, this));
        if (image >= 0)
            a->setIcon(KivTEImages::image(image));
        addAction(a); // shortcuts work while any part of the window has the focus
        return a;
    };
    using Q = QKeySequence;

    auto *fileNew = add("actFileNew", "File", QStringLiteral("新規(&N)"),
                        Q(QStringLiteral("Ctrl+N")), QStringLiteral("新規作成"), KivTEImages::New);
    fileNew->OnExecute = [this] { OpenDocument(QString(), -1); };

    auto *fileOpen
        = add("actFileOpen", "File", QStringLiteral("開く(&O)"), Q(QStringLiteral("Ctrl+O")),
              QStringLiteral("ファイルを開く"), KivTEImages::Open);
    fileOpen->OnExecute = [this] {
        PlayEventSound(skClick);
        if (!KIV_SOFT_ASSERT(TextDataModule))
            return;
        // The dialog starts in the active document's folder, else where it was used last.
        const QString active = ActiveEditor ? ActiveEditor->GetFileName() : QString();
        // For /home/u/notes.txt this gives /home/u. A document without a file name ends up with
        // the same empty value as no document at all.
        TextDataModule->dlgFileOpen->InitialDir
            = active.isEmpty() ? QString() : QFileInfo(active).absolutePath();
        if (!TextDataModule->dlgFileOpen->Execute(this))
            return;
        // The dialog has entered the chosen files in the recent-files list itself.
        TextDataModule->OpenFiles(TextDataModule->dlgFileOpen->ChosenFiles(), false);
    };

    auto *closeAll = add("actFileCloseAll", "File", QStringLiteral("全て閉じる(&l)"),
                         Q(QStringLiteral("Ctrl+Shift+F4")), QStringLiteral("全て閉じる"));
    // Disabled until an update pass finds at least one open editor.
    closeAll->setEnabled(false);
    closeAll->OnUpdate
        = [](Command *a) { a->setEnabled(EditorList && EditorList->GetCount() > 0); };
    closeAll->OnExecute = [] {
        if (KIV_SOFT_ASSERT(EditorList))
            EditorList->CloseAll();
    };

    auto *exitApp = add("actFileExit", "File", QStringLiteral("終了(&Q)"),
                        Q(QStringLiteral("Alt+F4")), QStringLiteral("終了"));
    exitApp->OnExecute = [this] { close(); };

    // A hook rather than a command to pick: it gets no OnExecute, and its OnUpdate lets the status
    // bar be refreshed along with the update of the commands.
    auto *status = add("actUpdateStatusBarPanels", "", QStringLiteral("actUpdateStatusBarPanels"),
                       Q(), QString());
    status->OnUpdate = [this](Command *a) {
        a->setEnabled(true);
        // The pass runs only through the visible status bar.
        if (PanelStatusBar->isVisible())
            UpdateStatusBar();
    };

    add("ActiOptEditor", "Option", QStringLiteral("エディタ...."), Q(), QString())->OnExecute
        = [this] {
              PlayEventSound(skClick);
              TFormOptEditor dialog(this);
              dialog.exec();
              ApplyKeyMapShortcuts(); // the key map may have changed, even when cancelled
          };
    // The highlighter edit window, opened and closed by one checkable command.
    auto *editHighlighter
        = add("ActEditHighliter", "Settings", QStringLiteral("構文強調設定..."), Q(), QString());
    editHighlighter->setCheckable(true);
    // Enabled only when the active editor has a highlighter and that highlighter is switched on;
    // each step of the chain may be null.
    editHighlighter->OnUpdate = [](Command *a) {
        TSynEdit *control = ActiveEditor ? ActiveEditor->GetEditControl() : nullptr;
        SyntaxHighlighter *h = control ? SyntaxHighlighter::highlighterOf(control) : nullptr;
        a->setEnabled(h && h->enabled());
    };
    editHighlighter->OnExecute = [this, editHighlighter] {
        // The command's check mark turns before this runs.
        if (editHighlighter->isChecked()) {
            auto *window = new TFormEditHighlighter(this);
            // When the window closes by itself, the check mark and the global pointer must be
            // reset together. Otherwise the next use of the command would take the closing branch
            // for a window that is already gone.
            connect(window, &TFormEditHighlighter::closing, this, [editHighlighter] {
                editHighlighter->setChecked(false);
                HighlighterEditWindow = nullptr;
            });
            TSynEdit *control = ActiveEditor ? ActiveEditor->GetEditControl() : nullptr;
            window->ShowHighlighter(control ? SyntaxHighlighter::highlighterOf(control) : nullptr);
            HighlighterEditWindow = window;
            // Placed before it is shown, so that it does not appear somewhere else first and then
            // jump.
            window->PlaceBeside(this);
            window->show();
        } else if (HighlighterEditWindow) {
            // The event can live on the stack because sendEvent delivers it before returning; a
            // posted event would have to be allocated on the heap.
            QEvent close(WindowMessages::eventType(WindowMessages::WM_HLEDIT_CLOSE));
            QCoreApplication::sendEvent(HighlighterEditWindow, &close);
            HighlighterEditWindow = nullptr;
        }
    };

    // The application options; unlike the other option commands it opens without a sound.
    add("ActOptGeneral", "Option", QStringLiteral("アプリケーション...."), Q(), QString())
        ->OnExecute
        = [this] {
              // The callbacks are matched by position: multi-line tabs, metal look, placement
              // memory. All three take a bool, so swapping two would still compile. They let the
              // dialog act on this window while exec runs.
              TFormOptApp dialog({[this](bool multi) { setMultiLineTabs(multi); },
                                  [this](bool metal) { ApplyMetalLook(this, metal); },
                                  [this](bool on) { setPlacementMemory(on); }},
                                 this);
              dialog.exec();
          };
    auto *launcherSettings
        = add("ActMyShortCutSetting", "Tool", QStringLiteral("設定"), Q(), QString());
    launcherSettings->OnExecute = [this] { ShowLauncherSettings(); };
    auto *refresh
        = add("ActMyShortCutKousin", "Tool", QStringLiteral("最新の情報に更新"), Q(), QString());
    // There is nothing to rebuild the menu from until a root folder is set.
    refresh->OnUpdate
        = [this](Command *a) { a->setEnabled(!KivLinkedPopMenu1->RootFolder().isEmpty()); };
    refresh->OnExecute = [this] {
        PlayEventSound(skClick);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Override cursors are stacked, so each one set needs exactly one restore. The guard does
        // it on every way out, also when Rebuild throws.
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        KivLinkedPopMenu1->Rebuild();
    };
    refresh->setEnabled(false);

    add("ActOptHighlighter", "Option", QStringLiteral("構文強調...."), Q(), QString())->OnExecute
        = [this] {
              PlayEventSound(skClick);
              TFormOptHighlighter dialog(this);
              dialog.exec();
          };

    // The three exports share one handler; the command's tag picks the format.
    const char *exports[] = {"ActExsportHTML", "ActExsportRTF", "ActExsportTex"};
    const QString exportCaptions[]
        = {QStringLiteral("HTMLエクスポート"), QStringLiteral("RTFエクスポート"),
           QStringLiteral("Texエクスポート")};
    // Names and captions are paired by index, so both arrays must keep the same order: tag 1 gives
    // ActExsportRTF with the RTF caption. The handler captures the tag by value because the loop
    // variable is gone when it runs.
    for (int tag = 0; tag < 3; ++tag) {
        Command *a = add(exports[tag], "Option", exportCaptions[tag], Q(), QString());
        a->Tag = tag;
        a->OnExecute = [this, tag] { exportActiveDocument(tag); };
    }
    auto *openHit = add("ActTabFileOpen", "", QStringLiteral("開く"), Q(), QString());
    // A selected row is not enough: with the result pane hidden the command stays disabled, so it
    // cannot open a hit the user does not see.
    openHit->OnUpdate = [this](Command *a) {
        a->setEnabled(ResultPaneVisible() && ListView1->selectionModel()->hasSelection());
    };
    openHit->OnExecute = [this] { OpenHit(); };
    auto *closeTab = add("ActTabCloase", "", QStringLiteral("このタブを閉じる"), Q(), QString());
    // The tab bar's current index is -1 when it has no tabs.
    closeTab->OnUpdate = [this](Command *a) { a->setEnabled(TabControl1->currentIndex() >= 0); };
    closeTab->OnExecute = [this] {
        // The tab's index is used directly as the index of the result set, so tabs and sets must
        // stay in the same order.
        if (KIV_SOFT_ASSERT(SearchResults))
            SearchResults->DeleteResults(TabControl1->currentIndex());
    };
    auto *closeAllTabs
        = add("ActAllTabCloase", "", QStringLiteral("全てのタブを閉じる"), Q(), QString());
    closeAllTabs->OnUpdate
        = [](Command *a) { a->setEnabled(SearchResults && SearchResults->Count() > 0); };
    closeAllTabs->OnExecute = [this] {
        // Hidden first, so the tabs and rows vanish out of sight; this happens even when there is
        // no SearchResults.
        ShowResultPane(false);
        if (KIV_SOFT_ASSERT(SearchResults))
            SearchResults->Clear(); // its tabs and the list's rows go with the sets
    };
    auto *fileSearch = add("ActFileSearch", "Tool", QStringLiteral("ファイル検索"),
                           Q(QStringLiteral("Ctrl+Shift+F")), QString());
    fileSearch->OnExecute = [this] {
        TFormFileSearch dialog(this);
        dialog.exec();
    };

    auto *toolbar
        = add("ActDispToolbar", "Settings", QStringLiteral("ツールバー(&T)"), Q(), QString());
    toolbar->setCheckable(true);
    // Sets the mark only. The panel's visibility is not touched until the command is used, since
    // OnExecute is attached afterwards.
    toolbar->setChecked(true);
    toolbar->OnExecute = [this, toolbar] { KivToolPanel->setVisible(toolbar->isChecked()); };
    auto *statusBar
        = add("ActDispStatusbar", "Settings", QStringLiteral("ステータスバー(&S)"), Q(), QString());
    statusBar->setCheckable(true);
    statusBar->setChecked(true);
    // Hiding this panel also stops the refresh in actUpdateStatusBarPanels, which tests its
    // visibility.
    statusBar->OnExecute
        = [this, statusBar] { PanelStatusBar->setVisible(statusBar->isChecked()); };

    // An action group is exclusive by default: checking one mode unchecks the other two.
    auto *group = new QActionGroup(this);
    const std::pair<const char *, QString> modes[]
        = {{"ActSelModeNormal", QStringLiteral("通常モード")},
           {"ActSelModeLine", QStringLiteral("行モード")},
           {"ActSelModeRect", QStringLiteral("矩形モード")}};
    for (int tag = 0; tag < 3; ++tag) {
        auto *mode = add(modes[tag].first, "Settings", modes[tag].second, Q(), QString());
        mode->Tag = tag;
        mode->setCheckable(true);
        mode->setChecked(tag == 0);
        group->addAction(mode);
        // The tag is itself the mode number given to the editor control: 0 normal, 1 line, 2
        // rectangle. Reordering the table would therefore change what the commands do.
        mode->OnExecute = [tag] {
            if (TSynEdit *control = activeControl())
                control->setSelectionMode(tag);
        };
        // Only the matching command checks itself; the group clears the rest. Moving to a document
        // in mode 2 checks ActSelModeRect and so unchecks ActSelModeNormal. Without an editor the
        // last mark stays, but the commands are disabled.
        mode->OnUpdate = [tag](Command *a) {
            TSynEdit *control = activeControl();
            a->setEnabled(!ActiveEditor.isNull());
            if (control && control->SelectionMode() == tag)
                a->setChecked(true);
        };
    }

    auto *wrap = add("ActWrapChange", "Settings", QStringLiteral("ワードラップ切替"),
                     Q(QStringLiteral("Ctrl+Shift+W")), QString());
    wrap->OnUpdate = [](Command *a) { a->setEnabled(activeControl() != nullptr); };
    wrap->OnExecute = [] {
        // Tested again although OnUpdate disables the command without a control, because the
        // enabled state is only as recent as the last update pass. The sound is played only when
        // there is something to switch.
        if (TSynEdit *control = activeControl()) {
            PlayEventSound(skNotify);
            control->setWordWrap(!control->WordWrap());
        }
    };
    auto *readOnly = add("ActReadOnly", "Settings", QStringLiteral("Readonly変更"),
                         Q(QStringLiteral("Ctrl+Shift+O")), QString());
    readOnly->OnUpdate = [](Command *a) { a->setEnabled(activeControl() != nullptr); };
    // Flips the state of the active control only; other open documents keep theirs.
    readOnly->OnExecute = [] {
        if (TSynEdit *control = activeControl()) {
            PlayEventSound(skNotify);
            control->SetReadOnly(!control->ReadOnly());
        }
    };
}

void TFormMain::ApplyKeyMapShortcuts()
{
    // A copy of the list, so appending the data module's commands leaves actlStandard itself
    // unchanged.
    QList<Command *> commands = actlStandard->actions();
    if (TextDataModule)
        commands += TextDataModule->actlMain->actions();
    // Until the settings and their editor properties exist, the default key strokes are used. If
    // the expression yields a temporary, the const reference keeps it alive to the end of the
    // function.
    const KeyStrokes &keys = AppIniData && AppIniData->EditorProps
                                 ? AppIniData->EditorProps->properties().keystrokes
                                 : KeyStrokes::Defaults();
    KeyMapCommands::apply(keys, commands);
}
