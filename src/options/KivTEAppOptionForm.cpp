// The application options dialog.
#include "KivTEAppOptionForm.h"

#include "AppError.h"
#include "EventSounds.h"
#include "FileDialogs.h"
#include "KivButtonEX.h"
#include "KivEditCtrl.h"
#include "KivEncoderJudgment.h"
#include "KivFormInfo.h"
#include "KivMRUManager.h"
#include "KivSpinNumEdit.h"
#include "KivTEAppIniData.h"
#include "KivTEDataModule.h"
#include "KivTEEditorIntf.h"
#include "MetalLook.h"
#include "SoundPlayer.h"
#include "TSynEditStringJPList.h"
#include "UserPrompts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Edits the "General" settings: the controls are loaded from AppIniData, compared with it after
// each change, and written back when the user applies them. fillFromSettings, differsFromSettings
// and apply go through the same keys, so a new setting needs an entry in all three besides its
// control and change handler in the constructor. updateControls runs after changes and enables
// ActUpdate only while something differs. Applying reaches the main window through the hooks, and
// the editors, the file dialog and the encoding classes directly.
const char *const kSoundKeys[3] = {"AlertSoundFile", "NotifSoundFile", "ClickSoundFile"};
// Row captions in the same order as kSoundKeys. The index also selects the SoundFile, SoundTest
// and SoundBrowse entries, and differsFromSettings names the keys in this order, so all of them
// must be kept in step.
const char *const kSoundRows[3] = {"Alert", "Notice", "Click"};

// Reads the setting anew at each call, so a value just stored by apply is seen at once. AppIniData
// is used without a test here, so it must be set before the call.
bool general(const char *key)
{
    return AppIniData->generalBool(QString::fromLatin1(key));
}

} // namespace

