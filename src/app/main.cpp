// Program entry of the editor.
#include "Application.h"
#include "CommandLine.h"
#include "KivTEStartup.h"

#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    // The command line is answered, or refused, before any window system is needed.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLine line = CommandLine::parse(arguments);
    switch (line.action) {
    case CommandLine::Action::Help:
        std::fputs(CommandLine::usage().toLocal8Bit(), stdout);
        return 0;
    case CommandLine::Action::Version: std::printf("MivoEditor %s\n", MIVO_VERSION); return 0;
    case CommandLine::Action::Refused:
        std::fprintf(stderr, "MivoEditor: %s\nTry 'MivoEditor --help' for more information.\n",
                     line.refusal.toLocal8Bit().constData());
        return 2;
    case CommandLine::Action::Run: break;
    }

    // Qt sees only its own options, never a file name that looks like one.
    std::vector<QByteArray> qtBytes;
    for (const QString &a : line.qtArguments)
        qtBytes.push_back(a.toLocal8Bit());
    std::vector<char *> qtArgv;
    for (QByteArray &a : qtBytes)
        qtArgv.push_back(a.data());
    qtArgv.push_back(nullptr);
    int qtArgc = int(qtBytes.size());
    Application app(qtArgc, qtArgv.data());
    app.setApplicationName(QStringLiteral("MivoEditor"));
    return RunMivoEditor(app, line);
}
