// The main window common to both shells: its menus, toolbar, status bar, result pane host and the
// routes by which files reach it (its command table is in KivTEMainFormCommandTable.cpp).
#include "KivTEMainForm.h"

#include "AppError.h"
#include "CodePages.h"
#include "CommandLine.h"
#include "CommandList.h"
#include "EventSounds.h"
#include "FileDialogs.h"
#include "HandOver.h"
#include "HighlighterRegistry.h"
#include "KivAccessible.h"
#include "KivCharSetList.h"
#include "KivGraphicsButtonEX.h"
#include "KivLinkedPopMenu.h"
#include "KivMRUManager.h"
#include "KivPanelEX.h"
#include "KivTEAboutForm.h"
#include "KivTEAppIniData.h"
#include "KivTEDataModule.h"
#include "KivTEEditorForm.h"
#include "KivTEGlobals.h"
#include "KivTEImages.h"
#include "KivTESCMenuForm.h"
#include "MetalLook.h"
#include "SearchResultPane.h"
#include "SyntaxHighlighter.h"
#include "TSynEdit.h"
#include "UserPrompts.h"
#include "WindowMessages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QScopeGuard>
#include <QSplitter>
#include <QTabBar>
#include <QTreeView>
#include <QVBoxLayout>

// Builds the window both shells share and brings files into editors. The constructor creates the
// commands first, because the menus, the toolbar and the result pane's pop-up look them up by
// name, and then connects the window to the shared data module and search results; the destructor
// takes these links back. Files from the command line, a second start or a search hit go through
// OpenDocument, which activates an editor already showing the file or has the shell create one.
// UpdateStatusBar copies the active editor's state to the panels and to the export and macro
// menus.
TFormMain *MainForm = nullptr;

namespace {

// Room around a status panel's caption: its frame and the inset the panel draws with.
constexpr int kStatusPanelPadding = 14;

// Names compare byte by byte with the 26 ASCII letters folded, every byte of the Shift-JIS
// form included.
bool sameFileName(const QString &a, const QString &b)
{
    const QByteArray x = CodePages::unicodeToSjis(a);
    const QByteArray y = CodePages::unicodeToSjis(b);
    // Equal lengths are settled first, so one index is valid for both arrays in the loop.
    if (x.size() != y.size())
        return false;
    for (qsizetype i = 0; i < x.size(); ++i) {
        char c = x[i], d = y[i];
        // Both sides are folded to upper case: 'a' is 97, and 97 - 32 = 65 is 'A', so "Memo.TXT"
        // and "memo.txt" count as the same name.
        if (c >= 'a' && c <= 'z')
            c = char(c - 32);
        if (d >= 'a' && d <= 'z')
            d = char(d - 32);
        if (c != d)
            return false;
    }
    return true;
}

} // namespace

TFormMain::TFormMain(QWidget *parent)
    : QMainWindow(parent)
    , actlStandard(new CommandList(this))
{
    setWindowTitle(QStringLiteral("FormMain"));
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
    f.setPixelSize(12);
    setFont(f);
    // The first window created takes the global pointer. One made while it is set leaves it alone,
    // and the destructor clears it only for its holder.
    if (!MainForm)
        MainForm = this;

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(central);

    KivToolPanel = new TKivPanelEX(central);
    KivToolPanel->setObjectName(QStringLiteral("KivToolPanel"));
    KivToolPanel->setFixedHeight(26);
    layout->addWidget(KivToolPanel);

    Splitter1 = new QSplitter(Qt::Vertical, central);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    // Dragging the handle can shrink the documents or the result pane only to their minimum size,
    // not make them vanish.
    Splitter1->setChildrenCollapsible(false);
    auto *documentHost = new QWidget(Splitter1);
    m_documentLayout = new QVBoxLayout(documentHost);
    m_documentLayout->setContentsMargins(0, 0, 0, 0);
    Splitter1->addWidget(documentHost);
    layout->addWidget(Splitter1, 1);

    PanelStatusBar = new TKivPanelEX(central);
    PanelStatusBar->setObjectName(QStringLiteral("PanelStatusBar"));
    PanelStatusBar->setFixedHeight(22);
    layout->addWidget(PanelStatusBar);

    KivLinkedPopMenu1 = new TKivLinkedPopMenu(this);
    KivLinkedPopMenu1->setObjectName(QStringLiteral("KivLinkedPopMenu1"));

    createCommands();
    createMenus();
    createToolbar();
    createStatusBar();
    createResultPane();
    ApplyKeyMapShortcuts();

    // Creation: the look, the caption, the result pane, the recent files, dropped files.
    ApplyMetalLook(this, AppIniData ? AppIniData->generalBool(QStringLiteral("MetalSF")) : true);
    setWindowTitle(mainCaption());
    if (SearchResults)
        SearchResults->Attach(TabControl1, ListView1, this);
    if (TextDataModule) {
        // mnuRecent is made by createMenus, so this has to stay below that call.
        TextDataModule->dlgFileOpen->SetParentMenuItem(mnuRecent);
        TextDataModule->OpenDocument
            = [this](const QString &name, int line) { return OpenDocument(name, line); };
    }
    setAcceptDrops(true);
}

