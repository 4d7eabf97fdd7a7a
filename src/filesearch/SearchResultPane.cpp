// The main window's result pane.
#include "SearchResultPane.h"

#include "AppError.h"
#include "EventSounds.h"
#include "KivListViewSorter.h"
#include "KivTEDataModule.h"
#include "KivTEEditorIntf.h"
#include "KivTEFileSearch.h"
#include "SearchResultModel.h"
#include "TSynEdit.h"

#include <QHeaderView>
#include <QSplitter>
#include <QTabBar>
#include <QTreeView>
#include <QVBoxLayout>

// Builds a tab bar above a flat list that reads the shared result model, and opens the hit chosen
// there. A tab change looks up the set the tab carries and has it fill the list, while double
// clicks and menu requests go out as signals for the owner to act on. The shared result sets must
// exist before the pane is built, or the list gets no model.
SearchResultPane::SearchResultPane(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ResultPane"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("TabControl1"));
    m_tabs->setAccessibleName(QStringLiteral("検索結果のタブ"));
    m_tabs->setExpanding(false);
    // A view over the result sets' own storage: a million hits cost no row objects.
    m_list = new QTreeView(this);
    m_list->setObjectName(QStringLiteral("ListView1"));
    m_list->setAccessibleName(QStringLiteral("検索結果"));
    m_list->setRootIsDecorated(false);
    // Lets the view measure one row instead of each, which matters with very long lists; it holds
    // only while rows are equally high.
    m_list->setUniformRowHeights(true);
    m_list->setItemsExpandable(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tabs->setContextMenuPolicy(Qt::CustomContextMenu);
    if (SearchResults)
        m_list->setModel(SearchResults->ListModel());
    m_list->header()->setStretchLastSection(true);
    layout->addWidget(m_tabs);
    layout->addWidget(m_list, 1);

    m_sorter = new TKivListViewSorter(this);
    m_sorter->SetListView(m_list);
    m_sorter->SetActive(true);
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (!KIV_SOFT_ASSERT(SearchResults))
            return;
        // With no tab left the index is -1 and no set is found, so the list stays as it is.
        if (TKivTESearchFiles *set = SearchResults->ResultsOfTab(index))
            set->FillListView(m_list);
    });
    connect(m_list, &QAbstractItemView::doubleClicked, this, &SearchResultPane::hitActivated);
    for (QWidget *w : {static_cast<QWidget *>(m_tabs), static_cast<QWidget *>(m_list)})
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint &at) { emit menuRequested(w, at); });
}

// Showing the pane does not refill the list; that happens when a set is added or a tab change is
// signalled.
void SearchResultPane::showPane(bool show)
{
    if (isVisible() == show)
        return;
    setVisible(show);
    if (show) {
        // Tabs added while the pane was hidden have not told the layout the bar's height.
        m_tabs->updateGeometry();
        if (auto *splitter = qobject_cast<QSplitter *>(parentWidget())) {
            const int total = splitter->height();
            // A splitter 600 high gives 450 to the part above and 150 to the pane; below 150 the
            // upper size is held at 0 rather than going negative.
            splitter->setSizes({qMax(0, total - 150), 150});
        }
    } else if (SearchResults) {
        SearchResults->ListModel()->showResults(nullptr);
    }
}

void SearchResultPane::openSelectedHit(const std::function<int(const QString &, int)> &openDocument)
{
    if (!KIV_SOFT_ASSERT(SearchResults))
        return;
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    SearchResultModel *model = SearchResults->ListModel();
    // After a sort, row and hit index differ, so the row has to be translated before the set is
    // asked.
    const int hit = rows.isEmpty() ? -1 : model->hitOfRow(rows.first().row());
    if (hit < 0)
        return;
    const TKivTESearchFiles *set = model->results();
    // A copy, so the name stays usable whatever openDocument does to the result sets.
    const QString fileName = set->FileName(hit);
    const int line = set->LineNumber(hit);
    if (fileName.isEmpty()) {
        // A hit of an untitled document: its name would make a new document, so the document
        // it came from is activated, when it is still open.
        QObject *source = set->Source(hit);
        // The source turns null once its control is destroyed, and then the loop does not run.
        // Documents are matched by control, because untitled ones share an empty name.
        for (int i = 0; source && EditorList && i < EditorList->GetCount(); ++i) {
            IEditorItemPtr editor = EditorList->GetEditor(i);
            if (editor && editor->GetEditControl() == source) {
                PlayEventSound(skClick);
                editor->Activate();
                editor->SetCaretPos(0, line);
                return;
            }
        }
        return;
    }
    // The click sounds only for a file that was already open, but the recent list is updated
    // whatever the answer.
    if (openDocument(fileName, line) == 0)
        PlayEventSound(skClick);
    if (KIV_SOFT_ASSERT(TextDataModule))
        TextDataModule->AddRecentFile(fileName);
}
