// A document: the reference-counted object behind the four document interfaces, and the
// factory that keeps the list of open documents.
#pragma once

#include "KivTEEditorIntf.h"

#include <QEnableSharedFromThis>
#include <QList>
#include <QPointer>

class TFormEditor;

class TEditor : public IEditorItem,
                public IFileActions,
                public IEditActions,
                public ISearchActions,
                public QEnableSharedFromThis<TEditor>
{
public:
    TEditor();
    ~TEditor() override;

    QString FileName;
    QPointer<TFormEditor> Form;
    bool HasSelection = false;
    bool IsEmpty = false;
    bool IsReadOnly = false;
    bool IsModified = false;
    int UntitledNumber = -1;
    bool NotFoundForward = false;
    bool NotFoundBackward = false;

    // Save As: a new name gives back a held untitled number.
    void SetFileName(const QString &name);
    // Gives back the untitled number, if one is held.
    void ReleaseUntitled();

    // IEditorItem
    void Activate() override;
    bool QuerySave() override;
    bool CanClose() override;
    void Close() override;
    QPoint GetCaretPos() override;
    QString GetStateText() override;
    QString GetFileName() override;
    QString GetTitle() override;
    bool GetModified() override;
    void Open(const QString &fileName) override;
    void SetCaretPos(int column, int line) override;
    TSynEdit *GetEditControl() override;
    void Preview() override;
    void Export(const QString &fileName) override;
    void SetGutterGradient(bool value) override;

    // IFileActions (CanClose and Close are shared with IEditorItem)
    bool CanPrint() override;
    bool CanSave() override;
    bool CanSaveAs() override;
    void Print() override;
    void Save() override;
    void SaveAs() override;

    // IEditActions
    bool CanCopy() override;
    bool CanCut() override;
    bool CanDelete() override;
    bool CanPaste() override;
    bool CanRedo() override;
    bool CanSelectAll() override;
    bool CanUndo() override;
    void Copy() override;
    void Cut() override;
    void Delete() override;
    void Paste() override;
    void Redo() override;
    void SelectAll() override;
    void Undo() override;

    // ISearchActions
    bool FindAvailable() override;
    bool FindForwardAvailable() override;
    bool FindBackwardAvailable() override;
    bool ReplaceAvailable() override;
    void OpenFindDialog() override;
    void FindForward() override;
    void FindBackward() override;
    void OpenReplaceDialog() override;
};

class TEditorFactory : public IEditorList
{
public:
    bool CanCloseAll() override;
    void CloseAll() override;
    IEditorItemPtr CreateMDIChild(QMdiArea *owner) override;
    IEditorItemPtr CreateTabSheet(PageControl *pages) override;
    int GetCount() override;
    IEditorItemPtr GetEditor(int index) override;
    void RemoveEditor(IEditorItem *editor) override;
    void SetGutterGradientAll(bool value) override;

private:
    QList<QSharedPointer<TEditor>> m_editors;
};

// Sets the four active-document globals to this document, or clears each of them that still
// refers to it.
void PublishActiveEditor(TEditor *editor, bool active);
