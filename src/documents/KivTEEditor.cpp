// Documents and the editor list.
#include "KivTEEditor.h"

#include "AppError.h"
#include "DesktopRecentFiles.h"
#include "EventSounds.h"
#include "KivTEAppIniData.h"
#include "KivTEDataModule.h"
#include "KivTEEditorForm.h"
#include "KivTEPreviewForm.h"
#include "KivTESearchState.h"
#include "LongTaskProgress.h"
#include "MdiCascade.h"
#include "SyntaxExporter.h"
#include "TSynEdit.h"
#include "TSynEditPrint.h"

#include "PageControl.h"
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

// Keeps the open documents and connects them to the commands. TEditorFactory creates a form and a
// TEditor for each document, links the two both ways and holds the editor in a list of shared
// pointers. TEditor implements the item, edit, file and search interfaces by forwarding to its
// form, and answers neutrally or does nothing once the form is gone. PublishActiveEditor points
// the four Active* globals at one editor together, and the data module's commands work through
// those globals.
IEditorList *EditorList = nullptr;
QSharedPointer<IEditorItem> ActiveEditor;
QSharedPointer<IEditActions> ActiveEditActions;
QSharedPointer<IFileActions> ActiveFileActions;
QSharedPointer<ISearchActions> ActiveSearchActions;

namespace {
// The editor list lives as long as the program.
struct EditorListOwner
{
    // Members are constructed before this body runs, so `factory` is complete when its address is
    // published.
    EditorListOwner() { EditorList = &factory; }
    ~EditorListOwner()
    {
        // At program end this runs while `factory` still exists and before the globals above are
        // destroyed, as they precede this object in the file. Dropping their references here keeps
        // a document from outliving the list.
        ActiveEditor.clear();
        ActiveEditActions.clear();
        ActiveFileActions.clear();
        ActiveSearchActions.clear();
        EditorList = nullptr;
    }
    TEditorFactory factory;
} g_editorList;
} // namespace

void PublishActiveEditor(TEditor *editor, bool active)
{
    if (!editor)
        return;
    if (active) {
        // Null when no shared pointer owns the editor, for example during its destruction; nothing
        // is published then.
        const QSharedPointer<TEditor> self = editor->sharedFromThis();
        if (!self)
            return;
        // Each global holds a strong reference, so the active document stays alive even after
        // RemoveEditor has taken it off the list.
        ActiveEditor = self;
        ActiveEditActions = self;
        ActiveFileActions = self;
        ActiveSearchActions = self;
        return;
    }
    // Withdraws only what still belongs to this editor: if B was activated before A reports its
    // deactivation, B stays published. The casts are needed because each interface is a separate
    // base whose address within the object can differ.
    if (ActiveEditor.data() == static_cast<IEditorItem *>(editor))
        ActiveEditor.clear();
    if (ActiveEditActions.data() == static_cast<IEditActions *>(editor))
        ActiveEditActions.clear();
    if (ActiveFileActions.data() == static_cast<IFileActions *>(editor))
        ActiveFileActions.clear();
    if (ActiveSearchActions.data() == static_cast<ISearchActions *>(editor))
        ActiveSearchActions.clear();
}

TEditor::TEditor() = default;

TEditor::~TEditor()
{
    ReleaseUntitled();
}

void TEditor::ReleaseUntitled()
{
    // A value of -1 means no number is held. It is set back to -1 below so that a second call,
    // such as the one from the destructor, cannot free a number that another document has taken
    // meanwhile.
    if (UntitledNumber != -1 && TextDataModule)
        TextDataModule->ReleaseUntitledNumber(UntitledNumber);
    UntitledNumber = -1;
}

void TEditor::SetFileName(const QString &name)
{
    // Setting the same name again changes nothing, so an untitled document given an empty name
    // keeps its number.
    if (name == FileName)
        return;
    FileName = name;
    ReleaseUntitled();
}

void TEditor::Activate()
{
    if (Form)
        Form->ShowInHost();
}

