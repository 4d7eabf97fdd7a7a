// The MDI main window: one child window per document inside a frame.
#pragma once

#include "KivTEMainForm.h"

class QMdiArea;

class TFormMDIMain : public TFormMain
{
    Q_OBJECT
public:
    explicit TFormMDIMain(QWidget *parent = nullptr);

    QMdiArea *MdiArea() const { return m_area; }

protected:
    IEditorItem *CreateEditor(const QString &fileName) override;

private:
    QMdiArea *m_area;
};
