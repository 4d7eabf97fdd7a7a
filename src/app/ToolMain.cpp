// Program entry of mivo-tool: runs the editor's own code headless for one sub-command.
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
    std::fprintf(stderr, "usage: mivo-tool <command> [arguments]\ncommands:\n");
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
    const QStringList args = app.arguments();
    if (args.size() < 2)
        return usage();
    for (const ToolCommand &c : toolCommands())
        if (args[1] == QLatin1String(c.name))
            return c.run(args.mid(2));
    std::fprintf(stderr, "mivo-tool: unknown command '%s'\n", qPrintable(args[1]));
    return usage();
}
