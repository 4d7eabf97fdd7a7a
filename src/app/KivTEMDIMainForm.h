// The MDI main window: one child window per document inside a frame, with a window menu.
#pragma once

#include "KivTEMainForm.h"

class QMdiArea;
class TKivFormInfo;

class TFormMDIMain : public TFormMain
{
    Q_OBJECT
public:
    explicit TFormMDIMain(QWidget *parent = nullptr);

    QMdiArea *MdiArea() const { return m_area; }
    TKivFormInfo *KivFormInfo1;

protected:
    void setPlacementMemory(bool on) override;
    IEditorItemPtr CreateEditor(const QString &fileName) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void rebuildWindowMenu();

    QMdiArea *m_area;
    CommandList *actlWindow;
    bool m_shownOnce = false;
};
