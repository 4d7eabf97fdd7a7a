// One named attribute of a highlighter: foreground and background colour values and a font style.
#pragma once

#include "ColorValue.h"
#include "FontStyle.h"

#include <QString>

class SyntaxHighlighter;

class HighlighterAttribute
{
public:
    HighlighterAttribute(SyntaxHighlighter *owner, QString name, int foreground, int background,
                         int style);

    const QString &name() const { return m_name; }
    SyntaxHighlighter *highlighter() const { return m_owner; }

    int foreground() const { return m_foreground; }
    int background() const { return m_background; }
    // A set of FontStyle bits.
    int style() const { return m_style; }
    bool isBold() const { return m_style & fsBold; }
    bool isItalic() const { return m_style & fsItalic; }
    bool isUnderline() const { return m_style & fsUnderline; }
    bool isStrikeOut() const { return m_style & fsStrikeOut; }

    // Each change recolours every editor that uses the highlighter.
    void setForeground(int value);
    void setBackground(int value);
    void setStyle(int style);
    // All three at once, with one recolouring.
    void assign(int foreground, int background, int style);

    int defaultForeground() const { return m_defaultForeground; }
    int defaultBackground() const { return m_defaultBackground; }
    int defaultStyle() const { return m_defaultStyle; }
    void resetToDefaults() { assign(m_defaultForeground, m_defaultBackground, m_defaultStyle); }

private:
    SyntaxHighlighter *m_owner;
    QString m_name;
    int m_foreground;
    int m_background;
    int m_style;
    int m_defaultForeground;
    int m_defaultBackground;
    int m_defaultStyle;
};
