// The header/footer item editor: the text, font and band place of one item, written into the
// item only when "OK" is pressed, which is enabled while something differs from the item.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class TKivButtonEX;
class ColorBox;
class TKivEditCtrl;
class TKivNumEditCtrl;
class TKivSpinNumEdit;
struct THeaderFooterItem;

class TFormHFItemEdit : public QDialog
{
    Q_OBJECT
public:
    explicit TFormHFItemEdit(QWidget *owner = nullptr);

    // Fills the controls from the item (which the caller keeps and owns).
    void EditItem(THeaderFooterItem *item);
    // The user pressed "OK" and the item holds what the controls showed.
    bool Accepted = false;

    // True while a control differs from the item (what enables "OK").
    bool differsFromItem() const;
    // The font dialog of the font button.
    void chooseFont();

    TKivEditCtrl *KivEditCtrl1;
    TKivEditCtrl *KivEditFontName;
    TKivNumEditCtrl *KivNumFontSize;
    ColorBox *ColorBoxFontColor;
    QCheckBox *CheckFontBold;
    QCheckBox *CheckFontItelic;
    QCheckBox *CheckFontUnderLine;
    QCheckBox *CheckFontStrike;
    TKivButtonEX *BitBtn1;
    TKivSpinNumEdit *KivSpinLinNo;
    QComboBox *ComboAligh;
    TKivButtonEX *KivButtonEX1; // OK
    TKivButtonEX *KivButtonEX2; // Cancel

private:
    int styleBits() const;
    void changed();
    void confirm();

    THeaderFooterItem *m_item = nullptr;
    bool m_loading = false;
};
