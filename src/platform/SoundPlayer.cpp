// Wave playback through QSoundEffect; each sound deletes itself when it has finished.
#include "SoundPlayer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

// Plays each wave file through an effect object of its own, so sounds may overlap. Status changes
// start playback once loading is done, and the end of playback or a failed load releases the
// object.
void QtSoundPlayer::playAsync(const QString &waveFile)
{
    if (!QCoreApplication::instance() || !QFileInfo(waveFile).isFile())
        return;
    auto *effect = new QSoundEffect(QCoreApplication::instance());
    // Loading is excluded because the effect is not playing yet at that stage.
    auto finish = [effect] {
        if (!effect->isPlaying() && effect->status() != QSoundEffect::Loading)
            effect->deleteLater();
    };
    QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect, finish] {
        if (effect->status() == QSoundEffect::Ready)
            effect->play();
        else
            finish();
    });
    QObject::connect(effect, &QSoundEffect::playingChanged, effect, finish);
    effect->setSource(QUrl::fromLocalFile(QFileInfo(waveFile).absoluteFilePath()));
}
