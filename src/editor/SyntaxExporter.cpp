// HTML, RTF and TeX export of highlighted text.
#include "SyntaxExporter.h"

#include "CarefulSave.h"
#include "StyledText.h"
#include "TSynEdit.h"

#include <QBuffer>
#include <QColor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIODevice>
#include <QPalette>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Writes the editor's text as an HTML, RTF or TeX document with its colours and font styles. A
// StyledWalk first finds the looks in use, which the HTML and RTF writers declare as CSS classes
// or colour table entries before the text; the TeX writer puts them into the commands around each
// piece. The walk then hands over UTF-8 pieces, which the writers escape and pass to a buffer in
// front of the device. A look may come in several pieces, so each writer remembers the current one
// and opens a new group only when it changes.
QString hex(const QColor &c)
{
    return c.name(QColor::HexRgb);
}

// Collects the output and hands it to the device a large block at a time.
class Output
{
public:
    explicit Output(QIODevice &device)
        : m_device(device)
        , m_buffer(new char[kBlock])
    {}
    // The last block reaches the device only here or by an explicit flush, so the object must go
    // before the device is closed or its file committed.
    ~Output() { flush(); }
    Output(const Output &) = delete;
    Output &operator=(const Output &) = delete;

    void add(char c)
    {
        if (m_fill == kBlock)
            flush();
        m_buffer[m_fill++] = c;
    }
    void add(std::string_view s)
    {
        // What is buffered goes out first to keep the order. With 65,000 bytes waiting, a piece of
        // 1,000 would pass 65,536, so the buffer is emptied and the piece then copied; a piece
        // larger than the whole buffer goes straight to the device.
        if (m_fill + s.size() > kBlock) {
            flush();
            if (s.size() > kBlock) {
                m_device.write(s.data(), qint64(s.size()));
                return;
            }
        }
        std::memcpy(m_buffer.get() + m_fill, s.data(), s.size());
        m_fill += s.size();
    }
    void add(const QByteArray &s) { add(std::string_view(s.constData(), size_t(s.size()))); }
    void add(const QString &s) { add(s.toUtf8()); }
    void flush()
    {
        if (m_fill)
            m_device.write(m_buffer.get(), qint64(m_fill));
        m_fill = 0;
    }

private:
    static constexpr size_t kBlock = 1 << 16;
    QIODevice &m_device;
    std::unique_ptr<char[]> m_buffer;
    size_t m_fill = 0;
};

// The code points of a piece of UTF-8 text; a malformed byte stands for U+FFFD.
template <typename F> void forEachCodePoint(std::string_view s, F f)
{
    for (size_t i = 0; i < s.size();) {
        const auto b = uchar(s[i]);
        // The lead byte tells how many continuation bytes follow, -1 marking a continuation byte
        // with no lead. The bytes E3 81 82 start as 3, become 0xC1 and end as 0x3042.
        int extra = b < 0x80 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
        char32_t c = extra == 0 ? b : extra == 1 ? b & 0x1F : extra == 2 ? b & 0x0F : b & 0x07;
        size_t k = 1;
        for (; extra > 0 && k <= size_t(extra); ++k) {
            if (i + k >= s.size() || (uchar(s[i + k]) & 0xC0) != 0x80)
                break;
            c = (c << 6) | (uchar(s[i + k]) & 0x3F);
        }
        // A character cut short gives one U+FFFD for its lead and the good bytes after it, and
        // reading resumes at the byte that broke it: E3 81 41 gives U+FFFD and then "A".
        if (extra < 0 || k <= size_t(extra) || c > 0x10FFFF) {
            f(char32_t(0xFFFD));
            i += extra < 0 ? 1 : k;
        } else {
            f(c);
            i += k;
        }
    }
}

