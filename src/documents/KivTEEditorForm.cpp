// The editor window and its tab sheet.
#include "KivTEEditorForm.h"

#include "AppError.h"
#include "CommandList.h"
#include "DesktopRecentFiles.h"
#include "DocumentRecovery.h"
#include "EventSounds.h"
#include "FileCodec.h"
#include "FileDialogs.h"
#include "KivCharSetList.h"
#include "KivTEAppIniData.h"
#include "KivTEConfirmReplaceDialog.h"
#include "KivTEDataModule.h"
#include "KivTEEditor.h"
#include "KivTEGlobals.h"
#include "KivTEReplaceDialog.h"
#include "KivTESearchState.h"
#include "LongTaskProgress.h"
#include "SyntaxHighlighter.h"
#include "TSynEdit.h"
#include "TSynEditRegexSearch.h"
#include "TSynEditSearch.h"
#include "TSynEditStringJPList.h"
#include "UserPrompts.h"
#include "WindowMessages.h"

#include "PageControl.h"
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

// The placeholder text and its cleared modified flag are set before the textChanged and
// StatusChanged handlers are connected, so neither handler runs for them. The document itself is
// linked from outside; the methods below therefore test Editor before using it.
TFormEditor::TFormEditor(QWidget *parent)
    : QWidget(parent)
    , SynEditor(new TSynEdit(this))
    , pmnuEditor(new QMenu(this))
{
    setObjectName(QStringLiteral("FormEditor"));
    setWindowTitle(QStringLiteral("FormEditor"));
    QFont formFont(QStringLiteral("ＭＳ Ｐゴシック"));
    formFont.setPixelSize(12);
    setFont(formFont);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(SynEditor);
    SynEditor->setObjectName(QStringLiteral("SynEditor"));
    StoredFont editorFont;
    editorFont.Name = QStringLiteral("ＭＳ ゴシック");
    editorFont.Height = -13; // 13 pixels
    SynEditor->SetFont(editorFont);
    SynEditor->SetAutoDecode(false);
    SynEditor->setText(QStringLiteral("Loading >>>>>"));
    // ConfirmSave asks whenever the control counts as modified, so the placeholder must not count
    // as a change.
    SynEditor->SetModified(false);
    // Focus given to the form passes on to the control, where eventFilter sees it and makes the
    // document the active one.
    setFocusProxy(SynEditor);

    // The context menu shares the data module's actions, so their enabled state and handlers are
    // the same as elsewhere. A null entry stands for a separator, and a name without an action is
    // left out.
    if (TextDataModule) {
        const char *items[]
            = {"actEditUndo",  "actEditRedo",   nullptr, "actEditCut",      "actEditCopy",
               "actEditPaste", "actEditDelete", nullptr, "actEditSelectAll"};
        for (const char *name : items) {
            if (!name)
                pmnuEditor->addSeparator();
            else if (QAction *a = TextDataModule->Action(QString::fromLatin1(name)))
                pmnuEditor->addAction(a);
        }
    }
    SynEditor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SynEditor, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // The actions are brought up to date just before the menu appears, as their state depends
        // on the selection and the document of that moment.
        CommandList::UpdateAllLists();
        pmnuEditor->popup(SynEditor->mapToGlobal(at));
    });

    connect(SynEditor, &QsciScintilla::textChanged, this, &TFormEditor::textChanged);
    // The control calls this for matches of a search run with the Prompt option, which RunSearch
    // sets for a replace; the returned action decides what happens to the match.
    SynEditor->setOnReplaceText(
        [this](const QString &search, const QString &replace, int line, int column) {
            return SynEditorReplaceText(search, replace, line, column);
        });
    connect(SynEditor, &TSynEdit::statusChanged, this, &TFormEditor::StatusChanged);
    // Files dropped on the control itself (when it takes them) open like files dropped on the
    // main window.
    connect(SynEditor, &TSynEdit::dropFiles, this, [](const QStringList &files) {
        if (TextDataModule)
            TextDataModule->OpenFiles(files, true);
    });
    // Keys of the window's commands that only the control saw (a pair of keys, a key without
    // Ctrl or Alt) run those commands here.
    connect(SynEditor, &TSynEdit::windowCommand, this, [this](int command) {
        const QString name = KeyMapCommands::commandName(command);
        Command *a = TextDataModule ? TextDataModule->Action(name) : nullptr;
        // Commands the data module does not have are looked up by object name in the window that
        // holds this form. If neither knows the name, the key does nothing.
        if (!a)
            a = window()->findChild<Command *>(name);
        if (!a)
            return;
        // The enabled state may date from an earlier selection or document, so it is refreshed
        // before it decides whether the command may run.
        a->update();
        if (a->isEnabled())
            a->trigger();
    });
    SynEditor->installEventFilter(this);
    Recovery = new DocumentRecovery(this);
}

