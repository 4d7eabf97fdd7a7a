// What the sub-commands of mivo-tool share.
#include "ToolCommand.h"

#include "AppPaths.h"
#include "IniFile.h"
#include "KivEncoderJudgment.h"
#include "KivTEAppIniData.h"
#include "KivTEAppSettingSection.h"
#include "TSynEditStringJPList.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

int showUsage(const char *usage)
{
    std::fprintf(stderr, "usage: mivo-tool %s\n", usage);
    return 2;
}

bool openInputFile(const QString &name, QFile &file)
{
    const QFileInfo info(name);
    // A name that does not exist passes this test, so that open() below fails on it and
    // errorString() supplies the reason.
    if (info.exists() && !info.isFile()) {
        std::fprintf(stderr, "mivo-tool: %s は通常のファイルではないため開けません\n",
                     qPrintable(name));
        return false;
    }
    file.setFileName(name);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "mivo-tool: ファイル %s を開けません (%s)\n", qPrintable(name),
                     qPrintable(file.errorString()));
        return false;
    }
    return true;
}

std::unique_ptr<TAppSettingSection> loadGeneralSettings()
{
    auto general = std::make_unique<TAppSettingSection>(QStringLiteral("General"));
    AddGeneralSettings(*general);
    IniFile ini(AppPaths::settingsFile());
    general->Load(&ini);
    return general;
}

bool generalBool(const TAppSettingSection &General, const char *Key)
{
    // Find gives null for a key the section lacks, and the test before asBool() turns that into
    // false: a misspelt key reads as a switched-off setting, without an error.
    const TAppSettingItem *item = General.Find(QLatin1String(Key));
    return item && item->asBool();
}

bool applyDetectionSettings(const TAppSettingSection &General)
{
    // The UTF-8 preference takes effect here, process-wide through a static setter; AutoDecode is
    // only handed back, for the caller to pass on.
    TKivEncoderJudgment::setPreferUtf8(generalBool(General, "PreferUTF8"));
    return generalBool(General, "AutoDecode");
}

bool applyDetectionSettings()
{
    return applyDetectionSettings(*loadGeneralSettings());
}

bool applyEditorSettings()
{
    // The section is loaded once and passed to the overload that takes it; the one without
    // arguments would read the settings file a second time.
    const std::unique_ptr<TAppSettingSection> general = loadGeneralSettings();
    TSynEditStringJPList::setKeepFileEncoding(generalBool(*general, "KeepFileEncoding"));
    return applyDetectionSettings(*general);
}