TFormMain::~TFormMain()
{
    // The callback holds a pointer to this window and must not outlive it. The test needs MainForm
    // unchanged, so this step comes before the pointer is cleared below.
    if (TextDataModule && MainForm == this)
        TextDataModule->OpenDocument = nullptr;
    // The tab bar and the list are child widgets, which Qt deletes after this body has run.
    // Detaching here keeps the longer-lived search results from holding pointers to them.
    if (SearchResults)
        SearchResults->Attach(nullptr, nullptr, nullptr);
    if (MainForm == this)
        MainForm = nullptr;
}

void TFormMain::setDocumentArea(QWidget *area)
{
    m_documentLayout->addWidget(area);
}

void TFormMain::createMenus()
{
    QMenuBar *bar = menuBar();
    auto put = [this](QMenu *menu, const char *name) {
        // A name without a command is skipped and leaves no entry in the menu.
        if (Command *a = command(QString::fromLatin1(name)))
            menu->addAction(a);
    };

    QMenu *file = MainMenu[0] = bar->addMenu(QStringLiteral("ファイル(&F)"));
    put(file, "actFileNew");
    file->addSeparator();
    put(file, "actFileOpen");
    put(file, "ActFileReload");
    put(file, "ActFileDecodeReload");
    mnuRecent = file->addMenu(QStringLiteral("履歴から開く(&M)"));
    file->addSeparator();
    put(file, "actFileSave");
    put(file, "actFileSaveAs");
    mnuExport = file->addMenu(QStringLiteral("形式を指定して保存(&E)"));
    put(mnuExport, "ActExsportHTML");
    put(mnuExport, "ActExsportRTF");
    put(mnuExport, "ActExsportTex");
    file->addSeparator();
    put(file, "ActFilePreview");
    put(file, "ActPrinterSetup");
    file->addSeparator();
    put(file, "actFileClose");
    put(file, "actFileCloseAll");
    file->addSeparator();
    put(file, "actFileExit");

    QMenu *edit = MainMenu[1] = bar->addMenu(QStringLiteral("編集(&E)"));
    for (const char *name :
         {"actEditUndo", "actEditRedo", "-", "actEditCopy", "actEditCut", "actEditPaste",
          "actEditDelete", "-", "actSearchFind", "actSearchFindNext", "actSearchFindPrev",
          "actSearchReplace", "actSearchGotoLine", "-", "actEditSelectAll"}) {
        if (qstrcmp(name, "-") == 0)
            edit->addSeparator();
        else
            put(edit, name);
    }

    QMenu *view = MainMenu[2] = bar->addMenu(QStringLiteral("表示(&V)"));
    QMenu *modes = view->addMenu(QStringLiteral("選択モード"));
    put(modes, "ActSelModeNormal");
    put(modes, "ActSelModeLine");
    put(modes, "ActSelModeRect");
    put(view, "ActWrapChange");
    put(view, "ActReadOnly");
    view->addSeparator();
    put(view, "ActDispToolbar");
    put(view, "ActDispStatusbar");
    view->addSeparator();
    put(view, "ActEditHighliter");

    // The settings menu shows the option commands under captions of its own.
    QMenu *settings = MainMenu[3] = bar->addMenu(QStringLiteral("設定(&S)"));
    const std::pair<const char *, QString> options[]
        = {{"ActOptGeneral", QStringLiteral("アプリケーション設定")},
           {"ActiOptEditor", QStringLiteral("エディタ設定")},
           {"ActOptHighlighter", QStringLiteral("構文強調設定")}};
    for (const auto &[name, caption] : options) {
        // A QAction has one text for all the places that show it, so an entry with a different
        // caption must be an action of its own. It copies the command's enabled state now and at
        // each change, and passes its click on to the command. The three names must be registered
        // by createCommands, as the pointer is used directly.
        Command *a = command(QString::fromLatin1(name));
        QAction *item = settings->addAction(caption);
        item->setEnabled(a->isEnabled());
        connect(a, &QAction::changed, item, [a, item] { item->setEnabled(a->isEnabled()); });
        connect(item, &QAction::triggered, a, &QAction::trigger);
    }

    QMenu *tool = MainMenu[4] = bar->addMenu(QStringLiteral("ツール(&T)"));
    put(tool, "ActFileSearch");
    tool->addSeparator();
    mnuMacro = tool->addMenu(QStringLiteral("マクロ"));
    put(mnuMacro, "ActMacroExec");
    put(mnuMacro, "ActMacroPlay");
    mnuMacro->addSeparator();
    put(mnuMacro, "ActMacroSave");
    put(mnuMacro, "ActMacroLoad");
    tool->addSeparator();
    QMenu *launcher = tool->addMenu(QStringLiteral("ショートカットランチャー"));
    put(launcher, "ActMyShortCutSetting");
    put(launcher, "ActMyShortCutKousin");

    mnuWindow = MainMenu[5] = bar->addMenu(QStringLiteral("ウインドゥ(&W)"));
    // Hidden by default; a shell with child windows makes it visible again in its own constructor.
    mnuWindow->menuAction()->setVisible(false);

    QMenu *version = MainMenu[6] = bar->addMenu(QStringLiteral("バージョン(&V)"));
    connect(version->addAction(QStringLiteral("Version情報")), &QAction::triggered, this,
            &TFormMain::ShowAbout);
}

