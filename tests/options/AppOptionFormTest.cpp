// The application options dialog: "設定" follows the differences from the stored settings, the
// enabling rules, and applying: only changed keys written, effects at once where they can be.
#include "DocumentsWorld.h"
#include "KivButtonEX.h"
#include "KivEditCtrl.h"
#include "KivEncoderJudgment.h"
#include "KivMRUManager.h"
#include "KivSpinNumEdit.h"
#include "KivTEAppOptionForm.h"

#include <QCheckBox>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Drives the application options dialog by clicking its controls directly, without entering a
// modal loop. Each test builds a TFormOptApp on the fixture's settings, changes controls and, to
// apply, emits OnClick of the update button. The outcome is then read where it lands: the dialog's
// result, the callbacks' records, the captured prompts and the text of the ini file.
class AppOptionFormTest : public DocumentsWorld
{
protected:
    // Stands in for the main window: the callbacks, in the order the form takes them, record tab
    // rows, look and placement. An optional still empty afterwards proves its callback never ran,
    // which a plain bool could not show.
    TFormOptApp::MainWindowHooks hooks()
    {
        return {[this](bool multi) { multiLine = multi; }, [this](bool metal) { look = metal; },
                [this](bool on) { placement = on; }};
    }
    std::optional<bool> multiLine, look, placement;
};

TEST_F(AppOptionFormTest, ApplyIsEnabledOnlyWhileSomethingDiffers)
{
    TFormOptApp form(hooks());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("アプリケーションオプション"));
    EXPECT_FALSE(form.ActUpdate->isEnabled());
    EXPECT_TRUE(form.ActAppTypeTab->isChecked());
    form.ActAppTypeMDI->click();
    EXPECT_TRUE(form.ActUpdate->isEnabled());
    EXPECT_FALSE(form.ActMultiLineTab->isEnabled()); // tabs only for the tabbed window
    // Going back to the stored choice has to disable "設定" again, which a mere "was touched" flag
    // would not do.
    form.ActAppTypeTab->click();
    EXPECT_FALSE(form.ActUpdate->isEnabled());

    form.ActMRUSave->click();
    EXPECT_FALSE(form.MRUMax->isEnabled());
    form.ActSoundUse->click();
    EXPECT_FALSE(form.SoundPanel->isHidden());
    EXPECT_FALSE(form.SoundTest[0]->isEnabled()); // no file to test
    form.AutoDecode->click();
    EXPECT_FALSE(form.PreferUtf8->isEnabled());
}

TEST_F(AppOptionFormTest, ApplyingWritesOnlyTheChangedKeysAndActsAtOnce)
{
    TFormOptApp form(hooks());
    form.ActMultiLineTab->click();
    form.ActNormalSF->click();
    form.DupliStat->click();
    form.WatchFileChanges->click();
    form.PreferUtf8->click();
    form.MRUMax->SetValue(5);
    form.RecoveryInterval->SetValue(60);
    emit form.ActUpdate->OnClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(multiLine, std::optional<bool>(false));
    EXPECT_EQ(look, std::optional<bool>(false));
    EXPECT_FALSE(placement.has_value()); // unchanged: untouched
    EXPECT_FALSE(TKivEncoderJudgment::preferUtf8());
    EXPECT_EQ(module->dlgFileOpen->MaxSize(), 5);
    EXPECT_TRUE(prompts.shown.isEmpty()); // the window kind did not change
    // The whole file is compared, so one unchanged key written by mistake fails the test. The keys
    // stand in the form's own writing order, not in click order: MRUMax was set after PreferUtf8
    // but comes before it.
    EXPECT_EQ(dir.readSjis("MivoEditor.ini").toStdString(),
              "[General]\r\nTABMulti=False\r\nMetalSF=False\r\nMRUMax=5\r\nPreferUTF8=False\r\n"
              "DupliStat=True\r\nWatchFileChanges=False\r\nRecoveryInterval=60\r\n");
    TKivEncoderJudgment::setPreferUtf8(false);
}

TEST_F(AppOptionFormTest, ChangingTheWindowKindIsForTheNextStart)
{
    TFormOptApp form(hooks());
    form.ActAppTypeMDI->click();
    emit form.ActUpdate->OnClick();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text,
              QStringLiteral("アプリケーション形式の切り替えは\r\n\r\n次回の起動から反映されます"));
    EXPECT_TRUE(dir.readSjis("MivoEditor.ini").contains("IsTabApp=False"));
}

} // namespace
