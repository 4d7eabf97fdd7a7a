// Program and settings paths.
#include "AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace AppPaths {
namespace {
QString g_settingsDir;
QStringList g_fileArguments;
} // namespace

void init(const QStringList &arguments)
{
    g_fileArguments.clear();
    QString dir = qEnvironmentVariable(kSettingsDirEnv);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == QLatin1String("--settings-dir") && i + 1 < arguments.size())
            dir = arguments[++i];
        else if (a.startsWith(QLatin1String("--settings-dir=")))
            dir = a.mid(int(qstrlen("--settings-dir=")));
        else
            g_fileArguments.append(a);
    }
    g_settingsDir = dir.isEmpty() ? QString() : QDir(dir).absolutePath();
}

QString executablePath()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

QString settingsDir()
{
    if (!g_settingsDir.isEmpty())
        return g_settingsDir;
    const QString env = qEnvironmentVariable(kSettingsDirEnv);
    if (!env.isEmpty())
        return QDir(env).absolutePath();
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                        : QDir::currentPath();
}

void setSettingsDir(const QString &dir)
{
    g_settingsDir = dir;
}

QString settingsFile()
{
    return QDir(settingsDir()).filePath(QStringLiteral("MivoEditor.ini"));
}

QString highlighterFile()
{
    return QDir(settingsDir()).filePath(QStringLiteral("HighLighter.ini"));
}

QStringList fileArguments()
{
    return g_fileArguments;
}

void setFileArguments(const QStringList &arguments)
{
    g_fileArguments = arguments;
}

} // namespace AppPaths
