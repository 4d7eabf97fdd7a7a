// The print component's stored defaults and the header and footer items it takes from the print
// settings: what the data module and the print dialogs do to them.
#pragma once

class TSynEditPrint;

namespace PrintDefaults {

// Copies the print settings' header and footer items into the component, in order.
void applyHeaderFooter(TSynEditPrint &print);
// Writes the component's properties to "SynEditPrint"/"Props" of the settings file (never items
// or text), then gives the component its items again.
void save(TSynEditPrint &print);
// Applies the stored properties; without any the component is left as it is. Raises AppError,
// leaving it as it was, when the stored value cannot be read.
void load(TSynEditPrint &print);

} // namespace PrintDefaults
