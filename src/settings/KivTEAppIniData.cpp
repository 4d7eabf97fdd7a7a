// The settings object and its keys with their defaults.
#include "KivTEAppIniData.h"

#include "AppError.h"
#include "AppPaths.h"
#include "IniFile.h"

// Defines the settings with their defaults and reads them from one settings file into three parts:
// general keys, print settings and editor properties. The constructor adds the general keys, and
// the typed getters rely on them being there. The sound callback it installs looks at this global
// pointer on each call rather than at the object under construction, so it gives an empty name
// while the pointer is null.
TAppIniData *AppIniData = nullptr;

TAppIniData::TAppIniData()
    : General(std::make_unique<TAppSettingSection>(QStringLiteral("General")))
    , PrintSettings(std::make_unique<TPrintSetting>())
    , EditorProps(std::make_unique<TSynEditProps>())
{
    AddGeneralSettings(*General);
    // Event sounds play the files chosen in "General" of the settings object in use.
    setEventSoundSource(
        [](int kind) { return AppIniData ? AppIniData->GetSoundFile(kind) : QString(); });
}

TAppIniData::~TAppIniData()
{
    // The explicit resets fix the order of release. Left alone, the members would go in reverse
    // order of declaration, with EditorProps first.
    PrintSettings.reset();
    General.reset();
    EditorProps.reset();
}

void TAppIniData::Load()
{
    // The three parts share this one open file.
    IniFile ini(AppPaths::settingsFile());
    General->Load(&ini);
    // Creates and writes the built-in header and footer items when the file has none.
    PrintSettings->Load(&ini);
    EditorProps->Load(&ini);
}

QString TAppIniData::GetSoundFile(int kind) const
{
    // An empty name is what PlayEventSound takes as nothing to play, so the switch silences all
    // kinds here, whatever files are set.
    if (!generalBool(QStringLiteral("UseSound")))
        return QString();
    switch (kind) {
    case skNotify: return generalString(QStringLiteral("NotifSoundFile"));
    case skAlert: return generalString(QStringLiteral("AlertSoundFile"));
    case skClick: return generalString(QStringLiteral("ClickSoundFile"));
    default: return QString();
    }
}

bool TAppIniData::generalBool(const QString &key) const
{
    // A key the constructor did not add trips the assertion and reads as false, so a misspelt name
    // does not lead to a null pointer.
    const TAppSettingItem *item = General->Find(key);
    return KIV_SOFT_ASSERT(item) ? item->asBool() : false;
}

int TAppIniData::generalInt(const QString &key) const
{
    const TAppSettingItem *item = General->Find(key);
    return KIV_SOFT_ASSERT(item) ? item->asInt() : 0;
}

QString TAppIniData::generalString(const QString &key) const
{
    const TAppSettingItem *item = General->Find(key);
    return KIV_SOFT_ASSERT(item) ? item->asString() : QString();
}
