// The launcher's settings dialog.
#include "KivTESCMenuForm.h"

#include "DialogWindow.h"
#include "KivButtonEX.h"
#include "KivComboBox.h"
#include "KivEditCtrl.h"
#include "KivFormInfo.h"
#include "KivPanelEX.h"
#include "KivSelectFolderDlg.h"
#include "KivTEAppIniData.h"
#include "MetalLook.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Edits the launcher's root folder and icon size and hands the result back through public fields.
// The caller passes the stored values with SetRoot and SetSize; RootFolder and IconSize then serve
// as the baseline that UpdateButtonState compares with m_folder and the combo box. Changes to the
// check box, folder or size lead back to that test, which enables the update button. Only
// KivButtonUpdateClick copies the edited values into the public fields.
constexpr int kDialogWidth = 460;

// The fixed size keeps the labels in the grid's first column equally wide.
TKivPanelEX *captionPanel(const QString &caption, QWidget *parent)
{
    auto *panel = new TKivPanelEX(caption, parent);
    panel->SetFlat(true);
    panel->SetAlignment(Qt::AlignLeft);
    panel->setFixedSize(90, 22);
    return panel;
}

// A panel without caption holding one row of controls.
TKivPanelEX *rowPanel(const QString &name, QWidget *parent, QHBoxLayout **row)
{
    // The panel owns the layout made on it; the caller gets it through the row parameter only to
    // add controls.
    auto *panel = new TKivPanelEX(parent);
    panel->setObjectName(name);
    panel->SetCaptionShow(false);
    *row = new QHBoxLayout(panel);
    (*row)->setContentsMargins(8, 6, 8, 6);
    return panel;
}

} // namespace

TFormShortcutMenuSetting::TFormShortcutMenuSetting(QWidget *parent)
    : QDialog(parent)
{
    QVBoxLayout *layout
        = setUpDialogWindow(this, QStringLiteral("FormShortcutMenuSetting"),
                            QStringLiteral("ショートカットポップアップメニュー設定ダイアログ"));

    QHBoxLayout *topRow = nullptr;
    auto *top = rowPanel(QStringLiteral("KivPanelEX1"), this, &topRow);
    // The box's own text is the label: clicking it toggles the box.
    CheckBox1 = new QCheckBox(QStringLiteral("ショートカットポップアップの使用"), top);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    topRow->addWidget(CheckBox1);
    layout->addWidget(top);

    KivPanelEX3 = new TKivPanelEX(this);
    KivPanelEX3->setObjectName(QStringLiteral("KivPanelEX3"));
    KivPanelEX3->SetCaptionShow(false);
    auto *grid = new QGridLayout(KivPanelEX3);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setSpacing(6);
    grid->addWidget(captionPanel(QStringLiteral("ルートフォルダ"), KivPanelEX3), 0, 0);
    KivEditCtrl1 = new TKivEditCtrl(KivPanelEX3);
    KivEditCtrl1->setObjectName(QStringLiteral("KivEditCtrl1"));
    // No typing here: the text changes only through setFolderText, which keeps it in step with
    // m_folder.
    KivEditCtrl1->SetReadonly(true);
    KivEditCtrl1->setMinimumWidth(240);
    grid->addWidget(KivEditCtrl1, 0, 1);
    SpeedButton2 = new TKivButtonEX(KivPanelEX3);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->SetCaptionShow(false);
    SpeedButton2->Image()->SetLeft(3);
    SpeedButton2->Image()->SetPicture(style()->standardIcon(QStyle::SP_DirOpenIcon).pixmap(16, 16));
    SpeedButton2->setToolTip(QStringLiteral("フォルダの選択"));
    SpeedButton2->setFixedSize(24, 22);
    grid->addWidget(SpeedButton2, 0, 2);
    grid->addWidget(captionPanel(QStringLiteral("表示サイズ"), KivPanelEX3), 1, 0);
    KivCombo1 = new TKivCombo(KivPanelEX3);
    KivCombo1->setObjectName(QStringLiteral("KivCombo1"));
    KivCombo1->SetStyle(TKivComboStyle::ucsDropDownList);
    // The item's position is the size index stored in IconSize, so the order must not change.
    KivCombo1->SetItems({QStringLiteral("小(16*16pic)"), QStringLiteral("中(24*24pic)"),
                         QStringLiteral("大(32*32pic)")});
    // Matches the initial IconSize of 0, so nothing counts as changed yet.
    KivCombo1->SetItemIndex(0);
    KivCombo1->setMinimumWidth(130);
    grid->addWidget(KivCombo1, 1, 1, Qt::AlignLeft);
    layout->addWidget(KivPanelEX3);
    layout->addStretch(1);

    QHBoxLayout *buttons = nullptr;
    auto *bottom = rowPanel(QStringLiteral("KivPanelEX2"), this, &buttons);
    buttons->addStretch(1);
    KivButtonUpdate = new TKivButtonEX(QStringLiteral("更新"), bottom);
    KivButtonUpdate->setObjectName(QStringLiteral("KivButtonUpdate"));
    KivButtonUpdate->setFixedSize(80, 25);
    KivButtonUpdate->setEnabled(false);
    KivButtonEX2 = new TKivButtonEX(QStringLiteral("閉じる"), bottom);
    KivButtonEX2->setObjectName(QStringLiteral("KivButtonEX2"));
    KivButtonEX2->setFixedSize(80, 25);
    buttons->addWidget(KivButtonUpdate);
    buttons->addWidget(KivButtonEX2);
    layout->addWidget(bottom);

    KivSelectFolderDlg1 = new TKivSelectFolderDlg(this);
    // Uses clicked, which setChecked does not emit. SetRoot can therefore set the box without
    // running CheckBox1Click, which would replace the folder with SavedFolder.
    connect(CheckBox1, &QCheckBox::clicked, this, &TFormShortcutMenuSetting::CheckBox1Click);
    connect(SpeedButton2, &TKivButtonEX::OnClick, this,
            &TFormShortcutMenuSetting::SpeedButton2Click);
    connect(KivCombo1, &TKivCombo::OnChange, this, &TFormShortcutMenuSetting::UpdateButtonState);
    connect(KivButtonUpdate, &TKivButtonEX::OnClick, this,
            &TFormShortcutMenuSetting::KivButtonUpdateClick);
    connect(KivButtonEX2, &TKivButtonEX::OnClick, this,
            &TFormShortcutMenuSetting::KivButtonEX2Click);

    // Needs the panel and the complete layout, so it follows their construction. The settings stay
    // hidden until SetRoot passes a folder or the user checks the box.
    showSettings(false);
    KivFormInfo1 = new TKivFormInfo(this);
    KivFormInfo1->SetActive(true);
    ApplyMetalLook(this, AppIniData ? AppIniData->generalBool(QStringLiteral("MetalSF")) : true);
}