void html(const StyledWalk &walk, const QString &title, Output &out)
{
    QString css = QStringLiteral("body { background: %1; }\n"
                                 "pre { font-family: \"ＭＳ ゴシック\", \"IPAGothic\", monospace; "
                                 "font-size: 13px; }\n")
                      .arg(hex(walk.paper()));
    // The class number is the look's index, which the spans below use again.
    for (size_t i = 0; i < walk.looks().size(); ++i) {
        const Look &l = walk.looks()[i];
        css += QStringLiteral(".c%1 { color: %2;").arg(i).arg(hex(l.foreground));
        if (l.background.isValid())
            css += QStringLiteral(" background: %1;").arg(hex(l.background));
        if (l.style & fsBold)
            css += QStringLiteral(" font-weight: bold;");
        if (l.style & fsItalic)
            css += QStringLiteral(" font-style: italic;");
        // Both lines go into one declaration, since a second text-decoration would replace the
        // first.
        if (l.style & (fsUnderline | fsStrikeOut))
            css += QStringLiteral(" text-decoration:%1%2;")
                       .arg(l.style & fsUnderline ? QStringLiteral(" underline") : QString(),
                            l.style & fsStrikeOut ? QStringLiteral(" line-through") : QString());
        css += QStringLiteral(" }\n");
    }
    // Both values are filled in by one arg call, so a "%2" within the title stays text and is not
    // replaced by the style sheet.
    out.add(QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"UTF-8\"/>\n"
                           "<title>%1</title>\n<style>\n%2</style>\n</head>\n<body>\n<pre><code>")
                .arg(title.toHtmlEscaped(), css));
    int open = -1;
    walk.walk([&](int look, std::string_view text) {
        if (look != open) {
            if (open >= 0)
                out.add(std::string_view("</span>"));
            out.add("<span class=\"c" + QByteArray::number(look) + "\">");
            open = look;
        }
        // Going byte by byte is enough: the escaped characters are ASCII, and no byte of a longer
        // UTF-8 character has an ASCII value.
        for (const char c : text) {
            switch (c) {
            case '<': out.add(std::string_view("&lt;")); break;
            case '>': out.add(std::string_view("&gt;")); break;
            case '&': out.add(std::string_view("&amp;")); break;
            case '"': out.add(std::string_view("&quot;")); break;
            default: out.add(c);
            }
        }
    });
    if (open >= 0)
        out.add(std::string_view("</span>"));
    out.add(std::string_view("</code></pre>\n</body>\n</html>\n"));
}