bool TEditor::QuerySave()
{
    // Without a form the answer is false, which CanCloseAll takes as a refusal.
    return Form ? Form->ConfirmSave() : false;
}

bool TEditor::CanClose()
{
    return !Form.isNull();
}

void TEditor::Close()
{
    if (Form)
        Form->RequestClose();
}

QPoint TEditor::GetCaretPos()
{
    if (!Form)
        return QPoint(-1, -1);
    // Column goes into x and line into y; (-1, -1) above stands for no caret.
    const BufferCoord c = Form->SynEditor->caretXY();
    return QPoint(c.Char, c.Line);
}

QString TEditor::GetStateText()
{
    if (!Form)
        return QString();
    // Read-only takes precedence, since the insert or overwrite mode has no effect there.
    if (Form->SynEditor->ReadOnly())
        return QStringLiteral("ReadOnly");
    return Form->SynEditor->InsertMode() ? QStringLiteral("挿入") : QStringLiteral("上書");
}

QString TEditor::GetFileName()
{
    return FileName;
}

QString TEditor::GetTitle()
{
    if (!FileName.isEmpty())
        return QFileInfo(FileName).fileName();
    // The number is taken when a title is first needed and then kept, so later calls return the
    // same title. With 1 and 2 in use, the document becomes 無題3.
    if (UntitledNumber == -1 && TextDataModule)
        UntitledNumber = TextDataModule->AcquireUntitledNumber();
    return QStringLiteral("無題") + QString::number(UntitledNumber);
}

bool TEditor::GetModified()
{
    return Form ? Form->SynEditor->Modified() : false;
}

void TEditor::Open(const QString &fileName)
{
    FileName = fileName;
    // An empty name means a new document, which keeps its untitled number.
    if (!fileName.isEmpty())
        ReleaseUntitled();
    if (!Form)
        return;
    PlayEventSound(skNotify);
    TSynEdit *control = Form->SynEditor;
    try {
        // A name whose file does not exist is no error: the document keeps the name and starts
        // empty and unmodified.
        if (!fileName.isEmpty() && QFileInfo::exists(fileName)) {
            Form->UpdateCaption(); // the tab names the file while it loads
            LongTaskProgress progress(control, LongTaskProgress::loadingLabel(fileName),
                                      LongTaskProgress::loadCancelledMessage(fileName));
            control->LoadFromFile(fileName);
            // This and the next step come after the loading, so a file that failed to load is not
            // recorded.
            DesktopRecentFiles::add(fileName);
            Form->NoteFileOnDisk();
        } else {
            control->Lines()->Clear();
            control->SetModified(false);
        }
    } catch (...) {
        // Nothing of the window's initial text may be saved over a file that could not be read.
        control->Lines()->Clear();
        // Follows the clearing, which would itself mark the document as modified.
        control->SetModified(false);
        Form->UpdateCaption();
        Form->UpdateHighlighter();
        // Passed on so that the caller learns of the failure; the document stays open, empty,
        // under the name it was given.
        throw;
    }
    Form->UpdateCaption();
    Form->UpdateHighlighter();
}

void TEditor::SetCaretPos(int column, int line)
{
    if (!Form)
        return;
    TSynEdit *control = Form->SynEditor;
    BufferCoord c = control->caretXY();
    // Columns start at 1, so 0 or a negative value becomes 1. The line is passed on as given.
    c.Char = qMax(1, column);
    control->setCaretXY(c);
    // The position is read back so that the line step starts from where the control really put the
    // caret.
    c = control->caretXY();
    c.Line = line;
    control->setCaretXY(c);
}

TSynEdit *TEditor::GetEditControl()
{
    return Form ? Form->SynEditor : nullptr;
}

// The print component takes this document (text, looks, font, tab width, title) and the preview
// shows it, laid out for the data module's printer, in a window of the main window.
void TEditor::Preview()
{
    if (!Form || !KIV_SOFT_ASSERT(TextDataModule))
        return;
    TSynEditPrint *print = TextDataModule->SynEditPrint1;
    // The print component is shared by all documents, so it must take over this one before the
    // preview is built on it.
    print->takeDocument(Form->SynEditor, GetTitle());
    TFormPreview preview(Form->window(), print, TextDataModule->Printer());
    preview.exec();
}