void TFormShortcutMenuSetting::showSettings(bool shown)
{
    // The dialog is as high as what it shows: no empty band where the settings are hidden.
    KivPanelEX3->setVisible(shown);
    // Drops the cached size hints, so that the height below is computed with the panel's new
    // visibility.
    layout()->invalidate();
    setFixedSize(kDialogWidth, layout()->totalSizeHint().height());
}

// Every change of the folder goes through here, so that m_folder, the displayed text and the
// update button agree.
void TFormShortcutMenuSetting::setFolderText(const QString &folder)
{
    m_folder = folder;
    KivEditCtrl1->SetText(folder);
    UpdateButtonState();
}

void TFormShortcutMenuSetting::SetRoot(const QString &Folder)
{
    // Must be set before setFolderText, which compares the new folder with it. An empty folder
    // means the launcher is not used: the box is unchecked and the settings are hidden.
    RootFolder = Folder;
    CheckBox1->setChecked(!Folder.isEmpty());
    showSettings(CheckBox1->isChecked());
    setFolderText(Folder);
}

void TFormShortcutMenuSetting::SetSize(int Index)
{
    // Set before the combo box changes, so that a comparison triggered by that change already sees
    // the new baseline.
    IconSize = qint16(Index);
    KivCombo1->SetItemIndex(Index);
    UpdateButtonState();
}

// With /a stored, unchecking moves /a to SavedFolder and empties m_folder, which enables the
// update button. Checking again brings /a back, equal to RootFolder, and the button is disabled
// unless the size differs.
void TFormShortcutMenuSetting::CheckBox1Click()
{
    const bool checked = CheckBox1->isChecked();
    showSettings(checked);
    if (checked) {
        if (m_folder.isEmpty())
            setFolderText(SavedFolder);
    } else {
        SavedFolder = m_folder;
        setFolderText(QString());
    }
    UpdateButtonState();
}

void TFormShortcutMenuSetting::SpeedButton2Click()
{
    // Starts from the folder now shown, which may not be stored yet. Cancelling the dialog leaves
    // it as it is.
    KivSelectFolderDlg1->SetInitFolder(m_folder);
    if (KivSelectFolderDlg1->Execute())
        setFolderText(KivSelectFolderDlg1->Folder());
}

void TFormShortcutMenuSetting::UpdateButtonState()
{
    // With /a stored, an existing /b counts as a change and a missing /c does not, while an empty
    // folder does, since it turns the launcher off. The disk is asked only when the folder is
    // different and not empty.
    const bool folderChanged
        = m_folder != RootFolder && (m_folder.isEmpty() || QFileInfo(m_folder).isDir());
    KivButtonUpdate->setEnabled(folderChanged || KivCombo1->ItemIndex() != IconSize);
}

// The fields are filled before accept ends the dialog, so the caller finds them complete when exec
// returns.
void TFormShortcutMenuSetting::KivButtonUpdateClick()
{
    RootFolder = m_folder;
    IconSize = qint16(KivCombo1->ItemIndex());
    Accepted = true;
    accept();
}

void TFormShortcutMenuSetting::KivButtonEX2Click()
{
    // Accepted stays false, and RootFolder and IconSize keep the values passed in.
    reject();
}
