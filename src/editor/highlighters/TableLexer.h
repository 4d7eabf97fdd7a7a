// The lexer of a language without a built-in lexer: styles the lines it is asked for with the
// language's table, carrying open comments and strings from line to line in the line states.
#pragma once

#include "LexerBase.h"
#include "TableTokenizer.h"

#include <Qsci/qscilexercustom.h>

class TableLexer : public LexerBase<QsciLexerCustom>
{
public:
    explicit TableLexer(HighlighterBinding *binding);

    void styleText(int start, int end) override;

private:
    std::vector<TableTokenizer::Run> m_runs;
};
