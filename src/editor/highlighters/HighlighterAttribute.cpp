// One named attribute of a highlighter.
#include "HighlighterAttribute.h"

#include "SyntaxHighlighter.h"

HighlighterAttribute::HighlighterAttribute(SyntaxHighlighter *owner, QString name, int foreground,
                                           int background, int style)
    : m_owner(owner)
    , m_name(std::move(name))
    , m_foreground(foreground)
    , m_background(background)
    , m_style(style & fsAll)
    , m_defaultForeground(foreground)
    , m_defaultBackground(background)
    , m_defaultStyle(style & fsAll)
{}

void HighlighterAttribute::setForeground(int value)
{
    assign(value, m_background, m_style);
}

void HighlighterAttribute::setBackground(int value)
{
    assign(m_foreground, value, m_style);
}

void HighlighterAttribute::setStyle(int style)
{
    assign(m_foreground, m_background, style);
}

void HighlighterAttribute::assign(int foreground, int background, int style)
{
    style &= fsAll;
    if (foreground == m_foreground && background == m_background && style == m_style)
        return;
    m_foreground = foreground;
    m_background = background;
    m_style = style;
    if (m_owner)
        m_owner->attributeChanged(this);
}
