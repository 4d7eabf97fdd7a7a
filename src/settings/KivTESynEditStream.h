// The editor control's stored properties in the component stream: each property that differs
// from the control's own default under its name ("TabWidth", "Gutter.Font.Name"), and the key map
// as its differences from the standard one ("RemovedKeystrokes", "AddedKeystrokes").
#pragma once

#include <QByteArray>
#include <QStringList>

class TSynEdit;

namespace SynEditStream {

// The stream of the editor's properties, class name "TSynEdit". The text is not part of it.
QByteArray Write(const TSynEdit &Editor);
// Gives the editor the control's own defaults, then every property the stream holds. Raises
// EKivError, leaving the editor as it was, when the stream cannot be read; names it does not
// know are passed over.
void Read(const QByteArray &Data, TSynEdit &Editor);
// Every stored property of `Target` (key map included) takes the value it has in `Source`.
void CopyProperties(const TSynEdit &Source, TSynEdit &Target);
// Every stored property back to the control's own default.
void ResetToDefaults(TSynEdit &Editor);
// The names of the stored properties, in the order they are written.
QStringList PropertyNames();

} // namespace SynEditStream
