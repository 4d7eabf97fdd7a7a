// The editor options dialog: the stored editor properties on five pages (colours and font,
// caret and keys, the gutter, the behaviour flags, the key map). A page is marked while one of
// its controls differs from the stored properties; the two confirming buttons are enabled while
// some page is marked.
#pragma once

#include "EditorProperties.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QTabWidget;
class QTreeWidget;
class QWidget;
class TKivButtonEX;
class TKivColorBox;
class TKivEditCtrl;
class TKivFormInfo;
class TKivListViewSorter;
class TKivNumEditCtrl;
class TKivSpinNumEdit;

class TFormOptEditor : public QDialog
{
    Q_OBJECT
public:
    enum Page { pgColorFont, pgControl, pgGutter, pgOptions, pgKeys, PageCount };

    explicit TFormOptEditor(QWidget *owner = nullptr);

    // The page's change mark (0 or 1).
    int PageMark(int page) const;
    // Whether the page's controls differ from the stored properties.
    bool PageDiffers(int page) const;
    // Opens the key-assignment editor on a copy of the stored key map; OK replaces it.
    void EditKeys();

    QTabWidget *PageControl1;

    // Colours and font.
    TKivColorBox *BackColor;
    TKivColorBox *ActiveLineColor;
    TKivColorBox *RightEdgeColor;
    TKivSpinNumEdit *RightEdge;
    TKivColorBox *SelectedFore;
    TKivColorBox *SelectedBack;
    TKivEditCtrl *FontName;
    TKivNumEditCtrl *FontSize;
    TKivColorBox *FontColor;
    QCheckBox *FontStyle[4]; // bold, italic, underline, strike-out
    TKivButtonEX *FontButton;
    TKivColorBox *ScrollHintColor;
    QComboBox *ScrollHintFormat;

    // Control.
    QComboBox *InsertCaret;
    QComboBox *OverwriteCaret;
    QCheckBox *WantTabs;
    TKivSpinNumEdit *TabWidth;
    QCheckBox *WantReturns;
    TKivSpinNumEdit *ExtraLineSpacing;
    TKivSpinNumEdit *MaxScrollWidth;
    TKivSpinNumEdit *MaxUndo;
    QComboBox *SelectionMode;
    QCheckBox *WordWrap;      // hidden
    QCheckBox *HideSelection; // hidden

    // Gutter.
    QCheckBox *GutterVisible;
    QWidget *GutterOptions;
    TKivColorBox *GutterColor;
    TKivSpinNumEdit *GutterWidth;
    TKivSpinNumEdit *GutterLeftOffset;
    TKivSpinNumEdit *GutterRightOffset;
    QCheckBox *GutterAutoSize;
    QComboBox *GutterBorderStyle;
    TKivColorBox *GutterBorderColor;
    QCheckBox *ShowLineNumbers;
    QWidget *LineNumberPanel;
    TKivSpinNumEdit *DigitCount;
    QCheckBox *LeadingZeros;
    TKivSpinNumEdit *LineNumberStart;
    QCheckBox *UseTextFont; // checked: the gutter draws in the text's font
    QWidget *GutterFontPanel;
    TKivEditCtrl *GutterFontName;
    TKivColorBox *GutterFontColor;
    TKivNumEditCtrl *GutterFontSize;
    QCheckBox *GutterFontStyle[4];
    TKivButtonEX *GutterFontButton;
    TKivColorBox *GradientStartColor;
    TKivColorBox *GradientEndColor;
    QComboBox *GutterCursor;

    // Behaviour flags, one per option bit.
    QCheckBox *Options[kSynEditorOptionCount];

    // Key map.
    TKivButtonEX *KeyEditButton;
    QTreeWidget *KeyList;
    TKivListViewSorter *KeySorter;

    TKivButtonEX *SaveButton;   // "保存して終了"
    TKivButtonEX *UpdateButton; // "更新して終了"
    TKivButtonEX *CloseButton;
    TKivFormInfo *KivFormInfo1;

private:
    QWidget *buildColorFontPage();
    QWidget *buildControlPage();
    QWidget *buildGutterPage();
    QWidget *buildOptionsPage();
    QWidget *buildKeysPage();
    void fillFromTemplate();
    void fillKeyList();
    void changed();
    void pageChanged(int page);
    void chooseFont(TKivEditCtrl *name, TKivNumEditCtrl *size, QCheckBox *const styles[4]);
    void updatePanels();
    // The template with every control's value put in.
    EditorProperties propertiesFromControls() const;
    void copyToOpenEditors() const;
    void updateAndClose();
    void saveAndClose();

    bool m_loading = false;
};
