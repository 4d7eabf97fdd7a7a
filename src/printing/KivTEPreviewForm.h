// The print preview window: the pages of the print component as they print on the current
// printer, with page navigation, three zoom modes and stepwise zoom, the print options and the
// printer setup, and printing.
#pragma once

#include <QDialog>

class QAction;
class QMenuBar;
class QPrinter;
class QToolBar;
class TKivFormInfo;
class TKivPanelEX;
class TSynEditPrint;
class TSynEditPrintPreview;

class TFormPreview : public QDialog
{
    Q_OBJECT
public:
    // `print` and `printer` belong to the caller; the pages are laid out for `printer`.
    TFormPreview(QWidget *owner, TSynEditPrint *print, QPrinter *printer);

    // Lays the pages out again, goes to page 1 and refreshes the displays (done when shown).
    void Recompute();

    TSynEditPrintPreview *SynEditPrintPreview1;
    QMenuBar *MainMenu1;
    QToolBar *ToolBar1;
    TKivPanelEX *KivPanelPage;
    TKivPanelEX *KivPanelScale;
    TKivFormInfo *KivFormInfo1;

    QAction *ActFirst;
    QAction *ActPrev;
    QAction *ActNext;
    QAction *ActLast;
    QAction *ActZoonDown;
    QAction *ActZoonUp;
    QAction *ActWholeSize;
    QAction *ActPageWidth;
    QAction *ActOrigin;
    QAction *ActPrint;
    QAction *ActClose;
    QAction *ActOptSetting;
    QAction *ActPrinterSetup; // the menu's "プリンターセットアップ"

    // Turns the wheel by `notches` (positive: away from the user), as the window does for the
    // wheel anywhere over it.
    void TurnWheel(int notches);

protected:
    void showEvent(QShowEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void createActions();
    void createMenuAndToolBar();
    void refreshPageDisplay();
    void refreshZoomDisplay();
    void updateViewActions();
    void printDocument();
    void printerSetup();
    void openPrintOptions();

    TSynEditPrint *m_print;
    QPrinter *m_printer;
    int m_wheelRest = 0;
    bool m_shownOnce = false;
};
