// Where the program and its settings files live, and the file arguments of the command line.
#pragma once

#include <QString>
#include <QStringList>

namespace AppPaths {

// The environment variable that moves the settings files, like --settings-dir.
inline constexpr const char *kSettingsDirEnv = "MIVO_SETTINGS_DIR";

// Reads the program's own options from the arguments (argument 0 is the program):
// "--settings-dir DIR" or "--settings-dir=DIR". Everything else is a file argument.
void init(const QStringList &arguments);

QString executablePath();
// The folder of the settings files: the option, else the environment variable, else the
// executable's folder.
QString settingsDir();
void setSettingsDir(const QString &dir);
// The settings file ("MivoEditor.ini") and the highlighter file ("HighLighter.ini").
QString settingsFile();
QString highlighterFile();
// Command-line arguments 1 to N without the program's own options.
QStringList fileArguments();
void setFileArguments(const QStringList &arguments);

} // namespace AppPaths
