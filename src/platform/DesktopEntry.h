// A desktop entry file (the shortcut files of this desktop): the keys of its "Desktop Entry"
// group and the command its Exec line stands for, started without a shell.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

class DesktopEntry
{
public:
    // Reads the file; false when it cannot be read or holds no "Desktop Entry" group.
    bool load(const QString &fileName);

    QString fileName() const { return m_fileName; }
    // The value of an unlocalised key of the group, its escapes (\s \n \t \r \\) resolved.
    QString value(const QString &key) const { return m_values.value(key); }

    // Splits an Exec value into its arguments by the quoting rules of desktop entries
    // (blanks separate, double quotes group, \" \` \$ \\ inside quotes); nothing when a quote
    // is left open.
    static std::optional<QStringList> splitExec(const QString &exec);
    // The program and its arguments: the Exec line split, with the field codes for files and
    // addresses removed, %i %c %k given as the icon, name and this file, and %% as %. Nothing
    // when there is no Exec line or it is malformed.
    std::optional<QStringList> command() const;

    // Starts the entry as the desktop would: the command (in a terminal when Terminal is true),
    // or the address of a Link entry. Raises AppError when it cannot be started.
    void launch() const;

private:
    QString m_fileName;
    QHash<QString, QString> m_values;
};
