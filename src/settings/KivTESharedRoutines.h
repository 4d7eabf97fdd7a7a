// Event sounds, messages with a sound, the metal look switch, and the process-wide flags that
// start-up resets.
#pragma once

#include <QPointer>
#include <QString>

class QWidget;

// While set, PlayEventSound plays nothing (several files are being opened in one go).
extern bool SoundsSuppressed;
// The highlighter edit window while it is open.
extern QPointer<QWidget> HighlighterEditWindow;
// The macro state shown in the status bar.
extern QString MacroStatusText;
// Print component properties changed and not yet saved.
extern bool PrintSettingsChanged;

// Plays the wave file configured for the kind (skNotify, skAlert, skClick), asynchronously.
void PlayEventSound(int kind);
// Plays the sound, then shows the text in a simple message box and waits.
void SoundMessage(const QString &text, int kind);
// Switches every gradient panel, button and graphic button inside `control` (at any depth) to
// the metal (gradient) look or the plain look; other controls are left alone.
void ApplyMetalLook(QWidget *control, bool metal);