void TEditor::Export(const QString &fileName)
{
    ExportFormat format;
    // `format` has no value until formatForFileName returns true, so it must not be read before
    // this test.
    if (!Form || !SyntaxExporter::formatForFileName(fileName, &format))
        return; // any other extension writes nothing
    SyntaxExporter::exportToFile(Form->SynEditor, format,
                                 QStringLiteral("Source file exported to file"), fileName);
}

void TEditor::SetGutterGradient(bool value)
{
    if (Form)
        Form->SetGutterGradient(value);
}

bool TEditor::CanPrint()
{
    return false;
}

// A document whose file nothing could read is empty and read-only: saving it would write nothing
// over the file, so it cannot be saved until the user turns read-only off.
static bool heldForUndecodedFile(TFormEditor *form)
{
    // Both conditions are needed: turning read-only off lifts the hold although the text still
    // counts as undecoded.
    return form->SynEditor->ReadOnly() && form->SynEditor->Lines()->Undecoded();
}

bool TEditor::CanSave()
{
    // An untitled document can be saved even when unmodified, because Save() then asks for a name.
    return Form && (IsModified || FileName.isEmpty()) && !heldForUndecodedFile(Form);
}

bool TEditor::CanSaveAs()
{
    return Form && !heldForUndecodedFile(Form);
}

void TEditor::Print() {}

void TEditor::Save()
{
    if (!Form)
        return;
    // Without a file name there is nowhere to write, so saving turns into Save As.
    if (!FileName.isEmpty())
        Form->WriteFile();
    else
        Form->SaveAs();
}

void TEditor::SaveAs()
{
    if (Form)
        Form->SaveAs();
}

bool TEditor::CanCopy()
{
    // HasSelection, like IsReadOnly and IsEmpty, is a stored flag and not a question to the
    // control, so the answer is only as current as the flag.
    return HasSelection;
}

bool TEditor::CanCut()
{
    return HasSelection && !IsReadOnly;
}

bool TEditor::CanDelete()
{
    return HasSelection && !IsReadOnly;
}

bool TEditor::CanPaste()
{
    // Scintilla answers 0 for a read-only document, so no separate test of IsReadOnly is needed.
    return Form && Form->SynEditor->SendScintilla(QsciScintillaBase::SCI_CANPASTE) != 0;
}

bool TEditor::CanRedo()
{
    return Form && Form->SynEditor->CanRedo();
}

bool TEditor::CanSelectAll()
{
    return !Form.isNull();
}

bool TEditor::CanUndo()
{
    return Form && Form->SynEditor->CanUndo();
}

void TEditor::Copy()
{
    if (Form)
        Form->SynEditor->copy();
}

void TEditor::Cut()
{
    if (Form)
        Form->SynEditor->cut();
}

void TEditor::Delete()
{
    if (Form)
        Form->SynEditor->removeSelectedText();
}

void TEditor::Paste()
{
    if (Form)
        Form->SynEditor->paste();
}

void TEditor::Redo()
{
    if (Form)
        Form->SynEditor->redo();
}

void TEditor::SelectAll()
{
    if (Form)
        Form->SynEditor->selectAll();
}

void TEditor::Undo()
{
    if (Form)
        Form->SynEditor->undo();
}

bool TEditor::FindAvailable()
{
    return Form && !IsEmpty;
}

bool TEditor::FindForwardAvailable()
{
    // Each direction has its own flag: a failed search forward disables only the forward command
    // and leaves the backward one available.
    return Form && !IsEmpty && !SearchState.SearchText.isEmpty() && !NotFoundForward;
}

bool TEditor::FindBackwardAvailable()
{
    return Form && !IsEmpty && !SearchState.SearchText.isEmpty() && !NotFoundBackward;
}

bool TEditor::ReplaceAvailable()
{
    return Form && !IsReadOnly && !IsEmpty;
}

