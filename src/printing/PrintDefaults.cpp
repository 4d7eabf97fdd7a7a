// The print component's stored defaults and header and footer items.
#include "PrintDefaults.h"

#include "AppPaths.h"
#include "IniFile.h"
#include "KivTEAppIniData.h"
#include "PrintPropertiesStream.h"
#include "TSynEditPrint.h"

namespace PrintDefaults {

void applyHeaderFooter(TSynEditPrint &print)
{
    // Without AppIniData or its print settings the component keeps the items it already has.
    if (AppIniData && AppIniData->PrintSettings)
        print.takeItems(*AppIniData->PrintSettings);
}

void save(TSynEditPrint &print)
{
    IniFile ini(AppPaths::settingsFile());
    PrintPropertiesStream::save(&ini, print);
    applyHeaderFooter(print);
}

void load(TSynEditPrint &print)
{
    // Touches properties only: the stream has no binding for items, so the component's header and
    // footer items stay as they are.
    IniFile ini(AppPaths::settingsFile());
    PrintPropertiesStream::load(&ini, print);
}

} // namespace PrintDefaults
