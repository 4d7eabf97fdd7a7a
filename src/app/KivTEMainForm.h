// The main window common to both shells: menus, toolbar, status bar, the main window's own
// commands, the drop target for files, the host of the file-search result pane, the hand-over
// receiver and the routines through which every file gets into the application.
#pragma once

#include "KivTEEditorIntf.h"
#include "KivTEFileSearch.h"

#include <QMainWindow>
#include <QStringList>

class QMenu;
class QSplitter;
class QTabBar;
class QTreeView;
class QVBoxLayout;
class Command;
class CommandList;
class TKivGraphicsButtonEX;
class TKivLinkedPopMenu;
class TKivListViewSorter;
class TKivPanelEX;
class SearchResultPane;

class TFormMain : public QMainWindow, public ResultPaneHost
{
    Q_OBJECT
public:
    // The caption by which a second start finds the running instance.
    static QString mainCaption() { return QStringLiteral("Mivo エディタ"); }

    explicit TFormMain(QWidget *parent = nullptr);
    ~TFormMain() override;

    // Opens the file in a new editor or activates the editor that shows it; the caret goes to
    // `line` when it is positive. 0 when an open editor was activated, 1 when one was opened,
    // -1 when the file could not be read (after a message naming it; no editor is left).
    virtual int OpenDocument(const QString &fileName, int line);
    // The shared handler of the three export commands (tag 0 HTML, 1 RTF, 2 TeX).
    void exportActiveDocument(int tag);
    // Opens the files of the command line; false when there are none.
    bool OpenCommandLineFiles(bool all);

    // The receiving side of the hand-over from a second start.
    void handleCopyData(quint32 tag, const QByteArray &data);
    // Restores the window when minimised and brings it to the front.
    void bringToFront();
    // Ends the editor on a termination signal: as closing the window does (each modified
    // document asks whether to save it) when `askQuestions` is set, else at once, since
    // nobody could answer. A request while the questions of an earlier one are open is ignored.
    void closeOnSignal(bool askQuestions);

    // Splits a hand-over payload at commas, up to the end or the first zero byte; empty names
    // are kept.
    static QStringList splitHandOver(const QByteArray &data);

    // The result pane.
    bool ResultPaneVisible() const override;
    void ShowResultPane(bool show) override;
    // Opens the selected hit at its line (a hit of an untitled document activates that document).
    void OpenHit();

    // Opens dropped files as one batch.
    void OpenDroppedFiles(const QStringList &files);

    // Gives the window's commands the keys the stored key map assigns them (Ctrl+W, Ctrl+Q,
    // Ctrl+P, Ctrl+G by default), beside their own.
    void ApplyKeyMapShortcuts();

    // Runs the status pass now (it also runs on every idle pass).
    void UpdateStatusBar();

    // "Version情報": the about box, modal.
    void ShowAbout();

    // The launcher: applies "ShortCutMenuRoot" and "ShortCutSize" to the menu.
    void LoadLauncher();
    // "設定": the launcher's settings dialog; accepted settings are written and applied.
    void ShowLauncherSettings();
    // Before the launcher pops up: builds it the first time, when a root is set.
    void LauncherPopup();

    CommandList *actlStandard;
    TKivPanelEX *KivToolPanel;
    TKivPanelEX *PanelStatusBar;
    TKivPanelEX *StatusBarPanel[7];
    TKivGraphicsButtonEX *ToolButton[11];
    QTabBar *TabControl1;
    QTreeView *ListView1;
    QSplitter *Splitter1;
    TKivListViewSorter *KivListViewSorter1;
    TKivLinkedPopMenu *KivLinkedPopMenu1;
    QMenu *PopupMenu1;
    QMenu *MainMenu[7];
    QMenu *mnuRecent;
    QMenu *mnuExport;
    QMenu *mnuMacro;
    QMenu *mnuWindow;
    QString LastHighlighterName;

protected:
    // What the application options change in a running shell: tab rows (the tabbed shell only)
    // and the placement memory.
    virtual void setMultiLineTabs(bool) {}
    virtual void setPlacementMemory(bool) {}
    // Each shell creates its kind of editor; none when creation failed.
    virtual IEditorItemPtr CreateEditor(const QString &fileName) = 0;
    // Each shell puts its document area here.
    void setDocumentArea(QWidget *area);

    void closeEvent(QCloseEvent *event) override;
    // A right click outside the documents pops up the launcher.
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void createCommands();
    void createMenus();
    void createToolbar();
    void createStatusBar();
    // Every text each status panel can show, panel by panel.
    static QList<QStringList> statusPanelTexts();
    void createResultPane();
    Command *command(const QString &name) const;

    QVBoxLayout *m_documentLayout = nullptr;
    SearchResultPane *m_resultPane = nullptr;
    bool m_closingOnSignal = false;
};

// The main window of this process, once created.
extern TFormMain *MainForm;
