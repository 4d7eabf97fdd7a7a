// One hit of a file search, as it is handed out of a result set.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

struct TKivTESearchFileItem
{
    int32_t LineNumber = 0; // 1-based
    QByteArray LineText;    // the whole line, Shift-JIS bytes as stored
    QString FileName;       // full path (for a hit in an open document: its file name)
};