// RTF text: ASCII as it is (with its three special characters escaped), everything else as a
// Unicode escape with "?" for readers without Unicode; line breaks as paragraph marks (a CR LF
// as one).
class RtfText
{
public:
    explicit RtfText(Output &out)
        : m_out(out)
    {}
    void add(std::string_view text)
    {
        forEachCodePoint(text, [this](char32_t c) {
            if (c > 0xFFFF) {
                // RTF escapes hold 16-bit units, so characters above U+FFFF go out as a surrogate
                // pair: U+1F600 leaves 0xF600, which gives 0xD83D and 0xDE00.
                unit(char16_t(0xD800 + ((c - 0x10000) >> 10)));
                unit(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
            } else {
                unit(char16_t(c));
            }
        });
    }
    // A new run begins: a CR at the end of the last one pairs with no LF of this one.
    void runEnds() { m_afterCr = false; }

private:
    void unit(char16_t u)
    {
        // The flag is taken and cleared first, so that only an LF directly after the CR is
        // dropped. It outlives a call of add, which keeps a CR LF split between two pieces of a
        // run one paragraph.
        const bool afterCr = m_afterCr;
        m_afterCr = false;
        if (u == '\r') {
            m_out.add(std::string_view("\\par\n"));
            m_afterCr = true;
        } else if (u == '\n') {
            if (!afterCr)
                m_out.add(std::string_view("\\par\n"));
        } else if (u == '\t') {
            // The space ends the control word and is not shown as text.
            m_out.add(std::string_view("\\tab "));
        } else if (u == '\\' || u == '{' || u == '}') {
            m_out.add('\\');
            m_out.add(char(u));
        } else if (u >= 0x20 && u < 0x7F) {
            m_out.add(char(u));
        } else {
            char text[16];
            // RTF takes the number as signed 16 bits: U+FF2D is written as -211. The longest form,
            // for -32768, has 9 characters and fits the array.
            const int n = std::snprintf(text, sizeof text, "\\u%d?", int(qint16(u)));
            m_out.add(std::string_view(text, size_t(n)));
        }
    }
    Output &m_out;
    bool m_afterCr = false;
};

void rtf(const StyledWalk &walk, Output &out)
{
    const std::vector<Look> &looks = walk.looks();
    // The empty entry before the first semicolon is colour 0, the reader's default, which is why
    // look 0 has colour 1.
    QByteArray colours = "{\\colortbl;";
    auto rgb = [](const QColor &c) {
        return "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green())
               + "\\blue" + QByteArray::number(c.blue()) + ';';
    };
    // Colour n + 1 is look n's text, then the backgrounds that are set.
    for (const Look &l : looks)
        colours += rgb(l.foreground);
    // 0 stands for no background. With three looks of which the last two have one, the text
    // colours are 1 to 3 and the backgrounds 4 and 5.
    std::vector<int> backgroundIndex(looks.size(), 0);
    int next = int(looks.size()) + 1;
    for (size_t i = 0; i < looks.size(); ++i)
        if (looks[i].background.isValid()) {
            colours += rgb(looks[i].background);
            backgroundIndex[i] = next++;
        }
    colours += "}\n";
    out.add(std::string_view("{\\rtf1\\ansi\\ansicpg932\\deff0\n{\\fonttbl{\\f0\\fmodern"
                             "\\fcharset128 "));
    RtfText text(out);
    // Sent through the escaping so that the font name, too, is written in ASCII.
    text.add(std::string_view("ＭＳ ゴシック"));
    out.add(";}}\n" + colours + "\\f0\\fs20\n");
    int open = -1;
    walk.walk([&](int look, std::string_view piece) {
        if (look != open) {
            // Closing the group takes back the colours and styles of the last run, so each run
            // states only what it turns on.
            if (open >= 0)
                out.add('}');
            text.runEnds();
            const Look &l = looks[size_t(look)];
            out.add("{\\cf" + QByteArray::number(look + 1));
            if (backgroundIndex[size_t(look)])
                out.add("\\highlight" + QByteArray::number(backgroundIndex[size_t(look)]));
            if (l.style & fsBold)
                out.add(std::string_view("\\b"));
            if (l.style & fsItalic)
                out.add(std::string_view("\\i"));
            if (l.style & fsUnderline)
                out.add(std::string_view("\\ul"));
            if (l.style & fsStrikeOut)
                out.add(std::string_view("\\strike"));
            // Ends the last control word; without it the text "23" after "\cf1" would be read as
            // colour 123.
            out.add(' ');
            open = look;
        }
        text.add(piece);
    });
    if (open >= 0)
        out.add('}');
    out.add(std::string_view("\n}\n"));
}

// Tells three cases apart: text to write instead, an empty string for a CR that is to vanish, and
// a view without data for a character that stands for itself. Callers must therefore test data(),
// not empty().
std::string_view texEscape(char c)
{
    switch (c) {
    case '\\': return "\\textbackslash{}";
    case '{': return "\\{";
    case '}': return "\\}";
    case '$': return "\\$";
    case '&': return "\\&";
    case '#': return "\\#";
    case '%': return "\\%";
    case '_': return "\\_";
    case '^': return "\\textasciicircum{}";
    case '~': return "\\textasciitilde{}";
    case '<': return "\\textless{}";
    case '>': return "\\textgreater{}";
    case '|': return "\\textbar{}";
    case '"': return "\\textquotedbl{}";
    case ' ': return "\\ "; // every space kept
    case '\t': return "\\ \\ \\ \\ ";
    case '\r': return "";
    default: return {};
    }
}

void tex(const StyledWalk &walk, const QString &title, Output &out)
{
    out.add(QStringLiteral("%% %1\n\\documentclass{article}\n\\usepackage{luatexja}\n"
                           "\\usepackage{xcolor}\n\\begin{document}\n\\noindent\\ttfamily\n")
                .arg(title));
    // Each line of a run is wrapped on its own, so that no group spans a line break; a line
    // that is empty or a lone CR gets no group.
    int current = -1;
    QByteArray opening;
    // Refers to a string literal, so it stays valid from piece to piece.
    std::string_view closing;
    bool open = false;
    bool loneCr = false; // the line so far is one CR
    auto close = [&] {
        if (open)
            out.add(closing);
        open = false;
        loneCr = false;
    };
    walk.walk([&](int look, std::string_view text) {
        if (look != current) {
            // Must come before the new look is prepared, as an open group needs the closing braces
            // of the old one.
            close();
            current = look;
            const Look &l = walk.looks()[size_t(look)];
            opening = "\\textcolor[RGB]{" + QByteArray::number(l.foreground.red()) + ','
                      + QByteArray::number(l.foreground.green()) + ','
                      + QByteArray::number(l.foreground.blue()) + "}{";
            int depth = 1;
            for (const auto &[bit, command] :
                 {std::pair{int(fsUnderline), "\\underline{"},
                  std::pair{int(fsItalic), "\\textit{"}, std::pair{int(fsBold), "\\textbf{"}})
                if (l.style & bit) {
                    opening += command;
                    ++depth;
                }
            // One brace for the colour and one for each style: bold italic text opens with
            // \textcolor, \textit and \textbf and closes with three. The literal holds the maximum
            // of four, so a further style here needs a longer one.
            closing = std::string_view("}}}}").substr(0, size_t(depth));
        }
        for (const char c : text) {
            if (c == '\n') {
                close();
                // The empty box gives a blank line some content, without which LaTeX refuses the
                // line break.
                out.add(std::string_view("\\mbox{}\\\\\n"));
                continue;
            }
            if (!open) {
                // In a blank line ending in CR LF, the CR is held back and the LF then finds no
                // group to close. If text follows the CR instead, the group opens for that text.
                if (c == '\r' && !loneCr) {
                    loneCr = true; // a CR writes nothing: wait for what follows it
                    continue;
                }
                out.add(opening);
                open = true;
            }
            const std::string_view escaped = texEscape(c);
            if (escaped.data())
                out.add(escaped);
            else
                out.add(c);
        }
    });
    close();
    out.add(std::string_view("\n\\end{document}\n"));
}

} // namespace

