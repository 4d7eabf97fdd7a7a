// The document data module: the one non-visual container of the program. It owns the open
// dialog with the recent files, the command images and the document commands, the shared
// highlighters with their registry, and the INI manager; commands act on the active document
// through its interfaces only.
#pragma once

#include "FileDialogs.h"

#include <QObject>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>

class QPrinter;
class QWidget;
class Command;
class CommandList;
class SyntaxHighlighter;
class TSynEdit;
class TKivIniManager;
class TKivMRUManager;
class TKivSelectFolderDlg;
class HighlighterRegistry;
class KeyMacroRecorder;
class TSynEditRegexSearch;
class TSynEditSearch;
class TSynEditPrint;

class TTextDataModule : public QObject
{
    Q_OBJECT
public:
    explicit TTextDataModule(QObject *parent = nullptr);
    ~TTextDataModule() override;

    // Components.
    TKivMRUManager *dlgFileOpen;
    CommandList *actlMain;
    TKivIniManager *KivIniManager1;
    // The folder picker of the dialogs that ask for a folder.
    TKivSelectFolderDlg *KivSelectFolderDlg1;
    KeyMacroRecorder *MacroRecorder;
    HighlighterRegistry &Highlighters() { return *m_highlighters; }
    // The two search engines every editor searches with.
    TSynEditSearch *SynEditSearch1;
    TSynEditRegexSearch *SynEditRegexSearch;
    QPrinter *Printer();
    // The print component every preview and print uses.
    TSynEditPrint *SynEditPrint1;

    // The command of that name, or nullptr.
    Command *Action(const QString &name) const;

    // Untitled numbers: the smallest free number from 1, and giving one back.
    int AcquireUntitledNumber();
    void ReleaseUntitledNumber(int number);

    // The save dialog for Save As, with the highlighter's filter (all files without one).
    // The save dialog; `choices` (when given) are offered in it and hold the user's answers.
    bool SelectSaveFileName(QString &fileName, SyntaxHighlighter *highlighter, QWidget *parent,
                            QList<FileDialogs::SaveChoice> *choices = nullptr);
    // The highlighter for a file name, among the enabled ones.
    SyntaxHighlighter *FindHighlighter(const QString &fileName) const;

    // Copies the print settings' header and footer items into the print component.
    void ApplyHeaderFooter();
    // Writes the print component's properties to "SynEditPrint"/"Props" (never items or text).
    void SavePrintDefaults();
    // Applies the stored print component properties; without any the defaults stay. Raises
    // AppError, leaving the defaults, when the stored value cannot be read.
    void LoadPrintDefaults();
    // Sets up the recent-files list from the settings and reloads it.
    void ActivateRecentFiles(bool active, int maxSize);
    // Records a file in the recent-files list.
    void AddRecentFile(const QString &fileName);

    // Opens several files as one batch with one notification sound at the end (the Open
    // dialog, dropped files); `addRecent` enters each in the recent-files list.
    void OpenFiles(const QStringList &files, bool addRecent);
    // Empties a control completely before its file is read again: text, bookmarks, undo
    // history and the modified flag.
    static void ClearForReload(TSynEdit *control);

    // How the main window opens a file (set by the main window): returns 0 when an open
    // editor was activated, 1 otherwise.
    std::function<int(const QString &, int)> OpenDocument;

private:
    void createCommands();
    void dlgFileOpenSelected(QObject *sender, const QString &fileName);
    void reload();
    // "行へ移動": asks for a line (and column) of the active document and puts the caret there.
    void gotoLineOfActiveDocument();
    void reloadWithChosenCharset();
    void macroStateChanged();
    void saveMacro();
    void loadMacro();
    // Asks before a modified document is read again; true when it may be.
    bool mayDropChanges();

    std::unique_ptr<HighlighterRegistry> m_highlighters;
    std::unique_ptr<TSynEditSearch> m_plainSearch;
    std::unique_ptr<TSynEditRegexSearch> m_regexSearch;
    QVector<quint32> m_untitled;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<TSynEditPrint> m_print;
};

extern TTextDataModule *TextDataModule;
