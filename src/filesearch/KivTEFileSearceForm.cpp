// The file search dialog.
#include "KivTEFileSearceForm.h"

#include "AppError.h"
#include "EventSounds.h"
#include "FileFeed.h"
#include "KivButtonEX.h"
#include "KivEditCtrl.h"
#include "KivFormInfo.h"
#include "KivIniManager.h"
#include "KivSelectFolderDlg.h"
#include "KivTEAppIniData.h"
#include "KivTEDataModule.h"
#include "KivTEDirSearchThread.h"
#include "KivTEEditorIntf.h"
#include "KivTEFileSearch.h"
#include "KivTEFileSearchThread.h"
#include "MetalLook.h"
#include "SearchPatterns.h"
#include "TSynEdit.h"
#include "TSynEditStringJPList.h"
#include "UserPrompts.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// How long the search of the open documents may keep the dialog from its events.
constexpr int kResponsiveMilliseconds = 50;
// How often the progress line shows the latest file found.
constexpr int kProgressMilliseconds = 100;

// Gives null while TextDataModule does not exist, so a caller has to test the result before it
// uses it.
TIniSettingSection *settingsSection()
{
    return TextDataModule ? TextDataModule->KivIniManager1->Section(QStringLiteral("FileSearch"))
                          : nullptr;
}

// A missing section gives null, the same answer the callers already test a key for, so one check
// in each of them covers both cases.
TIniKeyItem *settingsKey(const char *name)
{
    TIniSettingSection *section = settingsSection();
    return section ? section->Key(QString::fromLatin1(name)) : nullptr;
}

