// The keys of "General" with their defaults (a file of its own: the tool's commands without the
// editing control read them without the rest of the settings).
#include "KivTEAppIniData.h"

void AddGeneralSettings(TAppSettingSection &General)
{
    const QString empty;
    General.AddItem(QStringLiteral("IsTabApp"), true);
    General.AddItem(QStringLiteral("TABMulti"), true);
    General.AddItem(QStringLiteral("MetalSF"), true);
    General.AddItem(QStringLiteral("FormPosLoad"), true);
    General.AddItem(QStringLiteral("UseMRU"), true);
    General.AddItem(QStringLiteral("MRUMax"), 10)->setRange(0, 30);
    General.AddItem(QStringLiteral("UseSound"), false);
    General.AddItem(QStringLiteral("AlertSoundFile"), empty);
    General.AddItem(QStringLiteral("NotifSoundFile"), empty);
    General.AddItem(QStringLiteral("ClickSoundFile"), empty);
    General.AddItem(QStringLiteral("AutoDecode"), true);
    General.AddItem(QStringLiteral("PreferUTF8"), true);
    General.AddItem(QStringLiteral("KeepFileEncoding"), true);
    General.AddItem(QStringLiteral("ShortCutMenuRoot"), empty);
    General.AddItem(QStringLiteral("ShortCutSize"), 0)->setRange(0, 2);
    General.AddItem(QStringLiteral("DupliStat"), false);
    // A file another program changed while it is open is offered for reloading.
    General.AddItem(QStringLiteral("WatchFileChanges"), true);
    // Seconds between recovery copies of a modified document at most; 0 keeps none.
    General.AddItem(QStringLiteral("RecoveryInterval"), 30)->setRange(0, 3600);
}
