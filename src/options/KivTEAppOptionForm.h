// The application options dialog: the keys of "General" (window kind, tabs, look, placement
// memory, recent files, single instance, event sounds, encoding detection). "設定" is enabled
// while a control differs from the stored settings; applying puts each change into effect at
// once where it can and writes the section.
#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QRadioButton;
class QWidget;
class TKivButtonEX;
class TKivEditCtrl;
class TKivFormInfo;
class TKivSpinNumEdit;

class TFormOptApp : public QDialog
{
    Q_OBJECT
public:
    // What applying changes in the main window, which this layer cannot see: its tab rows, its
    // look and its placement memory. Unset hooks do nothing.
    struct MainWindowHooks
    {
        std::function<void(bool)> setMultiLineTabs;
        std::function<void(bool)> applyMetalLook;
        std::function<void(bool)> setPlacementMemory;
    };

    explicit TFormOptApp(MainWindowHooks hooks, QWidget *owner = nullptr);

    // True when a control differs from the stored settings (what enables "設定").
    bool differsFromSettings() const;

    QRadioButton *ActAppTypeTab;
    QRadioButton *ActAppTypeMDI;
    QCheckBox *ActMultiLineTab;
    QRadioButton *ActMetalSF;
    QRadioButton *ActNormalSF;
    QCheckBox *ActFormInfoSave;
    QCheckBox *ActMRUSave;
    TKivSpinNumEdit *MRUMax;
    TKivSpinNumEdit *RecoveryInterval; // seconds, 0 = no recovery copies
    QCheckBox *DupliStat;
    QCheckBox *WatchFileChanges;
    QCheckBox *ActSoundUse;
    QWidget *SoundPanel;
    TKivEditCtrl *SoundFile[3]; // alert, notice, click
    TKivButtonEX *SoundTest[3];
    TKivButtonEX *SoundBrowse[3];
    QCheckBox *AutoDecode;
    QCheckBox *PreferUtf8;
    QCheckBox *KeepFileEncoding;
    TKivButtonEX *ActUpdate;
    TKivButtonEX *CloseButton;
    TKivFormInfo *KivFormInfo1;

private:
    void fillFromSettings();
    void updateControls();
    void apply();

    MainWindowHooks m_hooks;
    bool m_loading = false;
};
