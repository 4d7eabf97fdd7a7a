// The tabbed main window.
#include "KivTETABMainForm.h"

#include "AppError.h"
#include "EventSounds.h"
#include "KivFormInfo.h"
#include "KivTEAppIniData.h"
#include "KivTEEditorForm.h"
#include "PageControl.h"
#include "TSynEdit.h"

#include <QTabBar>

// Builds a main window whose documents are pages of one PageControl, set as the document area. The
// constructor ties a page change to keyboard focus and command activation, then takes the tab
// layout and placement memory from AppIniData; the two setters change those same settings later.
// CreateEditor has EditorList add a page to that control.
TFormTabMain::TFormTabMain(QWidget *parent)
    : TFormMain(parent)
    , PageControl1(new PageControl(this))
    , KivFormInfo1(nullptr)
{
    setObjectName(QStringLiteral("FormTabMain"));
    resize(800, 600);
    setDocumentArea(PageControl1);
    PageControl1->tabBar()->setAccessibleName(QStringLiteral("文書のタブ"));
    // The cast and the form check let a change to no page, or to a page without a form, pass with
    // only the sound.
    connect(PageControl1, &PageControl::currentChanged, this, [this](int) {
        PlayEventSound(skClick);
        // The page shown is the document worked on.
        if (auto *sheet = qobject_cast<TEditorTabSheet *>(PageControl1->currentWidget()))
            if (TFormEditor *form = sheet->form()) {
                form->SynEditor->setFocus();
                form->ActivateCommands(true);
            }
    });
    // Without AppIniData the tabs are multi-line and, below, placement memory is off.
    PageControl1->SetMultiLine(AppIniData ? AppIniData->generalBool(QStringLiteral("TABMulti"))
                                          : true);

    KivFormInfo1 = new TKivFormInfo(this);
    KivFormInfo1->SetActive(AppIniData ? AppIniData->generalBool(QStringLiteral("FormPosLoad"))
                                       : false);
    if (KivFormInfo1->Active())
        KivFormInfo1->ApplyPlacement();
}

IEditorItemPtr TFormTabMain::CreateEditor(const QString &)
{
    // The file name plays no part here; a missing EditorList gives an empty pointer.
    return KIV_SOFT_ASSERT(EditorList) ? EditorList->CreateTabSheet(PageControl1)
                                       : IEditorItemPtr();
}

void TFormTabMain::setMultiLineTabs(bool multi)
{
    PageControl1->SetMultiLine(multi);
}

void TFormTabMain::setPlacementMemory(bool on)
{
    KivFormInfo1->SetActive(on);
}
