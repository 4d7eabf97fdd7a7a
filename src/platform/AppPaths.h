// Where the program and its settings files live, and the file arguments of the command line.
#pragma once

#include <QString>
#include <QStringList>

namespace AppPaths {

// The environment variable that moves the settings files, like --settings-dir.
inline constexpr const char *kSettingsDirEnv = "MIVO_SETTINGS_DIR";
// The name under which the program is installed: its desktop entry, icon and metainfo.
// Set in the build (MIVO_APP_ID).
extern const char *const kDesktopId;

// Reads the program's own options from the arguments (argument 0 is the program):
// "--settings-dir DIR" or "--settings-dir=DIR". Everything else is a file argument, as is
// everything after "--".
void init(const QStringList &arguments);
// Chooses the settings folder from the --settings-dir option (empty when not given), the
// environment and the program's folder, as init() does.
void initSettingsDir(const QString &option);

QString executablePath();
// The folder of the settings files: the option, else the environment variable, else the
// executable's folder when it can hold them, else the user's configuration folder.
QString settingsDir();
void setSettingsDir(const QString &dir);
// The choice behind settingsDir(), from its inputs. The program's folder holds the settings when
// it is writable and is not the bin folder of an installation (a prefix whose share folder has
// our desktop entry), as in a build folder or a portable copy.
QString chooseSettingsDir(const QString &option, const QString &variable, const QString &programDir,
                          bool programDirWritable);
// $XDG_CONFIG_HOME/MivoEditor, or ~/.config/MivoEditor when the variable is unset or relative.
QString userConfigDir();
bool isInstalledProgramDir(const QString &programDir);

// Creates the settings folder when it is missing and tells whether its files can be written.
// When they cannot, writes to them are dropped from then on (the values stay in memory), so a
// read-only configuration is reported once instead of at every write.
bool prepareSettingsDir();
bool settingsReadOnly();
void setSettingsReadOnly(bool readOnly);
// True for a file of the settings folder while it is read-only.
bool isReadOnlySettingsFile(const QString &fileName);

// The private folder of what a crash leaves to offer at the next start: "recovery" beside the
// settings when they were moved (an option, the variable, a portable copy), else
// $XDG_STATE_HOME/MivoEditor/recovery (~/.local/state when the variable is unset or relative).
QString recoveryDir();

// The settings file ("MivoEditor.ini") and the highlighter file ("HighLighter.ini").
QString settingsFile();
QString highlighterFile();
// Command-line arguments 1 to N without the program's own options.
QStringList fileArguments();
void setFileArguments(const QStringList &arguments);

} // namespace AppPaths
