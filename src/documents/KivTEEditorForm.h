// The window that shows one document: it hosts the editing control, publishes the document as
// active while it has the focus, asks the save question, writes the file and keeps its caption
// and highlighter in step with the file name.
#pragma once

#include "CarefulSave.h"
#include "PageControl.h"
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "TSynEdit.h"

class DocumentRecovery;
class TEditor;
class QMdiSubWindow;

class TFormEditor : public QWidget
{
    Q_OBJECT
public:
    enum class HostType { hkTabSheet, hkMDIChild };

    explicit TFormEditor(QWidget *parent = nullptr);
    ~TFormEditor() override;

    TSynEdit *SynEditor;
    QMenu *pmnuEditor;
    TEditor *Editor = nullptr;
    HostType HostKind = HostType::hkTabSheet;
    // The document's recovery copy.
    DocumentRecovery *Recovery;

    bool ConfirmSave();
    void ShowInHost();
    bool Save();
    bool SaveAs();
    bool WriteFile();
    // Writes the document to fileName (asking first when another program changed it); false
    // when it was not written (the reason was shown).
    bool WriteFile(const QString &fileName);
    // Before a file the user may not write is replaced: asks him, and on yes gives the consent
    // that the save needs. False when he declined.
    bool ConfirmOverwriteWriteProtected(const QString &fileName,
                                        std::optional<CarefulSave::OverwriteConsent> &consent);
    void UpdateCaption();
    void UpdateHighlighter();
    void ActivateCommands(bool active);
    void ApplyEditorSettings();
    void SetGutterGradient(bool value);

    // Asks the window to close: its close query may refuse.
    void RequestClose();
    // The document's flags follow the control's status changes (a set of StatusChange):
    // selection, read-only and modified state.
    void StatusChanged(int changes);

    // Shows the find dialog (or the replace dialog) and runs the first search on OK.
    void OpenSearchDialog(bool replace);
    // One search (or replace) pass with the shared options and texts.
    void RunSearch(bool replace, bool backwards);
    // The control's question at each match of a replace pass: the confirmation beside the match.
    TSynReplaceAction SynEditorReplaceText(const QString &search, const QString &replace, int line,
                                           int column);

    // The MDI child frame around this window, or nullptr in a tab.
    QMdiSubWindow *MdiFrame() const;

    // Looks at the document's file on disk ("WatchFileChanges"): a file that another program
    // changed since it was read or written is offered for reloading, once per change; a file
    // that is gone marks the document as deleted and modified. Runs when the control gains the
    // focus (the window comes back, another tab is chosen).
    void CheckFileOnDisk();
    // Reads the file again in the charset it was read in, keeping the caret's line; false (after
    // a message) when it cannot be read, and the document is left as it was.
    bool ReloadFromDisk();
    // The document was read from its file or written to it (saving or reloading).
    void NoteFileOnDisk();
    // The file was removed after it was read or written.
    bool DeletedOnDisk() const { return m_deletedOnDisk; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void textChanged();

    bool m_destroying = false;
    bool m_fileOnDisk = false;
    bool m_deletedOnDisk = false;
    bool m_checkingFile = false;
    // The file's size and time when its change was last asked about.
    qint64 m_askedSize = -1;
    qint64 m_askedTime = 0;
    // The selection a dialog search ran in: next and previous go on inside it from the match.
    bool m_repeatInSelection = false;
    long m_selectionFrom = 0;
    long m_selectionTo = 0;
};

// The page of the tabbed main window that holds one editor window; it frees itself when its
// document has closed.
class TEditorTabSheet : public QWidget
{
    Q_OBJECT
public:
    explicit TEditorTabSheet(PageControl *pages);

    void setForm(TFormEditor *form);
    TFormEditor *form() const { return m_form; }
    // The page control the sheet belongs to.
    PageControl *pages() const { return m_pages; }
    void setCaption(const QString &caption);

protected:
    bool event(QEvent *event) override;

private:
    QPointer<PageControl> m_pages;
    QPointer<TFormEditor> m_form;
};
