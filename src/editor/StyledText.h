// The text of an editor control cut into runs of one look each, with the colours and font styles
// its highlighter gives, for the exporters and for printing.
#pragma once

#include <QColor>
#include <QString>
#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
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

// The control's text, styled to the end first, walked a block at a time: no copy of the whole
// text is made, so that an export of a large document needs little memory beside it.
class StyledWalk
{
public:
    // Styles the text to the end and finds the looks it uses, in order of first use.
    explicit StyledWalk(TSynEdit *editor, size_t blockSize = 1 << 16);

    const std::vector<Look> &looks() const { return m_looks; }
    const QColor &paper() const { return m_paper; }

    // Hands on the text in order as UTF-8 pieces with the index of their look. Pieces end on
    // character boundaries; a run of one look may come in several pieces in a row.
    void walk(const std::function<void(int look, std::string_view text)> &piece) const;

private:
    // Calls `each(text, styles, size)` for the blocks of the text, each cut after a whole
    // character.
    void blocks(const std::function<void(const char *, const char *, size_t)> &each) const;

    TSynEdit *m_editor;
    size_t m_blockSize;
    long m_length = 0;
    std::vector<Look> m_looks;
    std::array<int, 256> m_lookOfStyle{}; // -1: the style does not occur
    QColor m_paper;
};

// The whole text of the control, styled to the end first.
StyledText styledText(TSynEdit *editor);
