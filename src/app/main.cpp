// Program entry of the editor.
#include "Application.h"
#include "KivTEStartup.h"

#include <cstdio>
#include <cstring>

namespace {

// Answers the two information options from the raw arguments, and otherwise creates the
// application object and lets RunMivoEditor do the work, its result being the exit status. An
// answered option ends the program with status 0 before that object exists, so it also works in a
// terminal without a display.
const char kUsage[]
    = "Usage: MivoEditor [OPTION]... [FILE]...\n"
      "Mivo エディタ: a text editor for Japanese text. Opens each FILE (a name that does not "
      "exist\n"
      "starts an empty document of that name); files are read in Shift-JIS, EUC-JP, ISO-2022-JP,\n"
      "UTF-5, UTF-8 or UTF-16 and saved as Shift-JIS.\n"
      "\n"
      "  --settings-dir DIR  keep the settings files (MivoEditor.ini, HighLighter.ini) in DIR\n"
      "  --help              show this help and exit\n"
      "  --version           show the version and exit\n"
      "  --                  the arguments that follow are files, even when they begin with '-'\n"
      "\n"
      "Without --settings-dir the settings are kept in $MIVO_SETTINGS_DIR when it is set, else\n"
      "beside the program when its folder can be written (a build folder or a portable copy),\n"
      "else in $XDG_CONFIG_HOME/MivoEditor (~/.config/MivoEditor).\n";

// --help and --version are answered before any window system is needed.
bool answeredInformation(int argc, char **argv)
{
    // Starts at 1 to pass over the program name, and the first match decides. "a.txt --version"
    // prints the version and opens nothing, while "-- --version" stops at the "--" and leaves
    // "--version" to be taken as a file name.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return false;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("MivoEditor %s\n", MIVO_VERSION);
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (answeredInformation(argc, argv))
        return 0;
    Application app(argc, argv);
    app.setApplicationName(QStringLiteral("MivoEditor"));
    return RunMivoEditor(app);
}
