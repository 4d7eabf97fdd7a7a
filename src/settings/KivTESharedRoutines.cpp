// Event sounds, the metal look switch and process-wide flags.
#include "KivTESharedRoutines.h"

#include "KivGraphicsButtonEX.h"
#include "KivPanelEX.h"
#include "KivTEAppIniData.h"
#include "SoundPlayer.h"
#include "UserPrompts.h"

#include <QWidget>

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

void ApplyMetalLook(QWidget *control, bool metal)
{
    if (!control)
        return;
    for (QObject *child : control->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        // Windows of their own (dialogs owned by this one) are not part of its content.
        if (!widget || widget->isWindow())
            continue;
        TKivGradientControl *gradient = qobject_cast<TKivCustomPanelEX *>(widget);
        if (!gradient)
            gradient = qobject_cast<TKivCustomGrahicButtonEX *>(widget);
        if (gradient) {
            if (metal)
                gradient->setGradientLook();
            else
                gradient->setPlainLook();
        }
        ApplyMetalLook(widget, metal);
    }
}