void TFormMain::ShowAbout()
{
    PlayEventSound(skClick);
    TFormAbout about(this);
    about.exec();
}

// Reads both values from the application options, so a caller that changes them must store them
// there first. The size is held within 0 to 2: a stored 7 becomes 2 and a stored -1 becomes 0. The
// scope guard gives the cursor back on the early return as well.
void TFormMain::LoadLauncher()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    if (!KIV_SOFT_ASSERT(AppIniData))
        return;
    // The size first: a new size rebuilds the menu, and the old root is the cheaper one to
    // build again (empty at the first pop-up).
    KivLinkedPopMenu1->SetImageSize(
        TKivImgSize(qBound(0, AppIniData->generalInt(QStringLiteral("ShortCutSize")), 2)));
    KivLinkedPopMenu1->SetRootFolder(AppIniData->generalString(QStringLiteral("ShortCutMenuRoot")));
}

void TFormMain::ShowLauncherSettings()
{
    PlayEventSound(skClick);
    if (!KIV_SOFT_ASSERT(AppIniData))
        return;
    TFormShortcutMenuSetting dialog(this);
    dialog.SetRoot(AppIniData->generalString(QStringLiteral("ShortCutMenuRoot")));
    dialog.SetSize(AppIniData->generalInt(QStringLiteral("ShortCutSize")));
    dialog.exec();
    // Leaving the dialog without accepting changes neither the options nor the menu.
    if (!dialog.Accepted)
        return;
    AppIniData->General->Find(QStringLiteral("ShortCutMenuRoot"))->SetValue(dialog.RootFolder);
    AppIniData->General->Find(QStringLiteral("ShortCutSize"))->SetValue(int(dialog.IconSize));
    AppIniData->General->SaveToFile();
    LoadLauncher();
}

void TFormMain::LauncherPopup()
{
    // An empty root in the menu means that it has not been built yet. It is built only when the
    // options name a root, so without one a right click costs no loading and shows nothing.
    if (KivLinkedPopMenu1->RootFolder().isEmpty() && AppIniData
        && !AppIniData->generalString(QStringLiteral("ShortCutMenuRoot")).isEmpty())
        LoadLauncher();
}

