// HTML, RTF and TeX export of highlighted text.
#include "SyntaxExporter.h"

#include "CarefulSave.h"
#include "StyledText.h"
#include "TSynEdit.h"

#include <QColor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIODevice>
#include <QPalette>
#include <map>
#include <tuple>
#include <vector>

namespace {

// Turns the styled runs of an editor into a complete HTML, RTF or TeX document in memory, and can
// write that to a file. exportDocument takes one StyledText from the control and hands it to the
// writer for the format. The writers share one scheme: a run's look index selects its colours and
// font styles, and the run's text is escaped for the format before markup goes round it. HTML and
// RTF first turn the looks into a style sheet or colour table, so their numbering must match the
// run indexes; TeX writes the colour out with each piece.
QString hex(const QColor &c)
{
    return c.name(QColor::HexRgb);
}

QByteArray html(const StyledText &text, const QString &title)
{
    auto escape = [](const QString &s) { return s.toHtmlEscaped(); };
    QString css = QStringLiteral("body { background: %1; }\n"
                                 "pre { font-family: \"ＭＳ ゴシック\", \"IPAGothic\", monospace; "
                                 "font-size: 13px; }\n")
                      .arg(hex(text.paper));
    // Class cN is look N, the same index that Run::look holds, so the spans below need no lookup.
    for (size_t i = 0; i < text.looks.size(); ++i) {
        const Look &l = text.looks[i];
        css += QStringLiteral(".c%1 { color: %2;").arg(i).arg(hex(l.foreground));
        if (l.background.isValid())
            css += QStringLiteral(" background: %1;").arg(hex(l.background));
        if (l.style & fsBold)
            css += QStringLiteral(" font-weight: bold;");
        if (l.style & fsItalic)
            css += QStringLiteral(" font-style: italic;");
        // Both lines go into one declaration, because a second text-decoration in the same rule
        // would replace the first.
        if (l.style & (fsUnderline | fsStrikeOut))
            css += QStringLiteral(" text-decoration:%1%2;")
                       .arg(l.style & fsUnderline ? QStringLiteral(" underline") : QString(),
                            l.style & fsStrikeOut ? QStringLiteral(" line-through") : QString());
        css += QStringLiteral(" }\n");
    }
    QString body;
    // The text is filled in last: a "%1" inside it would otherwise be taken as a placeholder by a
    // later arg call.
    for (const Run &run : text.runs)
        body += QStringLiteral("<span class=\"c%1\">%2</span>").arg(run.look).arg(escape(run.text));
    // The three-argument arg replaces all places in one pass, so percent signs in the title or
    // body are not read as placeholders.
    return QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"UTF-8\"/>\n"
                          "<title>%1</title>\n<style>\n%2</style>\n</head>\n<body>\n<pre><code>%3"
                          "</code></pre>\n</body>\n</html>\n")
        .arg(escape(title), css, body)
        .toUtf8();
}

// RTF text: ASCII as it is (with its three special characters escaped), everything else as a
// Unicode escape with "?" for readers without Unicode; line breaks as paragraph marks.
QByteArray rtfText(const QString &text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const ushort u = c.unicode();
        // CR LF, a lone CR and a lone LF each give one paragraph mark.
        if (u == '\r') {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            out += "\\par\n";
        } else if (u == '\n') {
            out += "\\par\n";
        } else if (u == '\t') {
            // The space ends the control word and is not shown; without it a following letter
            // would become part of the word's name.
            out += "\\tab ";
        } else if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u >= 0x20 && u < 0x7F) {
            out += char(u);
        } else {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

QByteArray rtf(const StyledText &text)
{
    QByteArray colours = "{\\colortbl;";
    auto rgb = [](const QColor &c) {
        return "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green())
               + "\\blue" + QByteArray::number(c.blue()) + ';';
    };
    // Colour n + 1 is look n's text, then the backgrounds that are set.
    for (const Look &l : text.looks)
        colours += rgb(l.foreground);
    // 0 stands for no background. With three looks of which only look 1 has one, the text colours
    // are entries 1 to 3, next starts at 4 and backgroundIndex[1] becomes 4. Entry 0 is the empty
    // one made by the semicolon after \colortbl.
    std::vector<int> backgroundIndex(text.looks.size(), 0);
    int next = int(text.looks.size()) + 1;
    for (size_t i = 0; i < text.looks.size(); ++i)
        if (text.looks[i].background.isValid()) {
            colours += rgb(text.looks[i].background);
            backgroundIndex[i] = next++;
        }
    colours += "}\n";
    QByteArray out = "{\\rtf1\\ansi\\ansicpg932\\deff0\n{\\fonttbl{\\f0\\fmodern\\fcharset128 "
                     + rtfText(QStringLiteral("ＭＳ ゴシック")) + ";}}\n" + colours
                     + "\\f0\\fs20\n";
    for (const Run &run : text.runs) {
        const Look &l = text.looks[size_t(run.look)];
        // Each run is a group of its own, so its colours and styles end at the closing brace and
        // need no switching off.
        out += "{\\cf" + QByteArray::number(run.look + 1);
        if (backgroundIndex[size_t(run.look)])
            out += "\\highlight" + QByteArray::number(backgroundIndex[size_t(run.look)]);
        if (l.style & fsBold)
            out += "\\b";
        if (l.style & fsItalic)
            out += "\\i";
        if (l.style & fsUnderline)
            out += "\\ul";
        if (l.style & fsStrikeOut)
            out += "\\strike";
        // This space ends the last control word, so that the run's first letter or digit is not
        // read as part of it.
        out += ' ' + rtfText(run.text) + '}';
    }
    return out + "\n}\n";
}

// Escapes one line's text for TeX. The empty braces after a command name end it, so a following
// letter does not join the name and a following space is not swallowed. A tab becomes four fixed
// spaces whatever its column, and a CR is dropped since the LF alone marks the line break.
QString texText(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\textbackslash{}"); break;
        case '{': out += QStringLiteral("\\{"); break;
        case '}': out += QStringLiteral("\\}"); break;
        case '$': out += QStringLiteral("\\$"); break;
        case '&': out += QStringLiteral("\\&"); break;
        case '#': out += QStringLiteral("\\#"); break;
        case '%': out += QStringLiteral("\\%"); break;
        case '_': out += QStringLiteral("\\_"); break;
        case '^': out += QStringLiteral("\\textasciicircum{}"); break;
        case '~': out += QStringLiteral("\\textasciitilde{}"); break;
        case '<': out += QStringLiteral("\\textless{}"); break;
        case '>': out += QStringLiteral("\\textgreater{}"); break;
        case '|': out += QStringLiteral("\\textbar{}"); break;
        case '"': out += QStringLiteral("\\textquotedbl{}"); break;
        case ' ': out += QStringLiteral("\\ "); break; // every space kept
        case '\t': out += QStringLiteral("\\ \\ \\ \\ "); break;
        case '\r': break;
        case '\n': out += QStringLiteral("\\mbox{}\\\\\n"); break;
        default: out += c;
        }
    }
    return out;
}

