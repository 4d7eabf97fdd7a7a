// Asynchronous playback of wave files behind a seam that tests replace with a recorder.
#pragma once

#include "Seam.h"

#include <QString>

class QtSoundPlayer;

class SoundPlayer : public Seam<SoundPlayer, QtSoundPlayer>
{
public:
    virtual ~SoundPlayer() = default;
    // Starts playing and returns at once; errors are ignored.
    virtual void playAsync(const QString &waveFile) = 0;
};

class QtSoundPlayer : public SoundPlayer
{
public:
    void playAsync(const QString &waveFile) override;
};
