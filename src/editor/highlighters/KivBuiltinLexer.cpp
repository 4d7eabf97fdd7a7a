// The lexer of a language that one of the editor's built-in lexers handles.
#include "KivBuiltinLexer.h"

TKivBuiltinLexer::TKivBuiltinLexer(TKivHighlighterBinding *binding) : TKivLexerBase(binding) {}

const char *TKivBuiltinLexer::lexer() const
{
    return m_binding->highlighter()->definition().lexer;
}

const char *TKivBuiltinLexer::keywords(int set) const
{
    const auto &sets = m_binding->highlighter()->definition().keywords;
    if (set < 1 || size_t(set) > sets.size())
        return nullptr;
    return sets[size_t(set) - 1];
}

void TKivBuiltinLexer::refreshProperties()
{
    for (const auto &[name, value] : m_binding->highlighter()->definition().properties)
        emit propertyChanged(name, value);
}
