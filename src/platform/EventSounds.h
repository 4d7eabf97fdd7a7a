// Event sounds: the three kinds, where their wave files come from, and messages with a sound.
#pragma once

#include <QString>
#include <functional>

// Event sound kinds.
enum SoundKind { skNotify = 0, skAlert = 1, skClick = 2 };

// While set, PlayEventSound plays nothing (several files are being opened in one go).
extern bool SoundsSuppressed;

// Where the wave file of a kind comes from: the settings install their lookup here, so that this
// layer plays what the user chose without knowing the settings. An empty name plays nothing.
using EventSoundSource = std::function<QString(int kind)>;
void setEventSoundSource(EventSoundSource source);

// Plays the wave file configured for the kind (skNotify, skAlert, skClick), asynchronously.
void PlayEventSound(int kind);
// Plays the sound, then shows the text in a simple message box and waits.
void SoundMessage(const QString &text, int kind);
