// The settings object and its keys with their defaults.
#include "KivTEAppIniData.h"

#include "AppPaths.h"
#include "IniFile.h"
#include "KivError.h"

TAppIniData *AppIniData = nullptr;

TAppIniData::TAppIniData()
    : General(std::make_unique<TAppSettingSection>(QStringLiteral("General")))
    , PrintSettings(std::make_unique<TPrintSetting>())
    , EditorProps(std::make_unique<TSynEditProps>())
{
    const QString empty;
    General->AddItem(QStringLiteral("IsTabApp"), true);
    General->AddItem(QStringLiteral("TABMulti"), true);
    General->AddItem(QStringLiteral("MetalSF"), true);
    General->AddItem(QStringLiteral("FormPosLoad"), true);
    General->AddItem(QStringLiteral("UseMRU"), true);
    General->AddItem(QStringLiteral("MRUMax"), 10)->setRange(0, 30);
    General->AddItem(QStringLiteral("UseSound"), false);
    General->AddItem(QStringLiteral("AlertSoundFile"), empty);
    General->AddItem(QStringLiteral("NotifSoundFile"), empty);
    General->AddItem(QStringLiteral("ClickSoundFile"), empty);
    General->AddItem(QStringLiteral("AutoDecode"), true);
    General->AddItem(QStringLiteral("PreferUTF8"), true);
    General->AddItem(QStringLiteral("KeepFileEncoding"), true);
    General->AddItem(QStringLiteral("ShortCutMenuRoot"), empty);
    General->AddItem(QStringLiteral("ShortCutSize"), 0)->setRange(0, 2);
    General->AddItem(QStringLiteral("DupliStat"), false);
    // A file another program changed while it is open is offered for reloading.
    General->AddItem(QStringLiteral("WatchFileChanges"), true);
    // Seconds between recovery copies of a modified document at most; 0 keeps none.
    General->AddItem(QStringLiteral("RecoveryInterval"), 30)->setRange(0, 3600);
    // Event sounds play the files chosen in "General" of the settings object in use.
    setEventSoundSource(
        [](int kind) { return AppIniData ? AppIniData->GetSoundFile(kind) : QString(); });
}

TAppIniData::~TAppIniData()
{
    PrintSettings.reset();
    General.reset();
    EditorProps.reset();
}

void TAppIniData::Load()
{
    IniFile ini(AppPaths::settingsFile());
    General->Load(&ini);
    // Creates and writes the built-in header and footer items when the file has none.
    PrintSettings->Load(&ini);
    EditorProps->Load(&ini);
}

QString TAppIniData::GetSoundFile(int kind) const
{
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
