// Event sounds and process-wide flags.
#include "KivTESharedRoutines.h"

#include "KivTEAppIniData.h"
#include "SoundPlayer.h"
#include "UserPrompts.h"

bool SoundsSuppressed = false;
QPointer<QWidget> HighlighterEditWindow;
QString MacroStatusText;
bool PrintSettingsChanged = false;

void PlayEventSound(int kind)
{
    if (SoundsSuppressed || !AppIniData)
        return;
    const QString file = AppIniData->GetSoundFile(kind);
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
