// Named mouse cursors.
#include "Cursors.h"

namespace Cursors {

namespace {

// Maps cursor numbers to names and Qt shapes through one fixed table. The public functions search
// it from the top, by number through find() or by name directly, so numbers and names must stay
// unique for a value to survive the trip to a name and back. Shapes may repeat.
struct Entry
{
    int value;
    const char *name;
    Qt::CursorShape shape;
};

const Entry kCursors[] = {
    {0, "crDefault", Qt::ArrowCursor},
    {-1, "crNone", Qt::BlankCursor},
    {-2, "crArrow", Qt::ArrowCursor},
    {-3, "crCross", Qt::CrossCursor},
    {-4, "crIBeam", Qt::IBeamCursor},
    {-6, "crSizeNESW", Qt::SizeBDiagCursor},
    {-7, "crSizeNS", Qt::SizeVerCursor},
    {-8, "crSizeNWSE", Qt::SizeFDiagCursor},
    {-9, "crSizeWE", Qt::SizeHorCursor},
    {-10, "crUpArrow", Qt::UpArrowCursor},
    {-11, "crHourGlass", Qt::WaitCursor},
    {-12, "crDrag", Qt::DragMoveCursor},
    {-13, "crNoDrop", Qt::ForbiddenCursor},
    {-14, "crHSplit", Qt::SplitHCursor},
    {-15, "crVSplit", Qt::SplitVCursor},
    {-16, "crMultiDrag", Qt::DragCopyCursor},
    {-17, "crSQLWait", Qt::WaitCursor},
    {-18, "crNo", Qt::ForbiddenCursor},
    {-19, "crAppStart", Qt::BusyCursor},
    {-20, "crHelp", Qt::WhatsThisCursor},
    {-21, "crHandPoint", Qt::PointingHandCursor},
    {-22, "crSizeAll", Qt::SizeAllCursor},
};

const Entry *find(int value)
{
    for (const Entry &e : kCursors)
        if (e.value == value)
            return &e;
    return nullptr;
}

} // namespace

QStringList cursorNames()
{
    QStringList names;
    for (const Entry &e : kCursors)
        names.append(QString::fromLatin1(e.name));
    return names;
}

QString cursorToIdent(int cursor)
{
    const Entry *e = find(cursor);
    // A number outside the table, such as -5, comes back as its decimal text.
    return e ? QString::fromLatin1(e->name) : QString::number(cursor);
}

bool identToCursor(const QString &ident, int &cursor)
{
    // Case is ignored, but only names from the table match; the decimal text of cursorToIdent is
    // not accepted here.
    for (const Entry &e : kCursors)
        if (ident.compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0) {
            cursor = e.value;
            return true;
        }
    // The caller's cursor value is left untouched on failure.
    return false;
}

Qt::CursorShape cursorShape(int cursor)
{
    const Entry *e = find(cursor);
    return e ? e->shape : Qt::ArrowCursor;
}

} // namespace Cursors
