// The tabbed main window: one tab per document.
#pragma once

#include "KivTEMainForm.h"

class QTabWidget;

class TFormTabMain : public TFormMain
{
    Q_OBJECT
public:
    explicit TFormTabMain(QWidget *parent = nullptr);

    QTabWidget *PageControl() const { return m_pages; }

protected:
    IEditorItem *CreateEditor(const QString &fileName) override;

private:
    QTabWidget *m_pages;
};
