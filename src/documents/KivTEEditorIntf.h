// The interfaces through which commands and other windows reach a document and the list of open
// documents, and the globals that publish the active document.
#pragma once

#include <QPoint>
#include <QSharedPointer>
#include <QString>

// Splits what can be asked of a document into four abstract interfaces, one for the document
// itself and one each for its file, edit and search commands, plus a list that creates, finds and
// removes documents. Queries such as CanSave or FindAvailable let a caller test a command before
// it runs the action. Documents are handed out as shared pointers, so whoever holds one keeps the
// object alive, and the globals at the end let commands work on the active document without
// knowing its window.
class QMdiArea;
class PageControl;
class QWidget;
class TSynEdit;

class IEditorItem
{
public:
    virtual ~IEditorItem() = default;
    virtual void Activate() = 0;
    virtual bool QuerySave() = 0;
    virtual bool CanClose() = 0;
    virtual void Close() = 0;
    // (column, line), both from 1; (-1, -1) without a window.
    virtual QPoint GetCaretPos() = 0;
    virtual QString GetStateText() = 0;
    virtual QString GetFileName() = 0;
    virtual QString GetTitle() = 0;
    virtual bool GetModified() = 0;
    virtual void Open(const QString &fileName) = 0;
    virtual void SetCaretPos(int column, int line) = 0;
    virtual TSynEdit *GetEditControl() = 0;
    virtual void Preview() = 0;
    virtual void Export(const QString &fileName) = 0;
    virtual void SetGutterGradient(bool value) = 0;
};

// Each action here has its own query, so a command can be enabled or disabled without being run.
class IFileActions
{
public:
    virtual ~IFileActions() = default;
    virtual bool CanClose() = 0;
    virtual bool CanPrint() = 0;
    virtual bool CanSave() = 0;
    virtual bool CanSaveAs() = 0;
    virtual void Close() = 0;
    virtual void Print() = 0;
    virtual void Save() = 0;
    virtual void SaveAs() = 0;
};

class IEditActions
{
public:
    virtual ~IEditActions() = default;
    virtual bool CanCopy() = 0;
    virtual bool CanCut() = 0;
    virtual bool CanDelete() = 0;
    virtual bool CanPaste() = 0;
    virtual bool CanRedo() = 0;
    virtual bool CanSelectAll() = 0;
    virtual bool CanUndo() = 0;
    virtual void Copy() = 0;
    virtual void Cut() = 0;
    virtual void Delete() = 0;
    virtual void Paste() = 0;
    virtual void Redo() = 0;
    virtual void SelectAll() = 0;
    virtual void Undo() = 0;
};

// Opening a dialog and repeating a search are queried separately, and so are the two directions.
class ISearchActions
{
public:
    virtual ~ISearchActions() = default;
    virtual bool FindAvailable() = 0;
    virtual bool FindForwardAvailable() = 0;
    virtual bool FindBackwardAvailable() = 0;
    virtual bool ReplaceAvailable() = 0;
    virtual void OpenFindDialog() = 0;
    virtual void FindForward() = 0;
    virtual void FindBackward() = 0;
    virtual void OpenReplaceDialog() = 0;
};

using IEditorItemPtr = QSharedPointer<IEditorItem>;

class IEditorList
{
public:
    virtual ~IEditorList() = default;
    virtual bool CanCloseAll() = 0;
    virtual void CloseAll() = 0;
    virtual IEditorItemPtr CreateMDIChild(QMdiArea *owner) = 0;
    virtual IEditorItemPtr CreateTabSheet(PageControl *pages) = 0;
    virtual int GetCount() = 0;
    virtual IEditorItemPtr GetEditor(int index) = 0;
    // Takes a plain pointer, so an item can pass itself without holding a shared pointer to
    // itself.
    virtual void RemoveEditor(IEditorItem *editor) = 0;
    virtual void SetGutterGradientAll(bool value) = 0;
};

// The one editor list, and the active document's interfaces (all four refer to one document, or
// all are empty).
extern IEditorList *EditorList;
// Test for empty before calling through it. A local copy keeps the object alive if the call
// replaces this global.
extern QSharedPointer<IEditorItem> ActiveEditor;
// Nothing in the declarations ties the four variables together, so code that changes one has to
// change the others too.
extern QSharedPointer<IEditActions> ActiveEditActions;
extern QSharedPointer<IFileActions> ActiveFileActions;
extern QSharedPointer<ISearchActions> ActiveSearchActions;