void TEditor::OpenFindDialog()
{
    if (Form)
        Form->OpenSearchDialog(false);
}

void TEditor::FindForward()
{
    // The second argument is the direction, false for forward and true for backward.
    if (Form)
        Form->RunSearch(false, false);
}

void TEditor::FindBackward()
{
    if (Form)
        Form->RunSearch(false, true);
}

void TEditor::OpenReplaceDialog()
{
    // The same dialog call as for finding; true selects replacing.
    if (Form)
        Form->OpenSearchDialog(true);
}

bool TEditorFactory::CanCloseAll()
{
    // Asked from the last to the first; a later refusal stops the walk.
    const QList<QSharedPointer<TEditor>> editors = m_editors;
    // Walks a copy, so documents that leave the list while the user is being asked neither shift
    // the indexes nor disappear during the walk.
    for (qsizetype i = editors.size() - 1; i >= 0; --i)
        if (!editors[i]->QuerySave())
            return false;
    return true;
}

void TEditorFactory::CloseAll()
{
    // Closing may remove entries from m_editors; the copy keeps the indexes valid and the editors
    // alive until the loop ends.
    const QList<QSharedPointer<TEditor>> editors = m_editors;
    for (qsizetype i = editors.size() - 1; i >= 0; --i)
        editors[i]->Close();
}

IEditorItemPtr TEditorFactory::CreateMDIChild(QMdiArea *owner)
{
    if (!owner)
        return {};
    auto *form = new TFormEditor();
    auto editor = QSharedPointer<TEditor>::create();
    // The form gets a plain pointer back to its editor; the shared pointers alone keep the editor
    // alive.
    form->Editor = editor.data();
    editor->Form = form;
    form->HostKind = TFormEditor::HostType::hkMDIChild;
    QMdiSubWindow *sub = owner->addSubWindow(form);
    // Closing the subwindow destroys it together with the form inside it.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    placeNewSubWindow(owner);
    form->ApplyEditorSettings();
    // Listed before the window is shown and activated, so code triggered by that already finds the
    // document.
    m_editors.append(editor);
    sub->show();
    owner->setActiveSubWindow(sub);
    form->SynEditor->setFocus();
    return editor;
}

IEditorItemPtr TEditorFactory::CreateTabSheet(PageControl *pages)
{
    if (!pages)
        return {};
    auto *sheet = new TEditorTabSheet(pages);
    auto *form = new TFormEditor(sheet);
    auto editor = QSharedPointer<TEditor>::create();
    form->Editor = editor.data();
    editor->Form = form;
    form->HostKind = TFormEditor::HostType::hkTabSheet;
    sheet->setForm(form);
    form->ApplyEditorSettings();
    m_editors.append(editor);
    // Asking for the title also reserves the untitled number, as no file name is set yet.
    pages->addTab(sheet, editor->GetTitle());
    pages->setCurrentWidget(sheet);
    form->SynEditor->setFocus();
    // Switches this document's commands on explicitly after its tab has become the current one.
    form->ActivateCommands(true);
    return editor;
}

int TEditorFactory::GetCount()
{
    return int(m_editors.size());
}

IEditorItemPtr TEditorFactory::GetEditor(int index)
{
    if (index < 0 || index >= m_editors.size())
        return {};
    return m_editors[index];
}

void TEditorFactory::RemoveEditor(IEditorItem *editor)
{
    for (qsizetype i = 0; i < m_editors.size(); ++i)
        if (static_cast<IEditorItem *>(m_editors[i].data()) == editor) {
            // Destroys the editor unless another shared pointer, such as ActiveEditor, still holds
            // it, so `editor` must not be used afterwards. The loop ends here because the later
            // entries have moved down by one.
            m_editors.removeAt(i);
            return;
        }
}

void TEditorFactory::SetGutterGradientAll(bool value)
{
    const QList<QSharedPointer<TEditor>> editors = m_editors;
    for (const auto &e : editors)
        e->SetGutterGradient(value);
}
