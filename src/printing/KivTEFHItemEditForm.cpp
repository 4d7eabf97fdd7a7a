// The header/footer item editor.
#include "KivTEFHItemEditForm.h"

#include "ColorBox.h"
#include "EventSounds.h"
#include "FileDialogs.h"
#include "KivButtonEX.h"
#include "KivEditCtrl.h"
#include "KivNumEditCtrl.h"
#include "KivSpinNumEdit.h"
#include "KivTEAppIniData.h"
#include "MetalLook.h"
#include "THeaderFooterItem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

// Edits one header or footer item: its text, font, line and alignment. EditItem() keeps a pointer
// to the item and fills the controls from it; from then on the edits live only in the controls.
// Changes to the controls lead to changed(), which enables OK only while something differs from
// the item. confirm() alone writes the values back, so Cancel leaves the item untouched. The item
// must therefore stay alive while the dialog can still compare with it or write to it.
TFormHFItemEdit::TFormHFItemEdit(QWidget *owner)
    : QDialog(owner)
    , KivEditCtrl1(new TKivEditCtrl(this))
    , KivEditFontName(new TKivEditCtrl(this))
    , KivNumFontSize(new TKivNumEditCtrl(this))
    , ColorBoxFontColor(new ColorBox(this))
    , CheckFontBold(new QCheckBox(QStringLiteral("Bold"), this))
    , CheckFontItelic(new QCheckBox(QStringLiteral("Italic"), this))
    , CheckFontUnderLine(new QCheckBox(QStringLiteral("Under"), this))
    , CheckFontStrike(new QCheckBox(QStringLiteral("Strike"), this))
    , BitBtn1(new TKivButtonEX(this))
    , KivSpinLinNo(new TKivSpinNumEdit(this))
    , ComboAligh(new QComboBox(this))
    , KivButtonEX1(new TKivButtonEX(QStringLiteral("OK"), this))
    , KivButtonEX2(new TKivButtonEX(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("FormHFItemEdit"));
    setWindowTitle(QStringLiteral("ヘッダ/フッタ項目編集ダイアログ"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    // Returns the widget it has named, so that naming fits inside the addWidget() calls below.
    auto named = [](QWidget *w, const char *name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };

    QGroupBox *text = new QGroupBox(QStringLiteral("テキスト"), this);
    KivEditCtrl1->setMinimumWidth(320);
    (new QVBoxLayout(text))->addWidget(named(KivEditCtrl1, "KivEditCtrl1"));

    QGroupBox *font = new QGroupBox(QStringLiteral("フォント"), this);
    KivEditFontName->SetReadonly(true);
    // Name and size can't be typed: both come from the font dialog that chooseFont() opens.
    KivNumFontSize->SetReadOnly(true);
    KivNumFontSize->SetIntLen(3);
    KivNumFontSize->SetMinValue(1);
    KivNumFontSize->SetMaxValue(20);
    KivNumFontSize->setFixedWidth(60);
    BitBtn1->SetCaption(QStringLiteral("…"));
    BitBtn1->setToolTip(QStringLiteral("フォントの選択"));
    BitBtn1->setFixedSize(28, 24);
    // Each style box shows its caption in its own style.
    auto styled = [](QCheckBox *box, void (QFont::*set)(bool)) {
        // Works on a copy of the box's font, since a change to the font takes effect only through
        // setFont(). `set` picks the one style to switch on.
        QFont f = box->font();
        (f.*set)(true);
        box->setFont(f);
    };
    styled(CheckFontBold, &QFont::setBold);
    styled(CheckFontItelic, &QFont::setItalic);
    styled(CheckFontUnderLine, &QFont::setUnderline);
    styled(CheckFontStrike, &QFont::setStrikeOut);
    auto *fontLayout = new QGridLayout(font);
    fontLayout->addWidget(new QLabel(QStringLiteral("名称"), font), 0, 0);
    fontLayout->addWidget(named(KivEditFontName, "KivEditFontName"), 0, 1, 1, 3);
    fontLayout->addWidget(named(BitBtn1, "BitBtn1"), 0, 4);
    fontLayout->addWidget(new QLabel(QStringLiteral("サイズ"), font), 1, 0);
    fontLayout->addWidget(named(KivNumFontSize, "KivNumFontSize"), 1, 1);
    fontLayout->addWidget(new QLabel(QStringLiteral("色"), font), 1, 2);
    fontLayout->addWidget(named(ColorBoxFontColor, "ColorBoxFontColor"), 1, 3, 1, 2);
    auto *styles = new QHBoxLayout;
    for (auto [box, name] : {std::pair{CheckFontBold, "CheckFontBold"},
                             {CheckFontItelic, "CheckFontItelic"},
                             {CheckFontUnderLine, "CheckFontUnderLine"},
                             {CheckFontStrike, "CheckFontStrike"}})
        styles->addWidget(named(box, name));
    fontLayout->addLayout(styles, 2, 0, 1, 5);

    QGroupBox *place = new QGroupBox(QStringLiteral("位置設定"), this);
    KivSpinLinNo->SetMinValue(1);
    KivSpinLinNo->SetMaxValue(32767);
    KivSpinLinNo->setFixedWidth(80);
    // The order of the entries is the meaning of the item's Alignment: 0 is left, 1 right, 2
    // centre. confirm() stores the index itself, so reordering them would change the meaning of
    // stored items.
    ComboAligh->addItems(
        {QStringLiteral("左寄せ"), QStringLiteral("右寄せ"), QStringLiteral("中央")});
    auto *placeLayout = new QHBoxLayout(place);
    placeLayout->addWidget(new QLabel(QStringLiteral("行位置"), place));
    placeLayout->addWidget(named(KivSpinLinNo, "KivSpinLinNo"));
    placeLayout->addSpacing(16);
    placeLayout->addWidget(new QLabel(QStringLiteral("横アライン"), place));
    placeLayout->addWidget(named(ComboAligh, "ComboAligh"));
    placeLayout->addStretch(1);

    for (TKivButtonEX *b : {KivButtonEX1, KivButtonEX2})
        b->setFixedSize(88, 26);
    named(KivButtonEX1, "KivButtonEX1");
    named(KivButtonEX2, "KivButtonEX2");
    // There is nothing to confirm before an item is loaded; changed() decides from then on.
    KivButtonEX1->setEnabled(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(KivButtonEX1);
    buttons->addWidget(KivButtonEX2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(font);
    layout->addWidget(place);
    layout->addLayout(buttons);
    // Ties the dialog to the size its contents need, so the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Without application settings the metal look is on.
    ApplyMetalLook(this, AppIniData ? AppIniData->generalBool(QStringLiteral("MetalSF")) : true);

    // Connected only after the controls are set up, because steps such as filling the combo box
    // already emit change signals. The font name and size have no connection here: chooseFont()
    // calls changed() itself after setting them.
    connect(KivEditCtrl1, &TKivEditCtrl::OnChange, this, &TFormHFItemEdit::changed);
    connect(ColorBoxFontColor, &ColorBox::OnChange, this, &TFormHFItemEdit::changed);
    for (QCheckBox *box : {CheckFontBold, CheckFontItelic, CheckFontUnderLine, CheckFontStrike})
        connect(box, &QCheckBox::toggled, this, &TFormHFItemEdit::changed);
    connect(KivSpinLinNo, &TKivSpinNumEdit::OnChange, this, &TFormHFItemEdit::changed);
    connect(ComboAligh, &QComboBox::currentIndexChanged, this, &TFormHFItemEdit::changed);
    connect(BitBtn1, &TKivButtonEX::OnClick, this, &TFormHFItemEdit::chooseFont);
    connect(KivButtonEX1, &TKivButtonEX::OnClick, this, &TFormHFItemEdit::confirm);
    connect(KivButtonEX2, &TKivButtonEX::OnClick, this, &QDialog::reject);
}

void TFormHFItemEdit::EditItem(THeaderFooterItem *item)
{
    m_item = item;
    // With no item the controls keep what they show, and differsFromItem() and confirm() do
    // nothing useful until another item is given.
    if (!item)
        return;
    // The setters below can fire the change signals one after another. The flag keeps changed()
    // from comparing a half-filled form with the item.
    m_loading = true;
    KivEditCtrl1->SetText(item->Text);
    KivEditFontName->SetText(item->Font.Name);
    KivNumFontSize->SetValue(item->Font.size());
    ColorBoxFontColor->SetSelected(item->Font.Color);
    // Style is a set of bits: 1 bold, 2 italic, 4 underline, 8 strike-out. styleBits() packs them
    // the same way, so the two must be changed together.
    CheckFontBold->setChecked(item->Font.Style & 1);
    CheckFontItelic->setChecked(item->Font.Style & 2);
    CheckFontUnderLine->setChecked(item->Font.Style & 4);
    CheckFontStrike->setChecked(item->Font.Style & 8);
    // An alignment outside the list is shown as the nearest entry. A stored 5 selects index 2,
    // which differs from the item, so OK is enabled as soon as the item is loaded.
    ComboAligh->setCurrentIndex(std::clamp(item->Alignment, 0, 2));
    KivSpinLinNo->SetValue(item->LineNumber);
    m_loading = false;
    // Makes up for the calls held back during loading, and also resets an OK button left enabled
    // by an earlier item.
    changed();
}

int TFormHFItemEdit::styleBits() const
{
    // Bold and underline together give 1 | 4 = 5.
    return (CheckFontBold->isChecked() ? 1 : 0) | (CheckFontItelic->isChecked() ? 2 : 0)
           | (CheckFontUnderLine->isChecked() ? 4 : 0) | (CheckFontStrike->isChecked() ? 8 : 0);
}

bool TFormHFItemEdit::differsFromItem() const
{
    if (!m_item)
        return false;
    auto *self = const_cast<TFormHFItemEdit *>(this); // Value() may rewrite a clamped text
    // Only the four style bits with a check box are compared: a stored Style of 17 counts as 17 &
    // 15 = 1, plain bold, and does not enable OK by itself.
    return KivEditCtrl1->Text() != m_item->Text || KivEditFontName->Text() != m_item->Font.Name
           || ColorBoxFontColor->Selected() != m_item->Font.Color
           || self->KivNumFontSize->IntValue() != m_item->Font.size()
           || styleBits() != (m_item->Font.Style & 15)
           || ComboAligh->currentIndex() != m_item->Alignment
           || self->KivSpinLinNo->IntValue() != m_item->LineNumber;
}

void TFormHFItemEdit::changed()
{
    if (m_loading)
        return;
    // Compares afresh each time instead of remembering that an edit took place, so typing a value
    // back to what the item holds disables OK again.
    KivButtonEX1->setEnabled(differsFromItem());
}

void TFormHFItemEdit::chooseFont()
{
    // Starts from the controls and not from the item, so a second visit to the font dialog goes on
    // from a choice that is not confirmed yet.
    QFont initial(KivEditFontName->Text());
    // QFont accepts only point sizes above zero.
    initial.setPointSize(std::max(1, KivNumFontSize->IntValue()));
    initial.setBold(CheckFontBold->isChecked());
    initial.setItalic(CheckFontItelic->isChecked());
    initial.setUnderline(CheckFontUnderLine->isChecked());
    initial.setStrikeOut(CheckFontStrike->isChecked());
    const std::optional<QFont> chosen
        = FileDialogs::instance().font(this, initial, QStringLiteral("フォント"));
    // The font dialog was cancelled: the controls stay as they are.
    if (!chosen)
        return;
    // Name, size and style come back; the colour list is left as it is.
    KivEditFontName->SetText(chosen->family());
    // The item takes a whole number of points, so a fractional size is rounded, halves upwards:
    // 10.5 becomes 11.
    KivNumFontSize->SetValue(std::round(chosen->pointSizeF()));
    KivNumFontSize->Value(); // a size beyond the field's range shows the bound
    // Each box that really changes fires toggled and so runs changed() in between; the font is
    // complete only at the call that ends this method.
    CheckFontBold->setChecked(chosen->bold());
    CheckFontItelic->setChecked(chosen->italic());
    CheckFontUnderLine->setChecked(chosen->underline());
    CheckFontStrike->setChecked(chosen->strikeOut());
    // Needed even when no style box changed, since a new name or size alone triggers no
    // comparison.
    changed();
}

void TFormHFItemEdit::confirm()
{
    // Without an item there is nowhere to write, and the dialog stays open.
    if (!m_item)
        return;
    m_item->Text = KivEditCtrl1->Text();
    m_item->Font.Name = KivEditFontName->Text();
    // Reads the number through the field, the same way differsFromItem() does, so what is stored
    // is the value that was compared.
    m_item->Font.setSize(KivNumFontSize->IntValue());
    m_item->Font.Color = ColorBoxFontColor->Selected();
    m_item->Font.Style = styleBits();
    m_item->Alignment = ComboAligh->currentIndex();
    m_item->LineNumber = KivSpinLinNo->IntValue();
    // A member of this class that hides QDialog's enumerator of the same name. It is set before
    // accept(), so that whatever reacts to the dialog closing already sees it, along with the
    // updated item.
    Accepted = true;
    accept();
}
