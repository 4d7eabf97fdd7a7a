// The editor's command line: its own options, the options Qt takes, and the files with the line
// each one opens at. Read before any window system is started, so that a mistyped option is told
// on the terminal and nothing opens.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A file named on the command line and the line its caret goes to (-1: where the file opens).
struct FileArgument
{
    QString name;
    int line = -1;
    bool operator==(const FileArgument &) const = default;
};

struct CommandLine
{
    enum class Action { Run, Help, Version, Refused };

    Action action = Action::Run;
    // Why the command line was refused, in a sentence for the terminal.
    QString refusal;
    // The folder of --settings-dir; empty when it was not given.
    QString settingsDir;
    QList<FileArgument> files;
    // Argument 0 and the options that Qt takes (-style, -platform, -session ...), in order: the
    // arguments the application object is given. Files never reach it, so that Qt takes none of
    // them for one of its options.
    QStringList qtArguments;

    // Reads the arguments of a start; argument 0 is the program. A name of the form FILE:LINE
    // opens FILE at LINE unless a file of the whole name exists. After "--" every argument is a
    // file name as it stands.
    static CommandLine parse(const QStringList &arguments);
    // The text of --help.
    static QString usage();
};

// The files of this process's command line, as start-up read them.
const QList<FileArgument> &commandLineFiles();
void setCommandLineFiles(const QList<FileArgument> &files);
