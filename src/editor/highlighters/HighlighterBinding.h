// The tie between a highlighter and one editor: the editor's lexer, the looks of its styles and
// the strike-out marks that Scintilla styles cannot draw.
#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <vector>

class QsciLexer;
#include <Qsci/qsciscintilla.h>
class SyntaxHighlighter;

class HighlighterBinding : public QObject
{
    Q_OBJECT
public:
    struct Look
    {
        QColor color;
        QColor paper;
        QFont font;
        bool strikeOut = false;
    };

    // The indicator that draws struck-out attributes.
    static constexpr int kStrikeOutIndicator = 20;

    HighlighterBinding(SyntaxHighlighter *highlighter, QsciScintilla *editor);
    ~HighlighterBinding() override;

    SyntaxHighlighter *highlighter() const { return m_highlighter; }
    QsciScintilla *editor() const { return m_editor; }
    QsciLexer *lexer() const { return m_lexer; }

    // The look of a style number: the editor's own for white space, unknown styles and while
    // the highlighter is disabled.
    Look look(int style) const;
    // Reads the editor's default style again and repaints every style.
    void takeEditorLook();
    // Pushes the looks of all styles to the editor.
    void restyle();

private slots:
    void updateStrikeOut();

private:
    void readEditorLook();
    void clearStrikeOut();

    SyntaxHighlighter *m_highlighter;
    QPointer<QsciScintilla> m_editor;
    QsciLexer *m_lexer = nullptr;
    QColor m_baseColor;
    QColor m_basePaper;
    // Whether the editor's own text and page colours come from the palette.
    bool m_baseColorFollowsPalette = true;
    bool m_basePaperFollowsPalette = true;
    QFont m_baseFont;
    // The struck-out runs drawn last time, to redraw only when they change.
    struct StrikeRun
    {
        long start;
        long length;
        int color;
        bool operator==(const StrikeRun &) const = default;
    };
    std::vector<StrikeRun> m_strikeRuns;
    bool m_updatingStrikeOut = false;
};
