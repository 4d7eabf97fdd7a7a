// The text a print job prints: its lines, each cut into runs of one look, and the looks.
#pragma once

#include "StyledText.h"

#include <QString>
#include <vector>

class TSynEdit;

struct PrintRun
{
    int start; // first character of the run in its line
    int look;  // index into the looks
};

struct PrintLine
{
    QString text;
    std::vector<PrintRun> runs; // in order; the first starts at 0 when the line is not empty
};

struct PrintSource
{
    std::vector<PrintLine> lines;
    std::vector<Look> looks;
    int firstLineNumber = 1; // the document's number of the first line held

    // Plain lines in one look (black on no background).
    static PrintSource fromLines(const QStringList &lines);
    // The editor's text with its highlighter's looks; with selectedOnly and a selection, only the
    // selected text, numbered from the selection's first line.
    static PrintSource fromEditor(TSynEdit *editor, bool selectedOnly);
};
