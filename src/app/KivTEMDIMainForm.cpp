// The MDI main window.
#include "KivTEMDIMainForm.h"

#include "AppError.h"
#include "CommandList.h"
#include "KivFormInfo.h"
#include "KivTEAppIniData.h"
#include "KivTEEditorForm.h"
#include "KivTEImages.h"
#include "MdiCascade.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>

// Runs the main window as a frame whose documents are child windows of one QMdiArea. The base
// constructor must run first: it builds the menu and the layout into which this class puts the
// area. The arranging commands live in a command list of their own, and the window menu is emptied
// and refilled each time it is about to open, so it follows the current children. New editors come
// from the global editor list, and on closing the children are asked here before the base window's
// handling is used.
TFormMDIMain::TFormMDIMain(QWidget *parent)
    : TFormMain(parent)
    , KivFormInfo1(nullptr)
    , m_area(new QMdiArea(this))
    , actlWindow(new CommandList(this))
{
    setObjectName(QStringLiteral("FormMDIMain"));
    resize(800, 600);
    m_area->setViewMode(QMdiArea::SubWindowView);
    m_area->setBackground(palette().button());
    setDocumentArea(m_area);

    // The window commands enable themselves only while there are child windows.
    auto add = [this](const char *name, const QString &caption, int image,
                      std::function<void()> run) {
        auto *a = actlWindow->add(new Command(QString::fromLatin1(name), QStringLiteral("Window"),
                                              caption, QKeySequence(), QString(), image, this));
        a->setIcon(KivTEImages::image(image));
        a->OnUpdate
            = [this](Command *self) { self->setEnabled(!m_area->subWindowList().isEmpty()); };
        a->OnExecute = std::move(run);
    };
    add("actWindowCascade", QStringLiteral("カスケード(&C)"), KivTEImages::Cascade,
        [this] { cascadeSubWindows(m_area); });
    // Tiling in columns and tiling in rows differ only in the direction the frame lays out.
    add("actWindowTileHorz", QStringLiteral("縦に整列(&T)"), KivTEImages::TileHorz, [this] {
        const QList<QMdiSubWindow *> windows = m_area->subWindowList();
        if (windows.isEmpty())
            return;
        // The empty case has returned above, so the division is by at least 1. It rounds down: a
        // height of 500 for 3 windows gives 166 each, at 0, 166 and 332, and leaves 2 pixels free
        // at the bottom.
        const int h = m_area->viewport()->height() / int(windows.size());
        for (int i = 0; i < windows.size(); ++i) {
            // A maximised or minimised child goes back to its normal state before it gets its
            // share of the area.
            windows[i]->showNormal();
            windows[i]->setGeometry(0, i * h, m_area->viewport()->width(), h);
        }
    });
    add("actWindowTileVert", QStringLiteral("横に整列(&H)"), KivTEImages::TileVert, [this] {
        const QList<QMdiSubWindow *> windows = m_area->subWindowList();
        if (windows.isEmpty())
            return;
        const int w = m_area->viewport()->width() / int(windows.size());
        for (int i = 0; i < windows.size(); ++i) {
            windows[i]->showNormal();
            windows[i]->setGeometry(i * w, 0, w, m_area->viewport()->height());
        }
    });
    connect(mnuWindow, &QMenu::aboutToShow, this, &TFormMDIMain::rebuildWindowMenu);
    rebuildWindowMenu();

    connect(m_area, &QMdiArea::subWindowActivated, this, [](QMdiSubWindow *window) {
        if (!window)
            return;
        if (auto *form = qobject_cast<TFormEditor *>(window->widget()))
            form->ActivateCommands(true);
    });

    KivFormInfo1 = new TKivFormInfo(this);
    KivFormInfo1->SetActive(AppIniData ? AppIniData->generalBool(QStringLiteral("FormPosLoad"))
                                       : false);
    if (KivFormInfo1->Active())
        KivFormInfo1->ApplyPlacement();
    mnuWindow->menuAction()->setVisible(true);
}

void TFormMDIMain::showEvent(QShowEvent *event)
{
    TFormMain::showEvent(event);
    // Children made before the frame had its size are placed again inside the area it has now.
    if (!m_shownOnce) {
        // The flag limits this to the first show; a later one would otherwise undo the user's own
        // arrangement. The zero timer puts the cascade off until control is back in the event
        // loop.
        m_shownOnce = true;
        QTimer::singleShot(0, this, [this] { cascadeSubWindows(m_area); });
    }
}

void TFormMDIMain::rebuildWindowMenu()
{
    // clear() deletes the actions the menu owns, here the old window entries and separator. The
    // three commands survive because this window is their parent, so they can be added again
    // below.
    mnuWindow->clear();
    for (const char *name : {"actWindowCascade", "actWindowTileHorz", "actWindowTileVert"})
        mnuWindow->addAction(actlWindow->find(QString::fromLatin1(name)));
    const QList<QMdiSubWindow *> windows = m_area->subWindowList();
    if (windows.isEmpty())
        return;
    mnuWindow->addSeparator();
    auto *group = new QActionGroup(mnuWindow);
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow *window = windows[i];
        // The number is filled in before the title, so a "%2" inside a title is not taken for a
        // placeholder. The first window gets "&1" and can be picked with the 1 key.
        QAction *item
            = mnuWindow->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(window->windowTitle()));
        item->setCheckable(true);
        item->setChecked(window == m_area->activeSubWindow());
        group->addAction(item);
        connect(item, &QAction::triggered, this,
                [this, window] { m_area->setActiveSubWindow(window); });
    }
}

IEditorItemPtr TFormMDIMain::CreateEditor(const QString &)
{
    return KIV_SOFT_ASSERT(EditorList) ? EditorList->CreateMDIChild(m_area) : IEditorItemPtr();
}

void TFormMDIMain::closeEvent(QCloseEvent *event)
{
    // The frame asks each child, topmost first, and stops at the first refusal. A document
    // answered there is not asked again: its answer (No included) stands for the quit. Only
    // documents without a child window of their own would be left to the main window's round.
    QList<QMdiSubWindow *> windows = m_area->subWindowList(QMdiArea::StackingOrder);
    // StackingOrder lists the topmost window last, so the list is turned round to begin with the
    // one the user sees in front.
    std::reverse(windows.begin(), windows.end());
    int asked = 0;
    for (QMdiSubWindow *window : windows)
        if (auto *form = qobject_cast<TFormEditor *>(window->widget())) {
            if (!form->ConfirmSave()) {
                event->ignore();
                return;
            }
            ++asked;
        }
    // With three children asked and three editors listed, nobody is left to ask and the base
    // handler is skipped. A fourth editor without a child window makes the counts differ and sends
    // the event on to it.
    if (EditorList && asked == EditorList->GetCount()) {
        event->accept();
        return;
    }
    TFormMain::closeEvent(event);
}

void TFormMDIMain::setPlacementMemory(bool on)
{
    KivFormInfo1->SetActive(on);
}
