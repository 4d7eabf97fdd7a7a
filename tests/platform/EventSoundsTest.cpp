// Event sounds from their source, sound messages, and sounds suppressed while files open.
#include "EventSounds.h"
#include "TestDoubles.h"

#include <gtest/gtest.h>

namespace {

// Replaces the global sound source with a function that names a file for each kind and gives an
// empty name for skClick, then compares what the recording player was asked to play. The source
// and SoundsSuppressed outlive a test, so TearDown resets both.
class SoundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setEventSoundSource([](int kind) {
            return kind == skClick ? QString() : QStringLiteral("/snd/%1.wav").arg(kind);
        });
    }
    void TearDown() override
    {
        setEventSoundSource({});
        SoundsSuppressed = false;
    }
    void playAll()
    {
        for (int kind : {int(skNotify), int(skAlert), int(skClick)})
            PlayEventSound(kind);
    }
    RecordingSoundPlayer player;
};

TEST_F(SoundTest, WithoutASourceNothingPlays)
{
    setEventSoundSource({});
    playAll();
    EXPECT_TRUE(player.played.isEmpty());
}

TEST_F(SoundTest, EachKindPlaysItsFileAndAnEmptyOneIsSilent)
{
    playAll();
    // The kind's number is part of the file name, and the click's empty name never reaches the
    // player.
    EXPECT_EQ(player.played, QStringList({"/snd/0.wav", "/snd/1.wav"}));
}

TEST_F(SoundTest, SoundMessageShowsItsTextEvenWhileSoundsAreSuppressed)
{
    ScriptedUserPrompts prompts;
    setApplicationTitle(QStringLiteral("Mivo エディタ"));
    SoundMessage(QStringLiteral("保存しました"), skNotify);
    SoundsSuppressed = true;
    SoundMessage(QStringLiteral("もう一度"), skAlert);
    setApplicationTitle(QString());
    // Only the first message was heard, yet both were shown: suppression silences the sound and
    // leaves the prompt alone.
    EXPECT_EQ(player.played, QStringList({"/snd/0.wav"}));
    ASSERT_EQ(prompts.shown.size(), 2);
    EXPECT_EQ(prompts.shown[1].text, QStringLiteral("もう一度"));
    EXPECT_EQ(prompts.shown[1].caption, QStringLiteral("Mivo エディタ"));
    EXPECT_EQ(prompts.shown[1].buttons, MsgButtons::Ok);
}

} // namespace
