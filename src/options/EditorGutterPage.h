// The editor options page "ガター": the gutter's look, margins, border, line numbers and font.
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

class EditorGutterPage
{
public:
    QWidget *build();
    void load(const EditorProperties &stored);
    void store(EditorProperties &p) const;
    bool differs(const EditorProperties &stored) const;
    // Shows each panel while the check box it hangs on asks for it.
    void updatePanels();

    QCheckBox *GutterVisible;
    QWidget *GutterOptions;
    ColorBox *GutterColor;
    TKivSpinNumEdit *GutterWidth;
    TKivSpinNumEdit *GutterLeftOffset;
    TKivSpinNumEdit *GutterRightOffset;
    QCheckBox *GutterAutoSize;
    QComboBox *GutterBorderStyle;
    ColorBox *GutterBorderColor;
    QCheckBox *ShowLineNumbers;
    QWidget *LineNumberPanel;
    TKivSpinNumEdit *DigitCount;
    QCheckBox *LeadingZeros;
    TKivSpinNumEdit *LineNumberStart;
    QCheckBox *UseTextFont; // checked: the gutter draws in the text's font
    QWidget *GutterFontPanel;
    TKivEditCtrl *GutterFontName;
    ColorBox *GutterFontColor;
    TKivNumEditCtrl *GutterFontSize;
    QCheckBox *GutterFontStyle[4];
    TKivButtonEX *GutterFontButton;
    ColorBox *GradientStartColor;
    ColorBox *GradientEndColor;
    QComboBox *GutterCursor;
};
