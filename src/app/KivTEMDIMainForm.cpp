// The MDI main window.
#include "KivTEMDIMainForm.h"

#include <QMdiArea>

TFormMDIMain::TFormMDIMain(QWidget *parent) : TFormMain(parent), m_area(new QMdiArea(this))
{
    setObjectName(QStringLiteral("FormMDIMain"));
    m_area->setViewMode(QMdiArea::SubWindowView);
    setCentralWidget(m_area);
    resize(800, 600);
}

IEditorItem *TFormMDIMain::CreateEditor(const QString &) { return nullptr; }
