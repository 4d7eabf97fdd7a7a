// The print component's properties in the component stream, as the stored defaults keep them:
// margins, fonts, colours, band decorations and options, never band items, title or text.
#pragma once

#include <QByteArray>

class IniFile;
class TSynEditPrint;

namespace PrintPropertiesStream {

// The stream of the properties, class name "TSynEditPrint".
QByteArray write(const TSynEditPrint &print);
// Applies every property the stream holds; names it does not know are passed over. Raises
// AppError, leaving `print` as it was, when the stream cannot be read.
void read(const QByteArray &data, TSynEditPrint &print);

// Writes the properties as "SynEditPrint"/"Props", hexadecimal, after erasing the section.
void save(IniFile *ini, const TSynEditPrint &print);
// Applies "SynEditPrint"/"Props" when it holds at least one byte; otherwise leaves `print` as it
// is. Raises AppError when the value is not a stream of ours.
void load(IniFile *ini, TSynEditPrint &print);

} // namespace PrintPropertiesStream
