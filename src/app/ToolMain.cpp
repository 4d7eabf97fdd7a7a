// Program entry of mivo-tool: runs the editor's own code headless for one sub-command.
#include "AppPaths.h"
#include "Application.h"
#include "tool/ToolCommand.h"

#include <cstdio>
#include <cstring>

std::vector<ToolCommand> &toolCommands()
{
    static std::vector<ToolCommand> commands;
    return commands;
}

static int usage()
{
    std::fprintf(stderr,
                 "usage: mivo-tool [--settings-dir DIR] <command> [arguments]\ncommands:\n");
    for (const ToolCommand &c : toolCommands())
        std::fprintf(stderr, "  %s\n", c.usage);
    return 2;
}

int main(int argc, char **argv)
{
    // The editor's classes need an application object, never a window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    app.setApplicationName(QStringLiteral("mivo-tool"));
    // The settings folder is chosen as the editor's is.
    AppPaths::init(app.arguments());
    const QStringList args = AppPaths::fileArguments();
    if (args.isEmpty())
        return usage();
    for (const ToolCommand &c : toolCommands())
        if (args[0] == QLatin1String(c.name))
            return c.run(args.mid(1));
    std::fprintf(stderr, "mivo-tool: unknown command '%s'\n", qPrintable(args[0]));
    return usage();
}
