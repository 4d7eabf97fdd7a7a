// The lexer of a language without a built-in lexer: styles the lines it is asked for with the
// language's table, carrying open comments and strings from line to line in the line states.
#pragma once

#include "KivLexerBase.h"
#include "KivTableTokenizer.h"

#include <Qsci/qscilexercustom.h>

class TKivTableLexer : public TKivLexerBase<QsciLexerCustom>
{
public:
    explicit TKivTableLexer(TKivHighlighterBinding *binding);

    void styleText(int start, int end) override;

private:
    std::vector<TKivTableTokenizer::Run> m_runs;
};
