// The list of recovery copies found at the start.
#include "RecoveryListDialog.h"

#include "DocumentRecovery.h"
#include "KivTEDataModule.h"
#include "KivTEEditor.h"
#include "KivTEEditorIntf.h"
#include "UserPrompts.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Lists recovery copies in a dialog and lets the user restore or discard the selected ones. The
// rows of List and the entries of m_found run in parallel, so a row number from chosen() serves as
// an index into both. restoreChosen and discardChosen work through those numbers first and hand
// the finished ones to dropRows at the end, which shortens both lists together and closes the
// dialog once nothing is left.
QString nameOf(const RecoveryCopies::Found &found)
{
    // A copy without a file name goes by its title, and by 無題 when that is empty too.
    if (found.info.fileName.isEmpty())
        return found.info.title.isEmpty() ? QStringLiteral("無題") : found.info.title;
    return QDir::toNativeSeparators(found.info.fileName);
}

} // namespace

RecoveryListDialog::RecoveryListDialog(const QList<RecoveryCopies::Found> &found, QWidget *owner)
    : QDialog(owner)
    , m_found(found)
{
    setObjectName(QStringLiteral("RecoveryListDialog"));
    setWindowTitle(QStringLiteral("未保存の文書の復元"));
    auto *label = new QLabel(
        QStringLiteral("復元する文書を選んでください。復元した文書は未保存のまま開かれます。"),
        this);
    List = new QTreeWidget(this);
    List->setObjectName(QStringLiteral("List"));
    List->setHeaderLabels(
        {QStringLiteral("ファイル名"), QStringLiteral("日時"), QStringLiteral("サイズ")});
    List->setRootIsDecorated(false);
    List->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List->setAllColumnsShowFocus(true);
    // A fixed locale keeps the digit grouping independent of the system settings: 12345 shows as
    // 12,345 バイト.
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    // Rows are added in the order of m_found and sorting stays off; sorting the view would break
    // the shared numbering.
    for (const RecoveryCopies::Found &copy : std::as_const(m_found)) {
        auto *row = new QTreeWidgetItem(
            List,
            {nameOf(copy), japanese.toString(copy.time, QStringLiteral("yyyy/MM/dd HH:mm:ss")),
             QStringLiteral("%1 バイト").arg(japanese.toString(copy.size))});
        row->setToolTip(0, nameOf(copy));
        row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        // Every copy starts selected, so pressing Enter for the default button restores them all.
        row->setSelected(true);
    }
    List->header()->setStretchLastSection(false);
    List->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    List->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    List->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    List->setMinimumSize(560, 180);

    RestoreButton = new QPushButton(QStringLiteral("復元(&R)"), this);
    DiscardButton = new QPushButton(QStringLiteral("破棄(&D)"), this);
    CloseButton = new QPushButton(QStringLiteral("閉じる"), this);
    RestoreButton->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {RestoreButton, DiscardButton, CloseButton})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(List);
    layout->addLayout(buttons);

    connect(RestoreButton, &QPushButton::clicked, this, &RecoveryListDialog::restoreChosen);
    connect(DiscardButton, &QPushButton::clicked, this, &RecoveryListDialog::discardChosen);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(List, &QTreeWidget::itemSelectionChanged, this, &RecoveryListDialog::updateButtons);
    // The rows were selected before the signal was connected, so the first button state has to be
    // set by hand.
    updateButtons();
}

int RecoveryListDialog::remaining() const
{
    return int(m_found.size());
}

// Walks the rows from top to bottom instead of taking selectedItems(), so the numbers come out
// ascending, as dropRows needs.
QList<int> RecoveryListDialog::chosen() const
{
    QList<int> rows;
    for (int i = 0; i < List->topLevelItemCount(); ++i)
        if (List->topLevelItem(i)->isSelected())
            rows.append(i);
    return rows;
}

// Expects ascending row numbers without duplicates.
void RecoveryListDialog::dropRows(const QList<int> &rows)
{
    // Goes from the last row to the first, because a removal shifts the rows after it: with 0 and
    // 2, taking 2 first leaves 0 valid. A row taken out of the tree belongs to the caller, hence
    // the delete.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        delete List->takeTopLevelItem(*it);
        m_found.removeAt(*it);
    }
    updateButtons();
    if (m_found.isEmpty())
        accept();
}

void RecoveryListDialog::updateButtons()
{
    const bool any = !List->selectedItems().isEmpty();
    RestoreButton->setEnabled(any);
    DiscardButton->setEnabled(any);
}

void RecoveryListDialog::restoreChosen()
{
    QList<int> done;
    for (const int row : chosen()) {
        // The reference stays valid because m_found is not shortened inside the loop.
        const RecoveryCopies::Found &copy = m_found[row];
        QByteArray text;
        if (!RecoveryCopies::readText(copy, text)) {
            // Stays in the list, and on disk for the next start.
            UserPrompts::instance().message(
                this, QStringLiteral("%1 の復元用コピーを読み込めません").arg(nameOf(copy)),
                applicationTitle(), MsgIcon::Error, MsgButtons::Ok);
            continue;
        }
        if (!TextDataModule || !TextDataModule->OpenDocument || !EditorList)
            return;
        // The count before opening is also the index at which the new editor is looked up: with 3
        // editors open, it is number 3. A negative result or an unchanged count means that no
        // document was added.
        const int before = EditorList->GetCount();
        if (TextDataModule->OpenDocument(QString(), -1) < 0 || EditorList->GetCount() <= before)
            return;
        auto *editor = dynamic_cast<TEditor *>(EditorList->GetEditor(before).data());
        if (!editor)
            return;
        DocumentRecovery::restore(editor, copy, text);
        done.append(row);
    }
    // Only restored rows go; a copy that could not be read is not in done and keeps its row.
    dropRows(done);
}

void RecoveryListDialog::discardChosen()
{
    const QList<int> rows = chosen();
    if (rows.isEmpty())
        return;
    const MsgResult answer = UserPrompts::instance().message(
        this,
        QStringLiteral("選んだ %1 件の文書を破棄しますか？破棄した文書は元に戻せません。")
            .arg(rows.size()),
        applicationTitle(), MsgIcon::Warning, MsgButtons::YesNo, 1);
    // Any answer but yes leaves the copies and the rows as they were.
    if (answer != MsgResult::Yes)
        return;
    // The copies are discarded while m_found still holds them; dropRows then removes their
    // entries.
    for (const int row : rows)
        RecoveryCopies::discard(m_found[row]);
    dropRows(rows);
}
