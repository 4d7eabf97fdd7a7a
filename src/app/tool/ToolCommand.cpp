// What the sub-commands of mivo-tool share.
#include "ToolCommand.h"

#include "AppPaths.h"
#include "HighlighterRegistry.h"
#include "IniFile.h"
#include "KivEncoderJudgment.h"
#include "KivHighlighter.h"
#include "KivTEAppIniData.h"
#include "TSynEdit.h"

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

bool applyDetectionSettings()
{
    TAppIniData settings;
    IniFile ini(AppPaths::settingsFile());
    settings.General->Load(&ini);
    TKivEncoderJudgment::setPreferUtf8(settings.generalBool(QStringLiteral("PreferUTF8")));
    TSynEditStringJPList::setKeepFileEncoding(
        settings.generalBool(QStringLiteral("KeepFileEncoding")));
    return settings.generalBool(QStringLiteral("AutoDecode"));
}

void loadAsEditor(const QString &name, TSynEdit &editor, QObject *owner)
{
    applyDetectionSettings();
    CreateHighlighters(owner);
    HighlighterRegistry highlighters(owner); // the list only; the highlighters stay with owner
    highlighters.LoadHighlighterSettings();
    editor.SetAutoDecode(true);
    editor.LoadFromFile(name);
    if (TKivHighlighter *highlighter = highlighters.FindHighlighter(name))
        highlighter->attach(&editor);
}