void TFormMain::contextMenuEvent(QContextMenuEvent *event)
{
    // Accepted even when the launcher turns out to be empty, so the event does not travel on to a
    // parent widget.
    event->accept();
    LauncherPopup();
    if (!KivLinkedPopMenu1->isEmpty())
        KivLinkedPopMenu1->popup(event->globalPos());
}

void TFormMain::createToolbar()
{
    auto *row = new QHBoxLayout(KivToolPanel);
    row->setContentsMargins(0, 1, 0, 1);
    row->setSpacing(0);
    KivToolPanel->SetCaptionShow(false);
    KivAccessible::setRole(KivToolPanel, QAccessible::ToolBar);
    KivToolPanel->setAccessibleName(QStringLiteral("ツールバー"));
    KivToolPanel->SetFlat(true);
    KivToolPanel->Gradation()->SetGradFrow(TGradFlow::gdHorz);
    KivToolPanel->Gradation()->SetEndColor(GradientControl::metalPalette().color(QPalette::Button));
    const char *names[11]
        = {"actFileNew",        "actFileOpen",    "actFileSave",   "actFileSaveAs",
           "actEditUndo",       "actEditRedo",    "actSearchFind", "actSearchFindNext",
           "actSearchFindPrev", "ActFilePreview", "actFileClose"};
    for (int i = 0; i < 11; ++i) {
        auto *button = ToolButton[i] = new TKivGraphicsButtonEX(KivToolPanel);
        button->setObjectName(QStringLiteral("KivGraphicsButtonEX%1").arg(i + 1));
        button->setFixedSize(28, 24);
        button->SetCaptionShow(false);
        button->Gradation()->SetEndColor(GradientControl::metalPalette().color(QPalette::Button));
        // With a 16-pixel picture in a button 28 wide, a left edge of 6 leaves 28 - 6 - 16 = 6 on
        // the right, which centres it.
        button->Image()->SetLeft(6);
        button->Image()->SetTransParent(true);
        row->addWidget(button);
        Command *a = command(QString::fromLatin1(names[i]));
        // A button without a command stays in the row, blank, so that all eleven entries of
        // ToolButton are set.
        if (!a)
            continue;
        button->Image()->SetPicture(KivTEImages::image(a->ImageIndex).pixmap(16, 16));
        button->setToolTip(a->toolTip());
        button->setEnabled(a->isEnabled());
        // The button is not tied to the action by Qt, so its enabled state is copied by hand
        // whenever the command changes. The button as context object ends the connection when it
        // is destroyed.
        connect(a, &QAction::changed, button, [a, button] { button->setEnabled(a->isEnabled()); });
        connect(button, &GradientControl::OnClick, a, &QAction::trigger);
    }
    row->addStretch(1);
}

