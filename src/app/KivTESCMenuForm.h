// The launcher's settings dialog: whether the launcher is used, its root folder and the size of
// its icons.
#pragma once

#include <QDialog>

class QCheckBox;
class TKivButtonEX;
class TKivCombo;
class TKivEditCtrl;
class TKivFormInfo;
class TKivPanelEX;
class TKivSelectFolderDlg;

class TFormShortcutMenuSetting : public QDialog
{
    Q_OBJECT
public:
    explicit TFormShortcutMenuSetting(QWidget *parent = nullptr);

    // Called before the dialog is shown: the stored root folder and size index.
    void SetRoot(const QString &Folder);
    void SetSize(int Index);

    // The root passed in, and after "更新" the one chosen.
    QString RootFolder;
    // The folder text kept while the use check box is unchecked.
    QString SavedFolder;
    // The size index passed in (0 small, 1 medium, 2 large), and after "更新" the one chosen.
    qint16 IconSize = 0;
    // True only when the dialog was closed with "更新".
    bool Accepted = false;

    // The folder the edit shows. Kept apart from the edit's own text, which holds only what
    // Shift-JIS can spell.
    QString FolderText() const { return m_folder; }

    QCheckBox *CheckBox1;
    TKivPanelEX *KivPanelEX3;
    TKivEditCtrl *KivEditCtrl1;
    TKivButtonEX *SpeedButton2;
    TKivCombo *KivCombo1;
    TKivButtonEX *KivButtonUpdate;
    TKivButtonEX *KivButtonEX2;
    TKivSelectFolderDlg *KivSelectFolderDlg1;
    TKivFormInfo *KivFormInfo1;

    void CheckBox1Click();
    void SpeedButton2Click();
    void KivButtonUpdateClick();
    void KivButtonEX2Click();
    // "更新" is enabled when the folder differs from RootFolder and is empty or an existing
    // folder, or when the size differs from IconSize.
    void UpdateButtonState();

private:
    void setFolderText(const QString &folder);
    void showSettings(bool shown);

    QString m_folder;
};
