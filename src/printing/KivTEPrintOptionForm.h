// The print options dialog, opened from the preview: every change goes at once into the print
// component or the preview control and the preview behind the dialog is laid out again; the
// header and footer items are added, edited and deleted here; "デフォルトとして保存" stores the
// item lists and the component's properties, one per press.
#pragma once

#include <QDialog>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QMenu;
class QTabWidget;
class QWidget;
class TKivButtonEX;
class ColorBox;
class TKivCustomNum;
class TKivFormInfo;
class TKivNumEditCtrl;
class TKivSpinNumEdit;
class TKivTableGrid;
class TSynEditPrint;
class TSynEditPrintPreview;
struct PrintBand;
struct THeaderFooterItem;

class TFormOptionPrint : public QDialog
{
    Q_OBJECT
public:
    explicit TFormOptionPrint(QWidget *owner = nullptr);

    // The dialog loads its controls once it has both (it owns neither).
    void SetSynEditPrint(TSynEditPrint *print);
    void SetPreview(TSynEditPrintPreview *preview);

    // Runs the item editor on an item; true when the user confirmed. Replaceable by tests.
    std::function<bool(QWidget *, THeaderFooterItem *)> EditItemDialog;

    QTabWidget *PageControl1;
    // "一般設定"
    ColorBox *ColorBoxPrevBGColor;
    ColorBox *ColorBoxPreviewPaperColor;
    QCheckBox *CheckColorPrint;
    QCheckBox *CheckUseHighlight;
    QCheckBox *CheckWrap;
    QCheckBox *CheckLinNo;
    TKivSpinNumEdit *KivSpinNumTabs;
    QWidget *LineNumberOptions;
    QCheckBox *CheckLineNoInMargin;
    TKivSpinNumEdit *KivSpinNumLineOffset;
    TKivNumEditCtrl *KivNumTopMarg;
    TKivNumEditCtrl *KivNumBottomMarg;
    TKivNumEditCtrl *KivNumLeftMarg;
    TKivNumEditCtrl *KivNumRightMarg;
    TKivNumEditCtrl *KivNumHeaderHeight;
    TKivNumEditCtrl *KivNumFooderHeight;
    TKivNumEditCtrl *KivNumLefIndent;
    TKivNumEditCtrl *KivNumRightIndent;
    TKivNumEditCtrl *KivNumInteernalMagin;
    QCheckBox *CheckMirrorMarg;
    // "ヘッダ/フッタ"
    QComboBox *ComboSelHeaderFooter;
    QCheckBox *CheckFrameLine;
    QCheckBox *CheckFrameRect;
    QCheckBox *CheckFrameShade;
    ColorBox *ColorBoxLine;
    ColorBox *ColorBoxShade;
    QCheckBox *CheckMirrorPos;
    TKivTableGrid *KivTableGrid1;
    QMenu *PopupMenu1;
    QAction *ActHFAdd;
    QAction *ActHFEdit;
    QAction *ActHFDelete;
    QAction *ActDataSave;
    TKivButtonEX *KivButtonEX1; // デフォルトとして保存
    TKivButtonEX *KivButtonEX2; // 閉じる
    TKivFormInfo *KivFormInfo1;

    // The item of the grid's selected row, or nullptr.
    THeaderFooterItem *SelectedItem() const;
    void AddItem();
    void EditItem();
    void DeleteItem();
    void SaveAsDefault();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createGeneralPage(QWidget *page);
    void createBandPage(QWidget *page);
    void loadControls();
    void loadBand(bool decoration);
    PrintBand &band() const;
    bool header() const;
    // A change accepted: marks the properties changed, lays the preview out again.
    void changed();
    void optionChanged();
    void numberLeft(TKivCustomNum *field);
    // The margin in `field` at `value` would leave no room for the text on the paper.
    bool leavesNoText(TKivCustomNum *field, double value) const;
    void decorationChanged();
    void previewColorChanged();
    void itemsChanged();
    void updateItemActions(int row);
    void updateSaveAction();

    TSynEditPrint *m_print = nullptr;
    TSynEditPrintPreview *m_preview = nullptr;
    bool m_loading = false;
};
