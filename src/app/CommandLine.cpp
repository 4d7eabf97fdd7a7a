// Reading the editor's command line.
#include "CommandLine.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <limits>

namespace {

// Qt's own options (QGuiApplication, QApplication and the X11 platform), with and without a
// value. They pass through to the application object; -session matters most, since the
// session manager restarts the editor with it.
const char *const kQtValueOptions[] = {
    "platform",
    "platformpluginpath",
    "platformtheme",
    "plugin",
    "qwindowgeometry",
    "geometry",
    "qwindowicon",
    "icon",
    "qwindowtitle",
    "title",
    "session",
    "style",
    "stylesheet",
    "display",
    "name",
    "visual",
};
// Held apart from the value options because a flag must not swallow the argument after it. parse
// also refuses a flag written with "=": "-reverse=1" ends as an unknown option.
const char *const kQtFlags[]
    = {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};

// Shared by the whole process and empty until setCommandLineFiles is called; there is no lock
// around it.
QList<FileArgument> g_files;

// "-style" and "--style" (Qt takes both) give "style"; empty for anything else.
QString qtOptionName(const QString &argument)
{
    QString name = argument;
    // The two-dash test has to come first: "--style" also starts with "-", and the shorter test
    // would leave "-style", which matches nothing in the tables.
    if (name.startsWith(QLatin1String("--")))
        name.remove(0, 2);
    else if (name.startsWith('-'))
        name.remove(0, 1);
    else
        return QString();
    // Cuts off a joined value: "style=fusion" gives "style", and a name without "=" comes back
    // whole.
    return name.section('=', 0, 0);
}

// Taking the list as a reference to auto keeps its array type, so the loop knows the length of
// either table. The comparison is exact and case-sensitive.
bool isOneOf(const QString &name, const auto &list)
{
    for (const char *known : list)
        if (name == QLatin1String(known))
            return true;
    return false;
}

// The number of "+LINE" or of the LINE of "FILE:LINE"; 0 when it is out of range.
int lineNumber(const QString &digits)
{
    bool ok = false;
    // toInt also fails on overflow, so "2147483648" gives 0 just as "0" does. Lines start at 1,
    // which leaves 0 free to mean a bad number.
    const int line = digits.toInt(&ok);
    return ok && line >= 1 ? line : 0;
}

} // namespace

