// The result list's model.
#include "SearchResultModel.h"

#include "FormatLineNumber.h"
#include "KivCompareText.h"
#include "KivTEFileSearch.h"

#include <algorithm>
#include <numeric>

namespace {

// Rows come in at most this often while a search adds hits: the list keeps up without a
// repaint and a layout pass per hit. The list lays out all its rows again for every batch, so
// a long list takes them in less often (a millisecond more per thousand rows, up to a limit).
constexpr int kBatchMilliseconds = 50;
constexpr int kLongListBatchMilliseconds = 250;

const QString &columnTitle(int section)
{
    static const QString titles[]
        = {QStringLiteral("ファイル名"), QStringLiteral("行番号"), QStringLiteral("テキスト")};
    return titles[section];
}

} // namespace

SearchResultModel::SearchResultModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    m_batch.setSingleShot(true);
    connect(&m_batch, &QTimer::timeout, this, &SearchResultModel::flush);
}

void SearchResultModel::showResults(const TKivTESearchFiles *set)
{
    m_batch.stop();
    beginResetModel();
    m_set = set;
    m_rows = set ? set->Count() : 0;
    m_order.clear();
    endResetModel();
}

void SearchResultModel::hitsAdded(const TKivTESearchFiles *set)
{
    if (set == m_set && !m_batch.isActive())
        m_batch.start(std::clamp(m_rows / 1000, kBatchMilliseconds, kLongListBatchMilliseconds));
}

void SearchResultModel::flush()
{
    m_batch.stop();
    if (!m_set || m_set->Count() <= m_rows)
        return;
    const int count = m_set->Count();
    beginInsertRows(QModelIndex(), m_rows, count - 1);
    // Rows added after a sort go below the sorted ones, in the order they came.
    if (!m_order.empty())
        for (int hit = m_rows; hit < count; ++hit)
            m_order.push_back(hit);
    m_rows = count;
    endInsertRows();
}

int SearchResultModel::hitOfRow(int row) const
{
    if (!m_set || row < 0 || row >= m_rows)
        return -1;
    return m_order.empty() ? row : m_order[size_t(row)];
}

int SearchResultModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int SearchResultModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant SearchResultModel::data(const QModelIndex &index, int role) const
{
    const int hit = hitOfRow(index.row());
    if (hit < 0)
        return {};
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0: return m_set->FileName(hit);
        case 1: return FormatLineNumber(m_set->LineNumber(hit), 6);
        case 2: return QString::fromUtf8(m_set->LineText(hit));
        default: return {};
        }
    }
    if (role == Qt::TextAlignmentRole && index.column() == 1)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant SearchResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 3)
        return columnTitle(section);
    return {};
}

void SearchResultModel::sort(int column, Qt::SortOrder order)
{
    if (!m_set || column < 0 || column > 2)
        return;
    flush();
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int32_t> hits(static_cast<size_t>(m_rows));
    for (int row = 0; row < m_rows; ++row)
        hits[size_t(row)] = hitOfRow(row);
    const std::vector<int32_t> before = hits;

    const int direction = order == Qt::AscendingOrder ? 1 : -1;
    auto sortBy = [&](auto keyOf) {
        std::stable_sort(hits.begin(), hits.end(), [&](int32_t a, int32_t b) {
            return KivCompareKeys(keyOf(a), keyOf(b)) * direction < 0;
        });
    };
    if (column == 0) {
        // One key per distinct name: a search has far fewer files than hits.
        std::vector<QByteArray> keys;
        keys.reserve(size_t(m_set->FileNames().size()));
        for (const QString &name : m_set->FileNames())
            keys.push_back(KivSortKey(name));
        sortBy(
            [&](int32_t hit) -> const QByteArray & { return keys[size_t(m_set->FileIndex(hit))]; });
    } else {
        std::vector<QByteArray> keys(size_t(m_set->Count()));
        for (int32_t hit : hits)
            keys[size_t(hit)] = column == 1
                                    ? KivSortKey(FormatLineNumber(m_set->LineNumber(hit), 6))
                                    : KivSortKey(QString::fromUtf8(m_set->LineText(hit)));
        sortBy([&](int32_t hit) -> const QByteArray & { return keys[size_t(hit)]; });
    }

    // The selection and the current row follow their hits.
    std::vector<int32_t> rowOfHit(size_t(m_set->Count()), -1);
    for (size_t row = 0; row < hits.size(); ++row)
        rowOfHit[size_t(hits[row])] = int32_t(row);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex &index : from) {
        const int row = index.row() >= 0 && index.row() < m_rows
                            ? rowOfHit[size_t(before[size_t(index.row())])]
                            : -1;
        to.append(row >= 0 ? createIndex(row, index.column()) : QModelIndex());
    }
    changePersistentIndexList(from, to);
    m_order = std::move(hits);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
