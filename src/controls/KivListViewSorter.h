// Makes a list view sort itself by the column whose header the user clicks: each click turns
// that column's direction around (the first one sorts ascending). A list of items is sorted here;
// a list over a model of its own asks the model to sort (QAbstractItemModel::sort), which must
// compare as KivCompareText does.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTreeWidget>
#include <QVector>

class TKivListViewSorter : public QObject
{
    Q_OBJECT
public:
    explicit TKivListViewSorter(QObject *parent = nullptr);

    bool Active() const { return m_active; }
    void SetActive(bool active);
    // Attaching takes over the list view's header clicks and sorting; every column present
    // then starts unsorted (its first click sorts ascending).
    QTreeView *ListView() const { return m_listView; }
    void SetListView(QTreeView *listView);

    // The column sorted last (-1: none) and a column's direction: 1 ascending, -1 descending
    // or not yet sorted.
    int SortColumn() const { return m_sortColumn; }
    int Direction(int column) const;

private:
    void columnClicked(int column);
    void sortItems(QTreeWidget *view);

    QPointer<QTreeView> m_listView;
    QMetaObject::Connection m_clickConnection;
    bool m_active = false;
    int m_sortColumn = -1;
    QVector<int> m_directions;
};