// One pass from left to right, where the first help, version or refusal ends the reading. So
// "--help --bogus" shows the help, while "--bogus --help" is refused.
CommandLine CommandLine::parse(const QStringList &arguments)
{
    CommandLine result;
    // The program name must stand first in what the application object is given; the fallback
    // covers an empty argument list.
    result.qtArguments.append(arguments.value(0, QStringLiteral("MivoEditor")));
    // Drops the files already gathered, so a refused command line has none to open. The callers
    // return its result directly, which ends the parse.
    const auto refuse = [&result](const QString &why) {
        result.action = Action::Refused;
        result.refusal = why;
        result.files.clear();
        return result;
    };
    // Digits only: "+12" is a line, while "+x" does not match and goes on to be taken as a file
    // name.
    static const QRegularExpression plusLine(QStringLiteral("^\\+([0-9]+)$"));
    static const QRegularExpression fileLine(QStringLiteral("^(.+):([0-9]+)$"));

    QString pendingLine; // a +LINE waiting for its file
    bool options = true;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        // Starts as the whole argument without a line. The -1 is tested further down to tell
        // whether FILE:LINE has set one.
        FileArgument file{a, -1};
        if (options) {
            if (a == QLatin1String("--")) {
                options = false;
                continue;
            }
            if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
                result.action = Action::Help;
                return result;
            }
            if (a == QLatin1String("--version")) {
                result.action = Action::Version;
                return result;
            }
            if (a == QLatin1String("--settings-dir") || a.startsWith("--settings-dir=")) {
                const bool joined = a.contains('=');
                // Checked before the index moves on, since reading past the end of the list is not
                // allowed.
                if (!joined && i + 1 == arguments.size())
                    return refuse(QStringLiteral("option '--settings-dir' needs a folder"));
                // Everything after the first "=" is the folder, so "--settings-dir=/tmp/a=b" gives
                // "/tmp/a=b". In the separate form the next argument is taken whatever it looks
                // like, even "--help".
                result.settingsDir = joined ? a.section('=', 1) : arguments[++i];
                // Catches "--settings-dir=" as well as an empty separate argument; an empty
                // settingsDir would otherwise read as an option that was not given.
                if (result.settingsDir.isEmpty())
                    return refuse(QStringLiteral("option '--settings-dir' needs a folder"));
                continue;
            }
            if (const auto m = plusLine.match(a); m.hasMatch()) {
                if (lineNumber(m.captured(1)) == 0)
                    return refuse(QStringLiteral("'%1': lines are numbered from 1 to %2")
                                      .arg(a)
                                      .arg(std::numeric_limits<int>::max()));
                pendingLine = a;
                continue;
            }
            if (a == QLatin1String("-"))
                return refuse(QStringLiteral(
                    "'-': the editor does not read standard input (write -- - for a file "
                    "named '-')"));
            if (a.startsWith('-')) {
                const QString name = qtOptionName(a);
                if (isOneOf(name, kQtFlags) && !a.contains('=')) {
                    result.qtArguments.append(a);
                    continue;
                }
                // A joined value ("-style=fusion") travels as one argument, a separate one
                // ("-style fusion") as two.
                if (isOneOf(name, kQtValueOptions)) {
                    result.qtArguments.append(a);
                    if (!a.contains('=')) {
                        if (i + 1 == arguments.size())
                            return refuse(QStringLiteral("option '%1' needs a value").arg(a));
                        // Moving the index here keeps the value from being read as a file or an
                        // option in the next round.
                        result.qtArguments.append(arguments[++i]);
                    }
                    continue;
                }
                return refuse(QStringLiteral("unknown option '%1'").arg(a));
            }
            // FILE:LINE, unless a file of the whole name exists.
            if (const auto m = fileLine.match(a); m.hasMatch() && !QFileInfo::exists(a)) {
                // Reached only when no file has the whole name, so "notes.txt:0" is refused here
                // but opens normally if such a file exists.
                const int line = lineNumber(m.captured(2));
                if (line == 0)
                    return refuse(QStringLiteral("'%1': lines are numbered from 1 to %2")
                                      .arg(a)
                                      .arg(std::numeric_limits<int>::max()));
                file = {m.captured(1), line};
            }
        }
        if (!pendingLine.isEmpty() && file.line < 0)
            file.line = lineNumber(pendingLine.mid(1));
        pendingLine.clear();
        result.files.append(file);
    }
    // A +LINE has to stand before its file, so "a.txt +5" is refused and a.txt is not opened
    // either.
    if (!pendingLine.isEmpty())
        return refuse(QStringLiteral("'%1' is not followed by a file").arg(pendingLine));
    return result;
}

// Nothing ties this text to the tests in parse: an option added or changed there has to be written
// here by hand.
QString CommandLine::usage()
{
    return QStringLiteral(
        "Usage: MivoEditor [OPTION]... [[+LINE] FILE[:LINE]]...\n"
        "Mivo エディタ: a text editor for Japanese text. Opens each FILE, detecting its encoding\n"
        "(Shift-JIS, EUC-JP, ISO-2022-JP, UTF-5, UTF-8 or UTF-16); a name that does not exist\n"
        "starts an empty document of that name.\n"
        "\n"
        "  +LINE               put the caret on line LINE of the FILE that follows\n"
        "  FILE:LINE           open FILE with the caret on line LINE (unless a file of that\n"
        "                      whole name exists)\n"
        "  --settings-dir DIR  keep the settings files (MivoEditor.ini, HighLighter.ini) in DIR\n"
        "  --help              show this help and exit\n"
        "  --version           show the version and exit\n"
        "  --                  the arguments that follow are file names as they stand, even\n"
        "                      when they begin with '-' or '+' or end in ':LINE'\n"
        "\n"
        "With single-instance mode on, the files go to the editor that is already running, which\n"
        "puts the caret on the lines given. Qt's own options (-style, -platform, -session, ...)\n"
        "are passed on to Qt; any other option is refused with exit status 2.\n"
        "\n"
        "Without --settings-dir the settings are kept in $MIVO_SETTINGS_DIR when it is set, else\n"
        "beside the program when its folder can be written (a build folder or a portable copy),\n"
        "else in $XDG_CONFIG_HOME/MivoEditor (~/.config/MivoEditor).\n");
}

// Hands out a reference to the shared list, so a caller that holds on to it sees a later
// setCommandLineFiles; copy the list to keep a fixed state.
const QList<FileArgument> &commandLineFiles()
{
    return g_files;
}

// Replaces the whole list; nothing is added to the earlier one.
void setCommandLineFiles(const QList<FileArgument> &files)
{
    g_files = files;
}
