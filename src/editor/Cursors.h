// The mouse cursors that properties can name: numbered and named the way settings written on
// Windows store them (crDefault 0, crArrow -2, ...), with the shape drawn for each.
#pragma once

#include <QCursor>
#include <QString>
#include <QStringList>

namespace Cursors {

inline constexpr int crDefault = 0;

// Every cursor name, in the order lists offer them.
QStringList cursorNames();
// The Japanese caption a list shows for a cursor name; an unknown name is shown as it is.
QString cursorCaption(const QString &ident);
// "crHandPoint" for -21; the number as text for a value without a name.
QString cursorToIdent(int cursor);
// False when the name is unknown.
bool identToCursor(const QString &ident, int &cursor);
// The shape shown for a cursor value (the default cursor and unknown values give the arrow).
Qt::CursorShape cursorShape(int cursor);

} // namespace Cursors
