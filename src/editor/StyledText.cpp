// The text of an editor control as runs of one look each.
#include "StyledText.h"

#include "HighlighterAttribute.h"
#include "KivHighlighter.h"
#include "ScintillaCall.h"
#include "TSynEdit.h"

#include <QGuiApplication>
#include <QPalette>
#include <map>
#include <tuple>

// Cuts a control's whole text into runs of one look each. styledText has the document styled to
// its end, then walks the UTF-8 bytes, and a change of style number closes the run before it
// through flush. The highlighter's attributes turn a style number into a Look, and equal looks
// share one index, so neighbouring styles that look alike join in one run. Look's ordering serves
// that index: an invalid background counts as 0, with its validity compared as well, so it stays
// distinct from a real colour.
bool Look::operator<(const Look &o) const
{
    return std::make_tuple(foreground.rgb(), background.isValid() ? background.rgb() : 0u,
                           background.isValid(), style)
           < std::make_tuple(o.foreground.rgb(), o.background.isValid() ? o.background.rgb() : 0u,
                             o.background.isValid(), o.style);
}

StyledText styledText(TSynEdit *editor)
{
    ScintillaCall sci(editor);
    const long length = sci.length();
    // Scintilla styles lazily, so text not yet shown could still carry old style numbers when
    // styleAt reads it below.
    sci.colourise(0, -1);
    const QPalette palette = QGuiApplication::palette();
    const QColor ink = ColorValues::toQColor(editor->Font().Color, palette.color(QPalette::Text));
    StyledText out;
    out.paper = ColorValues::toQColor(editor->Color(), palette.color(QPalette::Base));
    TKivHighlighter *highlighter = TKivHighlighter::highlighterOf(editor);
    std::map<Look, int> index;
    auto lookOf = [&](int style) {
        Look look{ink, QColor(), 0};
        if (highlighter && highlighter->enabled()) {
            if (const HighlighterAttribute *a = highlighter->attributeForStyle(style)) {
                look.foreground = ColorValues::toQColor(a->foreground(), ink);
                if (a->background() != ColorValues::clNone
                    && a->background() != ColorValues::clDefault)
                    look.background = ColorValues::toQColor(a->background(), out.paper);
                look.style = a->style();
            }
        }
        // emplace leaves an existing entry alone, so a look seen before gives its old index and
        // the looks vector grows only for a new one.
        const auto [at, added] = index.emplace(look, int(out.looks.size()));
        if (added)
            out.looks.push_back(look);
        return at->second;
    };
    const QByteArray utf8 = editor->rawRange(0, length);
    long start = 0;
    int currentStyle = length > 0 ? int(sci.styleAt(0)) : 0;
    std::map<int, int> lookOfStyle;
    // Closes the bytes from start up to end under currentStyle, so it has to run before
    // currentStyle changes. An empty range, as in an empty document, adds no run.
    auto flush = [&](long end) {
        if (end <= start)
            return;
        auto found = lookOfStyle.find(currentStyle);
        if (found == lookOfStyle.end())
            found = lookOfStyle.emplace(currentStyle, lookOf(currentStyle)).first;
        const QString text = QString::fromUtf8(utf8.constData() + start, qsizetype(end - start));
        if (!out.runs.empty() && out.runs.back().look == found->second)
            out.runs.back().text += text;
        else
            out.runs.push_back({text, found->second});
        start = end;
    };
    for (long pos = 1; pos < length; ++pos) {
        // Styles change only where a character starts (never on a UTF-8 continuation byte).
        if ((uchar(utf8[qsizetype(pos)]) & 0xC0) == 0x80)
            continue;
        const int style = int(sci.styleAt(pos));
        if (style != currentStyle) {
            flush(pos);
            currentStyle = style;
        }
    }
    // The loop closes a run only when the next style begins, so the last one is still open here.
    flush(length);
    return out;
}