// The order matters: the document is unpublished while Editor still points to it, then the link is
// cut on both sides, and the list lets go of the document last.
TFormEditor::~TFormEditor()
{
    // While this is set, closeEvent asks nothing and CheckFileOnDisk returns at once.
    m_destroying = true;
    Recovery->windowGoing();
    ActivateCommands(false);
    if (Editor) {
        // The local copy keeps the document reachable after the member is cleared. The untitled
        // number and the back pointer are dealt with before RemoveEditor, because the pointer may
        // dangle after that call.
        TEditor *editor = Editor;
        Editor = nullptr;
        editor->ReleaseUntitled();
        editor->Form = nullptr;
        if (EditorList)
            EditorList->RemoveEditor(editor); // may free the document
    }
}

// Null for a tab sheet, and also for an MDI child whose parent is not a subwindow; callers use the
// null to pick the other kind of host.
QMdiSubWindow *TFormEditor::MdiFrame() const
{
    return HostKind == HostType::hkMDIChild ? qobject_cast<QMdiSubWindow *>(parentWidget())
                                            : nullptr;
}

bool TFormEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == SynEditor) {
        if (event->type() == QEvent::FocusIn) {
            // Publishing happens at once, so that commands act on this document from the moment it
            // has the focus. The timer is bound to this form: if the form is destroyed before it
            // fires, the check is dropped.
            ActivateCommands(true);
            // After the focus has settled: the question takes the focus itself.
            QTimer::singleShot(0, this, &TFormEditor::CheckFileOnDisk);
        } else if (event->type() == QEvent::FocusOut) {
            // Menus and other windows taking the focus for a while do not end the document's
            // turn; the focus moving to another control of this program does.
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            // A click into another control arrives as a mouse focus reason and clears the active
            // document, while opening the context menu arrives as a popup reason and leaves it, so
            // the menu's commands still have a target.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason
                && reason != Qt::MenuBarFocusReason)
                ActivateCommands(false);
        }
    }
    // The filter just watches; the focus events still reach the control.
    return QWidget::eventFilter(watched, event);
}

void TFormEditor::showEvent(QShowEvent *event)
{
    // The caption is written to the host, which may have been set after construction, so showing
    // the form refreshes it.
    QWidget::showEvent(event);
    UpdateCaption();
}

// Returns true when the document may be closed. Unmodified text passes without a question; any
// answer other than Yes or No keeps the document open.
bool TFormEditor::ConfirmSave()
{
    if (!SynEditor->Modified())
        return true;
    // With several documents open, the one the question is about is brought to the front first.
    ShowInHost();
    UserPrompts::instance().beep(MsgIcon::Question);
    const QString title = Editor ? Editor->GetTitle() : QString();
    const QString text
        = QStringLiteral("\"%1\" は 変更されています\r\n\r\n保存しますか？").arg(title);
    PlayEventSound(skAlert);
    switch (UserPrompts::instance().message(window(), text, applicationTitle(), MsgIcon::Question,
                                            MsgButtons::YesNoCancel)) {
    // The result of the save is passed on, so a failed write or a cancelled Save As also stops the
    // closing.
    case MsgResult::Yes: return Save();
    case MsgResult::No: Recovery->discardOnClose(); return true;
    default: return false;
    }
}

// Makes this document the visible one in whichever host it has. Without an MDI frame or a tab
// sheet as parent, nothing happens.
void TFormEditor::ShowInHost()
{
    if (QMdiSubWindow *frame = MdiFrame()) {
        if (QMdiArea *area = frame->mdiArea())
            area->setActiveSubWindow(frame);
        frame->raise();
        return;
    }
    if (auto *sheet = qobject_cast<TEditorTabSheet *>(parentWidget()))
        if (PageControl *pages = sheet->pages())
            pages->setCurrentWidget(sheet);
}

// A document without a file name has nowhere to be written, so it goes through Save As. False
// means that nothing was saved, whether by refusal or by error.
bool TFormEditor::Save()
{
    if (Editor && !Editor->FileName.isEmpty())
        return WriteFile();
    return SaveAs();
}