// The parent owns the field. Its width may grow with the layout, but its height is fixed at 21.
TKivEditCtrl *addEdit(QWidget *parent, const char *name)
{
    auto *edit = new TKivEditCtrl(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMinimumWidth(300);
    edit->setFixedHeight(21);
    return edit;
}

// A radio button or check box with its caption and name.
template <typename Box> Box *named(QWidget *parent, const char *name, const QString &caption)
{
    auto *box = new Box(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// Makes every button 75 by 25; the constructor then narrows KivButtonEX1 to 25, which leaves a
// square beside the folder field.
TKivButtonEX *addButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new TKivButtonEX(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(75, 25);
    return button;
}

} // namespace

// Order matters here: the controls are built, then connected, and only then does LoadSettings fill
// them. Filling them can fire the toggled handlers, which use Panel3, KivEditCtrl3 and, through
// updateExecute, ActExecute, so all of these must exist by then. The closing updateExecute sets
// the button state even when loading changed nothing and no handler ran.
TFormFileSearch::TFormFileSearch(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FormFileSearch"));
    setWindowTitle(QStringLiteral("ファイル検索"));
    // Left only through its own buttons: no buttons on the caption bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::MSWindowsFixedSizeDialogHint);

    auto *outer = new QVBoxLayout(this);
    auto *textRow = new QHBoxLayout;
    auto *textLabel = new QLabel(QStringLiteral("検索文字列"), this);
    KivEditCtrl1 = addEdit(this, "KivEditCtrl1");
    KivEditCtrl1->SetEnterMove(false); // Enter here starts the search
    textRow->addWidget(textLabel);
    textRow->addWidget(KivEditCtrl1, 1);
    outer->addLayout(textRow);

    auto *kindRow = new QHBoxLayout;
    RadioButton1 = named<QRadioButton>(this, "RadioButton1", QStringLiteral("フォルダ検索"));
    RadioButton2
        = named<QRadioButton>(this, "RadioButton2", QStringLiteral("開いているファイルから検索"));
    // Set before the toggled handler is connected further down, so this default does not run it.
    RadioButton1->setChecked(true);
    kindRow->addWidget(RadioButton1);
    kindRow->addWidget(RadioButton2);
    kindRow->addStretch(1);
    outer->addLayout(kindRow);

    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto *folderGrid = new QGridLayout(Panel3);
    folderGrid->setContentsMargins(0, 0, 0, 0);
    folderGrid->addWidget(new QLabel(QStringLiteral("検索フォルダ"), Panel3), 0, 0);
    KivEditCtrl2 = addEdit(Panel3, "KivEditCtrl2");
    // The folder cannot be typed: it comes from chooseFolder or from the stored settings.
    KivEditCtrl2->SetReadonly(true);
    folderGrid->addWidget(KivEditCtrl2, 0, 1);
    KivButtonEX1 = addButton(Panel3, "KivButtonEX1", QStringLiteral("..."));
    KivButtonEX1->setFixedWidth(25);
    folderGrid->addWidget(KivButtonEX1, 0, 2);
    CheckBox1 = named<QCheckBox>(Panel3, "CheckBox1", QStringLiteral("フィルタ設定"));
    folderGrid->addWidget(CheckBox1, 1, 0);
    KivEditCtrl3 = addEdit(Panel3, "KivEditCtrl3");
    // Stays hidden until CheckBox1 is ticked; the toggled connection below and LoadSettings keep
    // the two in step.
    KivEditCtrl3->hide();
    folderGrid->addWidget(KivEditCtrl3, 1, 1);
    CheckBox2 = named<QCheckBox>(Panel3, "CheckBox2", QStringLiteral("サブフォルダ検索"));
    folderGrid->addWidget(CheckBox2, 2, 0, 1, 2);
    outer->addWidget(Panel3);

    CheckBox3 = named<QCheckBox>(this, "CheckBox3", QStringLiteral("大文字/小文字の区分"));
    CheckBox4 = named<QCheckBox>(this, "CheckBox4", QStringLiteral("単語単位"));
    auto *optionRow = new QHBoxLayout;
    optionRow->addWidget(CheckBox3);
    optionRow->addWidget(CheckBox4);
    optionRow->addStretch(1);
    outer->addLayout(optionRow);

    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    // A fixed height: a new file name every moment must not make the dialog lay itself out.
    Label3->setFixedHeight(3 * fontMetrics().height());
    Label3->setMinimumWidth(360);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    outer->addWidget(Label3);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    KivButtonEX2 = addButton(this, "KivButtonEX2", QStringLiteral("実行"));
    KivButtonEX3 = addButton(this, "KivButtonEX3", QStringLiteral("閉じる"));
    KivButtonEX4 = addButton(this, "KivButtonEX4", QStringLiteral("中止"));
    // Takes the place of the other two buttons while a search runs; Execute makes the swap.
    KivButtonEX4->hide();
    buttons->addWidget(KivButtonEX2);
    buttons->addWidget(KivButtonEX3);
    buttons->addWidget(KivButtonEX4);
    outer->addLayout(buttons);
    // Ties the window to its size hint: it shrinks or grows by itself when Panel3 or the filter
    // field is hidden or shown, and the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    ActExecute = new QAction(QStringLiteral("実行"), this);
    ActExecute->setObjectName(QStringLiteral("ActExecute"));
    // The button and the Enter key both go through this action, so a single enabled state governs
    // both; triggering a disabled action does nothing.
    connect(ActExecute, &QAction::triggered, this, &TFormFileSearch::Execute);
    connect(ActExecute, &QAction::changed, this,
            [this] { KivButtonEX2->setEnabled(ActExecute->isEnabled()); });
    connect(KivButtonEX2, &TKivButtonEX::OnClick, ActExecute, &QAction::trigger);
    // reject is virtual, so this reaches the override below, which ignores the call while a search
    // runs.
    connect(KivButtonEX3, &TKivButtonEX::OnClick, this, &QDialog::reject);
    connect(KivButtonEX4, &TKivButtonEX::OnClick, this, &TFormFileSearch::Stop);
    connect(KivButtonEX1, &TKivButtonEX::OnClick, this, &TFormFileSearch::chooseFolder);
    connect(KivEditCtrl1, &TKivEditCtrl::OnChange, this, &TFormFileSearch::updateExecute);
    connect(KivEditCtrl2, &TKivEditCtrl::OnChange, this, &TFormFileSearch::updateExecute);
    // Watching one radio button is enough: the two share a parent and exclude each other, so
    // choosing RadioButton2 arrives here as folder == false.
    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool folder) {
        Panel3->setVisible(folder);
        updateExecute();
    });
    connect(CheckBox1, &QCheckBox::toggled, KivEditCtrl3, &QWidget::setVisible);

    m_progress.setInterval(kProgressMilliseconds);
    // fileFound only stores the name and this tick shows it, so the label changes about ten times
    // a second at most, however fast files are found.
    connect(&m_progress, &QTimer::timeout, this, [this] { Label3->setText(m_lastFound); });

    KivFormInfo1 = new TKivFormInfo(this);
    KivFormInfo1->SetActive(true);

    ApplyMetalLook(this, AppIniData ? AppIniData->generalBool(QStringLiteral("MetalSF")) : true);
    LoadSettings();
    updateExecute();
}

