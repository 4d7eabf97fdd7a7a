// Helpers for the highlighter tests.
#include "HighlightTestSupport.h"

#include "SyntaxHighlighter.h"

#include <QDir>

using SB = QsciScintillaBase;

// Builds editors for highlighter tests and turns the styling of their text into a string that can
// be compared. makeEditor fixes the default look, and styledDump styles the whole text and walks
// it line by line, asking the highlighter which attribute a style number stands for. The
// highlighter must be attached to the editor before the dump, since nothing here attaches it.
// sampleFileOf finds an input text by component name.
std::unique_ptr<QsciScintilla> makeEditor(const QByteArray &utf8Text)
{
    auto editor = std::make_unique<QsciScintilla>();
    editor->setUtf8(true);
    editor->resize(640, 480);
    // STYLECLEARALL copies the default style to the others, so black on white has to be set before
    // it.
    editor->SendScintilla(SB::SCI_STYLESETFORE, long(SB::STYLE_DEFAULT), 0x000000L);
    editor->SendScintilla(SB::SCI_STYLESETBACK, long(SB::STYLE_DEFAULT), 0xFFFFFFL);
    editor->SendScintilla(SB::SCI_STYLECLEARALL);
    if (!utf8Text.isEmpty())
        editor->SendScintilla(SB::SCI_SETTEXT, utf8Text.constData());
    return editor;
}

QString styledDump(SyntaxHighlighter *highlighter, QsciScintilla *editor)
{
    editor->SendScintilla(SB::SCI_COLOURISE, 0L, -1L);
    const long lines = editor->SendScintilla(SB::SCI_GETLINECOUNT);
    const HighlighterAttribute *space = highlighter->whiteSpaceAttribute();
    // MIVO_STYLE_NUMBERS=1 adds the lexer's style numbers to the tags, for mapping new styles.
    const bool numbers = qEnvironmentVariableIsSet("MIVO_STYLE_NUMBERS");
    QString out;
    for (long line = 0; line < lines; ++line) {
        const long from = editor->SendScintilla(SB::SCI_POSITIONFROMLINE, line);
        const long to = editor->SendScintilla(SB::SCI_GETLINEENDPOSITION, line);
        QByteArray run;
        int runStyle = -1;
        auto flush = [&] {
            if (run.isEmpty())
                return;
            const HighlighterAttribute *a = highlighter->attributeForStyle(runStyle);
            if (a == space && run.trimmed().isEmpty())
                out += QString::fromUtf8(run);
            else if (a)
                out += QLatin1Char('{') + a->name()
                       + (numbers ? QStringLiteral("#%1").arg(runStyle) : QString())
                       + QLatin1Char('}') + QString::fromUtf8(run);
            else
                out += QStringLiteral("{?%1}").arg(runStyle) + QString::fromUtf8(run);
            run.clear();
        };
        for (long pos = from; pos < to; ++pos) {
            const int style = int(editor->SendScintilla(SB::SCI_GETSTYLEAT, pos));
            const HighlighterAttribute *now = highlighter->attributeForStyle(style);
            const HighlighterAttribute *before = highlighter->attributeForStyle(runStyle);
            // Neighbouring styles with the same attribute share one tag, unless style numbers are
            // shown. Styles without an attribute are kept apart by number. The test for runStyle
            // >= 0 skips the first character of a line, which has no run to end.
            if (runStyle >= 0 && (now != before || ((!now || numbers) && style != runStyle)))
                flush();
            runStyle = style;
            run += char(editor->SendScintilla(SB::SCI_GETCHARAT, pos));
        }
        // Ends the run with the line, so a comment over two lines is tagged on both.
        flush();
        out += QLatin1Char('\n');
    }
    return out;
}

QString sampleFileOf(const QString &componentName)
{
    const QDir dir(QStringLiteral(MIVO_TEST_DATA_DIR "/highlight"));
    for (const QString &name : dir.entryList({componentName + QStringLiteral(".*")}, QDir::Files))
        if (!name.endsWith(QLatin1String(".styled")) && !name.endsWith(QLatin1String(".new")))
            return dir.filePath(name);
    return QString();
}
