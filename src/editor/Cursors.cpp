// Named mouse cursors.
#include "Cursors.h"

namespace Cursors {

namespace {

// Translates cursor numbers to identifiers, captions and Qt shapes and back through one constant
// table. Lookups by number go through find(), while lookups by identifier scan the table
// themselves and ignore case. Nothing here raises an error for an unknown cursor: each lookup has
// its own fallback or reports false.
struct Entry
{
    int value;
    const char *name;    // as settings store it
    const char *caption; // as lists show it
    Qt::CursorShape shape;
};

// The row order is also the order of cursorNames(). Numbers and identifiers are unique, but shapes
// repeat (-11 and -17 share one), so a shape cannot be turned back into a number.
const Entry kCursors[] = {
    {0, "crDefault", "既定", Qt::ArrowCursor},
    {-1, "crNone", "なし", Qt::BlankCursor},
    {-2, "crArrow", "矢印", Qt::ArrowCursor},
    {-3, "crCross", "十字", Qt::CrossCursor},
    {-4, "crIBeam", "文字入力 (I ビーム)", Qt::IBeamCursor},
    {-6, "crSizeNESW", "サイズ変更 (右上-左下)", Qt::SizeBDiagCursor},
    {-7, "crSizeNS", "サイズ変更 (上下)", Qt::SizeVerCursor},
    {-8, "crSizeNWSE", "サイズ変更 (左上-右下)", Qt::SizeFDiagCursor},
    {-9, "crSizeWE", "サイズ変更 (左右)", Qt::SizeHorCursor},
    {-10, "crUpArrow", "上向き矢印", Qt::UpArrowCursor},
    {-11, "crHourGlass", "砂時計", Qt::WaitCursor},
    {-12, "crDrag", "ドラッグ", Qt::DragMoveCursor},
    {-13, "crNoDrop", "ドロップ不可", Qt::ForbiddenCursor},
    {-14, "crHSplit", "左右分割", Qt::SplitHCursor},
    {-15, "crVSplit", "上下分割", Qt::SplitVCursor},
    {-16, "crMultiDrag", "複数ドラッグ", Qt::DragCopyCursor},
    {-17, "crSQLWait", "データベース待機", Qt::WaitCursor},
    {-18, "crNo", "禁止", Qt::ForbiddenCursor},
    {-19, "crAppStart", "起動中", Qt::BusyCursor},
    {-20, "crHelp", "ヘルプ", Qt::WhatsThisCursor},
    {-21, "crHandPoint", "リンクの選択 (指)", Qt::PointingHandCursor},
    {-22, "crSizeAll", "移動", Qt::SizeAllCursor},
};

// Gives nullptr for a number without a row, such as -5, so callers must check.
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

// An unknown identifier comes back unchanged, so there is still something to show.
QString cursorCaption(const QString &ident)
{
    for (const Entry &e : kCursors)
        if (ident.compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(e.caption);
    return ident;
}

// A number without a row becomes its decimal text: -3 gives crCross, -5 gives "-5".
QString cursorToIdent(int cursor)
{
    const Entry *e = find(cursor);
    return e ? QString::fromLatin1(e->name) : QString::number(cursor);
}

// On false, cursor keeps the value the caller gave it.
bool identToCursor(const QString &ident, int &cursor)
{
    for (const Entry &e : kCursors)
        if (ident.compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0) {
            cursor = e.value;
            return true;
        }
    return false;
}

// Unknown numbers get the arrow, the same shape as 0.
Qt::CursorShape cursorShape(int cursor)
{
    const Entry *e = find(cursor);
    return e ? e->shape : Qt::ArrowCursor;
}

} // namespace Cursors