bool TFormEditor::SaveAs()
{
    if (!Editor || !KIV_SOFT_ASSERT(TextDataModule))
        return false;
    QString name = Editor->FileName;
    TSynEditStringJPList *lines = SynEditor->Lines();
    // A document that keeps its encoding is converted here: the charset and the line break are
    // chosen with the name, preset to the document's own.
    QList<FileDialogs::SaveChoice> choices;
    // Charset ids in the same order as the entries of the list shown to the user, so that the
    // chosen index leads back to an id. If row 0 is skipped, row 1 becomes entry 0 and its id is
    // ids[0].
    std::vector<int32_t> ids;
    if (TSynEditStringJPList::keepFileEncoding()) {
        FileDialogs::SaveChoice charset{QStringLiteral("文字コード"), {}, 0};
        const TCharSetList rows;
        for (int i = 0; i < rows.Count(); ++i) {
            const TCharSetItem *row = rows.Items(i);
            // A row is skipped before anything is added to either list; adding to just one of them
            // would shift the ids against the captions.
            if (row->ShortName.isEmpty() || !FileCodec::create(row->Id))
                continue;
            // The size before push_back is the index this row is about to get. If no row matches
            // the document's charset, the preset stays at entry 0.
            if (row->Id == lines->CharsetId())
                charset.index = int(ids.size());
            charset.items << row->Caption;
            ids.push_back(row->Id);
        }
        // The positions are relied on below: choices[0] is the charset and choices[1] the line
        // break. The line break entries must keep the order of LineBreakKind, since the index is
        // cast to and from it: 0 is CR+LF, 1 is LF, 2 is CR.
        choices << charset
                << FileDialogs::SaveChoice{
                       QStringLiteral("改行コード"),
                       {QStringLiteral("CR+LF"), QStringLiteral("LF"), QStringLiteral("CR")},
                       int(lines->LineBreak())};
    }
    if (!TextDataModule->SelectSaveFileName(name, SyntaxHighlighter::highlighterOf(SynEditor),
                                            window(), &choices))
        return false;
    // An index outside its list, such as -1 for no selection, leaves the save format as it was.
    // The format has to be set before WriteFile, which does the checking and writing.
    if (!choices.isEmpty() && choices[0].index >= 0 && size_t(choices[0].index) < ids.size()
        && choices[1].index >= 0 && choices[1].index <= 2)
        lines->SetSaveFormat(ids[size_t(choices[0].index)], LineBreakKind(choices[1].index));
    // The document takes the new name only once it is written there: a refused or failed write
    // leaves it under its old name (and its old format).
    if (!WriteFile(name)) {
        lines->RevertSaveFormat();
        return false;
    }
    // The name comes before the two updates because both read it from the document: a change of
    // extension can call for another highlighter.
    Editor->SetFileName(name);
    UpdateCaption();
    UpdateHighlighter();
    return true;
}

// Writes under the document's present name, as a plain Save does.
bool TFormEditor::WriteFile()
{
    return Editor && WriteFile(Editor->FileName);
}

// Puts up to three questions before the file is touched: another program's change, a character the
// charset cannot hold, and write protection. Declining one returns false with the text and its
// modified flag unchanged. The name is a parameter so that SaveAs can write to a new file before
// the document adopts it.
bool TFormEditor::WriteFile(const QString &fileName)
{
    if (!Editor)
        return false;
    if (SynEditor->Lines()->FileChangedSince(fileName)) {
        PlayEventSound(skAlert);
        const MsgResult answer = UserPrompts::instance().message(
            window(),
            QStringLiteral(
                "%1 は開いた後に他のプログラムで変更されています\r\n\r\n上書きしますか？")
                .arg(fileName),
            applicationTitle(), MsgIcon::Warning, MsgButtons::YesCancel, 1);
        // Cancel and closing the message box both count as a refusal.
        if (answer != MsgResult::Yes)
            return false;
    }
    if (const auto unsavable = SynEditor->Lines()->FirstUnsavable()) {
        // Nothing is lost without a word: the first character the charset cannot hold is named.
        QString what;
        if (unsavable->isByte) {
            what = QStringLiteral("バイト 0x%1")
                       .arg(uint(unsavable->character), 2, 16, QLatin1Char('0'))
                       .toUpper();
        } else {
            const char32_t c[1] = {unsavable->character};
            // The code point is padded to four digits and never cut: U+E9 is shown as U+00E9,
            // while U+1F600 keeps its five.
            what = QStringLiteral("「%1」(U+%2)")
                       .arg(QString::fromUcs4(c, 1))
                       .arg(QString::number(uint(unsavable->character), 16)
                                .toUpper()
                                .rightJustified(4, QLatin1Char('0')));
        }
        PlayEventSound(skAlert);
        const MsgResult answer = UserPrompts::instance().message(
            window(),
            QStringLiteral("%1 行目の %2 は %3 で保存できません\r\n\r\n"
                           "保存できない文字を \"?\" にして保存しますか？")
                .arg(unsavable->line)
                .arg(what, SynEditor->Lines()->DecoderName()),
            applicationTitle(), MsgIcon::Warning, MsgButtons::YesCancel, 1);
        if (answer != MsgResult::Yes)
            return false;
    }
    // Declared outside the try block so that the consent, if given, is still held while SaveToFile
    // runs; it ends with this function.
    std::optional<CarefulSave::OverwriteConsent> consent;
    if (!ConfirmOverwriteWriteProtected(fileName, consent))
        return false;
    // The progress object is destroyed as the exception leaves the block, before the error is
    // shown. The modified flag is then still set, so closing will ask again.
    try {
        LongTaskProgress progress(SynEditor, LongTaskProgress::savingLabel(fileName),
                                  LongTaskProgress::saveCancelledMessage(fileName));
        SynEditor->SaveToFile(fileName);
    } catch (const std::exception &error) {
        showException(error);
        return false;
    }
    // Reached after a successful write alone; from here on the text counts as saved and the file
    // on disk as known.
    SynEditor->SetModified(false);
    NoteFileOnDisk();
    if (KIV_SOFT_ASSERT(TextDataModule))
        TextDataModule->AddRecentFile(fileName);
    DesktopRecentFiles::add(fileName);
    return true;
}

