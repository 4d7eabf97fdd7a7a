// What the built-in and the table-driven lexers share: their styles' looks come from the binding
// to one editor, so that a highlighter's attributes paint every editor alike.
#pragma once

#include "HighlighterBinding.h"
#include "SyntaxHighlighter.h"

#include <Qsci/qsciscintillabase.h>

template <class Base> class LexerBase : public Base
{
public:
    explicit LexerBase(HighlighterBinding *binding)
        : Base(binding)
        , m_binding(binding)
        , m_language(binding->highlighter()->languageName().toUtf8())
    {}

    using Base::defaultColor;
    using Base::defaultFont;
    using Base::defaultPaper;

    const char *language() const override { return m_language.constData(); }

    // Every style but the predefined ones gets a description, so that the editor takes all of
    // them from this lexer and none keeps a look from an earlier lexer.
    QString description(int style) const override
    {
        if (style >= QsciScintillaBase::STYLE_DEFAULT
            && style <= QsciScintillaBase::STYLE_LASTPREDEFINED)
            return QString();
        if (const HighlighterAttribute *a = m_binding->highlighter()->attributeForStyle(style))
            return a->name();
        return QStringLiteral("Style %1").arg(style);
    }
    QColor defaultColor(int style) const override { return m_binding->look(style).color; }
    QColor defaultPaper(int style) const override { return m_binding->look(style).paper; }
    QFont defaultFont(int style) const override { return m_binding->look(style).font; }
    bool defaultEolFill(int) const override { return false; }

protected:
    HighlighterBinding *m_binding;
    QByteArray m_language;
};
