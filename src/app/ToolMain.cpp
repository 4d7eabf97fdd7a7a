// Program entry of mivo-tool: runs the editor's own code headless for one sub-command.
#include "AppPaths.h"
#include "Application.h"
#include "tool/ToolCommand.h"

#include <cstdio>
#include <cstring>
#include <memory>

std::vector<ToolCommand> &toolCommands()
{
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

int main(int argc, char **argv)
{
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
    if (command && !command->graphical) {
        app = std::make_unique<QCoreApplication>(argc, argv);
        installJapaneseQtTexts(*app);
    } else {
        app = std::make_unique<Application>(argc, argv);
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
