// The editor options page "制御": caret shapes, the keys the editor takes, and the rest.
#pragma once

class QCheckBox;
class QComboBox;
class QWidget;
class TKivSpinNumEdit;
struct EditorProperties;

class EditorControlPage
{
public:
    QWidget *build();
    void load(const EditorProperties &stored);
    void store(EditorProperties &p) const;
    bool differs(const EditorProperties &stored) const;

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
};
