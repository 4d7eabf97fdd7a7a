// The editor options page "キー割り当て".
#include "EditorKeysPage.h"

#include "EditorCommandNumbers.h"
#include "EditorProperties.h"
#include "KivButtonEX.h"
#include "KivListViewSorter.h"
#include "KivPanelEX.h"

#include <QHBoxLayout>
#include <QTreeWidget>
#include <QVBoxLayout>

// Shows the stored key map as a read-only list of number, command and key, with a button above it.
// build() creates the widgets and attaches the sorter, and load() can then be called as often as
// the map changes, since it rebuilds the rows from nothing. The page has no way back into the
// properties: the rows are only texts made from the map.
QWidget *EditorKeysPage::build()
{
    auto *page = new QWidget;
    auto *bar = new TKivPanelEX(page);
    bar->setFixedHeight(32);
    KeyEditButton = new TKivButtonEX(bar);
    KeyEditButton->SetCaption(QStringLiteral("編集"));
    KeyEditButton->setFixedSize(88, 24);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 4, 4, 4);
    barLayout->addWidget(KeyEditButton);
    barLayout->addStretch(1);

    KeyList = new QTreeWidget(page);
    KeyList->setAccessibleName(QStringLiteral("キー割り当て"));
    KeyList->setColumnCount(3);
    KeyList->setHeaderLabels(
        {QStringLiteral("No"), QStringLiteral("コマンド"), QStringLiteral("割り当てキー")});
    KeyList->setRootIsDecorated(false);
    KeyList->setSelectionBehavior(QAbstractItemView::SelectRows);
    KeyList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // All rows have one line of text, so the view may measure one of them and use its height for
    // the rest.
    KeyList->setUniformRowHeights(true);
    KeyList->setStyleSheet(
        QStringLiteral("QTreeView::item { border-right: 1px solid #d4d4d4; border-bottom: 1px "
                       "solid #d4d4d4; }"));
    KeyList->setColumnWidth(0, 56);
    KeyList->setColumnWidth(1, 220);
    KeyList->setMinimumHeight(300);
    KeySorter = new TKivListViewSorter(page);
    KeySorter->SetListView(KeyList);
    KeySorter->SetActive(true);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(bar);
    layout->addWidget(KeyList);
    return page;
}

void EditorKeysPage::load(const EditorProperties &stored)
{
    // This deletes the old items, so a row pointer kept from before is no longer valid, and the
    // selection is lost.
    KeyList->clear();
    const KeyStrokes &keys = stored.keystrokes;
    QList<QTreeWidgetItem *> rows;
    for (int i = 0; i < keys.Count(); ++i) {
        const KeyStroke &k = keys.Items(i);
        const QString shortcut = KeyStrokes::ShortCutToText(k.ShortCut);
        // The number is padded with spaces to four places, so even a comparison as text puts "
        // 9" before "  10"; unpadded, "10" would come first. It is the index in the map plus one
        // and still names the entry when the rows are sorted another way.
        auto *row = new QTreeWidgetItem({QStringLiteral("%1").arg(i + 1, 4),
                                         SynEditCommands::CommandToIdent(k.Command),
                                         shortcut.isEmpty() ? QStringLiteral("<none>") : shortcut});
        row->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        rows.append(row);
    }
    // The rows go in together, and the tree owns them from here on.
    KeyList->addTopLevelItems(rows);
}
