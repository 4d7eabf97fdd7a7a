// One hit of a file search, as it is handed out of a result set.
#pragma once

#include <QString>
#include <cstdint>

struct TKivTESearchFileItem
{
    int32_t LineNumber = 0; // 1-based
    QString LineText;       // the whole line, decoded from its file's encoding
    QString FileName;       // full path (for a hit in an open document: its file name)
};
