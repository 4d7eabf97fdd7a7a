// The tie between a highlighter and one editor.
#include "HighlighterBinding.h"

#include "BuiltinLexer.h"
#include "ScintillaCall.h"
#include "SyntaxHighlighter.h"
#include "TSynEdit.h"
#include "TableLexer.h"

#include <Qsci/qsciscintilla.h>

using SB = QsciScintillaBase;

HighlighterBinding::HighlighterBinding(SyntaxHighlighter *highlighter, QsciScintilla *editor)
    : QObject(highlighter)
    , m_highlighter(highlighter)
    , m_editor(editor)
{
    readEditorLook();
    if (highlighter->tokenizer())
        m_lexer = new TableLexer(this);
    else
        m_lexer = new BuiltinLexer(this);
    editor->setLexer(m_lexer);
    // Large files: the view never waits for the text above it to be styled; that is done in
    // idle time, a slice at a time.
    const ScintillaCall sci(editor);
    sci.setIdleStyling(SB::SC_IDLESTYLING_TOVISIBLE);
    sci.indicSetStyle(kStrikeOutIndicator, SB::INDIC_STRIKE);
    sci.indicSetFlags(kStrikeOutIndicator, SB::SC_INDICFLAG_VALUEBEFORE);
    connect(editor, &QsciScintilla::SCN_UPDATEUI, this, &HighlighterBinding::updateStrikeOut);
    // An editor that goes away takes its binding with it; the editor is half destroyed by then,
    // so it is not touched again.
    connect(editor, &QObject::destroyed, this, [this] {
        m_editor = nullptr;
        delete this;
    });
    updateStrikeOut();
}

HighlighterBinding::~HighlighterBinding()
{
    if (m_editor) {
        clearStrikeOut();
        // Another lexer may have been set since; only our own is taken off, and that before it is
        // deleted below.
        if (m_editor->lexer() == m_lexer)
            m_editor->setLexer(nullptr);
    }
    delete m_lexer;
}

void HighlighterBinding::readEditorLook()
{
    QsciScintilla *ed = m_editor;
    const ScintillaCall sci(ed);
    const long def = SB::STYLE_DEFAULT;
    auto colour = [](long bgr) {
        return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
    };
    m_baseColor = colour(sci.styleGetFore(def));
    m_basePaper = colour(sci.styleGetBack(def));
    if (const auto *synEdit = qobject_cast<const TSynEdit *>(ed)) {
        m_baseColorFollowsPalette = ColorValues::followsPalette(synEdit->Font().Color);
        m_basePaperFollowsPalette = ColorValues::followsPalette(synEdit->Color());
    }
    char family[256] = {};
    sci.styleGetFont(def, family);
    const long size100 = sci.styleGetSizeFractional(def);
    m_baseFont = QFont(QString::fromUtf8(family));
    if (size100 > 0)
        m_baseFont.setPointSizeF(size100 / 100.0);
    m_baseFont.setBold(false);
    m_baseFont.setItalic(false);
    m_baseFont.setUnderline(false);
}

HighlighterBinding::Look HighlighterBinding::look(int style) const
{
    Look l{m_baseColor, m_basePaper, m_baseFont, false};
    if (!m_highlighter->enabled())
        return l;
    const HighlighterAttribute *a = m_highlighter->attributeForStyle(style);
    if (!a)
        return l;
    l.color = ColorValues::toQColor(a->foreground(), m_baseColor);
    l.paper = ColorValues::toQColor(a->background(), m_basePaper);
    // Colours chosen for a light page may vanish on a dark palette's page (navy on dark grey):
    // an ink whose page follows the palette while the ink does not, or the reverse, is drawn
    // readable. The attribute's stored colours stay as they are.
    auto follows = [](int value, bool base) {
        return value == ColorValues::clNone || value == ColorValues::clDefault
                   ? base
                   : ColorValues::followsPalette(value);
    };
    if (follows(a->foreground(), m_baseColorFollowsPalette)
        != follows(a->background(), m_basePaperFollowsPalette))
        l.color = ColorValues::readableOn(l.color, l.paper);
    l.font.setBold(a->isBold());
    l.font.setItalic(a->isItalic());
    l.font.setUnderline(a->isUnderline());
    l.strikeOut = a->isStrikeOut();
    return l;
}

