// Shell services: opening a file with its verb and the icons of files.
#pragma once

#include "Seam.h"

#include <QIcon>
#include <QString>
#include <QStringList>

class QtShell;

class Shell : public Seam<Shell, QtShell>
{
public:
    virtual ~Shell() = default;
    // Runs the verb ("open") on `file` with the given parameters and working folder.
    virtual bool execute(const QString &verb, const QString &file, const QString &parameters,
                         const QString &directory)
        = 0;
    virtual QIcon fileIcon(const QString &path) = 0;
    // Starts `program` with the arguments as they are (no shell in between) and does not wait;
    // false when it could not be started.
    virtual bool startDetached(const QString &program, const QStringList &arguments,
                               const QString &directory)
        = 0;
};

class QtShell : public Shell
{
public:
    bool execute(const QString &verb, const QString &file, const QString &parameters,
                 const QString &directory) override;
    QIcon fileIcon(const QString &path) override;
    bool startDetached(const QString &program, const QStringList &arguments,
                       const QString &directory) override;
};
