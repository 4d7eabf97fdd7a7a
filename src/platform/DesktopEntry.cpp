// Desktop entries: reading, the Exec line, and starting them through the Shell seam.
#include "DesktopEntry.h"

#include "AppError.h"
#include "Shell.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Reads left to right and consumes a backslash together with the character after it, so a doubled
// backslash followed by s gives a backslash and an s, not a blank.
QString unescapeValue(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A backslash at the very end has nothing to escape and is kept as it stands.
        if (c != u'\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        switch (text[++i].unicode()) {
        case 's': out += u' '; break;
        case 'n': out += u'\n'; break;
        case 't': out += u'\t'; break;
        case 'r': out += u'\r'; break;
        case '\\': out += u'\\'; break;
        // An unknown escape keeps its backslash. Exec lines depend on this: \$ and \" must reach
        // splitExec whole, which resolves them inside quotes.
        default: out += c, out += text[i]; break;
        }
    }
    return out;
}

// One argument with its field codes handled; `dropped` when it was a file or address code
// standing alone.
QStringList expandFieldCodes(const QString &argument, const DesktopEntry &entry)
{
    static const QString fileCodes = QStringLiteral("fFuUdDnNvm");
    // This holds for an argument that is the code and nothing else. In --file=%f the code is
    // dropped by the loop below instead, and --file= remains.
    if (argument.size() == 2 && argument[0] == u'%') {
        if (fileCodes.contains(argument[1]))
            return {};
        if (argument[1] == u'i') {
            const QString icon = entry.value(QStringLiteral("Icon"));
            // %i becomes two arguments, or none at all without an Icon key, so that the program is
            // not handed an --icon with nothing after it.
            return icon.isEmpty() ? QStringList() : QStringList{QStringLiteral("--icon"), icon};
        }
    }
    QString out;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        // A percent sign that ends the argument begins no code and is copied.
        if (argument[i] != u'%' || i + 1 == argument.size()) {
            out += argument[i];
            continue;
        }
        switch (argument[++i].unicode()) {
        case '%': out += u'%'; break;
        case 'c': out += entry.value(QStringLiteral("Name")); break;
        case 'k': out += entry.fileName(); break;
        default: break; // any other code stands for nothing here
        }
    }
    // The result stays one argument whatever was put into it: a Name with blanks is not split
    // again, and an empty result is still passed on as an empty argument.
    return {out};
}

// Being marked noreturn, it lets launch() go on to use the command after the check for a missing
// one.
[[noreturn]] void cannotStart(const QString &why)
{
    throw AppError(why);
}

} // namespace

bool DesktopEntry::load(const QString &fileName)
{
    // The old state goes first, so after a failed load the object has the new file name and no
    // values, not those of an earlier entry.
    m_fileName = fileName;
    m_values.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bool inGroup = false;
    bool found = false;
    // Entries are small; a huge file is not an entry and is not read whole.
    const QByteArray bytes = file.read(1 << 20);
    for (const QByteArray &raw : bytes.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'[')) {
            // A header of another group ends this one, so that the Name and Exec of an action
            // group cannot be taken for the entry's own.
            inGroup = line == QLatin1String("[Desktop Entry]");
            found = found || inGroup;
            continue;
        }
        if (!inGroup || line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype equals = line.indexOf(u'=');
        // This passes over lines without an equals sign (-1) and lines with no key before it (0).
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        // The first value of a key counts; localised keys (Name[ja]) are kept under their own name.
        if (!m_values.contains(key))
            m_values.insert(key, unescapeValue(QStringView(line).mid(equals + 1).trimmed()));
    }
    // The group alone decides the result. Whether its keys are of use is found out later, by
    // command() and launch().
    return found;
}

std::optional<QStringList> DesktopEntry::splitExec(const QString &exec)
{
    QStringList arguments;
    QString current;
    // Tells an empty argument from no argument: in a "" b the quotes set it although no character
    // follows, so three arguments come out, the middle one empty.
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == u'"') {
                quoted = false;
            } else if (c == u'\\' && i + 1 < exec.size()
                       && QStringView(u"\"`$\\").contains(exec[i + 1])) {
                // The backslash goes and the character after it is taken literally, so an escaped
                // quote does not end the quoted part. Before other characters the backslash is
                // kept by the branch below.
                current += exec[++i];
            } else {
                current += c;
            }
        } else if (c == u' ' || c == u'\t' || c == u'\n') {
            if (inArgument)
                arguments.append(current);
            current.clear();
            inArgument = false;
        } else if (c == u'"') {
            // A quote opens or continues an argument without ending it: ab"c d"e is the single
            // argument abc de.
            quoted = true;
            inArgument = true;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (quoted)
        return std::nullopt;
    // The last argument has no blank after it to close it.
    if (inArgument)
        arguments.append(current);
    return arguments;
}

// The line is split before the field codes are expanded, so the values put in cannot change the
// splitting. With the Name My App, the line app %f -t %c gives app, -t and My App.
std::optional<QStringList> DesktopEntry::command() const
{
    const auto split = splitExec(value(QStringLiteral("Exec")));
    if (!split)
        return std::nullopt;
    QStringList command;
    for (const QString &argument : *split)
        command += expandFieldCodes(argument, *this);
    // A missing Exec key ends up here: splitting an empty text succeeds and gives an empty list.
    if (command.isEmpty() || command.first().isEmpty())
        return std::nullopt;
    return command;
}

void DesktopEntry::launch() const
{
    Shell &shell = Shell::instance();
    if (value(QStringLiteral("Type")) == QLatin1String("Link")) {
        const QString url = value(QStringLiteral("URL"));
        if (url.isEmpty() || !shell.execute(QStringLiteral("open"), url, QString(), QString()))
            cannotStart(url);
        // A Link entry is finished at this point; its Exec key, if there is one, is not looked at.
        return;
    }
    auto line = command();
    if (!line)
        cannotStart(QStringLiteral("Exec"));
    if (value(QStringLiteral("Terminal")) == QLatin1String("true")) {
        const QString terminal
            = QStandardPaths::findExecutable(QStringLiteral("x-terminal-emulator"));
        // The terminal becomes the program and the old command its arguments, so the lookup and
        // checks below apply to the terminal. When none is found, the command is started without
        // one.
        if (!terminal.isEmpty())
            *line = QStringList{terminal, QStringLiteral("-e")} + *line;
    }
    // A program named without a folder is looked up on the search path; no shell ever reads
    // the line.
    QString program = line->takeFirst();
    if (!program.contains(u'/'))
        program = QStandardPaths::findExecutable(program);
    const QFileInfo info(program);
    // findExecutable returns an empty string when it finds nothing, hence the first test.
    if (program.isEmpty() || !info.isFile() || !info.isExecutable())
        cannotStart(program);
    const QString folder = value(QStringLiteral("Path"));
    // The path is made absolute here, so that it names the file just checked whatever folder is
    // passed along with it.
    if (!shell.startDetached(info.absoluteFilePath(), *line, folder))
        cannotStart(program);
}