// True means that the write may go on. The consent is filled in just when the file is protected
// and the user agreed; for an ordinary file it stays empty.
bool TFormEditor::ConfirmOverwriteWriteProtected(
    const QString &fileName, std::optional<CarefulSave::OverwriteConsent> &consent)
{
    if (!CarefulSave::isWriteProtected(fileName))
        return true;
    PlayEventSound(skAlert);
    const MsgResult answer = UserPrompts::instance().message(
        window(), QStringLiteral("%1 は書き込み禁止です。上書きしますか？").arg(fileName),
        applicationTitle(), MsgIcon::Warning, MsgButtons::YesCancel, 1);
    if (answer != MsgResult::Yes)
        return false;
    consent.emplace(fileName);
    return true;
}

// Called after a successful write or reload. It turns on the watching in CheckFileOnDisk and
// forgets the change last asked about; -1 is no file's size, so the next change is asked about
// again.
void TFormEditor::NoteFileOnDisk()
{
    m_fileOnDisk = true;
    m_askedSize = -1;
    // The caption is rewritten if it carried the deleted mark; otherwise it has nothing to lose.
    if (m_deletedOnDisk) {
        m_deletedOnDisk = false;
        UpdateCaption();
    }
}

// Runs shortly after the control gets the focus and compares the file with what was read or
// written. It does nothing for an untitled document, for one not yet noted as being on disk, or
// with the setting turned off.
void TFormEditor::CheckFileOnDisk()
{
    if (m_checkingFile || m_destroying || !Editor || Editor->FileName.isEmpty() || !m_fileOnDisk
        || !AppIniData || !AppIniData->generalBool(QStringLiteral("WatchFileChanges")))
        return;
    // The message boxes below take the focus and give it back, which queues this check again. The
    // flag makes such a nested call return, and the rollback clears it on every way out.
    const QScopedValueRollback<bool> checking(m_checkingFile, true);
    const QString fileName = Editor->FileName;
    const QFileInfo info(fileName);
    // The modified flag is set just once per deletion, when the mark is first put on.
    if (!info.exists()) {
        // The text is now the only copy: it stays, and closing asks to save it.
        if (!m_deletedOnDisk) {
            m_deletedOnDisk = true;
            SynEditor->SetModified(true);
            UpdateCaption();
        }
        return;
    }
    // The file is back, so the mark goes, but the modified flag stays. The comparison below then
    // decides whether the returned file differs.
    if (m_deletedOnDisk) {
        m_deletedOnDisk = false;
        UpdateCaption();
    }
    if (!SynEditor->Lines()->FileChangedSince(fileName))
        return;
    const qint64 size = info.size();
    const qint64 time = info.lastModified().toMSecsSinceEpoch();
    // Size and time together identify a change. After a No for a file of 1200 bytes, coming back
    // with both unchanged asks nothing; another write that makes it 1300 bytes asks again.
    if (size == m_askedSize && time == m_askedTime)
        return; // asked about this change already
    // Noted before the question is put, so that a No is remembered as well as a Yes.
    m_askedSize = size;
    m_askedTime = time;
    PlayEventSound(skAlert);
    if (UserPrompts::instance().message(
            window(),
            QStringLiteral("%1 は他のプログラムで変更されました。再読み込みしますか？")
                .arg(fileName),
            applicationTitle(), MsgIcon::Question, MsgButtons::YesNo)
        != MsgResult::Yes)
        return; // the overwrite question at saving still guards the other program's change
    // A second consent is needed because the first question does not mention unsaved changes. This
    // also covers a text marked as modified when its file had disappeared.
    if (SynEditor->Modified()) {
        // Reading the file again drops the changes made here.
        PlayEventSound(skAlert);
        if (UserPrompts::instance().message(
                window(),
                QStringLiteral(
                    "このファイルは変更されています\r\n\r\n保存しないで再読み込みしますか？"),
                applicationTitle(), MsgIcon::Warning, MsgButtons::YesCancel)
            != MsgResult::Yes)
            return;
    }
    if (ReloadFromDisk())
        PlayEventSound(skNotify);
}

