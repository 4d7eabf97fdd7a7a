// The rows of the result pane's list: the hits of one result set, read from the set itself (no
// object per row), taken in by batches while a search adds hits, sortable by any column.
#pragma once

#include <QAbstractTableModel>
#include <QTimer>
#include <cstdint>
#include <vector>

class TKivTESearchFiles;

class SearchResultModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit SearchResultModel(QObject *parent = nullptr);

    // Shows the hits of `set` (none: no rows) in stored order.
    void showResults(const TKivTESearchFiles *set);
    const TKivTESearchFiles *results() const { return m_set; }
    // `set` has grown; when it is the one shown, its new hits become rows at the next batch.
    void hitsAdded(const TKivTESearchFiles *set);
    // Turns the waiting hits into rows now.
    void flush();
    // The index in the set of the hit shown at `row`; -1 when there is none.
    int hitOfRow(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // Orders the rows by the column's text as the list-view sorter compares it: Shift-JIS byte
    // order, ASCII letters without regard to case; rows with equal texts keep their order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    const TKivTESearchFiles *m_set = nullptr;
    int m_rows = 0;
    std::vector<int32_t> m_order; // hit of each row once sorted; empty: stored order
    QTimer m_batch;
};
