// Column-click sorting of a list view.
#include "KivListViewSorter.h"

#include "KivCompareText.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <algorithm>

// Sorts an attached list view each time one of its column headers is clicked. SetListView must
// come first, because it connects the header's click signal and resets the stored directions;
// SetActive then decides whether a click has any effect. A click reaches columnClicked, which
// flips the column's direction and either reorders the items of a QTreeWidget itself or asks the
// view's model to sort, then moves the header's sort arrow.
TKivListViewSorter::TKivListViewSorter(QObject *parent)
    : QObject(parent)
{}

void TKivListViewSorter::SetActive(bool active)
{
    m_active = active;
    if (m_listView)
        m_listView->header()->setSortIndicatorShown(m_active && m_sortColumn >= 0);
}

void TKivListViewSorter::SetListView(QTreeView *listView)
{
    if (m_listView == listView)
        return;
    // Without this the header of the previous view would go on sorting through this object.
    if (m_listView)
        disconnect(m_clickConnection);
    m_listView = listView;
    m_sortColumn = -1;
    m_directions.clear();
    if (!listView)
        return;
    // Qt's own sorting would compare case-sensitively and in Unicode order.
    listView->setSortingEnabled(false);
    listView->header()->setSectionsClickable(true);
    listView->header()->setSortIndicatorShown(false);
    m_directions.fill(-1, listView->header()->count());
    m_clickConnection = connect(listView->header(), &QHeaderView::sectionClicked, this,
                                &TKivListViewSorter::columnClicked);
}

int TKivListViewSorter::Direction(int column) const
{
    return column >= 0 && column < m_directions.size() ? m_directions[column] : -1;
}

void TKivListViewSorter::columnClicked(int column)
{
    if (!m_active || !m_listView || column < 0)
        return;
    // A column added after attaching starts unsorted like the others.
    if (column >= m_directions.size())
        m_directions.resize(column + 1, -1);
    // Each column keeps its own direction: clicking column 0, then 1, then 0 again sorts column 0
    // descending the second time.
    m_directions[column] = m_directions[column] == -1 ? 1 : -1;
    m_sortColumn = column;
    const Qt::SortOrder order = m_directions[column] > 0 ? Qt::AscendingOrder : Qt::DescendingOrder;
    if (auto *items = qobject_cast<QTreeWidget *>(m_listView.data()))
        sortItems(items);
    else if (m_listView->model())
        m_listView->model()->sort(column, order);
    m_listView->header()->setSortIndicatorShown(true);
    m_listView->header()->setSortIndicator(column, order);
    m_listView->viewport()->update();
}

void TKivListViewSorter::sortItems(QTreeWidget *view)
{
    const int column = m_sortColumn;
    const int direction = m_directions[column];
    struct Entry
    {
        QByteArray key;
        QTreeWidgetItem *item;
    };
    std::vector<Entry> entries;
    entries.reserve(size_t(view->topLevelItemCount()));
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = view->topLevelItem(i);
        entries.push_back({KivSortKey(item->text(column)), item});
    }
    // Multiplying by the direction, rather than reversing the list, leaves items with equal keys
    // in their present order for both directions.
    std::stable_sort(entries.begin(), entries.end(), [direction](const Entry &a, const Entry &b) {
        return KivCompareKeys(a.key, b.key) * direction < 0;
    });

    // Taking the items out loses the selection; it is put back as it was, without telling
    // anyone of the detour.
    QTreeWidgetItem *current = view->currentItem();
    // Taken before the items leave the view, while the selection still exists.
    const QList<QTreeWidgetItem *> selected = view->selectedItems();
    {
        const QSignalBlocker viewBlocker(view);
        // The selection model emits signals of its own, so blocking the view alone would not be
        // enough.
        const QSignalBlocker modelBlocker(view->selectionModel());
        QList<QTreeWidgetItem *> sorted;
        sorted.reserve(qsizetype(entries.size()));
        for (const Entry &e : entries)
            sorted.append(e.item);
        // All at once: one removal and one insertion for the model, however long the list.
        view->invisibleRootItem()->takeChildren();
        view->addTopLevelItems(sorted);
        // NoUpdate moves the current item without selecting it; the loop after it restores the
        // selection.
        if (current)
            view->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
        for (QTreeWidgetItem *item : selected)
            item->setSelected(true);
    }
}