void SyntaxExporter::write(TSynEdit *editor, ExportFormat format, const QString &title,
                           QIODevice &device, size_t blockSize)
{
    // Styling and the search for looks are done here, before the first byte is written.
    const StyledWalk walk(editor, blockSize);
    Output out(device);
    switch (format) {
    case ExportFormat::Html: html(walk, title, out); break;
    case ExportFormat::Rtf: rtf(walk, out); break;
    case ExportFormat::Tex: tex(walk, title, out); break;
    }
}

QByteArray SyntaxExporter::exportDocument(TSynEdit *editor, ExportFormat format,
                                          const QString &title)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    write(editor, format, title, buffer);
    // The buffer is complete by now, since write destroys its Output, and so flushes it, before
    // returning.
    return buffer.data();
}

void SyntaxExporter::exportToFile(TSynEdit *editor, ExportFormat format, const QString &title,
                                  const QString &fileName)
{
    CarefulSave file(fileName);
    write(editor, format, title, file.device());
    // Reached only if write returned without an exception, with the last block already handed to
    // the device.
    file.commit();
}

bool SyntaxExporter::formatForFileName(const QString &fileName, ExportFormat *format)
{
    // Only the part after the last dot counts, so "a.html.rtf" is RTF. For another extension, or
    // none, *format is left as it was.
    const QString ext = QFileInfo(fileName).suffix().toUpper();
    if (ext == QLatin1String("HTML") || ext == QLatin1String("HTM"))
        *format = ExportFormat::Html;
    else if (ext == QLatin1String("RTF"))
        *format = ExportFormat::Rtf;
    else if (ext == QLatin1String("TEX"))
        *format = ExportFormat::Tex;
    else
        return false;
    return true;
}
