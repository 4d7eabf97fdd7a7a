// Sub-commands of mivo-tool; each registers itself from its own file.
#pragma once

#include <QStringList>

#include <memory>
#include <vector>

class QFile;
class TAppSettingSection;
class QObject;
class TSynEdit;

struct ToolCommand
{
    const char *name;
    const char *usage;
    // Arguments after the command name; returns the exit status.
    int (*run)(const QStringList &arguments);
    // False for a command that uses no fonts, widgets or pictures: it runs without the
    // graphical application object, which saves a good part of the start-up time.
    bool graphical = true;
};

std::vector<ToolCommand> &toolCommands();

struct ToolCommandRegistration
{
    explicit ToolCommandRegistration(ToolCommand command) { toolCommands().push_back(command); }
};

// Prints "usage: mivo-tool" and the command's usage line on standard error; returns 2, the exit
// status of a wrong call.
int showUsage(const char *usage);

// Opens a file named on the command line for reading. Anything but a regular file (a pipe, a
// device, a folder) is refused: reading it would never end or give nothing. On failure the
// reason goes to standard error and the result is false.
bool openInputFile(const QString &name, QFile &file);

// The section "General" as the settings folder's settings file has it (defaults where it has
// none). Only reads: the tool never writes a settings file.
std::unique_ptr<TAppSettingSection> loadGeneralSettings();

// A key of such a section as a Boolean (false when it has no such key).
bool generalBool(const TAppSettingSection &General, const char *Key);

// Detection as the editor does it with the settings of the settings folder ("PreferUTF8");
// returns "AutoDecode".
bool applyDetectionSettings();
bool applyDetectionSettings(const TAppSettingSection &General);
// The same, and documents keep their encoding as the settings say ("KeepFileEncoding"): for the
// commands that load text into a document.
bool applyEditorSettings();

#ifdef MIVO_TOOL_FORWARD
// In the light build: runs the full build of the tool in place of this process, with the same
// command line, for what only it can do.
[[noreturn]] void handToFullTool();
#endif

// Loads a file into the control as the editor does: detection with the settings folder's
// settings, and the highlighter its extension chooses (the highlighters belong to `owner`).
// Raises AppError when the file cannot be read.
void loadAsEditor(const QString &name, TSynEdit &editor, QObject *owner);
