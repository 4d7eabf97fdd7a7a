// Program entry of mivo-tool: runs the editor's own code headless for one sub-command.
//
// It is built twice. mivo-tool itself holds only the commands that need neither widgets nor the
// editing control (MIVO_TOOL_FORWARD defined), so that it starts without loading those
// libraries; any other command it hands on, arguments unchanged, to the full build of the tool
// (mivo-tool-editor), which holds every command.
#include "AppPaths.h"
#include "Application.h"
#include "tool/ToolCommand.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

// Looks up the first argument among the registered sub-commands and runs the match with the
// arguments after it; the command's return value becomes the exit status. Commands add themselves
// to the shared list before main starts, so both the lookup and the usage text cover whatever was
// linked in.
std::vector<ToolCommand> &toolCommands()
{
    // Created at the first call, so a registration in another file can add to it during static
    // initialisation, whose order across files is not fixed.
    static std::vector<ToolCommand> commands;
    return commands;
}

static void printUsage(std::FILE *out)
{
    std::fprintf(out, "usage: mivo-tool [--settings-dir DIR] <command> [arguments]\ncommands:\n");
    for (const ToolCommand &c : toolCommands())
        std::fprintf(out, "  %s\n", c.usage);
}

static int usage()
{
    printUsage(stderr);
    return 2;
}

#ifdef MIVO_TOOL_FORWARD
// Runs the full build of the tool in place of this process: installed in the package's own
// folder for programs (MIVO_TOOL_EDITOR_PATH, relative to this program's folder), or beside this
// program in a build tree.
[[noreturn]] static void runFullTool(char **argv)
{
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string folder = n > 0 ? std::string(self, size_t(n)) : std::string(argv[0]);
    folder.erase(folder.find_last_of('/') + 1);
    std::string path = folder + MIVO_TOOL_EDITOR_PATH;
    if (access(path.c_str(), X_OK) != 0)
        path = folder + "mivo-tool-editor";
    execv(path.c_str(), argv);
    std::fprintf(stderr, "mivo-tool: cannot run %s: %s\n", path.c_str(), std::strerror(errno));
    std::exit(127);
}

static char **s_argv = nullptr;

void handToFullTool()
{
    std::fflush(nullptr);
    runFullTool(s_argv);
}
#endif

int main(int argc, char **argv)
{
#ifdef MIVO_TOOL_FORWARD
    s_argv = argv;
    // Only the commands built in here run here; everything else, help and version included,
    // is the full tool's.
    {
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments.append(QString::fromLocal8Bit(argv[i]));
        AppPaths::init(arguments);
        const QStringList named = AppPaths::fileArguments();
        bool here = false;
        for (const ToolCommand &c : toolCommands())
            here = here || (!named.isEmpty() && named[0] == QLatin1String(c.name));
        if (!here)
            runFullTool(argv);
    }
#endif
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        printUsage(stdout);
        std::fputs("options:\n"
                   "  --settings-dir DIR  read the settings from DIR (as MivoEditor does)\n"
                   "  --help, --version   show this help or the version and exit\n",
                   stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("mivo-tool %s\n", MIVO_VERSION);
        return 0;
    }
    // The command is looked up first: one that needs nothing graphical runs with the core
    // application object alone.
    const ToolCommand *command = nullptr;
    {
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments.append(QString::fromLocal8Bit(argv[i]));
        AppPaths::init(arguments);
        const QStringList named = AppPaths::fileArguments();
        for (const ToolCommand &c : toolCommands())
            if (!named.isEmpty() && named[0] == QLatin1String(c.name))
                command = &c;
    }
    // The editor's classes need an application object, never a window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app;
#ifdef MIVO_TOOL_FORWARD
    const bool graphical = false; // nothing here needs fonts, widgets or pictures
    (void)command;
#else
    const bool graphical = !command || command->graphical;
#endif
    if (!graphical) {
        app = std::make_unique<QCoreApplication>(argc, argv);
        installJapaneseQtTexts(*app);
    } else {
#ifndef MIVO_TOOL_FORWARD
        app = std::make_unique<Application>(argc, argv);
#endif
    }
    app->setApplicationName(QStringLiteral("mivo-tool"));
    // The settings folder is chosen as the editor's is.
    AppPaths::init(app->arguments());
    const QStringList args = AppPaths::fileArguments();
    if (args.isEmpty())
        return usage();
    for (const ToolCommand &c : toolCommands())
        if (args[0] == QLatin1String(c.name))
            return c.run(args.mid(1));
    std::fprintf(stderr, "mivo-tool: unknown command '%s'\n", qPrintable(args[0]));
    return usage();
}
