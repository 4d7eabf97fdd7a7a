// The text of an editor control cut into runs of one look each, with the colours and font styles
// its highlighter gives, for the exporters and for printing.
#pragma once

#include <QColor>
#include <QString>
#include <vector>

class TSynEdit;

// How a run of text looks.
struct Look
{
    QColor foreground;
    QColor background; // invalid: none
    int style = 0;     // FontStyle bits
    bool operator<(const Look &o) const;
};

struct Run
{
    QString text;
    int look; // index into the looks
};

// The text cut into runs of one look each, and the looks used, in order of first use.
struct StyledText
{
    std::vector<Run> runs;
    std::vector<Look> looks;
    QColor paper;
};

// The whole text of the control, styled to the end first.
StyledText styledText(TSynEdit *editor);
