// The reload-with-encoding dialog.
#include "KivTEDecordSetForm.h"

#include "KivButtonEX.h"
#include "KivCharSetList.h"
#include "KivEditCtrl.h"
#include "KivPanelEX.h"
#include "MetalLook.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Lets the user pick another charset from a list and hands back its id. The constructor fills the
// combo box and m_ids side by side, so an item's index finds its id. Choosing an item enables the
// execute button, whose click stores the id and accepts the dialog; the other button rejects it
// and leaves the id as it was.
TFormDecordSet::TFormDecordSet(const std::optional<QString> &decoderName, bool metal,
                               QWidget *owner)
    : QDialog(owner)
    , Label1(new QLabel(QStringLiteral("現在使用しているデコーダー"), this))
    , KivEditCtrl1(new TKivEditCtrl(this))
    , Label2(new QLabel(QStringLiteral("変更するデコーダー"), this))
    , ComboBox1(new QComboBox(this))
    , KivPanelEX12(new TKivPanelEX(this))
    , KivButtonEX1(new TKivButtonEX(KivPanelEX12))
    , KivButtonEX2(new TKivButtonEX(KivPanelEX12))
{
    setWindowTitle(QStringLiteral("文字コード指定再読み込み"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    KivEditCtrl1->SetReadonly(true);
    KivEditCtrl1->setObjectName(QStringLiteral("KivEditCtrl1"));
    ComboBox1->setEditable(false);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    KivPanelEX12->SetFlat(true);
    KivPanelEX12->SetCaptionShow(false);
    KivButtonEX1->SetCaption(QStringLiteral("実行"));
    KivButtonEX1->setEnabled(false);
    KivButtonEX2->SetCaption(QStringLiteral("キャンセル"));
    for (TKivButtonEX *button : {KivButtonEX1, KivButtonEX2})
        button->setFixedSize(88, 26);

    auto *fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(KivEditCtrl1, 0, 1);
    fields->addWidget(Label2, 1, 0);
    fields->addWidget(ComboBox1, 1, 1);
    fields->setColumnMinimumWidth(1, 140);
    auto *buttons = new QHBoxLayout(KivPanelEX12);
    buttons->setContentsMargins(6, 6, 6, 6);
    buttons->addStretch(1);
    buttons->addWidget(KivButtonEX1);
    buttons->addWidget(KivButtonEX2);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 12, 0, 0);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 0, 12, 6);
    body->addLayout(fields);
    layout->addLayout(body);
    layout->addWidget(KivPanelEX12);
    ApplyMetalLook(this, metal);

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TFormDecordSet::ComboBox1Change);
    connect(KivButtonEX1, &TKivButtonEX::OnClick, this, &TFormDecordSet::KivButtonEX1Click);
    connect(KivButtonEX2, &TKivButtonEX::OnClick, this, &TFormDecordSet::KivButtonEX2Click);

    // The buttons are connected by now, so an empty dialog can still be cancelled, while the
    // execute button stays disabled.
    if (!decoderName)
        return;
    KivEditCtrl1->SetText(*decoderName);
    const TCharSetList rows;
    // The first item added to an empty combo box becomes current and would enable the execute
    // button. Signals stay blocked until the constructor ends, which covers the reset to -1 as
    // well.
    const QSignalBlocker quiet(ComboBox1);
    for (int i = 0; i < rows.Count(); ++i) {
        const TCharSetItem *row = rows.Items(i);
        // Rows are skipped before either list grows; adding to only one of them would shift the
        // ids against the items.
        if (row->ShortName.isEmpty() || row->ShortName == KivEditCtrl1->Text())
            continue;
        ComboBox1->addItem(row->ShortName);
        m_ids.append(row->Id);
    }
    // With nothing preselected, picking even the first item counts as a change and enables the
    // button.
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setFocus();
    // Measured only now, so that the size allows for the items and the decoder name.
    setFixedSize(sizeHint());
}

void TFormDecordSet::ComboBox1Change()
{
    KivButtonEX1->setEnabled(ComboBox1->currentIndex() >= 0);
}

void TFormDecordSet::KivButtonEX1Click()
{
    const int index = ComboBox1->currentIndex();
    if (index < 0 || index >= m_ids.size())
        return;
    // Set before accept, so the id is in place when the caller learns the result.
    SelectedCharsetId = m_ids[index];
    accept();
}

void TFormDecordSet::KivButtonEX2Click()
{
    reject();
}
