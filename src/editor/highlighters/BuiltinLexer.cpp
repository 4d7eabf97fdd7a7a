// The lexer of a language that one of the editor's built-in lexers handles.
#include "BuiltinLexer.h"

BuiltinLexer::BuiltinLexer(HighlighterBinding *binding)
    : LexerBase(binding)
{}

const char *BuiltinLexer::lexer() const
{
    return m_binding->highlighter()->definition().lexer;
}

const char *BuiltinLexer::keywords(int set) const
{
    const auto &sets = m_binding->highlighter()->definition().keywords;
    if (set < 1 || size_t(set) > sets.size())
        return nullptr;
    return sets[size_t(set) - 1];
}

void BuiltinLexer::refreshProperties()
{
    for (const auto &[name, value] : m_binding->highlighter()->definition().properties)
        emit propertyChanged(name, value);
}
