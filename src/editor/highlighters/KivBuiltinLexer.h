// The lexer of a language that one of the editor's built-in lexers handles, with our keywords and
// lexer properties.
#pragma once

#include "KivLexerBase.h"

#include <Qsci/qscilexer.h>

class TKivBuiltinLexer : public TKivLexerBase<QsciLexer>
{
public:
    explicit TKivBuiltinLexer(TKivHighlighterBinding *binding);

    const char *lexer() const override;
    const char *keywords(int set) const override;
    void refreshProperties() override;
};
