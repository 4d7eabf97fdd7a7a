// Export of an editor's text with its highlighter's colours and styles as an HTML, RTF or TeX
// document. The control's text is styled to the end first and written out as it is walked, so
// that the export holds no copy of the whole text.
//
// - HTML: UTF-8 with its charset declared, the text escaped, one CSS class per look.
// - RTF: code page 932 declared, Japanese as \uN escapes (with "?" for readers without Unicode),
//   colours in the colour table, bold, italic and underline as RTF does them.
// - TeX: a LuaLaTeX document with luatexja and xcolor, special characters escaped, spaces kept.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>

class QIODevice;
class TSynEdit;

enum class ExportFormat { Html, Rtf, Tex };

class SyntaxExporter
{
public:
    // The title goes into the document's title where the format has one.
    static QByteArray exportDocument(TSynEdit *editor, ExportFormat format, const QString &title);
    // Writes it to a device, taking the text `blockSize` bytes at a time.
    static void write(TSynEdit *editor, ExportFormat format, const QString &title,
                      QIODevice &device, size_t blockSize = 1 << 16);
    // Writes it safely: an unwritable target raises AppError and leaves what was there.
    static void exportToFile(TSynEdit *editor, ExportFormat format, const QString &title,
                             const QString &fileName);
    // The format for a file name's extension (.htm, .html, .rtf, .tex in any case); false for
    // any other.
    static bool formatForFileName(const QString &fileName, ExportFormat *format);
};
