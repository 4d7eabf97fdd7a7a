// The lexer of a language without a built-in lexer.
#include "TableLexer.h"

#include "ScintillaCall.h"

#include <Qsci/qsciscintilla.h>

TableLexer::TableLexer(HighlighterBinding *binding)
    : LexerBase(binding)
{}

void TableLexer::styleText(int start, int end)
{
    QsciScintilla *ed = editor();
    const ScintillaCall sci(ed);
    const TableTokenizer *tokenizer = m_binding->highlighter()->tokenizer();
    if (!ed || !tokenizer || end <= start)
        return;
    // Only the lines asked for are styled: from the line of `start` (always a line start) to the
    // end of the line that holds `end - 1`. The state at the start comes from the line before.
    const long firstLine = sci.lineFromPosition(start);
    const long lastLine = sci.lineFromPosition(end - 1);
    int state = firstLine > 0 ? int(sci.lineState(firstLine - 1)) : 0;
    startStyling(start);
    for (long line = firstLine; line <= lastLine; ++line) {
        const long from = sci.positionFromLine(line);
        const long to = sci.positionFromLine(line + 1);
        const long length = to - from;
        const char *text = sci.rangePointer(from, length);
        m_runs.clear();
        if (text && length > 0)
            state = tokenizer->tokenizeLine(text, int(length), state, m_runs);
        for (const TableTokenizer::Run &run : m_runs)
            setStyling(run.length, run.token);
        sci.setLineState(line, state);
    }
}
