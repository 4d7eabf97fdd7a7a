// The lexer of a language that one of the editor's built-in lexers handles, with our keywords and
// lexer properties.
#pragma once

#include "LexerBase.h"

#include <Qsci/qscilexer.h>

class BuiltinLexer : public LexerBase<QsciLexer>
{
public:
    explicit BuiltinLexer(HighlighterBinding *binding);

    const char *lexer() const override;
    const char *keywords(int set) const override;
    void refreshProperties() override;
};
