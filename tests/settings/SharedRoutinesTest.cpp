// Event sounds with their settings, sound messages, and the metal look switch over a window.
#include "KivButtonEX.h"
#include "KivGraphicsButtonEX.h"
#include "KivPanelEX.h"
#include "KivTEAppIniData.h"
#include "KivTESharedRoutines.h"
#include "TestDoubles.h"

#include <QDialog>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// The fixture points the global AppIniData at its own settings object, gives each of the three
// sound files a recognisable path and records what is played instead of playing it. Its tests vary
// the UseSound setting, the file names and the global suppression flag, then compare the recorded
// list. A separate test builds a small widget tree and switches the gradient of its controls off
// and on.
class SoundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppIniData = &data;
        for (const char *key : {"NotifSoundFile", "AlertSoundFile", "ClickSoundFile"})
            data.General->Find(key)->SetValue(QStringLiteral("/snd/%1.wav").arg(key));
    }
    void TearDown() override
    {
        // Fixture members are destroyed after TearDown, so the global pointer is cleared while the
        // object it points to still exists.
        AppIniData = nullptr;
        // The suppression test leaves this global set; without the reset, later tests would record
        // no sounds.
        SoundsSuppressed = false;
    }
    void playAll()
    {
        // The values 3 and -1 match no sound kind and must add nothing to the recorded list.
        for (int kind : {int(skNotify), int(skAlert), int(skClick), 3, -1})
            PlayEventSound(kind);
    }
    TempSettingsDir dir;
    TAppIniData data;
    RecordingSoundPlayer player;
};

TEST_F(SoundTest, UseSoundOffPlaysNothingWhateverTheFiles)
{
    data.General->Find("UseSound")->SetValue(false);
    playAll();
    EXPECT_TRUE(player.played.isEmpty());
}

TEST_F(SoundTest, EachKindPlaysItsFileAndAnEmptyOneIsSilent)
{
    data.General->Find("UseSound")->SetValue(true);
    data.General->Find("ClickSoundFile")->SetValue(QString());
    playAll();
    EXPECT_EQ(player.played, QStringList({"/snd/NotifSoundFile.wav", "/snd/AlertSoundFile.wav"}));
}

TEST_F(SoundTest, SoundMessageShowsItsTextEvenWhileSoundsAreSuppressed)
{
    data.General->Find("UseSound")->SetValue(true);
    ScriptedUserPrompts prompts;
    setApplicationTitle(QStringLiteral("Mivo エディタ"));
    SoundMessage(QStringLiteral("保存しました"), skNotify);
    SoundsSuppressed = true;
    SoundMessage(QStringLiteral("もう一度"), skAlert);
    setApplicationTitle(QString());
    // Two messages are shown but only the first is heard, because the flag was set between them.
    EXPECT_EQ(player.played, QStringList({"/snd/NotifSoundFile.wav"}));
    ASSERT_EQ(prompts.shown.size(), 2);
    EXPECT_EQ(prompts.shown[1].text, QStringLiteral("もう一度"));
    EXPECT_EQ(prompts.shown[1].caption, QStringLiteral("Mivo エディタ"));
    EXPECT_EQ(prompts.shown[1].buttons, MsgButtons::Ok);
}

TEST(ApplyMetalLookTest, SwitchesNestedGradientControlsAndLeavesOthers)
{
    QWidget window;
    auto *outer = new TKivPanelEX(&window);
    auto *inner = new TKivPanelEX(outer);
    auto *button = new TKivButtonEX(inner);
    auto *tabs = new QTabWidget(&window);
    auto *page = new QWidget;
    // The page is created without a parent; addTab places it inside the tab widget, so the graphic
    // button is reached only by descending through the tabs.
    tabs->addTab(page, QStringLiteral("一般"));
    auto *graphic = new TKivGraphicsButtonEX(page);
    auto *plain = new QPushButton(QStringLiteral("普通"), &window);
    // A window of its own is not part of this window's content.
    auto *owned = new QDialog(&window);
    auto *ownedPanel = new TKivPanelEX(owned);
    Q_UNUSED(plain);

    const QList<TKivGradientControl *> inside{outer, inner, button, graphic};
    ApplyMetalLook(&window, false);
    for (TKivGradientControl *c : inside)
        EXPECT_FALSE(c->Gradation()->UseGradation()) << c->metaObject()->className();
    // The dialog is a child object of the window, so a plain walk over all descendants would
    // switch its panel off as well.
    EXPECT_TRUE(ownedPanel->Gradation()->UseGradation());

    ApplyMetalLook(&window, true);
    for (TKivGradientControl *c : inside)
        EXPECT_TRUE(c->Gradation()->UseGradation());
    // A null window must be accepted; returning without a crash is the whole check.
    ApplyMetalLook(nullptr, true);
}

} // namespace
