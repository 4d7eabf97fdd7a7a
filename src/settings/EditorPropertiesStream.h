// The editor properties in the component stream: each property that differs from the control's
// own default under its name ("TabWidth", "Gutter.Font.Name"), and the key map as its
// differences from the standard one ("RemovedKeystrokes", "AddedKeystrokes").
#pragma once

#include <QByteArray>
#include <QStringList>

struct EditorProperties;

namespace EditorPropertiesStream {

// The stream of the properties, class name "TSynEdit".
QByteArray write(const EditorProperties &Props);
// Gives `Props` the control's own defaults, then every property the stream holds, each brought
// into its range. Raises AppError, leaving `Props` as it was, when the stream cannot be read;
// names it does not know are passed over.
void read(const QByteArray &Data, EditorProperties &Props);
// The names of the stored properties, in the order they are written.
QStringList propertyNames();

} // namespace EditorPropertiesStream
