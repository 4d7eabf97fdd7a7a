// Stored editor properties.
#include "KivTESynEditProps.h"

void TSynEditProps::Load(IniFile *) {}
