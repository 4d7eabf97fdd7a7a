// The tabbed main window.
#include "KivTETABMainForm.h"


#include <QTabBar>
#include <QTabWidget>

TFormTabMain::TFormTabMain(QWidget *parent) : TFormMain(parent), m_pages(new QTabWidget(this))
{
    setObjectName(QStringLiteral("FormTabMain"));
    m_pages->setDocumentMode(true);
    m_pages->setTabsClosable(false);
    setCentralWidget(m_pages);
    resize(800, 600);
}

IEditorItem *TFormTabMain::CreateEditor(const QString &) { return nullptr; }