void TFormMain::createStatusBar()
{
    auto *row = new QHBoxLayout(PanelStatusBar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    PanelStatusBar->SetCaptionShow(false);
    KivAccessible::setRole(PanelStatusBar, QAccessible::StatusBar);
    PanelStatusBar->setAccessibleName(QStringLiteral("ステータスバー"));
    PanelStatusBar->SetFlat(true);
    PanelStatusBar->Gradation()->SetGradFrow(TGradFlow::gdHorz);
    PanelStatusBar->Gradation()->SetEndColor(
        GradientControl::metalPalette().color(QPalette::Button));
    const int widths[7] = {88, 56, 58, 64, 56, 108, 56};
    const QList<QStringList> texts = statusPanelTexts();
    const QString hints[7] = {QStringLiteral("位置ステータス"),
                              QStringLiteral("更新ステータス"),
                              QStringLiteral("入力モード"),
                              QStringLiteral("デコーダー"),
                              QStringLiteral("ワードラップステータス"),
                              QStringLiteral("構文強調種別"),
                              QStringLiteral("マクロレコーダステータス")};
    for (int i = 0; i < 7; ++i) {
        auto *panel = StatusBarPanel[i] = new TKivPanelEX(PanelStatusBar);
        panel->setObjectName(QStringLiteral("StatusBarPanel%1").arg(i));
        panel->setToolTip(hints[i]);
        panel->SetFlat(true);
        panel->SetCaptionMetal(false);
        panel->Gradation()->SetEndColor(GradientControl::metalPalette().color(QPalette::Button));
        panel->SetCaption(QString());
        // A caption wider than its panel is not drawn at all: each panel takes the width of the
        // widest text it can show, in the font it draws with.
        int width = widths[i];
        // The fixed numbers are minimum widths. In the 56-pixel panel a text 60 pixels wide gives
        // 60 + 14 = 74, while one of 30 gives 44 and the panel stays at 56.
        const QFontMetrics metrics(panel->font());
        for (const QString &text : texts[i])
            width = std::max(width, metrics.horizontalAdvance(text) + kStatusPanelPadding);
        panel->setFixedWidth(width);
        row->addWidget(panel);
    }
    row->addStretch(1);
}

// The order of the lists is that of the panels, and createStatusBar reads them by the same index.
// A new text that UpdateStatusBar can show must be added here too, or its panel may be too narrow
// to draw it. The first entry stands for the widest position, six digits, a colon and three
// digits. Without the data module there are no language names, and that panel keeps its fixed
// width.
QList<QStringList> TFormMain::statusPanelTexts()
{
    QStringList decoders;
    const TCharSetList charSets;
    for (int i = 0; i < charSets.Count(); ++i)
        decoders.append(charSets.Items(i)->ShortName);
    QStringList languages;
    if (TextDataModule)
        for (const auto &entry : TextDataModule->Highlighters().HighlighterList())
            languages.append(entry.second->languageName());
    return {{QStringLiteral("888888:888")},
            {QStringLiteral("変更")},
            {QStringLiteral("ReadOnly"), QStringLiteral("上書"), QStringLiteral("挿入")},
            decoders,
            {QStringLiteral("Wrap"), QStringLiteral("Normal")},
            languages,
            {QStringLiteral("記録中")}};
}

void TFormMain::createResultPane()
{
    m_resultPane = new SearchResultPane(Splitter1);
    TabControl1 = m_resultPane->tabBar();
    ListView1 = m_resultPane->listView();
    KivListViewSorter1 = m_resultPane->sorter();
    Splitter1->addWidget(m_resultPane);
    // Extra height goes to the documents when the window grows; the result pane keeps the height
    // it has.
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    m_resultPane->setMinimumHeight(20);
    m_resultPane->resize(m_resultPane->width(), 150);
    m_resultPane->hide();
    ListView1->setColumnWidth(0, 300);
    connect(m_resultPane, &SearchResultPane::hitActivated, this, [this] { OpenHit(); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(command(QStringLiteral("ActTabFileOpen")));
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(command(QStringLiteral("ActTabCloase")));
    PopupMenu1->addAction(command(QStringLiteral("ActAllTabCloase")));
    connect(m_resultPane, &SearchResultPane::menuRequested, this,
            [this](QWidget *from, const QPoint &at) {
                // The states of the commands are refreshed just before the menu shows, so its
                // entries fit the current selection and tabs.
                actlStandard->updateAll();
                PopupMenu1->popup(from->mapToGlobal(at));
            });
}

void TFormMain::OpenHit()
{
    m_resultPane->openSelectedHit(
        [this](const QString &fileName, int line) { return OpenDocument(fileName, line); });
}

bool TFormMain::ResultPaneVisible() const
{
    return m_resultPane->isVisible();
}

void TFormMain::ShowResultPane(bool show)
{
    m_resultPane->showPane(show);
}

void TFormMain::UpdateStatusBar()
{
    // Emptied first, so that it stays empty when there is no document, no edit control or no
    // highlighter. The export menu below depends on this.
    LastHighlighterName.clear();
    const bool haveDocument = !ActiveEditor.isNull();
    if (haveDocument) {
        const QPoint caret = ActiveEditor->GetCaretPos();
        StatusBarPanel[0]->SetCaption(caret.x() >= 1 && caret.y() >= 1
                                          ? QString::asprintf("%6d:%3d", caret.y(), caret.x())
                                          : QString());
        StatusBarPanel[1]->SetCaption(ActiveEditor->GetModified() ? QStringLiteral("変更")
                                                                  : QString());
        StatusBarPanel[2]->SetCaption(ActiveEditor->GetStateText());
        TSynEdit *control = ActiveEditor->GetEditControl();
        StatusBarPanel[3]->SetCaption(control ? control->DecoderName() : QString());
        StatusBarPanel[4]->SetCaption(control && control->WordWrap() ? QStringLiteral("Wrap")
                                                                     : QStringLiteral("Normal"));
        SyntaxHighlighter *highlighter
            = control ? SyntaxHighlighter::highlighterOf(control) : nullptr;
        StatusBarPanel[5]->SetCaption(highlighter ? highlighter->languageName() : QString());
        LastHighlighterName = StatusBarPanel[5]->Caption();
        if (!LastHighlighterName.isEmpty() && HighlighterEditWindow) {
            // sendEvent delivers at once and does not take ownership, so an event on the stack is
            // enough.
            QEvent reload(WindowMessages::eventType(WindowMessages::WM_HLEDIT_RELOAD));
            QCoreApplication::sendEvent(HighlighterEditWindow, &reload);
        }
    } else {
        // The clear event goes out only while this window is the active one; with the focus
        // elsewhere, the highlighter window keeps what it shows.
        if (HighlighterEditWindow && isActiveWindow()) {
            QEvent clear(WindowMessages::eventType(WindowMessages::WM_HLEDIT_CLEAR));
            QCoreApplication::sendEvent(HighlighterEditWindow, &clear);
        }
        // Stops at 5 because panel 6 shows the macro text, which is set below with or without a
        // document.
        for (int i = 0; i <= 5; ++i)
            StatusBarPanel[i]->SetCaption(QString());
    }
    mnuExport->menuAction()->setEnabled(haveDocument && !LastHighlighterName.isEmpty());
    StatusBarPanel[6]->SetCaption(MacroStatusText);
    mnuMacro->menuAction()->setEnabled(haveDocument);
}

void TFormMain::exportActiveDocument(int tag)
{
    // The tag indexes the two arrays below, so anything outside 0 to 2 is turned away here.
    if (!ActiveEditor || tag < 0 || tag > 2)
        return;
    PlayEventSound(skClick);
    static const char *const extensions[] = {".html", ".rtf", ".tex"};
    static const char *const filters[]
        = {"HTML Documents (*.htm;*.html)|*.htm;*.html", "Rich Text Format Documents (*.rtf)|*.rtf",
           "TeX Files (*.tex)|*.tex"};
    const QString extension = QString::fromLatin1(extensions[tag]);
    // The document's name with the format's extension; an untitled one proposes the bare
    // extension.
    const QString current = ActiveEditor->GetFileName();
    // completeBaseName drops only the last extension: "notes.v2.txt" exported as HTML proposes
    // "notes.v2.html" in the document's own folder.
    const QFileInfo info(current);
    const QString proposal
        = current.isEmpty() ? extension : info.dir().filePath(info.completeBaseName() + extension);
    int index = 1;
    QString name = FileDialogs::instance().saveFileName(
        this, QString(), proposal, QString::fromLatin1(filters[tag]), &index, QString());
    if (name.isEmpty())
        return;
    // A name typed without an extension gets the format's own, so "report" becomes "report.html";
    // an extension the user typed is kept.
    if (QFileInfo(name).suffix().isEmpty())
        name += extension;
    ActiveEditor->Export(name);
    PlayEventSound(skNotify);
}

int TFormMain::OpenDocument(const QString &fileName, int line)
{
    // Made absolute so that a relative name matches an editor that holds the full path. An empty
    // name stays empty and stands for a new untitled document, which skips the search for an open
    // one.
    const QString name = fileName.isEmpty() ? QString() : QFileInfo(fileName).absoluteFilePath();
    if (!name.isEmpty() && EditorList) {
        for (int i = EditorList->GetCount() - 1; i >= 0; --i) {
            IEditorItemPtr editor = EditorList->GetEditor(i);
            if (editor && sameFileName(editor->GetFileName(), name)) {
                editor->Activate();
                if (line > 0)
                    editor->SetCaretPos(0, line);
                return 0;
            }
        }
    }
    IEditorItemPtr editor = CreateEditor(name);
    if (!editor)
        return 1;
    try {
        editor->Open(name);
    } catch (const std::exception &error) {
        // A file that cannot be read gets no document; the files after it still open.
        editor->Close();
        // The message comes after the editor is closed, so no half-opened document stands behind
        // it. The exception ends here, and callers see only the -1.
        showException(error);
        return -1;
    }
    // Callers without a position pass -1, as the names-only hand-over does, and the caret then
    // stays where opening the file put it.
    if (line > 0)
        editor->SetCaretPos(0, line);
    return 1;
}

bool TFormMain::OpenCommandLineFiles(bool all)
{
    const QList<FileArgument> &files = commandLineFiles();
    if (files.isEmpty())
        return false;
    // Without `all` only the first file is opened. The list is not empty at this point, so index 0
    // exists.
    const qsizetype count = all ? files.size() : 1;
    // Results 0 and 1 both enter the file in the recent list; a file that could not be read gives
    // -1 and is left out.
    for (qsizetype i = 0; i < count; ++i)
        if (OpenDocument(files[i].name, files[i].line) >= 0 && TextDataModule)
            TextDataModule->AddRecentFile(files[i].name);
    return true;
}

QStringList TFormMain::splitHandOver(const QByteArray &data)
{
    QStringList names;
    QByteArray current;
    for (char c : data) {
        if (c == '\0')
            break;
        // Splitting before decoding works because the second byte of a Shift-JIS character is 0x40
        // or higher and so cannot be a comma, 0x2C. "a.txt,,b.txt" gives three names, the middle
        // one empty.
        if (c == ',') {
            names.append(CodePages::sjisToDisplay(current));
            current.clear();
        } else {
            current.append(c);
        }
    }
    // The last name has no comma after it and is added here. An empty payload therefore gives one
    // empty name, not an empty list.
    names.append(CodePages::sjisToDisplay(current));
    return names;
}

void TFormMain::handleCopyData(quint32 tag, const QByteArray &data)
{
    QList<FileArgument> files;
    if (tag == quint32(WindowMessages::HandOverTag)) {
        // From an older start: names only.
        for (const QString &name : splitHandOver(data))
            files.append({name, -1});
    } else if (tag == quint32(WindowMessages::HandOverFilesTag)) {
        std::optional<QList<FileArgument>> decoded = HandOver::decode(data);
        // A payload that does not decode is dropped whole, before the sounds are touched.
        if (!decoded)
            return;
        files = std::move(*decoded);
    } else {
        return;
    }
    SoundsSuppressed = true;
    struct Restore
    {
        // Runs on each way out of the function, an exception included. The flag has to be lowered
        // before the closing sound is asked for, so the batch ends with a single notification.
        ~Restore()
        {
            SoundsSuppressed = false;
            PlayEventSound(skNotify);
        }
    } restore;
    for (const FileArgument &file : files)
        if (!file.name.isEmpty())
            OpenDocument(file.name, file.line);
}

void TFormMain::bringToFront()
{
    // Only a minimised window goes through showNormal; a maximised one would lose its size by it.
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void TFormMain::closeOnSignal(bool askQuestions)
{
    // close() can open the save questions, whose dialogs run an event loop of their own, so a
    // second signal can arrive here while the first call is still inside it.
    if (m_closingOnSignal)
        return;
    if (!askQuestions) {
        // Leaves the event loop without a close event, so no document is asked about.
        QCoreApplication::exit(0);
        return;
    }
    m_closingOnSignal = true;
    close();
    // The user may have refused to close; the flag is lowered so that a later signal can ask
    // again.
    m_closingOnSignal = false;
}

void TFormMain::OpenDroppedFiles(const QStringList &files)
{
    if (KIV_SOFT_ASSERT(TextDataModule))
        TextDataModule->OpenFiles(files, true);
}

void TFormMain::closeEvent(QCloseEvent *event)
{
    // Without an editor list there is nothing to ask, and the window closes. Otherwise one refusal
    // is enough to keep it open.
    if (KIV_SOFT_ASSERT(EditorList) && !EditorList->CanCloseAll()) {
        event->ignore();
        return;
    }
    event->accept();
}

void TFormMain::dragEnterEvent(QDragEnterEvent *event)
{
    // Only the presence of addresses is tested here; whether they are local files is decided at
    // the drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TFormMain::dropEvent(QDropEvent *event)
{
    QStringList files;
    // Addresses that are not local files are passed over: two files dropped with one web link open
    // as two files. If none is left, the drop is not accepted.
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    OpenDroppedFiles(files);
}
