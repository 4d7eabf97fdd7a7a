// mivo-tool convert [--to CHARSET] [--eol crlf|lf|cr] FILE OUT: loads FILE as the editor does and
// writes OUT as the editor's save would, in the file's own charset and line breaks or in the
// ones asked for.
#include "AppError.h"
#include "FileCodec.h"
#include "KivCharSetList.h"
#include "StderrPrompts.h"
#include "TSynEdit.h"
#include "TSynEditStringJPList.h"
#include "ToolCommand.h"

#include <QFile>
#include <cstdio>
#include <optional>

namespace {

// Converts one file by way of an editing control that is never shown. runConvert reads the
// options, loads the input into a TSynEdit, sets the save format if one was asked for, checks that
// each character can be written, and only then saves. charsetOf turns the requested charset into a
// registry id, and describe words the message for a character that the target cannot hold.
constexpr const char *kUsage = "convert [--to CHARSET] [--eol crlf|lf|cr] FILE OUT";

int usage()
{
    return showUsage(kUsage);
}

// A registry row by its id or short name. Short names shared by a row with a mark and one
// without ("UTF8", "U16L") name the row without.
std::optional<int32_t> charsetOf(const QString &value)
{
    // A value that parses as a number is compared with ids only, anything else with short names,
    // ignoring case. Rows without a short name are passed over, so they cannot be chosen by id
    // either.
    const TCharSetList rows;
    bool numeric = false;
    const int id = value.toInt(&numeric);
    std::optional<int32_t> found;
    for (int i = 0; i < rows.Count(); ++i) {
        const TCharSetItem *row = rows.Items(i);
        if (row->ShortName.isEmpty())
            continue;
        if (numeric ? row->Id == id : row->ShortName.compare(value, Qt::CaseInsensitive) == 0) {
            // An unmarked row replaces whatever was found before, while a marked one counts only
            // if nothing was found yet. The result is therefore the unmarked row whichever of the
            // two comes first in the list.
            const bool marked = FileCodec::rowHasMark(row->Id);
            if (!found || !marked)
                found = row->Id;
        }
    }
    return found;
}

QString describe(const TSynEditStringJPList::Unsavable &u)
{
    if (u.isByte)
        return QStringLiteral("バイト 0x%1").arg(uint(u.character), 2, 16, QLatin1Char('0'));
    const char32_t c[1] = {u.character};
    // toUpper() runs before %2 is filled in, so it raises the hex digits but not the character:
    // for é the text reads U+00E9 and still shows é.
    return QStringLiteral("文字 U+%1 (%2)")
        .arg(uint(u.character), 4, 16, QLatin1Char('0'))
        .toUpper()
        .arg(QString::fromUcs4(c, 1));
}

int runConvert(const QStringList &arguments)
{
    std::optional<int32_t> to;
    std::optional<LineBreakKind> eol;
    QStringList names;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        // Takes the text after the first '=', or else the next argument, moving i past it so that
        // the loop does not read it again as a file name. "--to=" gives an empty value, which
        // charsetOf then finds in no row.
        auto value = [&](QString &v) {
            if (a.contains(QLatin1Char('='))) {
                v = a.section(QLatin1Char('='), 1);
                return true;
            }
            if (i + 1 >= arguments.size())
                return false;
            v = arguments[++i];
            return true;
        };
        QString v;
        if (a == QLatin1String("--to") || a.startsWith(QLatin1String("--to="))) {
            if (!value(v))
                return usage();
            to = charsetOf(v);
            if (!to) {
                std::fprintf(stderr, "mivo-tool: unknown charset '%s'\n", qPrintable(v));
                return 1;
            }
        } else if (a == QLatin1String("--eol") || a.startsWith(QLatin1String("--eol="))) {
            if (!value(v))
                return usage();
            const QString kind = v.toLower();
            if (kind == QLatin1String("crlf"))
                eol = LineBreakKind::CRLF;
            else if (kind == QLatin1String("lf"))
                eol = LineBreakKind::LF;
            else if (kind == QLatin1String("cr"))
                eol = LineBreakKind::CR;
            else {
                std::fprintf(stderr, "mivo-tool: unknown line break '%s' (crlf, lf or cr)\n",
                             qPrintable(v));
                return 1;
            }
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage();
        } else {
            names << a;
        }
    }
    if (names.size() != 2)
        return usage();
    const QString &name = names[0];
    const QString &outName = names[1];
    {
        // Opening the input first ends the run with status 1 before any settings or control are
        // set up.
        QFile probe;
        if (!openInputFile(name, probe))
            return 1;
    }

    // Must exist before the load, since prompts.shown is read afterwards to tell whether loading
    // raised a prompt.
    StderrPrompts prompts(false);

    // The settings include whether documents keep their encoding, so they are applied before the
    // override below; the other way round they could undo it.
    applyEditorSettings();
    // Choosing a charset or a break is what documents that keep their encoding do.
    if (to || eol)
        TSynEditStringJPList::setKeepFileEncoding(true);
    TSynEdit editor;
    editor.SetAutoDecode(true);
    editor.Lines()->UseDocumentWithoutStyles();
    TSynEditStringJPList &lines = *editor.Lines();
    try {
        editor.LoadFromFile(name);
    } catch (const AppError &e) {
        std::fprintf(stderr, "mivo-tool: %s\n", e.what());
        return 1;
    }
    if (prompts.shown || lines.Undecoded())
        return 1; // the file's charset cannot be read
    // An option not given is filled from the loaded document: with "--eol lf" alone, the charset
    // stays CharsetId(). This has to come before the FirstUnsavable() check, which must judge the
    // text against the charset that will be written.
    if ((to || eol)
        && !lines.SetSaveFormat(to.value_or(lines.CharsetId()), eol.value_or(lines.LineBreak()),
                                eol.has_value())) {
        std::fprintf(stderr, "mivo-tool: charset %d cannot be written\n",
                     int(to.value_or(lines.CharsetId())));
        return 1;
    }
    // Checked before SaveToFile, so a character the charset cannot hold ends the command with a
    // message and status 1 before OUT is written.
    if (const auto unsavable = lines.FirstUnsavable()) {
        std::fprintf(stderr, "mivo-tool: %s: %s (%lld 行目) は %s で書けません\n",
                     qPrintable(outName), qPrintable(describe(*unsavable)),
                     static_cast<long long>(unsavable->line), qPrintable(lines.DecoderName()));
        return 1;
    }
    try {
        lines.SaveToFile(outName);
    } catch (const AppError &e) {
        std::fprintf(stderr, "mivo-tool: %s\n", e.what());
        return 1;
    }
    return 0;
}

// Registers the command under its name; main finds it by going through toolCommands() and never
// refers to runConvert itself.
const ToolCommandRegistration reg({"convert", kUsage, &runConvert});

} // namespace
