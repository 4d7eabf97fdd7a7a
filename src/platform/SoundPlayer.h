// Asynchronous playback of wave files behind a seam that tests replace with a recorder.
#pragma once

#include <QString>

class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    // Starts playing and returns at once; errors are ignored.
    virtual void playAsync(const QString &waveFile) = 0;

    static SoundPlayer &instance();
    // Replaces the player (tests); nullptr puts the real one back. Not owned.
    static void setInstance(SoundPlayer *player);
};

class QtSoundPlayer : public SoundPlayer
{
public:
    void playAsync(const QString &waveFile) override;
};