// Reads the file again into the same control, keeping the caret, the scroll position and the
// charset. Returns false if the document has no name or the file cannot be read.
bool TFormEditor::ReloadFromDisk()
{
    if (!Editor || Editor->FileName.isEmpty())
        return false;
    const QString fileName = Editor->FileName;
    {
        // Nothing is emptied for a file that cannot be read now.
        QFile probe(fileName);
        if (!probe.open(QIODevice::ReadOnly)) {
            SoundMessage(
                QStringLiteral("ファイル %1 を開けません (%2)").arg(fileName, probe.errorString()),
                skAlert);
            return false;
        }
    }
    // All of this is read before the control is cleared, since clearing and loading replace it.
    const BufferCoord caret = SynEditor->caretXY();
    const int top = int(SynEditor->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE));
    const int32_t charset = SynEditor->Lines()->CharsetId();
    const bool autoDecode = SynEditor->AutoDecode();
    // The auto decode setting is changed for this load alone; the guard puts it back on the error
    // path too.
    const auto restoreDecode = qScopeGuard([&] { SynEditor->SetAutoDecode(autoDecode); });
    TTextDataModule::ClearForReload(SynEditor);
    try {
        LongTaskProgress progress(SynEditor, LongTaskProgress::loadingLabel(fileName),
                                  LongTaskProgress::loadCancelledMessage(fileName));
        // Read as it was read: Shift-JIS bytes as they are, or through the same decoder.
        SynEditor->SetAutoDecode(charset != 932 && charset != 0);
        SynEditor->LoadFromFile(fileName);
        // With auto decode on, detection may settle on another charset than the one the document
        // had. In that case the file is read once more with the earlier charset.
        if (charset != 932 && charset != 0 && SynEditor->Lines()->CharsetId() != charset)
            SynEditor->ReloadWithCharset(charset, fileName);
    } catch (const std::exception &error) {
        showException(error);
        return false;
    }
    // Loading must not leave the text marked as changed, or closing would ask to save what was
    // just read.
    SynEditor->SetModified(false);
    NoteFileOnDisk();
    SynEditor->setCaretXY(caret); // kept within the new text
    // Placing the caret can scroll the view, so the first visible line is restored after it.
    SynEditor->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, top);
    return true;
}

// Sends the title to where the host shows it: the tab for a tab sheet, otherwise the window title
// and, if there is one, the MDI frame. Without a document the caption stays as it is.
void TFormEditor::UpdateCaption()
{
    if (!Editor)
        return;
    QString title = Editor->GetTitle();
    if (m_deletedOnDisk)
        title += QStringLiteral(" (削除済み)");
    SynEditor->setAccessibleName(title); // what a screen reader names the text by
    if (HostKind == HostType::hkTabSheet) {
        if (auto *sheet = qobject_cast<TEditorTabSheet *>(parentWidget()))
            sheet->setCaption(title);
    } else {
        const QString caption = title + QStringLiteral(" - ") + QStringLiteral("zorariroro");
        setWindowTitle(caption);
        if (QMdiSubWindow *frame = MdiFrame())
            frame->setWindowTitle(caption);
    }
}

namespace {

// A document with a line longer than this (a dump, sources minified into tens of megabytes) is
// shown as plain text: styling such a line and laying out its runs of many styles takes many
// seconds each time the whole of it is needed. Minified sources of a few megabytes keep their
// colours.
constexpr long kLongestHighlightedLine = 16L << 20;

// Goes from cheap to costly: a text no longer than the limit cannot hold such a line, the average
// length may settle it, and the lines are measured one by one as the last resort.
bool hasLineTooLongToHighlight(TSynEdit *editor)
{
    using SB = QsciScintillaBase;
    const long length = editor->SendScintilla(SB::SCI_GETLENGTH);
    if (length <= kLongestHighlightedLine)
        return false;
    const long lines = editor->SendScintilla(SB::SCI_GETLINECOUNT);
    // The limit is 16,777,216. For 40,000,000 bytes in 2 lines, 2 times the limit is 33,554,432,
    // less than the length, so one line must exceed it. With 3 lines the product is 50,331,648 and
    // the lines have to be measured. The product is taken in 64 bits because long has 32 on
    // Windows, where 128 lines would already overflow it.
    if (qint64(lines) * kLongestHighlightedLine < length)
        return true; // so few lines cannot all be shorter
    for (long line = 0; line < lines; ++line)
        if (editor->SendScintilla(SB::SCI_LINELENGTH, (unsigned long)line)
            > kLongestHighlightedLine)
            return true;
    return false;
}

} // namespace

// Chooses the highlighter by file name; null means plain text, as for an untitled document or one
// with an overlong line. It has to run again after the name changes, as SaveAs does.
void TFormEditor::UpdateHighlighter()
{
    SyntaxHighlighter *current = SyntaxHighlighter::highlighterOf(SynEditor);
    SyntaxHighlighter *wanted = nullptr;
    if (Editor && !Editor->FileName.isEmpty() && TextDataModule
        && !hasLineTooLongToHighlight(SynEditor))
        wanted = TextDataModule->FindHighlighter(Editor->FileName);
    // An unchanged choice is left alone, so the text is not needlessly styled again.
    if (current == wanted)
        return;
    // The old highlighter lets go before the new one takes the control, so two are not attached at
    // once.
    if (current)
        current->detach(SynEditor);
    if (wanted)
        wanted->attach(SynEditor);
}

