// One hit of a file search, as a result set keeps it.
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
