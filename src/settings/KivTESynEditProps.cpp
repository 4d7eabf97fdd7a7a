// Stored editor properties.
#include "KivTESynEditProps.h"

#include "TSynEdit.h"

void TSynEditProps::AssignTo(TSynEdit *editor) const
{
    if (editor)
        editor->SetAutoDecode(m_autoDecode);
}

void TSynEditProps::Load(IniFile *) {}
