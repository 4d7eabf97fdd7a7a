// The page control of the tabbed main window: one page per document, with its tabs on one row
// (with scroll buttons) or wrapped onto as many rows as they need.
#pragma once

#include <QList>
#include <QWidget>

class QStackedWidget;
class QTabBar;
class TabRows;

class PageControl : public QWidget
{
    Q_OBJECT
public:
    explicit PageControl(QWidget *parent = nullptr);
    ~PageControl() override;

    int addTab(QWidget *page, const QString &caption);
    int count() const { return int(m_pages.size()); }
    QWidget *widget(int index) const { return m_pages.value(index); }
    int indexOf(QWidget *page) const { return int(m_pages.indexOf(page)); }
    QString tabText(int index) const;
    void setTabText(int index, const QString &caption);
    int currentIndex() const;
    QWidget *currentWidget() const { return widget(currentIndex()); }
    void setCurrentIndex(int index);
    void setCurrentWidget(QWidget *page) { setCurrentIndex(indexOf(page)); }

    bool MultiLine() const { return m_multiLine; }
    void SetMultiLine(bool on);

    // The single-row tab bar (also the model the rows are drawn from).
    QTabBar *tabBar() const { return m_bar; }

signals:
    void currentChanged(int index);

private:
    void pageDestroyed(QObject *page);

    QTabBar *m_bar;
    TabRows *m_rows;
    QStackedWidget *m_stack;
    QList<QWidget *> m_pages;
    bool m_multiLine = false;
};

// The tabs drawn on as many rows as they need.
class TabRows : public QWidget
{
    Q_OBJECT
public:
    explicit TabRows(QTabBar *model, QWidget *parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    // The rectangle of each tab at a given width, row by row.
    QList<QRect> layoutTabs(int width) const;
    // The tab bar whose tabs are drawn.
    QTabBar *model() const { return m_model; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    int tabHeight() const;
    QTabBar *m_model;
};