TFormFileSearch::~TFormFileSearch()
{
    // Only when the application goes down mid-search: the worker may be waiting for a report
    // to be handled here, so reports are taken (and dropped) until it has ended.
    Results = nullptr;
    // Both workers are told to end before either is waited for, because the line search itself
    // waits for the walk. With Results already null, lineMatched and searchDone return at once for
    // reports that still arrive.
    const std::initializer_list<SearchThread *> threads = {DirThread.data(), FileThread.data()};
    for (SearchThread *thread : threads)
        if (thread)
            thread->Terminate();
    // Waits in slices of 10 ms and delivers the calls posted to this dialog in between. One
    // unbounded wait could hang: the worker would be blocked on its report while this thread was
    // blocked on the worker.
    for (SearchThread *thread : threads)
        while (thread && !thread->wait(10))
            QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

// Without a stored key, texts come up empty, the search kind falls back to the folder search and
// the other boxes are not ticked.
void TFormFileSearch::LoadSettings()
{
    auto text = [](const char *name) {
        TIniKeyItem *key = settingsKey(name);
        return key ? key->asString() : QString();
    };
    auto flag = [](const char *name, bool otherwise) {
        TIniKeyItem *key = settingsKey(name);
        return key ? key->asBool() : otherwise;
    };
    // Searching the documents can be chosen only while at least one is open.
    RadioButton2->setEnabled(EditorList && EditorList->GetCount() > 0);
    // A stored document search is overruled when nothing is open: with IsFolderSearch false and no
    // editors, documents is false and RadioButton1 gets checked.
    const bool documents = RadioButton2->isEnabled() && !flag("IsFolderSearch", true);
    (documents ? RadioButton2 : RadioButton1)->setChecked(true);
    // Set by hand because toggled fires only on a change, and RadioButton1 may already have been
    // checked.
    Panel3->setVisible(RadioButton1->isChecked());
    KivEditCtrl2->SetText(text("SearchFolder"));
    const QString filter = text("SearchFilter");
    KivEditCtrl3->SetText(filter);
    // The tick has no key of its own; it follows from a filter that is not empty. A ticked box
    // with an empty field therefore comes back unticked.
    CheckBox1->setChecked(!filter.isEmpty());
    KivEditCtrl3->setVisible(CheckBox1->isChecked());
    CheckBox2->setChecked(flag("SearchSubFolder", false));
    CheckBox3->setChecked(flag("CaseSencitive", false));
    CheckBox4->setChecked(flag("WholeWord", false));
}

// The key names must match those in LoadSettings letter for letter, the spelling "CaseSencitive"
// included, or the stored value is not found again.
void TFormFileSearch::SaveSettings()
{
    TIniSettingSection *section = settingsSection();
    if (!section)
        return;
    // A key the section does not give is skipped, and the remaining values are still set.
    auto set = [section](const char *name, const QVariant &value) {
        if (TIniKeyItem *key = section->Key(QString::fromLatin1(name)))
            key->SetValue(value);
    };
    set("IsFolderSearch", RadioButton1->isChecked());
    set("SearchFolder", KivEditCtrl2->Text());
    // A filter typed while the box is not ticked is not used, so it is not kept either.
    set("SearchFilter", CheckBox1->isChecked() ? KivEditCtrl3->Text() : QString());
    set("SearchSubFolder", CheckBox2->isChecked());
    set("CaseSencitive", CheckBox3->isChecked());
    set("WholeWord", CheckBox4->isChecked());
    // One write after all the values are set. An exception from here is caught in Execute, so it
    // does not disturb the search.
    section->SaveToFile();
}

void TFormFileSearch::keyPressEvent(QKeyEvent *event)
{
    // Enter in a field starts the search, as the "実行" button would.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the keypad carries KeypadModifier, so that flag is masked out. Enter with Shift,
    // Ctrl or Alt goes on to QDialog.
    if (enter && !(event->modifiers() & ~Qt::KeypadModifier)) {
        if (!m_running && ActExecute->isEnabled())
            ActExecute->trigger();
        // Taken even when no search could start; passed on, the key could make QDialog press a
        // default button.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// A search text is needed in both modes, a folder only when RadioButton1 is checked.
void TFormFileSearch::updateExecute()
{
    ActExecute->setEnabled(!KivEditCtrl1->Text().isEmpty()
                           && (!RadioButton1->isChecked() || !KivEditCtrl2->Text().isEmpty()));
    // The changed signal comes only when the action's state really changes, so the button is also
    // set directly.
    KivButtonEX2->setEnabled(ActExecute->isEnabled());
}

void TFormFileSearch::chooseFolder()
{
    if (!KIV_SOFT_ASSERT(TextDataModule))
        return;
    TKivSelectFolderDlg *picker = TextDataModule->KivSelectFolderDlg1;
    picker->SetCaption(QStringLiteral("ファイル検索フォルダの選択"));
    picker->SetInitFolder(KivEditCtrl2->Text());
    if (picker->Execute())
        KivEditCtrl2->SetText(picker->Folder());
}

void TFormFileSearch::Execute()
{
    if (m_running || !ActExecute->isEnabled() || !KIV_SOFT_ASSERT(SearchResults))
        return;
    const bool folderSearch = RadioButton1->isChecked();
    if (folderSearch) {
        // The stored folder may have gone since: say so instead of an empty search.
        const QString folder = KivEditCtrl2->Text();
        const QFileInfo info(folder);
        if (!info.isDir() || !QDir(folder).isReadable()) {
            SoundMessage((info.isDir() ? QStringLiteral("検索フォルダを読み込めません\r\n\r\n")
                                       : QStringLiteral("検索フォルダが見つかりません\r\n\r\n"))
                             + folder,
                         skAlert);
            return;
        }
    }
    m_running = true;
    Stopping = false;
    KivButtonEX3->hide();
    KivButtonEX2->hide();
    KivButtonEX4->show();
    repaint();
    Results = SearchResults->AddResults(KivEditCtrl1->Text());
    if (folderSearch)
        SearchFolders();
    else
        SearchOpenDocuments();
    try {
        SaveSettings();
    } catch (const std::exception &error) {
        showException(error);
    }
}

void TFormFileSearch::SearchFolders()
{
    FileList.clear();
    m_walkStopped = false;
    const QString filter = CheckBox1->isChecked() ? KivEditCtrl3->Text() : QString();
    // The line search takes each file the moment the walk finds it, rather than waiting for the
    // whole list; the hits still come in the order of the list. It ends after the walk.
    auto feed = std::make_shared<FileFeed>();
    DirThread
        = new TKivTEDirSearchThread(this, CheckBox2->isChecked(), filter, KivEditCtrl2->Text());
    DirThread->setFeed(feed);
    // Each file in its own encoding, as opening it would read it.
    const bool autoDecode
        = AppIniData ? AppIniData->generalBool(QStringLiteral("AutoDecode")) : true;
    FileThread
        = new TKivTEFileSearchThread(this, KivEditCtrl1->SjisText(), feed, CheckBox3->isChecked(),
                                     CheckBox4->isChecked(), nullptr, autoDecode);
    m_progress.start();
    FileThread->start();
    DirThread->start();
}

// Keeps the path as the bytes the walk delivered and decodes a copy for the progress line. The
// label is left to the timer.
void TFormFileSearch::fileFound(std::string_view path)
{
    FileList.append(QByteArray(path.data(), qsizetype(path.size())));
    m_lastFound = QFile::decodeName(FileList.constLast());
}

void TFormFileSearch::lineMatched(const TMatchFileRec &hit)
{
    if (!Results)
        return;
    const QByteArrayView path(hit.FileName.data(), qsizetype(hit.FileName.size()));
    // The raw bytes are compared and decoded only when they differ: 200 hits in one file cost one
    // conversion. Both members are set together, so a pair left from an earlier search still fits.
    if (path != m_lastPath) {
        m_lastPath = path.toByteArray();
        m_lastFileName = QFile::decodeName(m_lastPath);
    }
    Results->AddHit(m_lastFileName, hit.LineNumber,
                    QByteArrayView(hit.LineText.data(), qsizetype(hit.LineText.size())));
}

// Called twice in a folder search, once for the walk and once for the line search. Whether
// DirThread is still set tells the two reports apart.
void TFormFileSearch::searchDone(int scanned, int matched)
{
    if (!Results)
        return; // the dialog is going away
    // The walk always reports its end first: the line search waits for it before its own.
    if (DirThread) {
        // Marks the walk as reported, so the next call goes on to the part that ends the search.
        DirThread = nullptr;
        // Stopped before the label is written, or the next tick would replace the summary with a
        // file name. With 12 files matched out of 340 scanned, the label shows 12/340.
        m_progress.stop();
        if (Stopping)
            m_walkStopped = true;
        else
            Label3->setText(QStringLiteral("ファイル検索終了(%1/%2) マッチングスレッド実行中")
                                .arg(matched)
                                .arg(scanned));
        return;
    }
    FileThread = nullptr;
    // A stop during the walk drops the search, unless hits were listed already: those the user
    // has seen stay, as after a stop during the line search (no hit is added after a stop).
    if (m_walkStopped && Results->Count() == 0) {
        SoundMessage(QStringLiteral("中断されました"), skNotify);
        dropResults();
    } else if (Results->Count() == 0) {
        // A stop that came after the walk had ended leaves m_walkStopped false, so without hits it
        // ends here too.
        SoundMessage(QStringLiteral("検索されたデータはありませんでした"), skNotify);
        dropResults();
    } else {
        PlayEventSound(skNotify);
    }
    Stopping = true;
    finish();
}

// Only asks, and returns at once. The flag is read by the loop in SearchOpenDocuments, while the
// threads get Terminate and the dialog closes when their last report reaches searchDone. Either
// pointer may be null, as when documents are searched.
void TFormFileSearch::Stop()
{
    Stopping = true;
    if (DirThread)
        DirThread->Terminate();
    if (FileThread)
        FileThread->Terminate();
}

void TFormFileSearch::SearchOpenDocuments()
{
    // The documents are searched in the text they show (UTF-8 in the control), which is what
    // the result list shows too.
    const SearchPatterns patterns = SearchPatterns::fromSjis(
        KivEditCtrl1->SjisText(), CheckBox3->isChecked(), CheckBox4->isChecked());
    const LineMatcher &matcher = patterns.matcher(TextForm::Utf8);
    QElapsedTimer sinceEvents;
    for (int i = 0; EditorList && i < EditorList->GetCount(); ++i) {
        QCoreApplication::processEvents();
        sinceEvents.start();
        if (Stopping)
            break;
        const IEditorItemPtr editor = EditorList->GetEditor(i);
        const QPointer<TSynEdit> control = editor ? editor->GetEditControl() : nullptr;
        if (!control)
            continue;
        const QString fileName = editor->GetFileName();
        // The text as it is in the editor, edits included, not the file on disk.
        for (qsizetype j = 0; control && j < control->Lines()->Count(); ++j) {
            // Long documents hand the events over now and then, so that "中止" is heard.
            if ((j & 1023) == 1023 && sinceEvents.elapsed() > kResponsiveMilliseconds) {
                QCoreApplication::processEvents();
                sinceEvents.start();
                if (!control)
                    break;
            }
            if (Stopping)
                break;
            const auto lineStart = control->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                                          static_cast<unsigned long>(j));
            const auto lineEnd = control->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION,
                                                        static_cast<unsigned long>(j));
            const QByteArray line = control->rawRange(lineStart, lineEnd);
            if (j == 0 && line.startsWith("MZ"))
                break;
            if (matcher.matches(std::string_view(line.constData(), size_t(line.size()))))
                Results->AddHit(fileName, int(j + 1), line, control);
        }
    }
    if (Results->Count() == 0) {
        showMessage(QStringLiteral("検索されたデータはありませんでした"));
        dropResults();
    }
    PlayEventSound(skNotify);
    finish();
}

void TFormFileSearch::dropResults()
{
    if (!KIV_SOFT_ASSERT(SearchResults))
        return;
    for (int i = SearchResults->Count() - 1; i >= 0; --i)
        if (SearchResults->Results(i) == Results) {
            SearchResults->DeleteResults(i);
            break;
        }
    Results = nullptr;
}

void TFormFileSearch::finish()
{
    m_running = false;
    m_progress.stop();
    accept();
}

void TFormFileSearch::reject()
{
    // While a search runs, only "中止" ends it (Escape does nothing).
    if (!m_running)
        QDialog::reject();
}

// A close request from the window system, such as Alt+F4, arrives here. It is ignored during a
// search because the workers still report to this dialog.
void TFormFileSearch::closeEvent(QCloseEvent *event)
{
    if (m_running)
        event->ignore();
    else
        QDialog::closeEvent(event);
}
