// The text of an editor control as runs of one look each.
#include "StyledText.h"

#include "HighlighterAttribute.h"
#include "ScintillaCall.h"
#include "SyntaxHighlighter.h"
#include "TSynEdit.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

// Turns the control's text and style bytes into runs of one look each. Building a StyledWalk has
// the whole text styled, then reads it once to give each style byte that occurs an index into the
// list of distinct looks; this ordering is what finds equal looks. A later walk reads the text
// again in blocks and uses those indexes, so the text and its styles must not change between the
// two passes. styledText joins the walked pieces into whole runs.
bool Look::operator<(const Look &o) const
{
    return std::make_tuple(foreground.rgb(), background.isValid() ? background.rgb() : 0u,
                           background.isValid(), style)
           < std::make_tuple(o.foreground.rgb(), o.background.isValid() ? o.background.rgb() : 0u,
                             o.background.isValid(), o.style);
}

namespace {

// Styles change only where a character starts, never on a UTF-8 continuation byte.
bool startsCharacter(char c)
{
    return (uchar(c) & 0xC0) != 0x80;
}

} // namespace

// At least 8 bytes a block leaves room for a whole UTF-8 character, which takes up to 4.
StyledWalk::StyledWalk(TSynEdit *editor, size_t blockSize)
    : m_editor(editor)
    , m_blockSize(std::max<size_t>(blockSize, 8))
{
    ScintillaCall sci(editor);
    m_length = sci.length();
    sci.colourise(0, -1);
    const QPalette palette = QGuiApplication::palette();
    const QColor ink = ColorValues::toQColor(editor->Font().Color, palette.color(QPalette::Text));
    m_paper = ColorValues::toQColor(editor->Color(), palette.color(QPalette::Base));
    SyntaxHighlighter *highlighter = SyntaxHighlighter::highlighterOf(editor);
    std::map<Look, int> index;
    auto lookOf = [&](int style) {
        Look look{ink, QColor(), 0};
        if (highlighter && highlighter->enabled()) {
            if (const HighlighterAttribute *a = highlighter->attributeForStyle(style)) {
                look.foreground = ColorValues::toQColor(a->foreground(), ink);
                if (a->background() != ColorValues::clNone
                    && a->background() != ColorValues::clDefault)
                    look.background = ColorValues::toQColor(a->background(), m_paper);
                look.style = a->style();
            }
        }
        // Styles that look alike share one index: emplace adds nothing for a known look and
        // returns the entry already there.
        const auto [at, added] = index.emplace(look, int(m_looks.size()));
        if (added)
            m_looks.push_back(look);
        return at->second;
    };
    m_lookOfStyle.fill(-1);
    bool first = true;
    // Looks only at the bytes where walk can start a run, so walk never meets a style still at -1.
    blocks([&](const char *text, const char *styles, size_t size) {
        for (size_t i = 0; i < size; ++i) {
            // The first byte always starts a run.
            if (!first && !startsCharacter(text[i]))
                continue;
            first = false;
            int &look = m_lookOfStyle[uchar(styles[i])];
            if (look < 0)
                look = lookOf(uchar(styles[i]));
        }
    });
}

void StyledWalk::blocks(const std::function<void(const char *, const char *, size_t)> &each) const
{
    ScintillaCall sci(m_editor);
    // The control returns text and style bytes in pairs and ends them with two zero bytes, hence
    // the 2 extra.
    const std::unique_ptr<char[]> styled(new char[2 * m_blockSize + 2]);
    std::string text(m_blockSize, '\0'), styles(m_blockSize, '\0');
    for (long from = 0; from < m_length;) {
        const long to = std::min<long>(m_length, from + long(m_blockSize));
        sci.styledRange(from, to, styled.get());
        size_t size = size_t(to - from);
        for (size_t i = 0; i < size; ++i) {
            text[i] = styled[2 * i];
            styles[i] = styled[2 * i + 1];
        }
        // The last character may go on in the next block: it is left to that block (unless the
        // block holds nothing else, as broken text of continuation bytes alone may).
        if (to < m_length) {
            // With blocks of 8, "abcdef" and the first two bytes of a three-byte character make
            // cut go from 7 to 6; six bytes are handed on and the next block starts at that
            // character. A last character that is complete is put off in the same way.
            size_t cut = size - 1;
            while (cut > 0 && !startsCharacter(text[cut]))
                --cut;
            if (cut > 0)
                size = cut;
        }
        each(text.data(), styles.data(), size);
        from += long(size);
    }
}

void StyledWalk::walk(const std::function<void(int look, std::string_view text)> &piece) const
{
    // Kept across blocks, so a continuation byte stays with the look of its character's first
    // byte.
    int current = -1;
    blocks([&](const char *text, const char *styles, size_t size) {
        size_t start = 0;
        for (size_t i = 0; i < size; ++i) {
            if (current >= 0 && !startsCharacter(text[i]))
                continue;
            const int look = m_lookOfStyle[uchar(styles[i])];
            if (look != current) {
                if (i > start)
                    piece(current, std::string_view(text + start, i - start));
                start = i;
                current = look;
            }
        }
        // The rest of the block must go out now, as the next block overwrites the buffer; the
        // views are good only during the call.
        if (size > start)
            piece(current, std::string_view(text + start, size - start));
    });
}

StyledText styledText(TSynEdit *editor)
{
    const StyledWalk walk(editor);
    StyledText out;
    out.looks = walk.looks();
    out.paper = walk.paper();
    walk.walk([&out](int look, std::string_view text) {
        const QString part = QString::fromUtf8(text.data(), qsizetype(text.size()));
        if (!out.runs.empty() && out.runs.back().look == look)
            out.runs.back().text += part;
        else
            out.runs.push_back({part, look});
    });
    return out;
}
