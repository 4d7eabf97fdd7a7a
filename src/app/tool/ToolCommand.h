// Sub-commands of mivo-tool; each registers itself from its own file.
#pragma once

#include <QStringList>
#include <vector>

struct ToolCommand
{
    const char *name;
    const char *usage;
    // Arguments after the command name; returns the exit status.
    int (*run)(const QStringList &arguments);
};

std::vector<ToolCommand> &toolCommands();

struct ToolCommandRegistration
{
    explicit ToolCommandRegistration(ToolCommand command) { toolCommands().push_back(command); }
};
