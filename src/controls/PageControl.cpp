// Page control with single-row or wrapped tabs.
#include "PageControl.h"

#include "KivAccessible.h"
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QVBoxLayout>

// Keeps a tab bar and a stack of pages in step and offers two views of the tabs: the bar itself on
// one row, or a widget that draws the same tabs wrapped over several rows. The bar is the model
// for both: the wrapped rows read captions and the current index from it, and a click on them sets
// the bar's index, whose change signal switches the stack, repaints the rows and is passed on.
// Positions in the page list match the tab indexes, so adding or removing a page must change both.
PageControl::PageControl(QWidget *parent)
    : QWidget(parent)
    , m_bar(new QTabBar(this))
    , m_stack(new QStackedWidget(this))
{
    m_rows = new TabRows(m_bar, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_rows);
    layout->addWidget(m_stack, 1);
    m_bar->setUsesScrollButtons(true);
    m_bar->setExpanding(false);
    m_bar->setDocumentMode(true);
    m_bar->setElideMode(Qt::ElideNone);
    m_rows->hide();
    connect(m_bar, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && index < m_pages.size())
            m_stack->setCurrentWidget(m_pages[index]);
        m_rows->update();
        emit currentChanged(index);
    });
}

PageControl::~PageControl()
{
    // The pages go after the tab bar: they no longer need their tabs removed.
    for (QWidget *page : std::as_const(m_pages))
        disconnect(page, nullptr, this, nullptr);
}

int PageControl::addTab(QWidget *page, const QString &caption)
{
    // The page joins the list and the stack before its tab exists, because the first tab of an
    // empty bar becomes current at once and the change handler then looks its page up by index.
    m_pages.append(page);
    m_stack->addWidget(page);
    connect(page, &QObject::destroyed, this, &PageControl::pageDestroyed);
    const int index = m_bar->addTab(caption);
    m_rows->updateGeometry();
    m_rows->update();
    return index;
}

QString PageControl::tabText(int index) const
{
    return m_bar->tabText(index);
}

void PageControl::setTabText(int index, const QString &caption)
{
    m_bar->setTabText(index, caption);
    m_rows->updateGeometry();
    m_rows->update();
}

int PageControl::currentIndex() const
{
    return m_bar->currentIndex();
}

void PageControl::setCurrentIndex(int index)
{
    // An index out of range, such as the -1 that setCurrentWidget passes for an unknown page,
    // leaves the current page as it is.
    if (index >= 0 && index < m_pages.size())
        m_bar->setCurrentIndex(index);
}

void PageControl::SetMultiLine(bool on)
{
    m_multiLine = on;
    m_bar->setVisible(!on);
    m_rows->setVisible(on);
}

void PageControl::pageDestroyed(QObject *page)
{
    // The signal is sent while the page is being destroyed, so the pointer serves only as a value
    // to look up.
    const qsizetype index = m_pages.indexOf(static_cast<QWidget *>(page));
    if (index < 0)
        return;
    // The list shrinks before the bar does, since removing the current tab emits a new index that
    // must already fit the shortened list.
    m_pages.removeAt(index);
    m_bar->removeTab(int(index));
    m_rows->updateGeometry();
    m_rows->update();
}

TabRows::TabRows(QTabBar *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    KivAccessible::install();
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int TabRows::tabHeight() const
{
    return fontMetrics().height() + 10;
}

QList<QRect> TabRows::layoutTabs(int width) const
{
    QList<QRect> rects;
    int x = 0, y = 0;
    const int h = tabHeight();
    for (int i = 0; i < m_model->count(); ++i) {
        const int w
            = qMin(width, fontMetrics().horizontalAdvance(m_model->tabText(i).remove('&')) + 24);
        // At width 200, tabs 90, 80 and 60 wide start at 0 and 90, and the third, which would end
        // at 230, moves to x 0 one row down.
        if (x > 0 && x + w > width) {
            x = 0;
            y += h;
        }
        rects.append(QRect(x, y, w, h));
        x += w;
    }
    return rects;
}

int TabRows::heightForWidth(int width) const
{
    const QList<QRect> rects = layoutTabs(width);
    // QRect's bottom is inclusive: with two rows 24 high the last tab spans 24 to 47, which gives
    // a height of 48.
    return rects.isEmpty() ? 0 : rects.last().bottom() + 1;
}

QSize TabRows::sizeHint() const
{
    return QSize(200, heightForWidth(qMax(width(), 200)));
}

void TabRows::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QList<QRect> rects = layoutTabs(width());
    for (int i = 0; i < rects.size(); ++i) {
        QStyleOptionTab option;
        option.initFrom(this);
        option.rect = rects[i];
        option.text = m_model->tabText(i);
        option.shape = QTabBar::RoundedNorth;
        option.position = QStyleOptionTab::Middle;
        if (i == m_model->currentIndex())
            option.state |= QStyle::State_Selected;
        else
            option.state &= ~QStyle::State_Selected;
        style()->drawControl(QStyle::CE_TabBarTab, &option, &painter, this);
    }
}

void TabRows::mousePressEvent(QMouseEvent *event)
{
    const QList<QRect> rects = layoutTabs(width());
    for (int i = 0; i < rects.size(); ++i)
        if (rects[i].contains(event->position().toPoint())) {
            m_model->setCurrentIndex(i);
            return;
        }
}