// Called with true when the control gains the focus, and with false when the focus moves elsewhere
// in the program, on closing and on destruction. The last two need Editor to be still set.
void TFormEditor::ActivateCommands(bool active)
{
    PublishActiveEditor(Editor, active);
}

void TFormEditor::ApplyEditorSettings()
{
    if (!KIV_SOFT_ASSERT(AppIniData))
        return;
    AppIniData->EditorProps->AssignTo(SynEditor);
    // The gradient comes from a general setting and not from EditorProps, so it is applied
    // separately.
    SetGutterGradient(AppIniData->generalBool(QStringLiteral("MetalSF")));
}

void TFormEditor::SetGutterGradient(bool value)
{
    SynEditor->SetGutterGradient(value);
}

// In an MDI area the frame has to be closed; it closes this form in turn, so closeEvent still gets
// to ask about unsaved changes and can refuse.
void TFormEditor::RequestClose()
{
    if (QMdiSubWindow *frame = MdiFrame())
        frame->close();
    else
        close();
}

void TFormEditor::closeEvent(QCloseEvent *event)
{
    // A refused or failed save ignores the event, which keeps the window open with everything
    // still in place.
    if (!m_destroying && !ConfirmSave()) {
        event->ignore();
        return;
    }
    event->accept();
    // Closed without saving on purpose: its text is not to be offered again.
    if (!m_destroying)
        Recovery->forget();
    // The closed document stops being the active one before its window goes.
    ActivateCommands(false);
    // The sheet is this form's parent, and deleting it deletes the form. The event is therefore
    // posted and not sent: the sheet goes after this handler has returned.
    if (HostKind == HostType::hkTabSheet)
        if (auto *sheet = qobject_cast<TEditorTabSheet *>(parentWidget()))
            QCoreApplication::postEvent(
                sheet, new QEvent(WindowMessages::eventType(WindowMessages::WM_FREESHEET)));
}

void TFormEditor::textChanged()
{
    if (!Editor)
        return;
    // Empty when no line holds a character; looking from the last line, the first non-empty
    // one decides.
    bool empty = true;
    for (int line = int(SynEditor->Lines()->Count()) - 1; line >= 0 && empty; --line) {
        const long start = SynEditor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
        const long end = SynEditor->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
        empty = end <= start;
    }
    Editor->IsEmpty = empty;
}

