// Shell verbs through QDesktopServices and QProcess, icons through QFileIconProvider.
#include "Shell.h"

#include <QDesktopServices>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

// Hands files and programs to the desktop. Only the verb "open" on an existing executable file
// starts a process directly; every other request goes to the desktop's URL handler. Results report
// whether the launch was accepted, not how the started program ended.
bool QtShell::execute(const QString &verb, const QString &file, const QString &parameters,
                      const QString &directory)
{
    const QFileInfo info(file);
    // An executable is started with its parameters, as given (no shell in between).
    if (info.isFile() && info.isExecutable()
        && verb.compare(QLatin1String("open"), Qt::CaseInsensitive) == 0) {
        // The parameter string is split at spaces outside double quotes; an empty directory means
        // the executable's own folder.
        return QProcess::startDetached(info.absoluteFilePath(), QProcess::splitCommand(parameters),
                                       directory.isEmpty() ? info.absolutePath() : directory);
    }
    // Something that does not exist on disk is taken as a URL.
    const QUrl url = info.exists() ? QUrl::fromLocalFile(info.absoluteFilePath()) : QUrl(file);
    return QDesktopServices::openUrl(url);
}

QIcon QtShell::fileIcon(const QString &path)
{
    static QFileIconProvider provider;
    return provider.icon(QFileInfo(path));
}

bool QtShell::startDetached(const QString &program, const QStringList &arguments,
                            const QString &directory)
{
    return QProcess::startDetached(program, arguments, directory);
}
