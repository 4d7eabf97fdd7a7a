// The process-wide settings object: section "General", the print settings and the stored editor
// properties, loaded from the settings file at start-up.
#pragma once

#include "EventSounds.h"
#include "KivTEAppSettingSection.h"
#include "KivTEPrintSetting.h"
#include "KivTESynEditProps.h"

class TAppIniData
{
public:
    TAppIniData();
    ~TAppIniData();

    // Loads every section from the settings file.
    void Load();
    // The wave file for an event sound; empty when sounds are off or the kind is unknown.
    QString GetSoundFile(int kind) const;

    // Shorthands for the keys of "General".
    bool generalBool(const QString &key) const;
    int generalInt(const QString &key) const;
    QString generalString(const QString &key) const;

    std::unique_ptr<TAppSettingSection> General;
    std::unique_ptr<TPrintSetting> PrintSettings;
    std::unique_ptr<TSynEditProps> EditorProps;
};

// Adds the keys of "General" with their defaults to a section.
void AddGeneralSettings(TAppSettingSection &General);

// Created and loaded at start-up, freed at teardown.
extern TAppIniData *AppIniData;