QByteArray tex(const StyledText &text, const QString &title)
{
    QString body;
    for (const Run &run : text.runs) {
        const Look &l = text.looks[size_t(run.look)];
        // Each line of a run is wrapped on its own, so that no group spans a line break.
        const QStringList lines = run.text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // An empty line, or one with nothing but the CR of a CR LF, would only give an empty
            // colour group.
            if (!lines[i].isEmpty() && lines[i] != QLatin1String("\r")) {
                QString piece = texText(lines[i]);
                // The wrappers nest outwards: bold is innermost, then italic, then underline, with
                // the colour round them all.
                if (l.style & fsBold)
                    piece = QStringLiteral("\\textbf{%1}").arg(piece);
                if (l.style & fsItalic)
                    piece = QStringLiteral("\\textit{%1}").arg(piece);
                if (l.style & fsUnderline)
                    piece = QStringLiteral("\\underline{%1}").arg(piece);
                body += QStringLiteral("\\textcolor[RGB]{%1,%2,%3}{%4}")
                            .arg(l.foreground.red())
                            .arg(l.foreground.green())
                            .arg(l.foreground.blue())
                            .arg(piece);
            }
            // No break follows the last piece, because the next run may continue the same line.
            // The empty box gives TeX something to break after on a blank line.
            if (i + 1 < lines.size())
                body += QStringLiteral("\\mbox{}\\\\\n");
        }
    }
    // The title goes into a TeX comment on the first line. Title and body are filled in together,
    // so percent signs in either are left alone.
    return QStringLiteral("%% %1\n\\documentclass{article}\n\\usepackage{luatexja}\n"
                          "\\usepackage{xcolor}\n\\begin{document}\n\\noindent\\ttfamily\n%2\n"
                          "\\end{document}\n")
        .arg(title, body)
        .toUtf8();
}

} // namespace

QByteArray SyntaxExporter::exportDocument(TSynEdit *editor, ExportFormat format,
                                          const QString &title)
{
    const StyledText text = styledText(editor);
    switch (format) {
    case ExportFormat::Html: return html(text, title);
    case ExportFormat::Rtf: return rtf(text);
    case ExportFormat::Tex: return tex(text, title);
    }
    // Reached only with a value outside the enum; the result is then an empty document.
    return {};
}

void SyntaxExporter::exportToFile(TSynEdit *editor, ExportFormat format, const QString &title,
                                  const QString &fileName)
{
    // The document is complete before the target is touched, so an exception while building it
    // leaves the file alone. commit comes last, after the whole content has been written.
    const QByteArray document = exportDocument(editor, format, title);
    CarefulSave file(fileName);
    file.device().write(document);
    file.commit();
}

// Looks at what follows the last dot, so "page.min.html" is HTML. *format is left unchanged when
// the result is false.
bool SyntaxExporter::formatForFileName(const QString &fileName, ExportFormat *format)
{
    const QString ext = QFileInfo(fileName).suffix().toUpper();
    if (ext == QLatin1String("HTML") || ext == QLatin1String("HTM"))
        *format = ExportFormat::Html;
    else if (ext == QLatin1String("RTF"))
        *format = ExportFormat::Rtf;
    else if (ext == QLatin1String("TEX"))
        *format = ExportFormat::Tex;
    else
        return false;
    return true;
}
