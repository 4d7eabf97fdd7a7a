// Helpers for the highlighter tests: an offscreen editor holding a text, and the styled dump.
#pragma once

#include <QByteArray>
#include <QString>
#include <Qsci/qsciscintilla.h>
#include <memory>

class SyntaxHighlighter;

// A UTF-8 editor that is never shown, with a plain look of its own.
std::unique_ptr<QsciScintilla> makeEditor(const QByteArray &utf8Text = QByteArray());

// The text of an editor with every token tagged by its attribute: "{Reserved Word}int". Blank
// runs of the white-space attribute stay untagged; a style that no attribute paints shows as
// "{?N}".
QString styledDump(SyntaxHighlighter *highlighter, QsciScintilla *editor);

// The sample file of a highlighter in tests/data/highlight ("SynPasSyn1.pas"), empty if none.
QString sampleFileOf(const QString &componentName);