// The argument is a set of flags telling what changed; scAll refreshes everything. The values are
// copied into the document, where they can be read without asking the control.
void TFormEditor::StatusChanged(int changes)
{
    if (!Editor)
        return;
    if (changes & (scAll | scSelection))
        Editor->HasSelection = SynEditor->hasSelectedText();
    if (changes & (scAll | scReadOnly))
        Editor->IsReadOnly = SynEditor->ReadOnly();
    if (changes & (scAll | scModified))
        Editor->IsModified = SynEditor->Modified();
    // The highlighter edit window follows the attribute under the caret.
    SyntaxHighlighter *highlighter = SyntaxHighlighter::highlighterOf(SynEditor);
    // Skipped unless the caret may have moved and the edit window is open, as this runs on every
    // status change.
    if (HighlighterEditWindow && highlighter && (changes & (scAll | scCaretX | scCaretY))) {
        const int caret = int(SynEditor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
        HighlighterAttribute *attribute = highlighter->attributeAt(SynEditor, caret);
        // Where the highlighter has no attribute at the caret, the one for white space is shown
        // instead.
        if (!attribute)
            attribute = highlighter->whiteSpaceAttribute();
        if (attribute) {
            NameMessage select(WindowMessages::WM_HLEDIT_SELECT, attribute->name());
            // Sent and not posted: the message lives on the stack and is handled before the call
            // returns.
            QCoreApplication::sendEvent(HighlighterEditWindow, &select);
        }
    }
}

TEditorTabSheet::TEditorTabSheet(PageControl *pages)
    : QWidget(pages)
    , m_pages(pages)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

// Makes the form a child of the sheet, so deleting the sheet destroys the form too. Changing the
// parent and the window flags hides a widget, which is why show comes last.
void TEditorTabSheet::setForm(TFormEditor *form)
{
    m_form = form;
    form->setParent(this);
    form->setWindowFlags(Qt::Widget);
    layout()->addWidget(form);
    form->show();
}

void TEditorTabSheet::setCaption(const QString &caption)
{
    if (m_pages) {
        // The index is looked up each time, as tabs can move; it is -1 when the sheet is not among
        // the pages.
        const int index = m_pages->indexOf(this);
        // A single ampersand in a tab text marks a shortcut letter, so it is doubled: "R&D.txt" is
        // passed as "R&&D.txt" and shown as typed.
        if (index >= 0)
            m_pages->setTabText(index, QString(caption).replace('&', QLatin1String("&&")));
    }
}

// Completes the closing begun in the form's closeEvent. After the delete no member may be touched,
// so the method returns at once without going to the base class.
bool TEditorTabSheet::event(QEvent *event)
{
    if (event->type() == WindowMessages::eventType(WindowMessages::WM_FREESHEET)) {
        delete this;
        return true;
    }
    return QWidget::event(event);
}

// Fills the dialog from the search state shared by the documents, stores the answers back when it
// is accepted, and runs the first search. The same state then serves the repeated searches through
// RunSearch.
void TFormEditor::OpenSearchDialog(bool replace)
{
    std::unique_ptr<TTextSearchDialog> dialog(replace ? new TTextReplaceDialog(this)
                                                      : new TTextSearchDialog(this));
    TSearchState &state = SearchState;
    dialog->SetSearchBackwards(state.Backwards);
    dialog->SetSearchCaseSensitive(state.CaseSensitive);
    dialog->SetSearchFromCursor(state.FromCaret);
    dialog->SetSearchInSelectionOnly(state.SelectionOnly);
    // A selection within one line is what the user wants to find.
    if (SynEditor->hasSelectedText()) {
        int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
        SynEditor->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
        // A selection across several lines leaves the former search text alone.
        if (lineFrom == lineTo)
            state.SearchText = SynEditor->selectedText();
    }
    dialog->SetSearchText(state.SearchText);
    dialog->SetSearchTextHistory(state.SearchHistory);
    // The cast is sound because the same flag chose the type above. Null marks a plain search in
    // the steps below.
    auto *replaceDialog = replace ? static_cast<TTextReplaceDialog *>(dialog.get()) : nullptr;
    if (replaceDialog) {
        replaceDialog->SetReplaceText(state.ReplaceText);
        replaceDialog->SetReplaceTextHistory(state.ReplaceHistory);
    }
    dialog->SetSearchWholeWords(state.WholeWords);
    dialog->SetSearchRegularExpression(state.RegularExpression);

    if (dialog->exec() != QDialog::Accepted)
        return;
    state.Backwards = dialog->SearchBackwards();
    state.CaseSensitive = dialog->SearchCaseSensitive();
    state.FromCaret = dialog->SearchFromCursor();
    state.SelectionOnly = dialog->SearchInSelectionOnly();
    state.WholeWords = dialog->SearchWholeWords();
    state.RegularExpression = dialog->SearchRegularExpression();
    state.SearchText = dialog->SearchText();
    state.SearchHistory = dialog->SearchTextHistory();
    if (Editor) {
        // Both directions start as not found; RunSearch clears the two flags on a match. With an
        // empty search text no search runs and they stay set.
        Editor->NotFoundForward = true;
        Editor->NotFoundBackward = true;
    }
    if (replaceDialog) {
        state.ReplaceText = replaceDialog->ReplaceText();
        state.ReplaceHistory = replaceDialog->ReplaceTextHistory();
    }
    if (!state.SearchText.isEmpty()) {
        // Taken before the search, because a match replaces the selection. The two bounds are
        // stored here for the same reason and serve the later next and previous searches.
        const bool inSelection = state.SelectionOnly && SynEditor->hasSelectedText();
        m_selectionFrom = long(SynEditor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART));
        m_selectionTo = long(SynEditor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND));
        // The first pass must look through the whole selection, so the narrowing in RunSearch is
        // off while it runs. It is turned on afterwards, and not for a replace.
        m_repeatInSelection = false;
        RunSearch(replace, state.Backwards);
        m_repeatInSelection = inSelection && !replace;
        // Later searches go on from the match; otherwise each of them would begin at the start of
        // the text again.
        state.FromCaret = true;
    }
}

