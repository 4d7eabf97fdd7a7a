// The editor options page "カラー/フォント": the text's colours, its font and the scroll hint.
#pragma once

class QCheckBox;
class QComboBox;
class QWidget;
class TKivButtonEX;
class ColorBox;
class TKivEditCtrl;
class TKivNumEditCtrl;
class TKivSpinNumEdit;
struct EditorProperties;

// Each page of the editor options builds its controls, shows the stored properties in them
// (load), puts their values into a copy of the properties (store), and says whether its controls
// differ from the stored properties (differs).
class EditorColorFontPage
{
public:
    QWidget *build();
    void load(const EditorProperties &stored);
    void store(EditorProperties &p) const;
    bool differs(const EditorProperties &stored) const;

    ColorBox *BackColor;
    ColorBox *ActiveLineColor;
    ColorBox *RightEdgeColor;
    TKivSpinNumEdit *RightEdge;
    ColorBox *SelectedFore;
    ColorBox *SelectedBack;
    TKivEditCtrl *FontName;
    TKivNumEditCtrl *FontSize;
    ColorBox *FontColor;
    QCheckBox *FontStyle[4]; // bold, italic, underline, strike-out
    TKivButtonEX *FontButton;
    ColorBox *ScrollHintColor;
    QComboBox *ScrollHintFormat;
};
