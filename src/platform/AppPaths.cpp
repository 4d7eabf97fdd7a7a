// Program and settings paths.
#include "AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace AppPaths {

const char *const kDesktopId = MIVO_APP_ID;

namespace {
// Stays empty until init(), initSettingsDir() or setSettingsDir() stores a folder; while it is
// empty, settingsDir() makes the choice afresh at each call.
QString g_settingsDir;
QStringList g_fileArguments;
bool g_settingsReadOnly = false;

// applicationDirPath() needs a living application object, so before one exists the working
// directory stands in for the program's folder.
QString programDir()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                        : QDir::currentPath();
}
} // namespace

void init(const QStringList &arguments)
{
    g_fileArguments.clear();
    g_settingsReadOnly = false;
    QString option;
    bool options = true;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        // A "--settings-dir" that comes last has no value to take and ends up among the file
        // arguments; when the option is repeated, the last one wins. With "--settings-dir /a x --
        // --settings-dir=/b" the option is "/a" and the files are "x" and "--settings-dir=/b".
        if (!options)
            g_fileArguments.append(a);
        else if (a == QLatin1String("--"))
            options = false; // what follows is a file, whatever its name
        else if (a == QLatin1String("--settings-dir") && i + 1 < arguments.size())
            option = arguments[++i];
        else if (a.startsWith(QLatin1String("--settings-dir=")))
            option = a.mid(int(qstrlen("--settings-dir=")));
        else
            g_fileArguments.append(a);
    }
    initSettingsDir(option);
}

void initSettingsDir(const QString &option)
{
    g_settingsReadOnly = false;
    g_settingsDir = chooseSettingsDir(option, qEnvironmentVariable(kSettingsDirEnv), programDir(),
                                      QFileInfo(programDir()).isWritable());
}

QString executablePath()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

QString chooseSettingsDir(const QString &option, const QString &variable, const QString &programDir,
                          bool programDirWritable)
{
    // A relative folder is resolved against the working directory of this moment, so the path that
    // initSettingsDir() stores still holds after a change of directory.
    if (!option.isEmpty())
        return QDir(option).absolutePath();
    if (!variable.isEmpty())
        return QDir(variable).absolutePath();
    if (programDirWritable && !isInstalledProgramDir(programDir))
        return programDir;
    return userConfigDir();
}

QString userConfigDir()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return QDir(base).filePath(QStringLiteral("MivoEditor"));
}

QString recoveryDir()
{
    const QString settings = settingsDir();
    // Comparing QDir objects rather than strings lets two spellings of one folder, such as with
    // and without a trailing slash, count as equal.
    if (QDir(settings) != QDir(userConfigDir()))
        return QDir(settings).filePath(QStringLiteral("recovery"));
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir(base).filePath(QStringLiteral("MivoEditor/recovery"));
}

bool isInstalledProgramDir(const QString &programDir)
{
    // For "/usr/bin" this looks in "/usr/bin/../share/applications", that is
    // "/usr/share/applications".
    const QString entry
        = QStringLiteral("../share/applications/%1.desktop").arg(QLatin1String(kDesktopId));
    return QFileInfo::exists(QDir(programDir).filePath(entry));
}

QString settingsDir()
{
    if (!g_settingsDir.isEmpty())
        return g_settingsDir;
    return chooseSettingsDir(QString(), qEnvironmentVariable(kSettingsDirEnv), programDir(),
                             QFileInfo(programDir()).isWritable());
}

void setSettingsDir(const QString &dir)
{
    // An empty folder puts settingsDir() back to choosing from the environment and the program's
    // folder.
    g_settingsDir = dir;
    g_settingsReadOnly = false;
}

bool prepareSettingsDir()
{
    const QString dir = settingsDir();
    bool writable = QDir().mkpath(dir) && QFileInfo(dir).isWritable();
    // A writable folder may still hold a write-protected file, so both are checked; a missing one
    // does not count against the folder, since it can be created there.
    for (const QString &file : {settingsFile(), highlighterFile()}) {
        const QFileInfo info(file);
        if (info.exists() && !info.isWritable())
            writable = false;
    }
    g_settingsReadOnly = !writable;
    return writable;
}

bool settingsReadOnly()
{
    return g_settingsReadOnly;
}

void setSettingsReadOnly(bool readOnly)
{
    g_settingsReadOnly = readOnly;
}

bool isReadOnlySettingsFile(const QString &fileName)
{
    if (!g_settingsReadOnly)
        return false;
    // Only files directly in the settings folder match; one in a subfolder such as "recovery" does
    // not.
    return QFileInfo(fileName).absoluteDir() == QDir(settingsDir());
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