// Turns the shared state into engine options, runs one pass and records the outcome in the
// document's flags. The direction is a parameter, so a repeated search can go against the one
// chosen in the dialog.
void TFormEditor::RunSearch(bool replace, bool backwards)
{
    const TSearchState &state = SearchState;
    TSynSearchOptions options;
    // Replacing runs over all matches in one pass, with SynEditorReplaceText asking about them.
    if (replace)
        options |= SearchOption::Replace | SearchOption::ReplaceAll | SearchOption::Prompt;
    if (backwards)
        options |= SearchOption::Backwards;
    if (state.CaseSensitive)
        options |= SearchOption::MatchCase;
    if (!state.FromCaret)
        options |= SearchOption::EntireScope;
    if (state.SelectionOnly)
        options |= SearchOption::SelectedOnly;
    if (state.WholeWords)
        options |= SearchOption::WholeWord;
    // The engine is chosen anew for this pass, since the regular expression option may have
    // changed since the last one.
    if (KIV_SOFT_ASSERT(TextDataModule))
        SynEditor->setSearchEngine(state.RegularExpression ? static_cast<AbstractSearchEngine *>(
                                       TextDataModule->SynEditRegexSearch)
                                                           : TextDataModule->SynEditSearch1);
    // The confirmation lives for this pass only.
    const auto dropConfirmation = qScopeGuard([] { delete ConfirmReplaceDialog.data(); });
    const long selStart = long(SynEditor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART));
    const long selEnd = long(SynEditor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND));
    // After a search in a selection the selection is the match: next and previous look in the
    // rest of that selection, beyond the match, instead of finding the match itself again.
    bool narrowed = false;
    // Anchor and caret are kept besides start and end, as they also hold the direction of the
    // selection, which a restore has to bring back.
    const long anchor = long(SynEditor->SendScintilla(QsciScintillaBase::SCI_GETANCHOR));
    const long caret = long(SynEditor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
    if (!replace && state.SelectionOnly && m_repeatInSelection) {
        const long length = long(SynEditor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
        // The text may have become shorter since the bounds were stored.
        const long from = std::min(m_selectionFrom, length);
        const long to = std::min(m_selectionTo, length);
        // If the selection no longer lies within the stored bounds, the user has moved on, and the
        // search runs without narrowing.
        if (selStart >= from && selEnd <= to) {
            narrowed = true;
            // With bounds 100 to 200 and a match at 120 to 125, a forward search gets 125 to 200
            // and a backward one 100 to 120.
            SynEditor->SendScintilla(QsciScintillaBase::SCI_SETSEL, backwards ? from : selEnd,
                                     backwards ? selStart : to);
            // Going forwards, the caret now stands at the end of the narrowed part, so the search
            // must not start from the caret.
            options |= SearchOption::EntireScope;
        }
    }
    int found = 0;
    try {
        // A match that touches the bound leaves an empty rest, for example 200 to 200. The engine
        // is not called then, and the result counts as not found.
        const bool nothingLeft
            = narrowed && SynEditor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEMPTY) != 0;
        if (!nothingLeft)
            found = SynEditor->searchReplace(state.SearchText, state.ReplaceText, options);
    } catch (const SearchError &) {
        // The narrowed selection was a means for this pass, so the user gets the former selection
        // back.
        if (narrowed)
            SynEditor->SendScintilla(QsciScintillaBase::SCI_SETSEL, anchor, caret);
        return; // a pattern or run the engine refused: no message, the flags stay
    }
    // The restore has to come before the block below, which collapses the current selection: it
    // should collapse the last match and not the narrowed part.
    if (found == 0 && narrowed)
        SynEditor->SendScintilla(QsciScintillaBase::SCI_SETSEL, anchor, caret);
    if (found == 0) {
        PlayEventSound(skAlert);
        const int start = int(SynEditor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART));
        const int end = int(SynEditor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND));
        // The caret ends up on the side the search was heading for: after the selection going
        // forwards, before it going backwards.
        SynEditor->SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION, backwards ? start : end);
        if (Editor)
            (backwards ? Editor->NotFoundBackward : Editor->NotFoundForward) = true;
    } else if (Editor) {
        // A match in one direction clears both flags, since the caret has moved and the other
        // direction may now find something too.
        Editor->NotFoundForward = false;
        Editor->NotFoundBackward = false;
    }
}

TSynReplaceAction TFormEditor::SynEditorReplaceText(const QString &search, const QString &replace,
                                                    int line, int column)
{
    // Replacing a text by itself changes nothing, so there is no question to ask.
    if (search == replace)
        return TSynReplaceAction::raSkip;
    const QPoint match
        = SynEditor->viewport()->mapToGlobal(SynEditor->bufferToPixels({column, line}));
    const QRect editorRect(mapToGlobal(rect().topLeft()), size());
    // Created at the first match that needs a question and used again for the following ones;
    // RunSearch deletes it when the pass ends.
    if (!ConfirmReplaceDialog)
        ConfirmReplaceDialog = new TConfirmReplaceDialog();
    TConfirmReplaceDialog *dialog = ConfirmReplaceDialog;
    // The top and bottom of the matched line are passed along, so that the dialog can be placed
    // with regard to the match.
    dialog->PlaceNearMatch(editorRect, match.x(), match.y(), match.y() + SynEditor->lineHeight(),
                           replace);
    switch (dialog->exec()) {
    case TConfirmReplaceDialog::Yes: return TSynReplaceAction::raReplace;
    case TConfirmReplaceDialog::No: return TSynReplaceAction::raSkip;
    case TConfirmReplaceDialog::All: return TSynReplaceAction::raReplaceAll;
    // Closing the dialog in any other way ends the pass, and replacements already made stay.
    default: return TSynReplaceAction::raCancel;
    }
}
