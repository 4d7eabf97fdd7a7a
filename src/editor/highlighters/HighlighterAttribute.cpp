// One named attribute of a highlighter.
#include "HighlighterAttribute.h"

#include "KivHighlighter.h"

#include <QGuiApplication>
#include <QPalette>

namespace ColorValues {

// The system colours that settings files can name (the low byte of 0xFF0000NN), taken from the
// application palette.
static QColor systemColor(int index, const QColor &fallback)
{
    const QPalette pal = QGuiApplication::palette();
    switch (index) {
    case 0: return pal.color(QPalette::Button); // scroll bar
    case 1:
    case 2:
    case 3: return pal.color(QPalette::Highlight);       // desktop, captions
    case 4: return pal.color(QPalette::Window);          // menu
    case 5: return pal.color(QPalette::Base);            // window
    case 6: return pal.color(QPalette::Shadow);          // window frame
    case 7: return pal.color(QPalette::WindowText);      // menu text
    case 8: return pal.color(QPalette::Text);            // window text
    case 9: return pal.color(QPalette::HighlightedText); // caption text
    case 13: return pal.color(QPalette::Highlight);
    case 14: return pal.color(QPalette::HighlightedText);
    case 15: return pal.color(QPalette::Button);                   // button face
    case 16: return pal.color(QPalette::Dark);                     // button shadow
    case 17: return pal.color(QPalette::Disabled, QPalette::Text); // grey text
    case 18: return pal.color(QPalette::ButtonText);
    case 20: return pal.color(QPalette::Light);    // button highlight
    case 21: return pal.color(QPalette::Shadow);   // dark shadow
    case 22: return pal.color(QPalette::Midlight); // light
    case 23: return pal.color(QPalette::ToolTipText);
    case 24: return pal.color(QPalette::ToolTipBase);
    default: return fallback;
    }
}

QColor toQColor(int value, const QColor &fallback)
{
    if (value == clNone || value == clDefault)
        return fallback;
    const quint32 v = quint32(value);
    if ((v & 0xFF000000u) == 0xFF000000u)
        return systemColor(int(v & 0xFF), fallback);
    if (v & 0xFF000000u)
        return fallback; // no other kind of colour value is known
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

} // namespace ColorValues

HighlighterAttribute::HighlighterAttribute(TKivHighlighter *owner, QString name, int foreground,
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