void HighlighterBinding::takeEditorLook()
{
    if (!m_editor)
        return;
    // The base look comes first, since restyle builds each style on it.
    readEditorLook();
    restyle();
}

void HighlighterBinding::restyle()
{
    if (!m_editor || m_editor->lexer() != m_lexer)
        return;
    // Only styles whose look changed are sent, each with one signal to the editor.
    for (int style = 0; style <= SB::STYLE_MAX; ++style) {
        // Skips the predefined styles after the default one, such as line numbers and brace marks,
        // which are not the highlighter's.
        if (style > SB::STYLE_DEFAULT && style <= SB::STYLE_LASTPREDEFINED)
            continue;
        const Look l = look(style);
        if (m_lexer->color(style) != l.color)
            m_lexer->setColor(l.color, style);
        if (m_lexer->paper(style) != l.paper)
            m_lexer->setPaper(l.paper, style);
        if (m_lexer->font(style) != l.font)
            m_lexer->setFont(l.font, style);
    }
    updateStrikeOut();
}

void HighlighterBinding::clearStrikeOut()
{
    if (!m_editor || m_strikeRuns.empty())
        return;
    const ScintillaCall sci(m_editor);
    // The current indicator is a setting of the whole editor, so it is put back for other code
    // that fills indicators.
    const long current = sci.indicatorCurrent();
    sci.setIndicatorCurrent(kStrikeOutIndicator);
    sci.indicatorClearRange(0, sci.length());
    sci.setIndicatorCurrent(current);
    m_strikeRuns.clear();
}

// Scintilla styles have no strike-out, so the struck-out attributes are drawn with an indicator
// over the runs of the visible lines, redrawn when the view or the text changes.
void HighlighterBinding::updateStrikeOut()
{
    QsciScintilla *ed = m_editor;
    const ScintillaCall sci(ed);
    // The flag stops a nested call while the indicators are being changed, and nothing is drawn
    // under another lexer.
    if (!ed || m_updatingStrikeOut || ed->lexer() != m_lexer)
        return;
    bool any = false;
    if (m_highlighter->enabled())
        for (const HighlighterAttribute *a : m_highlighter->attributes())
            any = any || a->isStrikeOut();
    if (!any) {
        clearStrikeOut();
        return;
    }
    const long firstVisible = sci.firstVisibleLine();
    const long firstLine = sci.docLineFromVisible(firstVisible);
    // One display line beyond the screen is included, for a row that shows only in part. Display
    // lines differ from document lines when text is wrapped or folded.
    const long lastLine = sci.docLineFromVisible(firstVisible + sci.linesOnScreen() + 1);
    const long from = sci.positionFromLine(firstLine);
    const long to = sci.lineEndPosition(lastLine);
    // Style bytes past this position are not up to date yet, so the scan below stops there.
    const long styled = sci.endStyled();

    std::vector<StrikeRun> runs;
    for (long pos = from; pos < std::min(to, styled);) {
        const int style = int(sci.styleAt(pos));
        long end = pos + 1;
        // Neighbouring bytes of one style make one run: styles 5, 5, 5, 7 give lengths 3 and 1.
        while (end < std::min(to, styled) && sci.styleAt(end) == style)
            ++end;
        const Look l = look(style);
        if (l.strikeOut) {
            const int bgr = l.color.red() | (l.color.green() << 8) | (l.color.blue() << 16);
            runs.push_back({pos, end - pos, bgr});
        }
        pos = end;
    }
    // Changing indicators can itself bring another view update; stopping at equal runs keeps that
    // from repeating without end.
    if (runs == m_strikeRuns)
        return;
    m_updatingStrikeOut = true;
    clearStrikeOut();
    const long current = sci.indicatorCurrent();
    const long value = sci.indicatorValue();
    sci.setIndicatorCurrent(kStrikeOutIndicator);
    for (const StrikeRun &run : runs) {
        // The bit marks the value as a colour to draw with.
        sci.setIndicatorValue(run.color | SB::SC_INDICVALUEBIT);
        sci.indicatorFillRange(run.start, run.length);
    }
    sci.setIndicatorValue(value);
    sci.setIndicatorCurrent(current);
    // Stored only now, because clearStrikeOut empties the list and needs the old runs to know that
    // there is something to clear.
    m_strikeRuns = std::move(runs);
    m_updatingStrikeOut = false;
}
