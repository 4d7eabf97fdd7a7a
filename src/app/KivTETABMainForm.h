// The tabbed main window: one page per document in a page control.
#pragma once

#include "KivTEMainForm.h"

class TKivFormInfo;
class PageControl;

class TFormTabMain : public TFormMain
{
    Q_OBJECT
public:
    explicit TFormTabMain(QWidget *parent = nullptr);

    PageControl *PageControl1;
    TKivFormInfo *KivFormInfo1;

protected:
    void setMultiLineTabs(bool multi) override;
    void setPlacementMemory(bool on) override;
    IEditorItemPtr CreateEditor(const QString &fileName) override;
};
