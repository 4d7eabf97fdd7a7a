// Shell services: opening a file with its verb and the icons of files.
#pragma once

#include "Seam.h"

#include <QIcon>
#include <QString>

class QtShell;

class Shell : public Seam<Shell, QtShell>
{
public:
    virtual ~Shell() = default;
    // Runs the verb ("open") on `file` with the given parameters and working folder.
    virtual bool execute(const QString &verb, const QString &file, const QString &parameters,
                         const QString &directory) = 0;
    virtual QIcon fileIcon(const QString &path) = 0;
};

class QtShell : public Shell
{
public:
    bool execute(const QString &verb, const QString &file, const QString &parameters,
                 const QString &directory) override;
    QIcon fileIcon(const QString &path) override;
};
