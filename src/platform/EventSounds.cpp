// Event sounds through the sound player, with their files from the installed source.
#include "EventSounds.h"

#include "SoundPlayer.h"
#include "UserPrompts.h"

bool SoundsSuppressed = false;

namespace {
EventSoundSource &soundSource()
{
    static EventSoundSource source;
    return source;
}
} // namespace

void setEventSoundSource(EventSoundSource source)
{
    soundSource() = std::move(source);
}

void PlayEventSound(int kind)
{
    if (SoundsSuppressed || !soundSource())
        return;
    const QString file = soundSource()(kind);
    if (file.isEmpty())
        return;
    try {
        SoundPlayer::instance().playAsync(file);
    } catch (...) {
        // A sound that cannot be played is not reported.
    }
}

void SoundMessage(const QString &text, int kind)
{
    PlayEventSound(kind);
    showMessage(text);
}
