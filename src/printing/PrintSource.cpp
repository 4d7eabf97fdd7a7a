// The text a print job prints, cut into lines.
#include "PrintSource.h"

#include "TSynEdit.h"

#include <QStringList>

namespace {

// Splits the runs at line breaks (CR LF, LF or CR).
PrintSource splitLines(const StyledText &styled)
{
    // Starts with one empty line, so that lines.back() is valid from the first character on, even
    // for a text without runs.
    PrintSource out;
    out.looks = styled.looks;
    out.lines.emplace_back();
    // Kept across runs, because a CR LF pair may be divided between two of them and must still
    // count as one break.
    bool afterCr = false;
    for (const Run &run : styled.runs) {
        const QString &t = run.text;
        qsizetype from = 0;
        // Copies the run's characters from `from` up to `to` onto the current line. An empty piece
        // adds nothing, so no run of zero length arises, and a piece in the same look as the one
        // before extends that run.
        auto append = [&](qsizetype to) {
            if (to <= from)
                return;
            PrintLine &line = out.lines.back();
            if (line.runs.empty() || line.runs.back().look != run.look)
                line.runs.push_back({int(line.text.size()), run.look});
            line.text += QStringView(t).mid(from, to - from);
        };
        for (qsizetype i = 0; i < t.size(); ++i) {
            const QChar c = t[i];
            // The CR has already ended the line, so its LF is only stepped over. In "a\r\nb" the
            // CR at 1 opens the second line, the LF at 2 moves `from` to 3, and "b" lands on that
            // line.
            if (c == u'\n' && afterCr) {
                afterCr = false;
                from = i + 1;
                continue;
            }
            afterCr = false;
            if (c == u'\r' || c == u'\n') {
                append(i);
                out.lines.emplace_back();
                afterCr = c == u'\r';
                from = i + 1;
            }
        }
        append(t.size());
    }
    // A text that ends with a line break has no further line to print.
    if (out.lines.size() > 1 && out.lines.back().text.isEmpty())
        out.lines.pop_back();
    return out;
}

} // namespace

PrintSource PrintSource::fromLines(const QStringList &lines)
{
    PrintSource out;
    out.looks.push_back({Qt::black, QColor(), 0});
    for (const QString &l : lines)
        out.lines.push_back(
            {l, l.isEmpty() ? std::vector<PrintRun>{} : std::vector<PrintRun>{{0, 0}}});
    return out;
}

PrintSource PrintSource::fromEditor(TSynEdit *editor, bool selectedOnly)
{
    PrintSource all = splitLines(styledText(editor));
    int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
    editor->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
    if (!selectedOnly || lineFrom < 0 || (lineFrom == lineTo && indexFrom == indexTo)
        || lineTo >= int(all.lines.size()))
        return all;
    // The control counts columns in UTF-8 bytes; the lines here are UTF-16.
    auto charIndex = [](const QString &text, int bytes) {
        // Cuts the UTF-8 form at the byte column and counts the characters left. In "あb" the first
        // character takes three bytes, so column 3 becomes index 1.
        return int(QString::fromUtf8(text.toUtf8().left(bytes)).size());
    };
    PrintSource out;
    out.looks = all.looks;
    // The editor counts lines from 0, printed numbers start at 1.
    out.firstLineNumber = lineFrom + 1;
    for (int l = lineFrom; l <= lineTo; ++l) {
        const PrintLine &src = all.lines[size_t(l)];
        // Only the first and last lines are cut; those between are taken whole.
        const int from = l == lineFrom ? charIndex(src.text, indexFrom) : 0;
        const int to = l == lineTo ? charIndex(src.text, indexTo) : int(src.text.size());
        PrintLine line;
        line.text = src.text.mid(from, to - from);
        for (size_t r = 0; r < src.runs.size(); ++r) {
            const int start = src.runs[r].start;
            const int end = r + 1 < src.runs.size() ? src.runs[r + 1].start : int(src.text.size());
            // Keeps the runs that overlap the cut and shifts them to its start. With characters 3
            // to 8 selected and runs at 0 and 5, the new runs start at 0 and 2.
            if (end > from && start < to)
                line.runs.push_back({std::max(start, from) - from, src.runs[r].look});
        }
        out.lines.push_back(std::move(line));
    }
    return out;
}