// The controls are created first, then loaded, and only then connected to the change handlers, so
// the first filling passes through none of them.
TFormOptApp::TFormOptApp(MainWindowHooks hooks, QWidget *owner)
    : QDialog(owner)
    , m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("FormOptApp"));
    setWindowTitle(QStringLiteral("アプリケーションオプション"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    // Returns the widget it names, so naming and adding to a layout fit in one expression.
    auto named = [](QWidget *w, const char *name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    auto group = [this](const QString &caption) { return new QGroupBox(caption, this); };

    QGroupBox *style = group(QStringLiteral("スタイル"));
    ActAppTypeTab = new QRadioButton(QStringLiteral("タブMDIアプリケーション"), style);
    ActAppTypeMDI = new QRadioButton(QStringLiteral("MDIアプリケーション"), style);
    ActMultiLineTab = new QCheckBox(QStringLiteral("マルチラインタブ"), style);
    auto *styleLayout = new QVBoxLayout(style);
    for (QWidget *w : {named(ActAppTypeTab, "ActAppTypeTab"), named(ActAppTypeMDI, "ActAppTypeMDI"),
                       named(ActMultiLineTab, "ActMultiLineTab")})
        styleLayout->addWidget(w);

    QGroupBox *surface = group(QStringLiteral("サーフェース"));
    ActMetalSF = new QRadioButton(QStringLiteral("メタルサーフェース"), surface);
    ActNormalSF = new QRadioButton(QStringLiteral("ノーマルサーフェース"), surface);
    auto *surfaceLayout = new QVBoxLayout(surface);
    surfaceLayout->addWidget(named(ActMetalSF, "ActMetalSF"));
    surfaceLayout->addWidget(named(ActNormalSF, "ActNormalSF"));
    surfaceLayout->addStretch(1);

    QGroupBox *saving = group(QStringLiteral("データ保存"));
    ActFormInfoSave = new QCheckBox(QStringLiteral("フォーム情報"), saving);
    ActMRUSave = new QCheckBox(QStringLiteral("ファイル履歴"), saving);
    MRUMax = new TKivSpinNumEdit(saving);
    MRUMax->SetMinValue(0);
    MRUMax->SetMaxValue(30);
    auto *savingLayout = new QGridLayout(saving);
    savingLayout->addWidget(named(ActFormInfoSave, "ActFormInfoSave"), 0, 0, 1, 2);
    savingLayout->addWidget(named(ActMRUSave, "ActMRUSave"), 1, 0, 1, 2);
    savingLayout->addWidget(new QLabel(QStringLiteral("MAX保存履歴数"), saving), 2, 0);
    savingLayout->addWidget(named(MRUMax, "MRUMax"), 2, 1);
    RecoveryInterval = new TKivSpinNumEdit(saving);
    RecoveryInterval->SetMinValue(0);
    // 3600 seconds makes one hour the longest interval.
    RecoveryInterval->SetMaxValue(3600);
    RecoveryInterval->setToolTip(
        QStringLiteral("変更中の文書を復元用に書き出す間隔 (秒)。0 で書き出しません"));
    savingLayout->addWidget(new QLabel(QStringLiteral("復元用コピー間隔(秒)"), saving), 3, 0);
    savingLayout->addWidget(named(RecoveryInterval, "RecoveryInterval"), 3, 1);

    QGroupBox *twice = group(QStringLiteral("二重起動"));
    DupliStat = new QCheckBox(QStringLiteral("二重起動をしない"), twice);
    (new QVBoxLayout(twice))->addWidget(named(DupliStat, "DupliStat"));

    QGroupBox *watching = group(QStringLiteral("ファイルの監視"));
    WatchFileChanges
        = new QCheckBox(QStringLiteral("他のプログラムによる変更を確認する"), watching);
    (new QVBoxLayout(watching))->addWidget(named(WatchFileChanges, "WatchFileChanges"));

    QGroupBox *sounds = group(QStringLiteral("サウンド設定"));
    ActSoundUse = new QCheckBox(QStringLiteral("サウンドを使用する"), sounds);
    // The three sound rows share a panel of their own, so updateControls can show or hide them
    // together.
    SoundPanel = new QWidget(sounds);
    auto *rows = new QGridLayout(SoundPanel);
    rows->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        SoundFile[i] = new TKivEditCtrl(SoundPanel);
        // The path cannot be typed; it comes from the settings or from the browse button.
        SoundFile[i]->SetReadonly(true);
        SoundFile[i]->setMinimumWidth(260);
        SoundTest[i] = new TKivButtonEX(SoundPanel);
        SoundBrowse[i] = new TKivButtonEX(SoundPanel);
        SoundTest[i]->SetCaption(QStringLiteral("▶"));
        SoundTest[i]->setToolTip(QStringLiteral("試聴"));
        SoundBrowse[i]->SetCaption(QStringLiteral("…"));
        SoundBrowse[i]->setToolTip(QStringLiteral("参照"));
        for (TKivButtonEX *b : {SoundTest[i], SoundBrowse[i]})
            b->setFixedSize(28, 24);
        rows->addWidget(new QLabel(QString::fromLatin1(kSoundRows[i]), SoundPanel), i, 0);
        rows->addWidget(SoundFile[i], i, 1);
        rows->addWidget(SoundTest[i], i, 2);
        rows->addWidget(SoundBrowse[i], i, 3);
        // The row number is captured by value, so each button keeps its own row after the loop has
        // ended.
        connect(SoundTest[i], &TKivButtonEX::OnClick, this, [this, i] {
            // Plays what the field shows, whatever the stored settings say.
            SoundPlayer::instance().playAsync(SoundFile[i]->Text());
        });
        connect(SoundBrowse[i], &TKivButtonEX::OnClick, this, [this, i] {
            int index = 1;
            const QStringList chosen = FileDialogs::instance().openFileNames(
                this, QString(), SoundFile[i]->Text(), QStringLiteral("WAVファイル|*.wav"), &index,
                false);
            // An empty list means no file was chosen, and the field keeps its path.
            if (!chosen.isEmpty())
                SoundFile[i]->SetText(chosen.first());
            // Called by hand because no handler is connected to the sound fields: the test button
            // and ActUpdate would otherwise not follow the new path.
            updateControls();
        });
    }
    auto *soundLayout = new QVBoxLayout(sounds);
    soundLayout->addWidget(named(ActSoundUse, "ActSoundUse"));
    soundLayout->addWidget(SoundPanel);

    QGroupBox *detection = group(QStringLiteral("自動文字コード判別"));
    AutoDecode = new QCheckBox(QStringLiteral("ファイル読み込み時に文字コードの自動識別を行う"),
                               detection);
    PreferUtf8 = new QCheckBox(QStringLiteral("UTF-8 を優先して判別する"), detection);
    auto *detectionLayout = new QVBoxLayout(detection);
    detectionLayout->addWidget(named(AutoDecode, "AutoDecode"));
    // The object name is spelled like the settings key, unlike the member.
    detectionLayout->addWidget(named(PreferUtf8, "PreferUTF8"));
    KeepFileEncoding = new QCheckBox(
        QStringLiteral("ファイルの文字コードと改行コードを保って保存する"), detection);
    detectionLayout->addWidget(named(KeepFileEncoding, "KeepFileEncoding"));

    ActUpdate = new TKivButtonEX(this);
    ActUpdate->SetCaption(QStringLiteral("設定"));
    CloseButton = new TKivButtonEX(this);
    CloseButton->SetCaption(QStringLiteral("閉じる"));
    for (TKivButtonEX *b : {ActUpdate, CloseButton})
        b->setFixedSize(88, 26);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(ActUpdate);
    bottom->addWidget(CloseButton);

    auto *top = new QHBoxLayout;
    top->addWidget(style);
    top->addWidget(surface);
    auto *middle = new QHBoxLayout;
    middle->addWidget(saving);
    middle->addWidget(twice);
    middle->addWidget(watching);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addWidget(sounds);
    layout->addWidget(detection);
    layout->addLayout(bottom);

    // Two radio groups: window kind and surface.
    auto *kinds = new QButtonGroup(this);
    kinds->addButton(ActAppTypeTab);
    kinds->addButton(ActAppTypeMDI);
    auto *looks = new QButtonGroup(this);
    looks->addButton(ActMetalSF);
    looks->addButton(ActNormalSF);

    // Uses the stored look, and passes false while no settings are loaded.
    ApplyMetalLook(this, AppIniData && general("MetalSF"));
    fillFromSettings();

    // The clicked signal comes from the user and not from setChecked, so filling the form plays no
    // sound. Both radio buttons of each pair are listed, because clicking one unchecks the other
    // without a click of its own.
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{
             ActAppTypeTab, ActAppTypeMDI, ActMultiLineTab, ActMetalSF, ActNormalSF,
             ActFormInfoSave, ActMRUSave, DupliStat, WatchFileChanges, ActSoundUse, AutoDecode,
             PreferUtf8, KeepFileEncoding})
        connect(b, &QAbstractButton::clicked, this, [this] {
            PlayEventSound(skClick);
            updateControls();
        });
    // The number fields go through the same update as the buttons, but without the click sound.
    connect(MRUMax, &TKivSpinNumEdit::OnChange, this, &TFormOptApp::updateControls);
    connect(RecoveryInterval, &TKivSpinNumEdit::OnChange, this, &TFormOptApp::updateControls);
    connect(ActUpdate, &TKivButtonEX::OnClick, this, [this] {
        PlayEventSound(skClick);
        apply();
    });
    // Closing discards the edits simply by leaving: the settings are not touched before apply
    // runs.
    connect(CloseButton, &TKivButtonEX::OnClick, this, [this] {
        PlayEventSound(skClick);
        reject();
    });

    KivFormInfo1 = new TKivFormInfo(this);
    KivFormInfo1->SetActive(true);
    KivFormInfo1->ApplyPlacement();
    // A fixed frame that follows its content: the sound panel comes and goes.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TFormOptApp::fillFromSettings()
{
    if (!KIV_SOFT_ASSERT(AppIniData))
        return;
    // While this is set, updateControls leaves ActUpdate alone, since a half-filled form would
    // compare as changed.
    m_loading = true;
    (general("IsTabApp") ? ActAppTypeTab : ActAppTypeMDI)->setChecked(true);
    ActMultiLineTab->setChecked(general("TABMulti"));
    (general("MetalSF") ? ActMetalSF : ActNormalSF)->setChecked(true);
    ActFormInfoSave->setChecked(general("FormPosLoad"));
    ActMRUSave->setChecked(general("UseMRU"));
    DupliStat->setChecked(general("DupliStat"));
    WatchFileChanges->setChecked(general("WatchFileChanges"));
    ActSoundUse->setChecked(general("UseSound"));
    AutoDecode->setChecked(general("AutoDecode"));
    PreferUtf8->setChecked(general("PreferUTF8"));
    KeepFileEncoding->setChecked(general("KeepFileEncoding"));
    MRUMax->SetValue(AppIniData->generalInt(QStringLiteral("MRUMax")));
    RecoveryInterval->SetValue(AppIniData->generalInt(QStringLiteral("RecoveryInterval")));
    for (int i = 0; i < 3; ++i)
        SoundFile[i]->SetText(AppIniData->generalString(QString::fromLatin1(kSoundKeys[i])));
    // Cleared before the call below, so that this last update does compare the form and sets
    // ActUpdate to match.
    m_loading = false;
    updateControls();
}

// Compares the form with the settings instead of recording edits, so a change that is taken back
// counts as none: raising MRUMax from 10 to 12 and returning it to 10 disables ActUpdate again.
bool TFormOptApp::differsFromSettings() const
{
    if (!KIV_SOFT_ASSERT(AppIniData))
        return false;
    // One radio button of each pair is enough, since the other has the opposite state.
    return ActAppTypeTab->isChecked() != general("IsTabApp")
           || ActMultiLineTab->isChecked() != general("TABMulti")
           || ActMetalSF->isChecked() != general("MetalSF")
           || ActFormInfoSave->isChecked() != general("FormPosLoad")
           || ActMRUSave->isChecked() != general("UseMRU")
           || MRUMax->IntValue() != AppIniData->generalInt(QStringLiteral("MRUMax"))
           || RecoveryInterval->IntValue()
                  != AppIniData->generalInt(QStringLiteral("RecoveryInterval"))
           || DupliStat->isChecked() != general("DupliStat")
           || WatchFileChanges->isChecked() != general("WatchFileChanges")
           || ActSoundUse->isChecked() != general("UseSound")
           || SoundFile[0]->Text() != AppIniData->generalString(QStringLiteral("AlertSoundFile"))
           || SoundFile[1]->Text() != AppIniData->generalString(QStringLiteral("NotifSoundFile"))
           || SoundFile[2]->Text() != AppIniData->generalString(QStringLiteral("ClickSoundFile"))
           || AutoDecode->isChecked() != general("AutoDecode")
           || PreferUtf8->isChecked() != general("PreferUTF8")
           || KeepFileEncoding->isChecked() != general("KeepFileEncoding");
}

void TFormOptApp::updateControls()
{
    // A disabled control keeps its value and still takes part in differsFromSettings and apply.
    // Switching to the MDI kind therefore does not clear the multi-line choice.
    ActMultiLineTab->setEnabled(ActAppTypeTab->isChecked());
    MRUMax->setEnabled(ActMRUSave->isChecked());
    // The dialog grows or shrinks with the panel, because its layout is constrained to the size of
    // its content. The paths in hidden rows are kept and still stored.
    SoundPanel->setVisible(ActSoundUse->isChecked());
    // An empty path gives nothing to play, so its test button is off.
    for (int i = 0; i < 3; ++i)
        SoundTest[i]->setEnabled(!SoundFile[i]->Text().isEmpty());
    PreferUtf8->setEnabled(AutoDecode->isChecked());
    if (!m_loading)
        ActUpdate->setEnabled(differsFromSettings());
}

// Settings with an immediate effect are compared with the stored value first, so the effect runs
// only for a real change. The comparison has to come before set, because afterwards both sides
// would be equal. The file is written once, at the end.
void TFormOptApp::apply()
{
    TAppSettingSection &s = *AppIniData->General;
    // The result of Find is used straight away, so each key passed in must exist in the section.
    auto set = [&s](const char *key, const QVariant &value) {
        s.Find(QString::fromLatin1(key))->SetValue(value);
    };
    // The running window is not switched here. The value is only stored, and the message tells the
    // user that it counts from the next start.
    if (ActAppTypeTab->isChecked() != general("IsTabApp")) {
        SoundMessage(
            QStringLiteral("アプリケーション形式の切り替えは\r\n\r\n次回の起動から反映されます"),
            skNotify);
        set("IsTabApp", ActAppTypeTab->isChecked());
    }
    if (ActMultiLineTab->isChecked() != general("TABMulti")) {
        set("TABMulti", ActMultiLineTab->isChecked());
        // Calling an empty std::function would throw, so each hook is tested first; the setting is
        // stored either way.
        if (m_hooks.setMultiLineTabs)
            m_hooks.setMultiLineTabs(ActMultiLineTab->isChecked());
    }
    if (ActMetalSF->isChecked() != general("MetalSF")) {
        // Read once, so the stored value, the main window and the editors all get the same state.
        const bool metal = ActMetalSF->isChecked();
        set("MetalSF", metal);
        if (m_hooks.applyMetalLook)
            m_hooks.applyMetalLook(metal);
        // The gradient in the editors' gutters goes with the surface, so it is switched together
        // with the window's look.
        if (KIV_SOFT_ASSERT(EditorList))
            EditorList->SetGutterGradientAll(metal);
    }
    if (ActFormInfoSave->isChecked() != general("FormPosLoad")) {
        set("FormPosLoad", ActFormInfoSave->isChecked());
        if (m_hooks.setPlacementMemory)
            m_hooks.setPlacementMemory(ActFormInfoSave->isChecked());
    }
    if (ActMRUSave->isChecked() != general("UseMRU")) {
        set("UseMRU", ActMRUSave->isChecked());
        // The file-open dialog object holds its own switch for the history, which has to follow
        // the setting. Without the data module the setting is still stored.
        if (KIV_SOFT_ASSERT(TextDataModule))
            TextDataModule->dlgFileOpen->SetActive(ActMRUSave->isChecked());
    }
    // Compared and passed on even while the history is switched off, because the field is then
    // only disabled and keeps its number.
    if (MRUMax->IntValue() != AppIniData->generalInt(QStringLiteral("MRUMax"))) {
        set("MRUMax", MRUMax->IntValue());
        if (KIV_SOFT_ASSERT(TextDataModule))
            TextDataModule->dlgFileOpen->SetMaxSize(MRUMax->IntValue());
    }
    // Documents take the new interval at their next change.
    if (RecoveryInterval->IntValue() != AppIniData->generalInt(QStringLiteral("RecoveryInterval")))
        set("RecoveryInterval", RecoveryInterval->IntValue());
    set("DupliStat", DupliStat->isChecked());
    set("WatchFileChanges", WatchFileChanges->isChecked());
    set("UseSound", ActSoundUse->isChecked());
    // Stored without a comparison, like the three switches above: no step here depends on whether
    // they changed.
    for (int i = 0; i < 3; ++i)
        set(kSoundKeys[i], SoundFile[i]->Text());
    if (AutoDecode->isChecked() != general("AutoDecode")) {
        set("AutoDecode", AutoDecode->isChecked());
        // The editor properties are told separately, since storing the General key alone does not
        // pass the value to them.
        AppIniData->EditorProps->SetAutoDecode(AutoDecode->isChecked());
    }
    if (PreferUtf8->isChecked() != general("PreferUTF8")) {
        set("PreferUTF8", PreferUtf8->isChecked());
        // Set on the class rather than on an object, so no list of open documents has to be
        // walked.
        TKivEncoderJudgment::setPreferUtf8(PreferUtf8->isChecked());
    }
    if (KeepFileEncoding->isChecked() != general("KeepFileEncoding")) {
        set("KeepFileEncoding", KeepFileEncoding->isChecked());
        TSynEditStringJPList::setKeepFileEncoding(KeepFileEncoding->isChecked());
    }
    // Comes after every set, so a single write covers all the changes.
    try {
        s.SaveToFile();
    } catch (const std::exception &error) {
        // The values are in effect in memory; the dialog stays open so the user can retry.
        showException(error);
        return;
    }
    // Reached only when the file was written; after a failure the return above keeps the dialog
    // open.
    accept();
}
